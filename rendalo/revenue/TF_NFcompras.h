#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"
#include "rendalo/data/DBEdit.h"
#include "rendalo/data/DBGrid.h"
#include "rendalo/revenue/Invoices.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

class TF_NFcompras;
// The one TF_NFcompras while it exists.
extern TF_NFcompras* F_NFcompras;

// The invoice register: purchase, sale and service invoices, each with a copy of its document
// in the program's folder.
class TF_NFcompras : public QDialog {
    Q_OBJECT
public:
    explicit TF_NFcompras(QWidget* parent = nullptr);
    ~TF_NFcompras() override;

    // How the register shows each kind of invoice: the page that edits it and the label of its
    // party field.
    struct Kind {
        QString name; // pTipoSelNota: "compra", "venda" or "serviço"
        int page;
        QString partyLabel;
    };
    static const QList<Kind>& kinds();
    static const Kind& kindFor(const InvoiceKind& invoice);

    // The fields of one kind page, all bound to the current row of TBcompras.
    struct KindPage {
        QWidget* tab = nullptr;
        DBEdit* numero = nullptr; // NUMERO_NF
        DBEdit* ref = nullptr;    // TIPO
        DBEdit* tipo = nullptr;   // VENDA_SERV
        QLabel* partyLabel = nullptr;
        DBEdit* party = nullptr; // FORNECEDOR
        DBEdit* valor = nullptr;
        QDateEdit* picker = nullptr; // chooses DATA, PERIODO and ANO
        DBEdit* data = nullptr;      // DATA, hidden
        DBEdit* ano = nullptr;
        DBEdit* periodo = nullptr;
        QPushButton* anexo = nullptr;
        DBEdit* nomeArq = nullptr;
        DBEdit* obs = nullptr;
        DBEdit* id = nullptr;
    };

    QPushButton* BTnovo;
    QPushButton* BTsalvar;
    QPushButton* BTaltera;
    QPushButton* BTCancela;
    QPushButton* BTexclui;
    QPushButton* BTsair;
    QTabWidget* PGC;
    QWidget* TabLista;
    QWidget* TabEntradas;
    QWidget* TabSaidaServ;
    QWidget* TabSaidaVenda;
    QLineEdit* EDTpesq;
    DBEdit* DBEdataRef;
    DBGrid* DBGrid1;
    QDateEdit* DateI;
    QDateEdit* DataServ;
    QDateEdit* DataVend;
    QStatusBar* StatusBar1;
    FocusHighlight* ProCode;

    // The pages of the purchase, service and sale kinds (PGC indexes 1, 2 and 3).
    KindPage Entrada;
    KindPage Servico;
    KindPage Venda;
    KindPage& pageAt(int index);

    // The kind last chosen in the kind dialog or found by Alterar.
    QString pTipoSelNota;

    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void EDTpesqChange();
    void DBGrid1CellClick();
    void BTnovoClick();
    void BTsalvarClick();
    void BTalteraClick();
    void BTCancelaClick();
    void BTexcluiClick();
    void BTsairClick();
    // The date rule: DATA, PERIODO and ANO from the page's own picker.
    void DataChange(KindPage& page);
    // " ....": copies a document into the year's folder and names it in NOME_ARQ.
    void BTarquivoClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildKindPage(KindPage& page, QWidget* tab, QDateEdit*& picker, const Kind& kind,
                       const QString& suffix, const QString& pickerName);
    void setButtons(bool novo, bool salvar, bool altera, bool cancela, bool exclui);
    void showListOnly();
    // Shows the kind page alone, ready for writing.
    void showKindPage(int index);
    void clearSearch();
    KindPage* pageOf(QObject* field);
    bool activated_ = false;

private:
    ProgramWide<TF_NFcompras> programWide_{F_NFcompras, this};
};
