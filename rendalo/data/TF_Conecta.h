#pragma once

#include "platform/ProgramWide.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TF_Conecta;
// The one TF_Conecta while it exists.
extern TF_Conecta* F_Conecta;

// First-start connection setup: this computer holds the database ("SERVIDOR") or uses a
// database file elsewhere ("ESTAÇÃO").
class TF_Conecta : public QDialog {
    Q_OBJECT
public:
    explicit TF_Conecta(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* Combotipo;
    QFrame* pnLocal;
    QLabel* Label2;
    QLineEdit* edtLocal;
    QPushButton* BTseldir;
    QLabel* lbcaminho;
    QPushButton* btconfirma;
    QPushButton* SpeedButton1;
    QLabel* Image1;

    void FormCreate();
    void FormActivate();
    void CombotipoClick();
    void BTseldirClick();
    void btconfirmaClick();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Where the folder picker opens: the folder of the typed location when it exists, otherwise
    // the program folder.
    QString pickerStartFolder() const;

private:
    void connectServer();
    // Mode (and, when given, location) into BaseServ.ini.
    void writeSettings(const QString& location);
    void connectStation();
    bool shownOnce_ = false;
    bool closing_ = false;

private:
    ProgramWide<TF_Conecta> programWide_{F_Conecta, this};
};

struct ConnectionOutcome;

// Shows the user what connecting came to: this window at a first start (it returns once the
// window connected or the program is ending); a failure, after which the program ends; a
// settings file that could not be written. True when the database is connected.
bool reportConnection(const ConnectionOutcome& outcome);
