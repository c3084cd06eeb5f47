#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class TF_DeclaracaoAnual;
// The one TF_DeclaracaoAnual while it exists.
extern TF_DeclaracaoAnual* F_DeclaracaoAnual;

// The annual summary: the year's gross revenue of commerce and industry, of services and in
// total, as the MEI enters them in the annual declaration. It only shows; nothing is stored.
class TF_DeclaracaoAnual : public QDialog {
    Q_OBJECT
public:
    explicit TF_DeclaracaoAnual(QWidget* parent = nullptr);

    QComboBox* ComboAno;
    QPlainTextEdit* Memo1;
    QLineEdit* EDTcomIND;
    QPlainTextEdit* Memo2;
    QLineEdit* EDTservicos;
    QPlainTextEdit* Memo3;
    QLineEdit* EDTreceitaBruta;
    QCheckBox* Chec;
    QPushButton* BitBtn1;
    QPushButton* BTexporta;
    FocusHighlight* ProCode;

    void FormCreate();
    void FormActivate();
    void ComboAnoChange();
    // "Alterar": the amounts can be overwritten while the box is ticked.
    void ChecClick();
    void BitBtn1Click();
    // The year's postings as a CSV file for the accountant.
    void BTexportaClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Sums the chosen year's revenue into the three amounts.
    void computeAmounts();

private:
    ProgramWide<TF_DeclaracaoAnual> programWide_{F_DeclaracaoAnual, this};
};
