#pragma once

#include "rendalo/reports/MonthlyReportLayout.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QWidget;

// The month whose report is issued, as the revenue window has it chosen.
struct MonthlyReportRequest {
    QString periodo;   // the month text, "MARÇO"
    QString ano;       // the year text, "2024"
    QString localData; // the place-and-date line
};

// Carries the monthly report "QRfechamento" of a month: the modal preview and, when it closes,
// the PDF file in "DOC/Relatório Mensal". Never shown itself.
class TF_RelPDF : public QObject {
    Q_OBJECT
public:
    // The report prints the month's sums that QRrelatorioMensal holds (the revenue window's
    // refresh leaves them there) and the company row; the preview is owned by the given window.
    explicit TF_RelPDF(MonthlyReportRequest request, QWidget* owner = nullptr);

    // The report's two labels, set before each generation.
    QString QRLBDataLocal;
    QString QRLano;

    // Creates the report folder with any missing parent.
    void FormCreate();
    // Sets the labels from the place-and-date line and the report year.
    void QRfechamentoBeforePrint();
    // Writes the PDF file of the report.
    void QRfechamentoAfterPreview();

    // Generates the report: runs QRfechamentoBeforePrint and reads the month's sums and the
    // company from the data module.
    MonthlyReportContent QRfechamentoPrepare();
    // Shows the report in the modal preview; the PDF export runs when the preview is closed.
    void QRfechamentoPreviewModal();

    // "<month>-<year>": the file name without its extension.
    QString reportName() const;

    // The PDF file of a period and year ("DOC/Relatório Mensal/MARÇO-2024.PDF" in the
    // application folder).
    static QString pdfPath(const QString& periodo, const QString& ano);

private:
    MonthlyReportRequest request_;
    QPointer<QWidget> owner_;
};
