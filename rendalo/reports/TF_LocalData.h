#pragma once

#include "platform/ProgramWide.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class TF_LancamentosReceitas;

class TF_LocalData;
// The one TF_LocalData while it exists.
extern TF_LocalData* F_LocalData;

// Asks for the place and date printed on the monthly report of the revenue window's month,
// records the issue in TB_MEI_RELATORIO and shows the report, which is then saved as a PDF file.
class TF_LocalData : public QDialog {
    Q_OBJECT
public:
    explicit TF_LocalData(TF_LancamentosReceitas* receitas);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Inserts or updates the row of the period and year in TB_MEI_RELATORIO.
    void gravaRelatorio();

    TF_LancamentosReceitas* receitas_;

private:
    ProgramWide<TF_LocalData> programWide_{F_LocalData, this};
};
