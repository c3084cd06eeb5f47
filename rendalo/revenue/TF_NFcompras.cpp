/*
 * Builds and drives the invoice register dialog. A list page holds a search field and a grid over
 * DM->QRcompras, and three kind pages (purchase, service, sale) hold fields bound to the current
 * row of DM->TBcompras. Each button handler runs its data step through a free function inside
 * guarded, and goes on only when guarded returns true. It then switches tabs: the list alone while
 * browsing, one kind page alone while writing. Novo runs TF_TipoMov, which writes the chosen kind
 * back into pTipoSelNota through F_NFcompras; that kind then picks the page.
 */
#include "rendalo/revenue/TF_NFcompras.h"

#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/FileDialogs.h"
#include "platform/KeyFilter.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/WindowFrame.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/Invoices.h"
#include "rendalo/revenue/TF_TipoMov.h"
#include "rendalo/shell/FormParts.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

TF_NFcompras* F_NFcompras = nullptr;

// Each kind's page is the PGC index of its tab: compra 1 (NF entrada), serviço 2 (NF Serviço),
// venda 3 (NF Venda). The static list is built on the first call and reused after that.
const QList<TF_NFcompras::Kind>& TF_NFcompras::kinds() {
    static const QList<Kind> list = {
        {QStringLiteral("compra"), 1, QStringLiteral("* NOME DO FORNECEDOR")},
        {QStringLiteral("venda"), 3, QStringLiteral("NOME DO CLIENTE")},
        {QStringLiteral("serviço"), 2, QStringLiteral("* TOMADOR DO SERVIÇO")},
    };
    return list;
}

// Matches by name only; an invoice kind whose name is not in the list gets the first entry,
// compra, and so page 1.
const TF_NFcompras::Kind& TF_NFcompras::kindFor(const InvoiceKind& invoice) {
    for (const Kind& k : kinds())
        if (k.name == invoice.name)
            return k;
    return kinds().first();
}

TF_NFcompras::TF_NFcompras(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_NFcompras"));
    // Closing deletes the window, so the destructor, and with it FormDestroy, runs on every close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Minhas Compras"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(961, 462);
    setFont(QFont(QStringLiteral("Verdana"), 8));

    auto* title =
        new QLabel(QStringLiteral("Minhas Notas fiscais de Compra, Venda e Serviço"), this);
    title->setObjectName(QStringLiteral("PNtitulo"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(QStringLiteral("Arial Rounded MT Bold"), 16));
    title->setStyleSheet(QStringLiteral("background: teal; color: white; padding: 6px"));

    BTnovo = columnButton(QStringLiteral("&Novo     "), QStringLiteral("BTnovo"), this);
    BTsalvar = columnButton(QStringLiteral("&Salvar  "), QStringLiteral("BTsalvar"), this);
    BTaltera = columnButton(QStringLiteral("&Alterar   "), QStringLiteral("BTaltera"), this);
    BTCancela = columnButton(QStringLiteral("&Cancelar"), QStringLiteral("BTCancela"), this);
    BTexclui = columnButton(QStringLiteral("&Excluír   "), QStringLiteral("BTexclui"), this);
    BTsair = columnButton(QStringLiteral("Sair     "), QStringLiteral("BTsair"), this);
    QLayout* buttons =
        buttonColumn({BTnovo, BTsalvar, BTaltera, BTCancela, BTexclui, BTsair}, nullptr);

    // The tab indexes 0 to 3 given here are the ones pageAt, showKindPage and the Kind page
    // numbers rely on.
    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    TabLista = new QWidget;
    TabLista->setObjectName(QStringLiteral("TabLista"));
    TabEntradas = new QWidget;
    TabEntradas->setObjectName(QStringLiteral("TabEntradas"));
    TabSaidaServ = new QWidget;
    TabSaidaServ->setObjectName(QStringLiteral("TabSaidaServ"));
    TabSaidaVenda = new QWidget;
    TabSaidaVenda->setObjectName(QStringLiteral("TabSaidaVenda"));
    PGC->addTab(TabLista, QStringLiteral("Minhas NFs"));
    PGC->addTab(TabEntradas, QStringLiteral("NF entrada"));
    PGC->addTab(TabSaidaServ, QStringLiteral("NF Serviço"));
    PGC->addTab(TabSaidaVenda, QStringLiteral("NF Venda"));

    // The list.
    EDTpesq = new QLineEdit(TabLista);
    EDTpesq->setObjectName(QStringLiteral("EDTpesq"));
    DBEdataRef = new DBEdit(DM->QRcompras, QStringLiteral("DATA"), TabLista);
    DBEdataRef->setObjectName(QStringLiteral("DBEdataRef"));
    DBEdataRef->setReadOnly(true);
    DBGrid1 = new DBGrid(TabLista);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DM->DSQRcompras);
    DBGrid1->setColumns({{QStringLiteral("NUMERO_NF"), QStringLiteral("NF"), 50},
                         {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
                         {QStringLiteral("VENDA_SERV"), QStringLiteral("VEND/SERV"), 75},
                         {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 100, Qt::AlignCenter},
                         {.field = QStringLiteral("NOME_ARQ"),
                          .title = QStringLiteral("NOME_ARQ"),
                          .width = 450,
                          .yields = true},
                         {QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR"), 180},
                         {QStringLiteral("ID"), QStringLiteral("ID")}});
    auto* search = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("NF:"), TabLista);
    searchLabel->setBuddy(EDTpesq);
    auto* dateLabel = new QLabel(QStringLiteral("Data Ref:"), TabLista);
    dateLabel->setBuddy(DBEdataRef);
    search->addWidget(searchLabel);
    search->addWidget(EDTpesq, 1);
    search->addSpacing(20);
    search->addWidget(dateLabel);
    search->addWidget(DBEdataRef);
    auto* listLayout = new QVBoxLayout(TabLista);
    listLayout->addLayout(search);
    listLayout->addWidget(DBGrid1, 1);

    // Gives each kind page the Kind, and with it the party caption, of the invoice kind with that
    // name.
    const auto kindNamed = [](const QString& name) -> const Kind& {
        return kindFor(*invoiceKindNamed(name));
    };
    // Fills the KindPage member and also stores its picker in DateI, DataServ or DataVend.
    buildKindPage(Entrada, TabEntradas, DateI, kindNamed(QStringLiteral("compra")),
                  QStringLiteral("Ent"), QStringLiteral("DateI"));
    buildKindPage(Servico, TabSaidaServ, DataServ, kindNamed(QStringLiteral("serviço")),
                  QStringLiteral("Serv"), QStringLiteral("DataServ"));
    buildKindPage(Venda, TabSaidaVenda, DataVend, kindNamed(QStringLiteral("venda")),
                  QStringLiteral("Vend"), QStringLiteral("DataVend"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    arrangeDataWindow(this, {title}, buttons, PGC, StatusBar1);

    connect(EDTpesq, &QLineEdit::textChanged, this, [this] { EDTpesqChange(); });
    connect(DBGrid1, &DBGrid::cellClicked, this, [this] { DBGrid1CellClick(); });
    connect(BTnovo, &QPushButton::clicked, this, [this] { BTnovoClick(); });
    connect(BTsalvar, &QPushButton::clicked, this, [this] { BTsalvarClick(); });
    connect(BTaltera, &QPushButton::clicked, this, [this] { BTalteraClick(); });
    connect(BTCancela, &QPushButton::clicked, this, [this] { BTCancelaClick(); });
    connect(BTexclui, &QPushButton::clicked, this, [this] { BTexcluiClick(); });
    connect(BTsair, &QPushButton::clicked, this, [this] { BTsairClick(); });

    // Built before FormCreate, which installs it.
    ProCode = new FocusHighlight(this, FocusHighlight::Edits | FocusHighlight::Combos |
                                           FocusHighlight::Memos);
    FormCreate();
}

TF_NFcompras::~TF_NFcompras() {
    FormDestroy();
}

// Every DBEdit here is bound to DM->TBcompras, so all three pages show the same current row. The
// suffix keeps object names apart between pages, for example "DBEnumeroEnt" and "DBEnumeroServ".
// The picker starts at today, and the hidden DATA edit is left for the date rule to fill.
void TF_NFcompras::buildKindPage(KindPage& page, QWidget* tab, QDateEdit*& picker, const Kind& kind,
                                 const QString& suffix, const QString& pickerName) {
    Dataset* invoices = DM->TBcompras;
    page.tab = tab;
    auto bound = [&](const QString& field, const QString& name) {
        auto* edit = new DBEdit(invoices, field, tab);
        edit->setObjectName(name + suffix);
        return edit;
    };
    page.numero = bound(QStringLiteral("NUMERO_NF"), QStringLiteral("DBEnumero"));
    page.ref = bound(QStringLiteral("TIPO"), QStringLiteral("DBEref"));
    page.ref->setReadOnly(true);
    page.tipo = bound(QStringLiteral("VENDA_SERV"), QStringLiteral("DBEtipo"));
    page.tipo->setReadOnly(true);
    page.party = bound(QStringLiteral("FORNECEDOR"), QStringLiteral("DBEparte"));
    page.valor = bound(QStringLiteral("VALOR"), QStringLiteral("DBEvalor"));
    picker = new DatePicker(Clock::today(), tab);
    picker->setObjectName(pickerName);
    page.picker = picker;
    page.data = bound(QStringLiteral("DATA"), QStringLiteral("DBEdata"));
    page.data->setVisible(false);
    page.ano = bound(QStringLiteral("ANO"), QStringLiteral("DBEano"));
    page.ano->setReadOnly(true);
    page.periodo = bound(QStringLiteral("PERIODO"), QStringLiteral("DBEperiodo"));
    page.periodo->setReadOnly(true);
    page.anexo = new QPushButton(QStringLiteral(" ...."), tab);
    page.anexo->setObjectName(QStringLiteral("BTarquivo") + suffix);
    page.anexo->setAutoDefault(false);
    page.anexo->setAccessibleName(QStringLiteral("Anexar arquivo da nota"));
    page.nomeArq = bound(QStringLiteral("NOME_ARQ"), QStringLiteral("DBEnomeArq"));
    page.obs = bound(QStringLiteral("OBS"), QStringLiteral("DBEobs"));
    page.id = bound(QStringLiteral("ID"), QStringLiteral("DBEid"));
    page.id->setReadOnly(true);

    auto* grid = new QGridLayout(tab);
    int row = 0;
    // With `before`, that widget sits left of the field on one line, as the " ...." button does
    // beside NOME_ARQ. The label is returned so the party caption can be named.
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* before = nullptr) {
        auto* label = new QLabel(caption, tab);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        if (before) {
            auto* line = new QHBoxLayout;
            line->addWidget(before);
            line->addWidget(field, 1);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(field, row, 1);
        }
        ++row;
        return label;
    };
    addRow(QStringLiteral("NUMERO_NF"), page.numero);
    auto* kindLine = new QHBoxLayout;
    auto* refLabel = new QLabel(QStringLiteral("Ref."), tab);
    refLabel->setBuddy(page.ref);
    auto* tipoLabel = new QLabel(QStringLiteral("Tipo"), tab);
    tipoLabel->setBuddy(page.tipo);
    kindLine->addWidget(refLabel);
    kindLine->addWidget(page.ref);
    kindLine->addWidget(tipoLabel);
    kindLine->addWidget(page.tipo);
    kindLine->addStretch();
    // This line has no caption in column 0, so row is advanced here by hand.
    grid->addLayout(kindLine, row++, 1);
    page.partyLabel = addRow(kind.partyLabel, page.party);
    page.partyLabel->setObjectName(QStringLiteral("LBparte") + suffix);
    addRow(QStringLiteral("VALOR"), page.valor);
    auto* dateLine = new QHBoxLayout;
    dateLine->addWidget(page.picker);
    dateLine->addWidget(page.data);
    auto* anoLabel = new QLabel(QStringLiteral("ANO"), tab);
    anoLabel->setBuddy(page.ano);
    dateLine->addWidget(anoLabel);
    dateLine->addWidget(page.ano);
    dateLine->addWidget(page.periodo);
    dateLine->addStretch();
    auto* dateLabel = new QLabel(QStringLiteral("DATA"), tab);
    dateLabel->setBuddy(page.picker);
    grid->addWidget(dateLabel, row, 0);
    grid->addLayout(dateLine, row++, 1);
    addRow(QStringLiteral("NOME_ARQ"), page.nomeArq, page.anexo);
    addRow(QStringLiteral("OBS"), page.obs);
    addRow(QStringLiteral("ID"), page.id);
    grid->setRowStretch(row, 1);

    // The Tab order follows the on-screen layout. The filter goes on every field but the attach
    // button, so Enter on the button is not taken over by eventFilter.
    const QList<QWidget*> order = {page.numero, page.ref,     page.tipo, page.party,
                                   page.valor,  page.picker,  page.ano,  page.periodo,
                                   page.anexo,  page.nomeArq, page.obs,  page.id};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    for (QWidget* w : order)
        if (w != page.anexo)
            w->installEventFilter(this);
    // The picker's own text field receives the keys while it has the focus.
    for (QLineEdit* inner : page.picker->findChildren<QLineEdit*>())
        inner->installEventFilter(this);

    // page is one of the three KindPage members, so the captured reference points at a part of
    // this window.
    connect(page.picker, &QDateEdit::dateChanged, this, [this, &page] { DataChange(page); });
    connect(page.anexo, &QPushButton::clicked, this, [this] { BTarquivoClick(); });
}

// Any index other than 2 or 3, the list's 0 included, yields the purchase page.
TF_NFcompras::KindPage& TF_NFcompras::pageAt(int index) {
    switch (index) {
    case 2:
        return Servico;
    case 3:
        return Venda;
    default:
        return Entrada;
    }
}

// Returns nullptr for a non-widget or for anything outside the three kind pages, such as the
// search field, so eventFilter leaves those keys alone.
TF_NFcompras::KindPage* TF_NFcompras::pageOf(QObject* field) {
    auto* widget = qobject_cast<QWidget*>(field);
    for (KindPage* page : {&Entrada, &Servico, &Venda})
        if (widget && page->tab->isAncestorOf(widget))
            return page;
    return nullptr;
}

void TF_NFcompras::FormCreate() {
    ProCode->install();
    // At the start only Novo and Cancelar are enabled.
    setButtons(true, false, false, true, false);
    showListOnly();
}

void TF_NFcompras::FormDestroy() {
    // A row left pending when the window goes is not stored.
    if (DM)
        cancelInvoice(*DM);
    ProCode->remove();
}

void TF_NFcompras::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormActivate runs only on the first show; BTnovoClick calls it again directly after the kind
    // dialog.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TF_NFcompras::FormActivate() {
    guarded([] { openInvoiceList(*DM); });
    showListOnly();
    clearSearch();
    EDTpesq->setFocus();
}

// Sair is never changed here, so it stays enabled in every state.
void TF_NFcompras::setButtons(bool novo, bool salvar, bool altera, bool cancela, bool exclui) {
    BTnovo->setEnabled(novo);
    BTsalvar->setEnabled(salvar);
    BTaltera->setEnabled(altera);
    BTCancela->setEnabled(cancela);
    BTexclui->setEnabled(exclui);
}

void TF_NFcompras::showListOnly() {
    // Tab 0 is made visible and current before the others are hidden, so the current index never
    // sits on a tab that is about to be hidden.
    PGC->setTabVisible(0, true);
    PGC->setCurrentIndex(0);
    for (int i = 1; i < PGC->count(); ++i)
        PGC->setTabVisible(i, false);
}

void TF_NFcompras::clearSearch() {
    // The list is searched again even when the field was empty already: the shared query may
    // hold another window's statement.
    {
        // The blocker stops textChanged from searching, so the explicit call below runs the search
        // exactly once whether or not the text changed.
        const QSignalBlocker quiet(EDTpesq);
        EDTpesq->clear();
    }
    EDTpesqChange();
}

void TF_NFcompras::EDTpesqChange() {
    const QString text = EDTpesq->text();
    // Runs on every keystroke with the whole text of the field.
    guarded([&] { searchInvoices(*DM, text); });
}

void TF_NFcompras::DBGrid1CellClick() {
    // Once a listed row is selected, only Alterar, Cancelar and Excluir are enabled.
    if (guarded([] { selectListedInvoice(*DM); }))
        setButtons(false, false, true, true, true);
}

void TF_NFcompras::showKindPage(int index) {
    PGC->setTabVisible(index, true);
    for (int i = 0; i < PGC->count(); ++i)
        if (i != index)
            PGC->setTabVisible(i, false);
    PGC->setCurrentIndex(index);
    // While writing, only Salvar and Cancelar are enabled, and the cursor starts on that page's
    // NUMERO_NF.
    setButtons(false, true, false, true, false);
    pageAt(index).numero->setFocus();
}

void TF_NFcompras::BTnovoClick() {
    auto* dialog = new TF_TipoMov(this);
    // The kind dialog sets pTipoSelNota through F_NFcompras while it runs.
    execModal(dialog);
    // Back from the kind dialog the register is active again.
    activateWindow();
    FormActivate();
    // If pTipoSelNota names no known invoice kind, no invoice is started and the list stays shown.
    const InvoiceKind* kind = invoiceKindNamed(pTipoSelNota);
    if (!kind)
        return;
    if (guarded([&] { newInvoice(*DM, *kind); }))
        showKindPage(kindFor(*kind).page);
}

void TF_NFcompras::BTalteraClick() {
    InvoiceChange change;
    // changeInvoice is handed the last kind chosen, and returns the row's kind (possibly none) and
    // its date.
    if (!guarded([&] { change = changeInvoice(*DM, pTipoSelNota); }))
        return;
    // An invoice of an unknown kind is changed on the purchase page.
    const int index = change.kind ? kindFor(*change.kind).page : 1;
    if (change.kind)
        pTipoSelNota = change.kind->name;
    // The picker starts at the invoice's own date, so that confirming a field keeps it.
    if (change.date.isValid()) {
        // Signals are blocked so that loading the invoice's date does not run DataChange and write
        // it back.
        const QSignalBlocker quiet(pageAt(index).picker);
        pageAt(index).picker->setDate(change.date);
    }
    showKindPage(index);
}

void TF_NFcompras::DataChange(KindPage& page) {
    // Reads only the picker; the hidden DATA edit is not read here.
    const QDate date = page.picker->date();
    guarded([&] { setInvoiceDate(*DM, date); });
}

bool TF_NFcompras::eventFilter(QObject* watched, QEvent* event) {
    // Enter in any field of a kind page pushes the picker's date and moves to the next field. On
    // OBS it only moves on. Returning true keeps the key from going further.
    if (isEnterKey(event)) {
        if (KindPage* page = pageOf(watched)) {
            if (watched != page->obs)
                DataChange(*page);
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_NFcompras::BTarquivoClick() {
    const QString source = FileDialogs::openFile(this, QStringLiteral("Selecione um arquivo"),
                                                 QStringLiteral("Todos os arquivos (*)"));
    // An empty path means the file dialog was cancelled.
    if (source.isEmpty())
        return;
    const QString folder = invoiceDocumentFolder();
    const QString name = QFileInfo(source).fileName();
    const QString target = folder + name;
    // When the target exists and the user declines to replace it, nothing is copied or recorded.
    if (QFileInfo::exists(target) &&
        !Messages::instance().question(
            QStringLiteral("O arquivo \"") + name + QStringLiteral("\" já existe em ") +
            QDir::toNativeSeparators(folder) + QStringLiteral("\r\nDeseja substituí-lo?")))
        return;
    // If the copy fails, NOME_ARQ is left as it was.
    if (!copyInvoiceDocument(source, target)) {
        Messages::instance().error(QStringLiteral("Falha ao copiar o arquivo!"));
        return;
    }
    // Only the file name is stored, not the folder.
    guarded([&] { setInvoiceDocument(*DM, name); });
    Messages::instance().information(QStringLiteral("Arquivo copiado com sucesso para: ") +
                                     QDir::toNativeSeparators(target));
}

void TF_NFcompras::BTsalvarClick() {
    // When storing fails, the kind page and its buttons stay as they are, so the entry can be
    // corrected.
    if (!guarded([] { storeInvoice(*DM); }))
        return;
    Messages::instance().information(QStringLiteral("DADOS GRAVADOS COM SUCESSO"));
    guarded([] { reloadInvoices(*DM); });
    showListOnly();
    // Unlike the initial state, Cancelar is left disabled after a save.
    setButtons(true, false, false, false, false);
    EDTpesq->setFocus();
}

void TF_NFcompras::BTCancelaClick() {
    // The list is shown before the pending row is dropped, and the search is run again so the grid
    // is refreshed.
    showListOnly();
    cancelInvoice(*DM);
    clearSearch();
    EDTpesq->setFocus();
    setButtons(true, false, false, true, false);
}

void TF_NFcompras::BTexcluiClick() {
    QString numero;
    // The number is read only to show it in the question.
    guarded([&] { numero = listedInvoiceNumber(*DM); });
    if (!Messages::instance().question(
            QStringLiteral(" DESEJA REALMENTE EXCLUIR ESTE LANÇAMENTO ? ") + QLatin1Char('\r') +
            QStringLiteral("[ ") + numero + QStringLiteral(" ]"))) {
        // Answering no runs Cancelar, which returns to the list state.
        BTCancelaClick();
        return;
    }
    if (guarded([] { deleteListedInvoice(*DM); }))
        Messages::instance().information(QStringLiteral("REGISTRO APAGADO COM SUCESSO ! "));
}

void TF_NFcompras::BTsairClick() {
    // Because of WA_DeleteOnClose this deletes the window, and FormDestroy drops any unsaved row.
    close();
}
