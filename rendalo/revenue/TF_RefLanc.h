#pragma once

#include "platform/FocusHighlight.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

// The month and the year of the revenue to record, in two steps; then the entry window.
class TF_RefLanc : public QDialog {
    Q_OBJECT
public:
    explicit TF_RefLanc(QWidget* parent = nullptr);
    ~TF_RefLanc() override;

    QTabWidget* PGC;
    QWidget* TabLancaMes;
    QWidget* TabLancaAno;
    QComboBox* ComboPeriodo;
    QComboBox* ComboAno;
    QPushButton* BTmesSair;
    QPushButton* BTsair;
    FocusHighlight* ProCode;

    void FormActivate();
    void BTmesSairClick();
    void BTsairClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool opening_ = false;
};

extern TF_RefLanc* F_RefLanc;
