#pragma once

#include <QDialog>
#include <QLabel>
#include <QTimer>

// The splash shown once at start-up: the version, the start-up update check and, on closing,
// the day counter of the version-file refresh.
class TF_Splash : public QDialog {
    Q_OBJECT
public:
    explicit TF_Splash(QWidget* parent = nullptr);
    ~TF_Splash() override;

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
};

extern TF_Splash* F_Splash;
