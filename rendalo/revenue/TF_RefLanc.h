#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

class TF_RefLanc;
// The one TF_RefLanc while it exists.
extern TF_RefLanc* F_RefLanc;

// The month and the year of the revenue to record, in two steps; then the entry window.
class TF_RefLanc : public QDialog {
    Q_OBJECT
public:
    explicit TF_RefLanc(QWidget* parent = nullptr);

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

private:
    ProgramWide<TF_RefLanc> programWide_{F_RefLanc, this};
};
