#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"
#include "rendalo/data/DBGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

class TF_InfoNF;
// The one TF_InfoNF while it exists.
extern TF_InfoNF* F_InfoNF;

// Picks a registered invoice, by supplier and number, for a commerce posting of the revenue
// entry window.
class TF_InfoNF : public QDialog {
    Q_OBJECT
public:
    explicit TF_InfoNF(QWidget* parent = nullptr);
    ~TF_InfoNF() override;

    QComboBox* ComboForn;
    QComboBox* ComboNF;
    DBGrid* DBGrid1;
    QPushButton* BTok;
    FocusHighlight* ProCode;

    void FormCreate();
    void FormClose();
    void ComboFornChange();
    void ComboNFChange();
    void ComboNFSelect();
    void BTokClick();

    // Whether the grid shows the invoice query (it is detached while a supplier is looked up).
    bool gridAttached() const;

private:
    void attachGrid(bool attached);

private:
    ProgramWide<TF_InfoNF> programWide_{F_InfoNF, this};
};
