#pragma once

#include "platform/ProgramWide.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class TF_LocalData;
// The one TF_LocalData while it exists.
extern TF_LocalData* F_LocalData;

// Asks for the place and date printed on the monthly report of a month (the month text and the
// year as the window that asks has them chosen), records the issue in TB_MEI_RELATORIO and shows
// the report, which is then saved as a PDF file.
class TF_LocalData : public QDialog {
    Q_OBJECT
public:
    TF_LocalData(const QString& periodo, const QString& ano, QWidget* owner);

    QLineEdit* EDTlocal;
    QLabel* LBexemplo;
    QCheckBox* ChecData;
    QLineEdit* EDTdata;
    QPushButton* BTconfirma;
    QPushButton* BTvoltar;

    void FormCreate();
    void FormActivate();
    void ChecDataClick();
    void BTconfirmaClick();
    void BTvoltarClick();

    // The long date of the month's last day: "31 de Janeiro de 2024".
    static QString dataPorExtenso(int ano, int mes);

signals:
    // The issue is recorded; the report, shown next, prints the place-and-date line and the
    // month's sums that QRrelatorioMensal holds once this returns.
    void issued(const QString& localData);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString periodo_;
    QString ano_;
    ProgramWide<TF_LocalData> programWide_{F_LocalData, this};
};
