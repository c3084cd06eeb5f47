#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"
#include "platform/ListView.h"
#include "rendalo/data/DBGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

class TF_VisualizaPDF;
// The one TF_VisualizaPDF while it exists.
extern TF_VisualizaPDF* F_VisualizaPDF;

// The archive of issued monthly reports: the reports of a year, the invoices of the selected
// report's month, its PDF opened in the desktop's viewer, and the deletion of a report with its
// file.
class TF_VisualizaPDF : public QDialog {
    Q_OBJECT
public:
    explicit TF_VisualizaPDF(QWidget* parent = nullptr);

    QComboBox* ComboAno;
    QLineEdit* EDTitem;
    QToolButton* SpeedButton1;
    ListView* ListView1;
    DBGrid* DBGrid1;
    QPushButton* BTdetalhe;
    QPushButton* BTexcluir;
    QPushButton* BTsair;
    QPushButton* BTverPDF;
    QLineEdit* EDTidList;
    QLabel* LBmes;
    FocusHighlight* ProCode;

    // The selected report's file name without its extension: period, "-" and year.
    QString pNomePDF;

    void FormCreate();
    void ComboAnoChange();
    // Reloads the list; a year without reports is announced and leaves the list empty.
    void BTverPDFClick();
    // Reloads the list and shows it with its columns.
    void BTdetalheClick();
    void ListView1SelectItem();
    void SpeedButton1Click();
    void BTexcluirClick();
    void BTsairClick();
    // Hands the file to the desktop, which opens it in the viewer chosen for its type.
    void OpenPDF(const QString& fileName);

private:
    // Fills the list with the reports of the chosen year; returns how many there are.
    int loadReports();

private:
    ProgramWide<TF_VisualizaPDF> programWide_{F_VisualizaPDF, this};
};
