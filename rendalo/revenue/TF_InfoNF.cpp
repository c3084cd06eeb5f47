/*
 * Implements the purchase-invoice picker dialog. Choosing a supplier fills the list of that
 * supplier's invoice numbers; choosing a number lists those invoices in a grid bound to the data
 * module's QRcompras and hands the number to the revenue entry window. The grid's rows are hidden
 * while the supplier changes, because the supplier lookup rereads the same shared query. OK hands
 * over the number once more and closes the dialog, which deletes itself.
 */
#include "rendalo/revenue/TF_InfoNF.h"

#include "platform/Messages.h"
#include "platform/WindowFrame.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/Invoices.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

TF_InfoNF* F_InfoNF = nullptr;

namespace {
void setInvoiceNumber(const QString& number) {
    // The number is only handed over while the revenue entry window exists; otherwise it is
    // dropped.
    if (F_LancamentosReceitas)
        F_LancamentosReceitas->pNumeroNFcompra = number;
}

// Replaces the list's items without counting as a change of its text: the text is left empty.
void fill(QComboBox* combo, const QStringList& items) {
    // With signals blocked, refilling a list does not trigger the text-change handlers, so
    // refilling ComboForn does not start a supplier lookup.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

QComboBox* list(const QString& name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // Typed text selects or filters but is never added as a new item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}
} // namespace

TF_InfoNF::TF_InfoNF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_InfoNF"));
    // Closing destroys the dialog, and its destructor runs FormClose.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dados da NF"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(548, 214);

    ComboForn = list(QStringLiteral("ComboForn"), this);
    ComboNF = list(QStringLiteral("ComboNF"), this);
    auto* fornLabel = new QLabel(QStringLiteral("Fornecedor"), this);
    fornLabel->setBuddy(ComboForn);
    auto* nfLabel = new QLabel(QStringLiteral("Notas fiscais de Compra"), this);
    nfLabel->setBuddy(ComboNF);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DM->DSQRcompras);
    DBGrid1->setColumns({{QStringLiteral("NUMERO_NF"), QStringLiteral("N° nota"), 70},
                         {QStringLiteral("VALOR"), QStringLiteral("Valor"), 100, Qt::AlignCenter},
                         {.field = QStringLiteral("NOME_ARQ"),
                          .title = QStringLiteral("Nome do Arquivo"),
                          .width = 350,
                          .yields = true}});
    // Room for the titles, one row and the scroll bar.
    DBGrid1->setFixedHeight(DBGrid1->horizontalHeader()->sizeHint().height() +
                            DBGrid1->verticalHeader()->defaultSectionSize() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                            2 * DBGrid1->frameWidth());

    BTok = new QPushButton(QStringLiteral("&OK"), this);
    BTok->setObjectName(QStringLiteral("BTok"));
    BTok->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(fornLabel, 0, 0);
    fields->addWidget(ComboForn, 1, 0);
    fields->addWidget(nfLabel, 0, 1);
    fields->addWidget(ComboNF, 1, 1);
    fields->setColumnStretch(0, 2);
    fields->setColumnStretch(1, 1);
    auto* okLine = new QHBoxLayout;
    okLine->addStretch();
    okLine->addWidget(BTok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(DBGrid1);
    layout->addStretch();
    layout->addLayout(okLine);

    connect(ComboForn, &QComboBox::editTextChanged, this, [this] { ComboFornChange(); });
    connect(ComboNF, &QComboBox::editTextChanged, this, [this] { ComboNFChange(); });
    connect(ComboNF, &QComboBox::activated, this, [this] { ComboNFSelect(); });
    connect(BTok, &QPushButton::clicked, this, [this] { BTokClick(); });

    ProCode = new FocusHighlight(this);
    FormCreate();
}

TF_InfoNF::~TF_InfoNF() {
    FormClose();
}

void TF_InfoNF::FormCreate() {
    ProCode->install();
    fill(ComboForn, {});
    fill(ComboNF, {});
    // Hidden until a number is chosen, so rows left in the shared query from earlier use are not
    // shown.
    attachGrid(false);
    // One item per invoice, so a supplier with several invoices appears several times.
    guarded([this] { fill(ComboForn, invoiceSuppliers(*DM)); });
}

void TF_InfoNF::FormClose() {
    ProCode->remove();
}

bool TF_InfoNF::gridAttached() const {
    return !DBGrid1->viewport()->isHidden();
}

void TF_InfoNF::attachGrid(bool attached) {
    // A detached grid shows no rows, whatever the shared query holds meanwhile.
    DBGrid1->viewport()->setVisible(attached);
}

void TF_InfoNF::ComboFornChange() {
    // invoiceNumbersOf rereads QRcompras, so the grid is hidden before its rows change.
    attachGrid(false);
    const QString supplier = ComboForn->currentText();
    guarded([&] {
        const QStringList numbers = invoiceNumbersOf(*DM, supplier);
        // When the supplier has no invoices, ComboNF keeps the numbers it showed before.
        if (numbers.isEmpty())
            return;
        fill(ComboNF, numbers);
        ComboNF->setFocus();
    });
}

void TF_InfoNF::ComboNFChange() {
    const QString number = ComboNF->currentText();
    guarded([&] { findInvoicesNumbered(*DM, number); });
    // Handed over even when the lookup fails, so the entry window always gets the text that is
    // shown.
    setInvoiceNumber(number);
    attachGrid(true);
}

void TF_InfoNF::ComboNFSelect() {
    // Choosing from the list moves focus to OK, so the choice can be confirmed with the keyboard.
    BTok->setFocus();
}

void TF_InfoNF::BTokClick() {
    // The number is handed over again, so the text shown at the moment of confirming is the one
    // kept.
    setInvoiceNumber(ComboNF->currentText());
    close();
}
