/*
 * Declares the users dialog: public widget pointers and handler methods that the constructor
 * creates and connects, plus private button and tab state.
 */
#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"
#include "rendalo/data/DBEdit.h"
#include "rendalo/data/DBGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

class TF_Usuarios;
// The one TF_Usuarios while it exists.
extern TF_Usuarios* F_Usuarios;

// The users register: who may log in, with a password and a permission level.
class TF_Usuarios : public QDialog {
    Q_OBJECT
public:
    explicit TF_Usuarios(QWidget* parent = nullptr);
    ~TF_Usuarios() override;

    QPushButton* BTnovo;
    QPushButton* BTaltera;
    QPushButton* BTsalvar;
    QPushButton* BTCancela;
    QPushButton* BTexclui;
    QPushButton* BTsair;
    QTabWidget* PGC;
    QWidget* TabUsu;
    QWidget* Tabcadastro;
    DBGrid* DBGusuario;
    DBEdit* DBEdata;
    DBEdit* DBElog;
    DBEdit* DBEusu;
    DBEdit* DBEnome;
    DBEdit* DBEsetor;
    DBEdit* DBEsenha;
    QLineEdit* EDTsenhaConf;
    QComboBox* ComboAuton;
    DBEdit* DBEauton;
    DBEdit* DBEobs;
    QStatusBar* StatusBar1;
    FocusHighlight* ProCode;

    void FormCreate();
    void FormDestroy();
    void DBGusuarioCellClick();
    void BTnovoClick();
    void BTalteraClick();
    void BTsalvarClick();
    void BTCancelaClick();
    void BTexcluiClick();
    void BTsairClick();
    void ComboAutonChange();
    void TabcadastroHide();

protected:
    // Watches the editable fields and the combo for Enter.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setButtons(bool novo, bool altera, bool salvar, bool exclui);
    void showList();
    // Index of the tab shown before the latest change; it starts at 0, which is TabUsu.
    int shownPage_ = 0;

private:
    ProgramWide<TF_Usuarios> programWide_{F_Usuarios, this};
};
