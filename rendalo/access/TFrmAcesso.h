#pragma once

#include "platform/FocusHighlight.h"
#include "platform/StatusPanels.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The login: a user name and a password before anything else; the third failure ends the
// program; F12 opens the users register so that a first user can be created.
class TFrmAcesso : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAcesso(QWidget* parent = nullptr);
    ~TFrmAcesso() override;

    QLabel* Image1;
    QGroupBox* GroupBox1;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* EDToperador;
    QLineEdit* EDTsenha;
    QPushButton* BTentrar;
    QPushButton* BTsair;
    StatusPanels* StatusBar1;
    QTimer* Timer1;
    QAction* F12_CAD_USU;
    FocusHighlight* ProCode;

    // Failed attempts in this window.
    int cont = 0;

    void FormCreate();
    void FormActivate();
    void BTentrarClick();
    void BTsairClick();
    void F12_CAD_USUExecute();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(int result);
    bool closing_ = false;
};

extern TFrmAcesso* FrmAcesso;
