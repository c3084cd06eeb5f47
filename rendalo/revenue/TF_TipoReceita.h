#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"

#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

class TF_LancamentosReceitas;

class TF_TipoReceita;
// The one TF_TipoReceita while it exists.
extern TF_TipoReceita* F_TipoReceita;

// Which activity a new revenue entry belongs to; prepares the entry window's page for it.
class TF_TipoReceita : public QDialog {
    Q_OBJECT
public:
    explicit TF_TipoReceita(TF_LancamentosReceitas* entry);
    ~TF_TipoReceita() override;

    QComboBox* ComboTipo;
    QPlainTextEdit* MemoTipo;
    QPushButton* BTconfirma;
    QPushButton* BTcancela;
    FocusHighlight* ProCode;

    // The three lines the memo shows for an item (0 to 2).
    static QStringList linesOf(int item);

    void FormCreate();
    void ComboTipoSelect();
    void BTconfirmaClick();
    void BTcancelaClick();
    void FormClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<TF_LancamentosReceitas> entry_;
    bool closed_ = false;

private:
    ProgramWide<TF_TipoReceita> programWide_{F_TipoReceita, this};
};
