/*
 * Runs the monthly gross revenue window, where postings are entered, corrected and deleted for
 * three activities: commerce, industry and services. The constructor builds a header, a button
 * column and a tab widget. Tab 0 lists each activity's postings in a grid, and tabs 1 to 3 each
 * hold two amount fields whose tab index equals the activity number used throughout. Saving on a
 * visible activity tab posts the amounts through postRevenueEntry and then warns if an annual
 * limit mark was crossed; saving on the list tab stores grid corrections instead. After any
 * change, and on every activation, atualizaReceitas recomputes the caption totals, the month total
 * and the limit panel. The window shares the year and the posting number with F_Iniciar when that
 * window exists, and keeps pNumeroNFcompra, pLocalData and pSomaLimite as its own state.
 */
#include "rendalo/revenue/TF_LancamentosReceitas.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FormActivation.h"
#include "platform/KeyFilter.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/WindowFrame.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/ExportRun.h"
#include "rendalo/reports/TF_LocalData.h"
#include "rendalo/revenue/AnnualLimit.h"
#include "rendalo/revenue/MonthSummary.h"
#include "rendalo/revenue/Posting.h"
#include "rendalo/revenue/TF_InfoNF.h"
#include "rendalo/revenue/TF_TipoReceita.h"
#include "rendalo/shell/FormParts.h"
#include "rendalo/shell/Helpers.h"
#include "rendalo/shell/TF_Iniciar.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

TF_LancamentosReceitas* F_LancamentosReceitas = nullptr;

namespace {

// Pattern given to Money::format when postEntry writes an activity's total into its read-only
// total field.
const QString kTotalFormat = QStringLiteral("###,###,###0.00");

// A value field counts as empty when it holds nothing or zero.
bool isZeroText(const QString& text) {
    // Only these exact spellings count, so text such as "0,0" or " 0" goes on to be parsed as an
    // amount.
    return text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("0,00");
}

Money amountOf(const QString& text) {
    if (isZeroText(text))
        return {};
    // A zero text returns a default Money without parsing. Any other text has ponto applied before
    // parsing, and a failed parse throws one of two errors.
    const auto amount = Money::parse(ponto(text));
    if (!amount) {
        // Digits that no amount can hold are above the maximum of a posting.
        static const QRegularExpression number(QStringLiteral("^[0-9]+(,[0-9]{1,4})?$"));
        // Thousand dots are removed before the pattern check. For example, "1.234.567.890.123,45"
        // becomes "1234567890123,45", which is all digits with a comma and two decimals, so a
        // failed parse reports the amount limit. Text like "12a" matches nothing and gets the
        // invalid-value message.
        if (number.match(QString(text).remove(QLatin1Char('.'))).hasMatch())
            throw Error(amountLimitMessage());
        throw Error(QStringLiteral("'%1' não é um valor válido").arg(text));
    }
    return *amount;
}

// Returns an olive bar with the title on the left and "Total :" plus a value label on the right.
// The value label is handed back through the reference parameter, which is how buildListsPage sets
// LBcom, LBind and LBserv; it starts at "0".
QLabel* captionBar(const QString& title, QLabel*& total, const QString& totalName,
                   QWidget* parent) {
    auto* bar = new QLabel(parent);
    bar->setStyleSheet(QStringLiteral("background: olive;"));
    bar->setMinimumHeight(24);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 8, 2);
    auto* caption = new QLabel(title, bar);
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
    auto* totalCaption = new QLabel(QStringLiteral("Total :  "), bar);
    totalCaption->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
    total = new QLabel(QStringLiteral("0"), bar);
    total->setObjectName(totalName);
    total->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
    layout->addWidget(caption);
    layout->addStretch();
    layout->addWidget(totalCaption);
    layout->addWidget(total);
    return bar;
}

// Draws three outlined bars of rising height on a transparent 120 by 100 pixmap, shown beneath the
// button column.
QPixmap columnPicture() {
    QPixmap picture(120, 100);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x00), 4));
    p.drawRect(QRect(20, 55, 16, 35));
    p.drawRect(QRect(52, 35, 16, 55));
    p.drawRect(QRect(84, 15, 16, 75));
    return picture;
}

} // namespace

TF_LancamentosReceitas::TF_LancamentosReceitas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_LancamentosReceitas"));
    // The window is deleted once closed, after closeEvent has run FormClose.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lancamentos de Receitas"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(1114, 684);

    auto* title = titleBand(QStringLiteral("RELATÓRIO MENSAL DE RECEITAS BRUTAS"),
                            QStringLiteral("LBtitulo"), this);
    auto* header = new QGroupBox(QStringLiteral("Dados Cadastrais : "), this);
    buildHeader(header);

    BTnovo = columnButton(QStringLiteral("&Nova Receita   "), QStringLiteral("BTnovo"), this);
    BTsalvar = columnButton(QStringLiteral("&Salvar          "), QStringLiteral("BTsalvar"), this);
    BTaltera = columnButton(QStringLiteral("&Alterar          "), QStringLiteral("BTaltera"), this);
    BTCancela = columnButton(QStringLiteral("&Cancelar       "), QStringLiteral("BTCancela"), this);
    BTexclui = columnButton(QStringLiteral("&Excluír          "), QStringLiteral("BTexclui"), this);
    BTsair = columnButton(QStringLiteral("Sair             "), QStringLiteral("BTsair"), this);
    auto* picture = new QLabel(this);
    picture->setPixmap(columnPicture());
    QLayout* buttons =
        buttonColumn({BTnovo, BTsalvar, BTaltera, BTCancela, BTexclui, BTsair}, picture);

    // Tab order is relied on elsewhere: index 0 is the list page and indexes 1, 2 and 3 match the
    // activity numbers passed to showOnlyPage, BTsalvarClick and postEntry.
    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    TabReceitas = buildListsPage();
    TabVendaMerc = buildActivityPage(
        1, QStringLiteral("RECEITA BRUTA MENSAL – REVENDA DE MERCADORIAS (COMÉRCIO)"),
        QStringLiteral("I – Revenda de mercadorias com dispensa de emissão de documento fiscal "),
        QStringLiteral("II – Revenda de mercadorias com documento fiscal emitido"),
        QStringLiteral("III – Total das receitas com revenda de mercadorias (I + II)"));
    TabVendaProIndust = buildActivityPage(
        2, QStringLiteral("RECEITA BRUTA MENSAL – VENDA DE PRODUTOS INDUSTRIALIZADOS (INDÚSTRIA)"),
        QStringLiteral("IV – Venda de produtos industrializados com dispensa de emissão de "
                       "documento fiscal"),
        QStringLiteral("V – Venda de produtos industrializados com documento fiscal emitido"),
        QStringLiteral("VI – Total das receitas com venda de produtos industrializados (IV + V)"));
    TabPrestServ = buildActivityPage(
        3, QStringLiteral("RECEITA BRUTA MENSAL – PRESTAÇÃO DE SERVIÇOS"),
        QStringLiteral("VII – Receita com prestação de serviços com dispensa de emissão de "
                       "documento fiscal"),
        QStringLiteral("VIII – Receita com prestação de serviços com documento fiscal emitido"),
        QStringLiteral("IX – Total das receitas com prestação de serviços (VII + VIII)"));
    PGC->addTab(TabReceitas, QStringLiteral("Receitas"));
    PGC->addTab(TabVendaMerc, QStringLiteral("Comércio"));
    PGC->addTab(TabVendaProIndust, QStringLiteral("Indústria"));
    PGC->addTab(TabPrestServ, QStringLiteral("Prestação de Serviço"));
    TabReceitas->setObjectName(QStringLiteral("TabReceitas"));
    TabVendaMerc->setObjectName(QStringLiteral("TabVendaMerc"));
    TabVendaProIndust->setObjectName(QStringLiteral("TabVendaProIndust"));
    TabPrestServ->setObjectName(QStringLiteral("TabPrestServ"));

    auto* footer = new QLabel(
        QStringLiteral("MEI -   Faturamento máximo permitido :  Anual = 81 mil  Mensal = 6.750 "),
        this);
    footer->setObjectName(QStringLiteral("LBrodape"));
    footer->setStyleSheet(QStringLiteral("color: grey; font-weight: bold"));

    arrangeDataWindow(this, {title, header}, buttons, PGC, footer);

    connect(BTnovo, &QPushButton::clicked, this, [this] { BTnovoClick(); });
    connect(BTsalvar, &QPushButton::clicked, this, [this] { BTsalvarClick(); });
    connect(BTaltera, &QPushButton::clicked, this, [this] { BTalteraClick(); });
    connect(BTCancela, &QPushButton::clicked, this, [this] { BTCancelaClick(); });
    connect(BTexclui, &QPushButton::clicked, this, [this] { BTexcluiClick(); });
    connect(BTsair, &QPushButton::clicked, this, [this] { BTsairClick(); });
    // BTimprime and BTexporta are created inside buildListsPage, so these two connections must
    // come after the tab pages are built.
    connect(BTimprime, &QPushButton::clicked, this, [this] { BTimprimeClick(); });
    connect(BTexporta, &QPushButton::clicked, this, [this] { BTexportaClick(); });

    // ProCode must exist before FormCreate installs it. FormActivation calls FormActivate, which
    // refreshes the totals, each time the window is activated.
    ProCode = new FocusHighlight(this);
    new FormActivation(this, [this] { FormActivate(); });
    // Runs last because it uses ProCode, PGC, ComboPeriodo and the buttons built above.
    FormCreate();
}

// The CNPJ and name edits are bound read-only to TB_Instituicao fields. The month and year combos
// start with no selection and stay disabled until their check boxes are ticked.
void TF_LancamentosReceitas::buildHeader(QWidget* header) {
    DBEcnpj = new DBEdit(DM->TB_Instituicao, QStringLiteral("CNPJ"), header);
    DBEcnpj->setObjectName(QStringLiteral("DBEcnpj"));
    DBEcnpj->setReadOnly(true);
    DBEcnpj->setMinimumWidth(170);
    DBEnome = new DBEdit(DM->TB_Instituicao, QStringLiteral("NOME_EMP"), header);
    DBEnome->setObjectName(QStringLiteral("DBEnome"));
    DBEnome->setReadOnly(true);
    LBnum = new QLabel(QStringLiteral("0"), header);
    LBnum->setObjectName(QStringLiteral("LBnum"));
    ChecMes = new QCheckBox(QStringLiteral("Período de Apuração :"), header);
    ChecMes->setObjectName(QStringLiteral("ChecMes"));
    ComboPeriodo = new QComboBox(header);
    ComboPeriodo->setObjectName(QStringLiteral("ComboPeriodo"));
    ComboPeriodo->addItems(nomesDosMeses());
    // With no month chosen, the month text is empty, and atualizaReceitas and postEntry then work
    // with an empty period.
    ComboPeriodo->setCurrentIndex(-1);
    ComboPeriodo->setEnabled(false);
    ChecAno = new QCheckBox(QStringLiteral("Ano :"), header);
    ChecAno->setObjectName(QStringLiteral("ChecAno"));
    ComboAno = new QComboBox(header);
    ComboAno->setObjectName(QStringLiteral("ComboAno"));
    ComboAno->setEditable(true);
    ComboAno->setInsertPolicy(QComboBox::NoInsert);
    // Years run downward from 2030 to 2010, followed by an empty item. NoInsert keeps a typed year
    // out of the list, and CharacterFilter limits typing to YearCharacters.
    for (int year = 2030; year >= 2010; --year)
        ComboAno->addItem(QString::number(year));
    ComboAno->addItem(QString());
    ComboAno->setCurrentIndex(-1);
    ComboAno->setEnabled(false);
    new CharacterFilter(ComboAno, YearCharacters);

    auto* cnpjCaption = new QLabel(QStringLiteral("CNPJ :"), header);
    cnpjCaption->setBuddy(DBEcnpj);
    auto* nameCaption = new QLabel(QStringLiteral("Empreeendedor Individual :"), header);
    nameCaption->setBuddy(DBEnome);
    auto* layout = new QGridLayout(header);
    layout->addWidget(cnpjCaption, 0, 0);
    layout->addWidget(DBEcnpj, 0, 1);
    layout->addWidget(nameCaption, 0, 2);
    layout->addWidget(DBEnome, 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("ID:"), header), 0, 4);
    layout->addWidget(LBnum, 0, 5);
    layout->addWidget(ChecMes, 1, 0, 1, 1);
    layout->addWidget(ComboPeriodo, 1, 1);
    layout->addWidget(ChecAno, 1, 2);
    layout->addWidget(ComboAno, 1, 3);
    layout->setColumnStretch(3, 1);

    connect(ChecMes, &QCheckBox::toggled, ComboPeriodo, &QWidget::setEnabled);
    connect(ChecAno, &QCheckBox::toggled, ComboAno, &QWidget::setEnabled);
    // activated fires only when the user picks an entry, so choosing a month refreshes the totals
    // for it.
    connect(ComboPeriodo, &QComboBox::activated, this, [this] { atualizaReceitas(); });
    // Year text is copied into F_Iniciar->pAno only when that window exists. Changing the year
    // does not refresh the totals here; the next activation or another action does that.
    connect(ComboAno, &QComboBox::currentTextChanged, this, [](const QString& text) {
        if (F_Iniciar)
            F_Iniciar->pAno = text;
    });
}

// The source model is chosen by comparing dataset pointers: QRcomercio and QRindustria get their
// own models, and any other dataset gets DSQRservico. Only commerce passes invoiceColumn, which
// adds the NUMERO_NF column.
DBGrid* TF_LancamentosReceitas::buildGrid(const QString& name, Dataset* dataset,
                                          const QString& withTitle, const QString& withoutTitle,
                                          bool invoiceColumn) {
    auto* grid = new DBGrid;
    grid->setObjectName(name);
    DatasetModel* source = dataset == DM->QRcomercio    ? DM->DSQRcomercio
                           : dataset == DM->QRindustria ? DM->DSQRindustria
                                                        : DM->DSQRservico;
    grid->setDataSource(source);
    QList<DBGrid::Column> columns = {
        {QStringLiteral("ID"), QStringLiteral("ID"), 30},
        {QStringLiteral("DATA"), QStringLiteral("DATA"), 70},
        {QStringLiteral("COM_NF_VALOR"), withTitle, 100},
        {QStringLiteral("SEM_NF_VALOR"), withoutTitle, 100},
        {QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), 100},
        {QStringLiteral("PERIODO"), QStringLiteral("PERIODO"), 100},
        {QStringLiteral("ANO"), QStringLiteral("ANO"), 64},
        {QStringLiteral("OBS"), QStringLiteral("OBS"), 200},
        {QStringLiteral("ID_TRANS"), QStringLiteral("ID_TRANS"), 64},
    };
    if (invoiceColumn)
        columns << DBGrid::Column{QStringLiteral("NUMERO_NF"), QStringLiteral("NF"), 50};
    grid->setColumns(columns);
    grid->setToolTip(QStringLiteral("Clieque sobre um item para excluir"));
    grid->setEnterMovesColumn(true);
    // A click selects the row's posting for deletion, and leaving a column keeps TOTAL in step
    // while a row is being edited.
    connect(grid, &DBGrid::cellClicked, this, [this, grid] { gridCellClick(grid); });
    connect(grid, &DBGrid::columnExited, this, [this, grid] { recomputeRowTotal(grid); });
    return grid;
}

// Builds tab 0: three caption bars, each above its grid, then the year figures beside the limit
// panel, then the report and export buttons and the month total label.
QWidget* TF_LancamentosReceitas::buildListsPage() {
    auto* page = new QWidget;
    DBGcom = buildGrid(QStringLiteral("DBGcom"), DM->QRcomercio, QStringLiteral("Venda com NF"),
                       QStringLiteral("Venda sem NF"), true);
    DBGind = buildGrid(QStringLiteral("DBGind"), DM->QRindustria, QStringLiteral("Venda com NF"),
                       QStringLiteral("Venda sem NF"), false);
    DBGserv = buildGrid(QStringLiteral("DBGserv"), DM->QRservico, QStringLiteral("Serviço com NF"),
                        QStringLiteral("Serviço sem NF"), false);
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(2);
    layout->addWidget(
        captionBar(QStringLiteral("    RECEITA BRUTA MENSAL – REVENDA DE MERCADORIAS (COMÉRCIO)"),
                   LBcom, QStringLiteral("LBcom"), page));
    layout->addWidget(DBGcom, 1);
    layout->addWidget(captionBar(QStringLiteral("    RECEITA BRUTA MENSAL – VENDA DE PRODUTOS "
                                                "INDUSTRIALIZADOS (INDÚSTRIA)"),
                                 LBind, QStringLiteral("LBind"), page));
    layout->addWidget(DBGind, 1);
    layout->addWidget(captionBar(QStringLiteral("    RECEITA BRUTA MENSAL – PRESTAÇÃO DE SERVIÇOS"),
                                 LBserv, QStringLiteral("LBserv"), page));
    layout->addWidget(DBGserv, 1);
    for (DBGrid* grid : {DBGcom, DBGind, DBGserv})
        grid->setParent(page);

    auto* totals = new QGroupBox(QStringLiteral("Receitas : "), page);
    LBlimiteMEI = new QLabel(QStringLiteral("81.000,00"), totals);
    LBlimiteMEI->setObjectName(QStringLiteral("LBlimiteMEI"));
    LBlanc = new QLabel(totals);
    LBlanc->setObjectName(QStringLiteral("LBlanc"));
    // The two figures one above the other, so that the limit monitor fits beside them.
    auto* totalsLayout = new QGridLayout(totals);
    totalsLayout->setContentsMargins(8, 4, 8, 4);
    totalsLayout->setVerticalSpacing(2);
    totalsLayout->addWidget(new QLabel(QStringLiteral("Limite lançamento :"), totals), 0, 0);
    totalsLayout->addWidget(LBlimiteMEI, 0, 1);
    totalsLayout->addWidget(new QLabel(QStringLiteral("Lançamentos :       "), totals), 1, 0);
    totalsLayout->addWidget(LBlanc, 1, 1);
    totalsLayout->setColumnMinimumWidth(1, 90);
    // GBlimite receives its figures from atualizaReceitas through showStatus or clearStatus.
    GBlimite = new LimitPanel(page);
    BTimprime = new QPushButton(QStringLiteral("&Relatório Mensal"), page);
    BTimprime->setObjectName(QStringLiteral("BTimprime"));
    BTimprime->setAutoDefault(false);
    BTexporta = new QPushButton(QStringLiteral("E&xportar"), page);
    BTexporta->setObjectName(QStringLiteral("BTexporta"));
    BTexporta->setAutoDefault(false);
    BTexporta->setToolTip(QStringLiteral("Lançamentos do mês em planilha (CSV) para o contador"));
    LBsomaLim = new QLabel(page);
    LBsomaLim->setObjectName(QStringLiteral("LBsomaLim"));
    LBsomaLim->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold"));
    auto* year = new QHBoxLayout;
    year->addWidget(totals);
    year->addWidget(GBlimite, 1);
    layout->addLayout(year);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BTimprime);
    bottom->addWidget(BTexporta);
    bottom->addWidget(new QLabel(QStringLiteral("Total :  "), page));
    bottom->addWidget(LBsomaLim);
    layout->addLayout(bottom);
    return page;
}

// Builds one entry page. The first field holds revenue without a fiscal document, the second holds
// revenue with one, and the third shows their total read-only. Activity 1 and 2 pick commerce and
// industry; any other value is treated as services. For example, activity 2 names the fields
// EDTind1 to EDTind3 and stores them, with LBsNFE_IN and LBcNFE_IN, in the matching members.
QWidget* TF_LancamentosReceitas::buildActivityPage(int activity, const QString& heading,
                                                   const QString& withoutText,
                                                   const QString& withText,
                                                   const QString& totalText) {
    auto* page = new QWidget;
    auto* title = new QLabel(heading, page);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt"));
    auto* without = new QLabel(withoutText, page);
    auto* with = new QLabel(withText, page);
    auto* totalCaption = new QLabel(totalText, page);
    auto* f1 = new QLineEdit(QStringLiteral("0"), page);
    auto* f2 = new QLineEdit(QStringLiteral("0"), page);
    auto* ft = new QLineEdit(QStringLiteral("0"), page);
    ft->setReadOnly(true);
    ft->setStyleSheet(QStringLiteral("font-weight: bold"));
    without->setBuddy(f1);
    with->setBuddy(f2);
    totalCaption->setBuddy(ft);
    const QString suffix = activity == 1   ? QStringLiteral("com")
                           : activity == 2 ? QStringLiteral("ind")
                                           : QStringLiteral("serv");
    f1->setObjectName(QStringLiteral("EDT") + suffix + QLatin1Char('1'));
    f2->setObjectName(QStringLiteral("EDT") + suffix + QLatin1Char('2'));
    ft->setObjectName(QStringLiteral("EDT") + suffix + QLatin1Char('3'));
    const QString labelSuffix = activity == 1   ? QStringLiteral("CO")
                                : activity == 2 ? QStringLiteral("IN")
                                                : QStringLiteral("SERV");
    without->setObjectName(QStringLiteral("LBsNFE_") + labelSuffix);
    with->setObjectName(QStringLiteral("LBcNFE_") + labelSuffix);
    for (QLineEdit* f : {f1, f2, ft}) {
        f->setFixedWidth(180);
        f->setAlignment(Qt::AlignRight);
    }
    auto* layout = new QGridLayout(page);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(without, 1, 0);
    layout->addWidget(f1, 1, 1);
    layout->addWidget(with, 2, 0);
    layout->addWidget(f2, 2, 1);
    layout->addWidget(totalCaption, 3, 0);
    layout->addWidget(ft, 3, 1);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);

    switch (activity) {
    case 1:
        EDTcom1 = f1, EDTcom2 = f2, EDTcom3 = ft, LBsNFE_CO = without, LBcNFE_CO = with;
        break;
    case 2:
        EDTind1 = f1, EDTind2 = f2, EDTind3 = ft, LBsNFE_IN = without, LBcNFE_IN = with;
        break;
    default:
        EDTserv1 = f1, EDTserv2 = f2, EDTserv3 = ft, LBsNFE_SERV = without, LBcNFE_SERV = with;
        break;
    }
    // Cash-register entry: every change is formatted again until the text settles.
    for (QLineEdit* f : {f1, f2}) {
        // The loop stops as soon as formatarMoeda returns its input unchanged, and it runs at most
        // eight times.
        connect(f, &QLineEdit::textChanged, this, [f] {
            QString text = f->text();
            for (int i = 0; i < 8; ++i) {
                const QString next = formatarMoeda(text);
                if (next == text)
                    break;
                text = next;
            }
            if (text != f->text()) {
                // The blocker stops the rewritten text from re-entering this slot.
                const QSignalBlocker block(f);
                f->setText(text);
            }
            // The cursor is kept at the end, so each typed digit is appended to the amount.
            f->setCursorPosition(static_cast<int>(text.size()));
        });
        // Sends this field's key events to eventFilter, which turns Enter into moving to the next
        // field or saving.
        f->installEventFilter(this);
        // Set after the connection above is made, so the starting value also goes through
        // formatarMoeda.
        f->setText(QStringLiteral("0,00"));
    }
    return page;
}

// Maps an activity number to its tab; any number other than 1 to 3 gives the list page.
QWidget* TF_LancamentosReceitas::activityPage(int activity) const {
    switch (activity) {
    case 1:
        return TabVendaMerc;
    case 2:
        return TabVendaProIndust;
    case 3:
        return TabPrestServ;
    default:
        return TabReceitas;
    }
}

// These three accessors use the same mapping: 1 is commerce, 2 is industry, and anything else is
// services.
QLineEdit* TF_LancamentosReceitas::field1(int activity) const {
    return activity == 1 ? EDTcom1 : activity == 2 ? EDTind1 : EDTserv1;
}
QLineEdit* TF_LancamentosReceitas::field2(int activity) const {
    return activity == 1 ? EDTcom2 : activity == 2 ? EDTind2 : EDTserv2;
}
QLineEdit* TF_LancamentosReceitas::totalField(int activity) const {
    return activity == 1 ? EDTcom3 : activity == 2 ? EDTind3 : EDTserv3;
}

// Hides every other tab, which is what BTsalvarClick checks to tell whether an entry page is in
// use.
void TF_LancamentosReceitas::showOnlyPage(int page) {
    for (int i = 0; i < PGC->count(); ++i)
        PGC->setTabVisible(i, i == page);
    PGC->setCurrentIndex(page);
}

// BTCancela is not covered here, so callers set it on their own.
void TF_LancamentosReceitas::setButtons(bool novo, bool salvar, bool altera, bool exclui) {
    BTnovo->setEnabled(novo);
    BTsalvar->setEnabled(salvar);
    BTaltera->setEnabled(altera);
    BTexclui->setEnabled(exclui);
}

// guarded runs its block and reports whether it finished without an error; that result is what the
// callers below test. The first TB_Instituicao record fills the header edits. At this point no
// month is chosen, so the report button caption ends with empty text.
void TF_LancamentosReceitas::FormCreate() {
    ProCode->install();
    showOnlyPage(0);
    guarded([] {
        DM->TB_Instituicao->open();
        DM->TB_Instituicao->first();
    });
    BTimprime->setText(QStringLiteral("Emitir Relatório Mensal de > ") +
                       ComboPeriodo->currentText());
    setButtons(true, false, false, false);
    BTCancela->setEnabled(true);
}

// Refreshes on every activation, including when a modal dialog opened from this window closes.
void TF_LancamentosReceitas::FormActivate() {
    atualizaReceitas();
}

// FormClose runs before the base handler, so pending grid edits are cancelled before the window is
// destroyed.
void TF_LancamentosReceitas::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

// Any uncommitted correction in the three datasets is discarded.
void TF_LancamentosReceitas::FormClose() {
    for (Dataset* d : {DM->QRcomercio, DM->QRindustria, DM->QRservico})
        d->cancel();
    ProCode->remove();
}

// Enter in a first amount field moves focus to the second, and Enter in a second field saves.
// Returning true consumes the key so that no default button reacts to it. Other events go to the
// base class.
bool TF_LancamentosReceitas::eventFilter(QObject* watched, QEvent* event) {
    if (isEnterKey(event)) {
        if (watched == EDTcom1) {
            EDTcom2->setFocus();
            return true;
        }
        if (watched == EDTind1) {
            EDTind2->setFocus();
            return true;
        }
        if (watched == EDTserv1) {
            EDTserv2->setFocus();
            return true;
        }
        // On commerce, the invoice picker runs modally first, and the save follows whatever the
        // picker's outcome.
        if (watched == EDTcom2) {
            auto* invoice = new TF_InfoNF(this);
            execModal(invoice);
            BTsalvarClick();
            return true;
        }
        if (watched == EDTind2 || watched == EDTserv2) {
            BTsalvarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A visible activity tab posts its amounts. On the list tab, or when the current tab is hidden,
// only grid corrections are stored. For example, after showOnlyPage(2), index 2 is current and
// visible, so postEntry(2) runs.
void TF_LancamentosReceitas::BTsalvarClick() {
    const int page = PGC->currentIndex();
    if (page >= 1 && page <= 3 && PGC->isTabVisible(page))
        postEntry(page);
    else
        finalSteps();
}

void TF_LancamentosReceitas::postEntry(int activity) {
    QLineEdit* f1 = field1(activity);
    QLineEdit* f2 = field2(activity);
    QLineEdit* ft = totalField(activity);
    // Blank or "0,00" is reset to "0"; either spelling is accepted by isZeroText below.
    for (QLineEdit* f : {f1, f2})
        if (f->text().isEmpty() || f->text() == QLatin1String("0,00"))
            f->setText(QStringLiteral("0"));
    // If both amounts are zero, nothing is posted. Save stays enabled, and finalSteps still stores
    // any pending grid correction and refreshes the window.
    if (isZeroText(f1->text()) && isZeroText(f2->text())) {
        Messages::instance().information(
            QStringLiteral("PARA PROSSEGUIR LANCE UM VALOR VÁLIDO PARA AO MENOS UM DOS CAMPOS"));
        f1->setFocus();
        BTsalvar->setEnabled(true);
        finalSteps();
        return;
    }
    // Declared outside the guarded block so that warnOfLimit can use them after the posting.
    int year = 0;
    Money before; // the year's revenue before this posting
    // Both amounts are parsed before anything changes, so an invalid or oversized value throws
    // before the buttons or the data are touched.
    const bool posted = guarded([&] {
        // A year that anoDoTexto cannot read throws here, and the entry is kept.
        year = anoDoTexto(ComboAno->currentText());
        RevenueEntry entry;
        entry.activity = activity;
        entry.withoutDocument = amountOf(f1->text());
        entry.withDocument = amountOf(f2->text());
        setButtons(true, false, false, false);
        BTCancela->setEnabled(true);
        QLabel* without = activity == 1 ? LBsNFE_CO : activity == 2 ? LBsNFE_IN : LBsNFE_SERV;
        QLabel* with = activity == 1 ? LBcNFE_CO : activity == 2 ? LBcNFE_IN : LBcNFE_SERV;
        entry.withCaption = with->text();
        entry.withoutCaption = without->text();
        entry.empresa = DBEnome->text();
        entry.cnpj = DBEcnpj->text();
        entry.periodo = ComboPeriodo->currentText();
        entry.ano = year;
        entry.numeroNF = pNumeroNFcompra;
        entry.day = Clock::today();
        // Read before postRevenueEntry, so warnOfLimit can compare the year's revenue before and
        // after this posting.
        before = yearRevenue(*DM, year);
        // The returned number is shown in LBnum and copied to F_Iniciar->pNum.
        const qint64 number = postRevenueEntry(*DM, entry);
        ft->setText((entry.withDocument + entry.withoutDocument).format(kTotalFormat));
        if (F_Iniciar)
            F_Iniciar->pNum = static_cast<int>(number);
        LBnum->setText(QString::number(number));
    });
    if (!posted) {
        // Nothing was stored: the entry stays on its page, ready to be saved again.
        setButtons(false, true, false, false);
        return;
    }
    // After a successful posting, the fields are cleared, the list tab returns, and the totals
    // refresh before any limit warning is shown.
    Messages::instance().information(QStringLiteral("LANÇAMENTO EFETUDO COM SUCESSO !"));
    f1->setText(QStringLiteral("0"));
    f2->setText(QStringLiteral("0"));
    ft->setText(QStringLiteral("0"));
    showOnlyPage(0);
    finalSteps();
    warnOfLimit(year, before);
}

// If the new status cannot be read, no warning is shown. crossedMark judges from the revenue
// before the posting and the status after it, and LimitAlert::None means nothing is shown.
void TF_LancamentosReceitas::warnOfLimit(int year, const Money& before) {
    std::optional<LimitStatus> after;
    if (!guarded([&] { after = readLimitStatus(*DM, year); }))
        return;
    const LimitAlert alert = crossedMark(before, *after);
    if (alert != LimitAlert::None)
        Messages::instance().warning(alertMessage(alert, *after),
                                     QStringLiteral("Limite anual do MEI"));
}

// Grids are handled in order: commerce, then industry, then services. A correction that fails
// while its dataset is still editing stops the loop with Save enabled, so the later grids stay
// unsaved and every grid stays writable. A failure that leaves the dataset out of edit state lets
// the loop go on.
void TF_LancamentosReceitas::finalSteps() {
    const struct {
        DBGrid* grid;
        int activity;
    } lists[] = {{DBGcom, 1}, {DBGind, 2}, {DBGserv, 3}};
    for (const auto& list : lists) {
        Dataset* dataset = list.grid->dataSource()->dataset();
        if (dataset->isEditing() &&
            !guarded([&] { storeCorrection(*DM, *dataset, list.activity); }) &&
            dataset->isEditing()) {
            // A refused amount: the row stays in its writable grid, to be corrected and saved.
            BTsalvar->setEnabled(true);
            return;
        }
    }
    // Only when no grid is left in edit state do all grids turn read-only and the totals and
    // F_Iniciar counters refresh.
    setGridsWritable(false);
    atualizaReceitas();
    if (F_Iniciar)
        F_Iniciar->AtualizaContadoresADO();
}

// A null only applies the change to all three grids.
void TF_LancamentosReceitas::setGridsWritable(bool writable, DBGrid* only) {
    for (DBGrid* grid : {DBGcom, DBGind, DBGserv})
        if (!only || grid == only)
            grid->setWritable(writable);
}

// Rows that are not being edited are left alone. For example, SEM_NF_VALOR 100,00 and COM_NF_VALOR
// 50,00 give a TOTAL of 150,00.
void TF_LancamentosReceitas::recomputeRowTotal(DBGrid* grid) {
    Dataset* dataset = grid->dataSource()->dataset();
    if (!dataset->isEditing())
        return;
    guarded([dataset] {
        dataset->setValue(QStringLiteral("TOTAL"),
                          QVariant::fromValue(dataset->asMoney(QStringLiteral("SEM_NF_VALOR")) +
                                              dataset->asMoney(QStringLiteral("COM_NF_VALOR"))));
    });
}

// The ID_TRANS of the grid's current row picks the posting that BTexcluiClick will delete. If that
// choice fails, the buttons and grids stay as they were.
void TF_LancamentosReceitas::gridCellClick(DBGrid* grid) {
    const bool selected = guarded([grid] {
        Dataset* dataset = grid->dataSource()->dataset();
        selectPostingForDeletion(*DM, dataset->asString(QStringLiteral("ID_TRANS")));
    });
    if (!selected)
        return;
    BTaltera->setEnabled(true);
    BTexclui->setEnabled(true);
    // The other two grids are disabled so the selection stays in one list; BTCancelaClick enables
    // them again.
    for (DBGrid* g : {DBGcom, DBGind, DBGserv})
        g->setEnabled(g == grid);
}

// The grid that has focus is put into edit mode and made writable. Its changes are stored when
// Save is pressed on the list tab, through finalSteps.
void TF_LancamentosReceitas::BTalteraClick() {
    BTaltera->setEnabled(false);
    BTsalvar->setEnabled(true);
    DBGrid* focused = nullptr;
    for (DBGrid* grid : {DBGcom, DBGind, DBGserv}) {
        if (grid->hasFocus()) {
            focused = grid;
            break;
        }
    }
    if (!focused) {
        Messages::instance().information(
            QStringLiteral("Selecione um registro em um dos grids para alterar."));
        return;
    }
    const bool editing = guarded([focused] {
        Dataset* dataset = focused->dataSource()->dataset();
        if (!dataset->isEditing())
            dataset->edit();
    });
    if (!editing)
        return;
    // The grid turns writable only after edit mode is entered without an error.
    focused->setWritable(true);
    Messages::instance().information(
        QStringLiteral("Agora você pode editar os campos diretamente no grid."));
}

// Returns to the list tab, enables all grids, and drops unsaved entries and grid edits. LBnum
// keeps its last number.
void TF_LancamentosReceitas::BTCancelaClick() {
    showOnlyPage(0);
    setButtons(true, false, false, false);
    BTCancela->setEnabled(true);
    for (DBGrid* grid : {DBGcom, DBGind, DBGserv})
        grid->setEnabled(true);
    // clear leaves the text empty, and the formatting slot then rewrites it as formatarMoeda gives
    // it.
    for (int activity = 1; activity <= 3; ++activity) {
        field1(activity)->clear();
        field2(activity)->clear();
        totalField(activity)->clear();
    }
    for (Dataset* d : {DM->QRcomercio, DM->QRindustria, DM->QRservico})
        d->cancel();
    setGridsWritable(false);
}

void TF_LancamentosReceitas::BTnovoClick() {
    auto* dialog = new TF_TipoReceita(this);
    // QRrelatorioMensal is opened before the type dialog runs, and only if it is not already
    // active.
    guarded([] {
        if (!DM->QRrelatorioMensal->isActive())
            DM->QRrelatorioMensal->open();
    });
    execModal(dialog);
}

// Deletes the posting chosen by the last successful gridCellClick. On success it refreshes the
// totals and the F_Iniciar counters.
void TF_LancamentosReceitas::BTexcluiClick() {
    const bool deleted = guarded([] { deleteSelectedPosting(*DM); });
    if (!deleted)
        return;
    Messages::instance().information(QStringLiteral("REGISTRO EXCLUÍDO COM SUCESSO !"));
    atualizaReceitas();
    if (F_Iniciar)
        F_Iniciar->AtualizaContadoresADO();
}

// TF_LocalData receives the month and year texts. When it emits issued, the text is kept in
// pLocalData and the totals refresh.
void TF_LancamentosReceitas::BTimprimeClick() {
    auto* dialog = new TF_LocalData(ComboPeriodo->currentText(), ComboAno->currentText(), this);
    // Once the issue is recorded, the report prints this line and the month's sums.
    connect(dialog, &TF_LocalData::issued, this, [this](const QString& localData) {
        pLocalData = localData;
        atualizaReceitas();
    });
    // The year is handed to F_Iniciar before the dialog opens, as the year combo does when edited.
    if (F_Iniciar)
        F_Iniciar->pAno = ComboAno->currentText();
    execModal(dialog);
}

// The month and year are read from the combos when runRevenueExport calls the collecting callback,
// which also receives its progress object.
void TF_LancamentosReceitas::BTexportaClick() {
    runRevenueExport([this](const ExportProgress& progress) {
        return collectMonthRevenue(*DM, ComboPeriodo->currentText(), ComboAno->currentText(),
                                   progress);
    });
}

void TF_LancamentosReceitas::BTsairClick() {
    close();
}

void TF_LancamentosReceitas::atualizaReceitas() {
    // The captions are reset first, so a failed refresh leaves "0" rather than figures from
    // another month.
    LBcom->setText(QStringLiteral("0"));
    LBind->setText(QStringLiteral("0"));
    LBserv->setText(QStringLiteral("0"));
    const QString month = ComboPeriodo->currentText();
    MonthSummary summary;
    std::optional<LimitStatus> limit;
    // If summarizeMonth throws, limit stays empty and the panel is cleared. If only limitStatus
    // throws, the panel is also cleared and the captions stay at "0". A year with no total is
    // treated as a default Money.
    const bool refreshed = guarded([&] {
        summary = summarizeMonth(*DM, month, ComboAno->currentText());
        // The limit figures follow the year's total computed just now.
        limit = limitStatus(anoDoTexto(ComboAno->currentText()),
                            summary.yearTotal.value_or(Money()), openingDate(*DM), Clock::today());
    });
    if (limit)
        GBlimite->showStatus(*limit);
    else
        GBlimite->clearStatus();
    // The remaining labels change only when both steps succeeded.
    if (!refreshed)
        return;
    BTimprime->setText(QStringLiteral("Emitir Relatório Mensal de > ") + month);
    LBcom->setText(summary.activityText(1));
    LBind->setText(summary.activityText(2));
    LBserv->setText(summary.activityText(3));
    LBsomaLim->setText(summary.monthTotalText());
    // The month total turns red once the month is at or over its limit, and grey otherwise.
    QPalette pal = LBsomaLim->palette();
    pal.setColor(QPalette::WindowText,
                 summary.limit == MonthLimit::AtOrOver ? QColor(255, 0, 0) : QColor(128, 128, 128));
    LBsomaLim->setPalette(pal);
    // The year total text is kept in pSomaLimite and also shown in LBlanc.
    pSomaLimite = summary.yearTotalText();
    LBlanc->setText(pSomaLimite);
}
