#pragma once

#include "platform/ProgramWide.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>

class TF_Splash;
// The one TF_Splash while it exists.
extern TF_Splash* F_Splash;

// The splash shown once at start-up: the version, the start-up update check and, on closing,
// the day counter of the version-file refresh.
class TF_Splash : public QDialog {
    Q_OBJECT
public:
    explicit TF_Splash(QWidget* parent = nullptr);

    QLabel* Image2;
    QLabel* Label2;
    QLabel* Label3;
    QTimer* Timer1;

    void FormActivate();
    void FormClose();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool activated_ = false;
    bool closed_ = false;

private:
    ProgramWide<TF_Splash> programWide_{F_Splash, this};
};
