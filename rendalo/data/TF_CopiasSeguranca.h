#pragma once

#include "platform/ProgramWide.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

class TF_CopiasSeguranca;
// The one TF_CopiasSeguranca while it exists.
extern TF_CopiasSeguranca* F_CopiasSeguranca;

// The backup copies of the database: the list of the copies kept in BKP_Dados (date, size,
// postings and the latest month with postings), a copy made on request, and the restore of the
// chosen copy in place of the database.
class TF_CopiasSeguranca : public QDialog {
    Q_OBJECT
public:
    explicit TF_CopiasSeguranca(QWidget* parent = nullptr);

    QLabel* LBpasta;
    QTreeWidget* LVcopias;
    QPushButton* BTrestaurar;
    QPushButton* BTcopiar;
    QPushButton* BTsair;

    // Fills the list, newest first, and selects the copy named (or the newest).
    void carregaLista(const QString& selecionar = {});
    void BTrestaurarClick();
    void BTcopiarClick();
    void BTsairClick();

    // The file of the selected copy, or an empty text.
    QString copiaSelecionada() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProgramWide<TF_CopiasSeguranca> programWide_{F_CopiasSeguranca, this};
};
