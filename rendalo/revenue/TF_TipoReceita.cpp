/*
 * Lets the user pick which of three revenue activities a new entry of TF_LancamentosReceitas
 * belongs to, showing that activity's three lines in a read-only memo. Confirming, by button or by
 * Enter in the combo, shows only the entry window's matching page (item + 1) and focuses its first
 * field; cancelling hands over to the entry window's own cancel. The dialog deletes itself on
 * close, and FormClose, reached from closeEvent and again from the destructor, does its work once:
 * it removes this dialog's focus highlight and reinstalls the entry window's.
 */
#include "rendalo/revenue/TF_TipoReceita.h"

#include "platform/WindowFrame.h"

#include "rendalo/revenue/TF_LancamentosReceitas.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TF_TipoReceita* F_TipoReceita = nullptr;

// The entry window is the Qt parent as well as entry_; entry_ is a QPointer, so it reads as null
// once the entry window is gone, which FormClose checks.
TF_TipoReceita::TF_TipoReceita(TF_LancamentosReceitas* entry) : QDialog(entry), entry_(entry) {
    setObjectName(QStringLiteral("F_TipoReceita"));
    // Closing deletes the dialog, so the destructor calls FormClose a second time; closed_ turns
    // that call into a no-op.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Selecionar Tipo"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(696, 298);

    auto* prompt = new QLabel(QStringLiteral("Tipo de Lançamento"), this);
    ComboTipo = new QComboBox(this);
    ComboTipo->setObjectName(QStringLiteral("ComboTipo"));
    // Editable but with NoInsert and no completer: typed text never joins the list, and a text
    // matching no item leads BTconfirmaClick to open no page.
    ComboTipo->setEditable(true);
    ComboTipo->setInsertPolicy(QComboBox::NoInsert);
    ComboTipo->setCompleter(nullptr);
    QFont bold = ComboTipo->font();
    bold.setBold(true);
    ComboTipo->setFont(bold);
    ComboTipo->addItems({QStringLiteral("REVENDA DE MERCADORIAS (COMÉRCIO)"),
                         QStringLiteral("VENDA DE PRODUTOS INDUSTRIALIZADOS (INDÚSTRIA)"),
                         QStringLiteral("PRESTAÇÃO DE SERVIÇOS")});
    prompt->setBuddy(ComboTipo);
    MemoTipo = new QPlainTextEdit(this);
    MemoTipo->setObjectName(QStringLiteral("MemoTipo"));
    MemoTipo->setReadOnly(true);
    MemoTipo->setFrameShape(QFrame::NoFrame);
    MemoTipo->setStyleSheet(QStringLiteral("background: #d4d0c8;"));
    BTconfirma = new QPushButton(QStringLiteral("&Confirma"), this);
    BTconfirma->setObjectName(QStringLiteral("BTconfirma"));
    // Neither button is auto-default, so Enter is not taken by a button; the event filter turns
    // Enter in the combo into a confirm.
    BTconfirma->setAutoDefault(false);
    BTcancela = new QPushButton(QStringLiteral("C&ancelar"), this);
    BTcancela->setObjectName(QStringLiteral("BTcancela"));
    BTcancela->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTconfirma);
    buttons->addWidget(BTcancela);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(ComboTipo);
    layout->addWidget(MemoTipo, 1);
    layout->addLayout(buttons);

    // A choice from the list (mouse or arrow keys) shows that item's lines.
    connect(ComboTipo, &QComboBox::currentIndexChanged, this, [this] { ComboTipoSelect(); });
    connect(BTconfirma, &QPushButton::clicked, this, [this] { BTconfirmaClick(); });
    connect(BTcancela, &QPushButton::clicked, this, [this] { BTcancelaClick(); });
    // Both the combo and its line edit are filtered, because in an editable combo the key presses
    // arrive at the line edit.
    ComboTipo->installEventFilter(this);
    ComboTipo->lineEdit()->installEventFilter(this);

    // Installed in FormCreate and removed in FormClose.
    ProCode = new FocusHighlight(this, FocusHighlight::Edits | FocusHighlight::Combos |
                                           FocusHighlight::Memos);
    // Runs last, once every widget it touches exists.
    FormCreate();
}

TF_TipoReceita::~TF_TipoReceita() {
    FormClose();
}

// The numbers follow the combo's rows: 0 commerce, 1 industry, 2 services. Any other number,
// including -1 when no row is current, gives an empty list.
QStringList TF_TipoReceita::linesOf(int item) {
    switch (item) {
    case 0:
        return {QStringLiteral(
                    "I   – Revenda de mercadorias com dispensa de emissão de documento fiscal"),
                QStringLiteral("II  – Revenda de mercadorias com documento fiscal emitido"),
                QStringLiteral("III – Total das receitas com revenda de mercadorias (I + II)")};
    case 1:
        return {
            QStringLiteral("IV – Venda de produtos industrializados com dispensa de emissão de "
                           "documento fiscal"),
            QStringLiteral("V  – Venda de produtos industrializados com documento fiscal emitido"),
            QStringLiteral(
                "VI – Total das receitas com venda de produtos industrializados (IV + V))")};
    case 2:
        return {
            QStringLiteral("VII  – Receita com prestação de serviços com dispensa de emissão de "
                           "documento fiscal"),
            QStringLiteral("VIII – Receita com prestação de serviços com documento fiscal emitido"),
            QStringLiteral("IX   – Total das receitas com prestação de serviços (VII + VIII)")};
    default:
        return {};
    }
}

void TF_TipoReceita::FormCreate() {
    ProCode->install();
    // addItems already made row 0 current before the signal was connected, so this emits nothing
    // and the memo is filled by the explicit call below.
    ComboTipo->setCurrentIndex(0);
    ComboTipoSelect();
}

void TF_TipoReceita::ComboTipoSelect() {
    const QStringList lines = linesOf(ComboTipo->currentIndex());
    // An empty list leaves the memo's earlier text in place.
    if (!lines.isEmpty())
        MemoTipo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Return or Enter in the combo or its line edit confirms and is consumed, so the combo does not
// act on it too; every other event goes on to QDialog.
bool TF_TipoReceita::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == ComboTipo || watched == ComboTipo->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            BTconfirmaClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_TipoReceita::BTconfirmaClick() {
    // A typed text that is none of the items opens no page.
    const int item = ComboTipo->findText(ComboTipo->currentText());
    // findText gives -1 for no match. For example, "PRESTAÇÃO DE SERVIÇOS" is row 2 and opens page
    // 3.
    if (item >= 0 && item <= 2) {
        const int page = item + 1;
        entry_->showOnlyPage(page);
        entry_->field1(page)->setFocus();
    }
    // Runs even when the typed text matched no row and no page was shown.
    entry_->setButtons(false, true, false, false);
    close();
}

void TF_TipoReceita::BTcancelaClick() {
    entry_->BTCancelaClick();
    close();
}

// FormClose runs before the base handling, so the entry window's highlight is back before the
// dialog goes away.
void TF_TipoReceita::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void TF_TipoReceita::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    ProCode->remove();
    // Skipped when the entry window has already been destroyed.
    if (entry_)
        entry_->ProCode->install();
}
