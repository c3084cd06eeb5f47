/*
 * A two-step wizard: a month page, then a year page, each with an editable combo and one button.
 * Only one step's tab is visible at a time. OK opens TF_LancamentosReceitas modally with the
 * chosen month and year preselected, then closes this window. FormActivation calls FormActivate on
 * activation, which resets to the month step unless opening_ says the entry window has been
 * opened. Enter in either combo moves focus to its page's button.
 */
#include "rendalo/revenue/TF_RefLanc.h"

#include "platform/FormActivation.h"
#include "platform/Modal.h"
#include "platform/WindowFrame.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/shell/Helpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TF_RefLanc* F_RefLanc = nullptr;

namespace {
// The page is created without a parent and the list and button are moved into it; addTab later
// takes the page.
QWidget* stepPage(const QString& prompt, QComboBox* list, QPushButton* button) {
    auto* page = new QWidget;
    auto* label = new QLabel(prompt, page);
    label->setStyleSheet(QStringLiteral("font-size: 11pt; font-weight: bold"));
    label->setBuddy(list);
    list->setParent(page);
    button->setParent(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addStretch();
    layout->addWidget(button, 0, Qt::AlignRight);
    return page;
}

// NoInsert keeps typed text out of the items, and with no completer, typing does not complete to
// an existing item.
QComboBox* editableList(const QString& name) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    return list;
}
} // namespace

TF_RefLanc::TF_RefLanc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_RefLanc"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Assistente"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(523, 228);

    auto* title = new QLabel(QStringLiteral("Lançamentos"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("background: olive; color: white; font-size: 13pt; "
                                        "font-weight: bold; padding: 4px"));
    ComboPeriodo = editableList(QStringLiteral("ComboPeriodo"));
    ComboPeriodo->addItems(nomesDosMeses());
    // No item is selected, yet the edit text shows JANEIRO, and that text is what BTsairClick
    // looks up.
    ComboPeriodo->setCurrentIndex(-1);
    ComboPeriodo->setEditText(QStringLiteral("JANEIRO"));
    ComboAno = editableList(QStringLiteral("ComboAno"));
    // Sixteen years from 2030 down to 2015 sit at indexes 0 to 15, followed by two empty items at
    // 16 and 17. Index 5 is therefore 2030 − 5 = 2025.
    for (int year = 2030; year >= 2015; --year)
        ComboAno->addItem(QString::number(year));
    ComboAno->addItem(QString());
    ComboAno->addItem(QString());
    ComboAno->setCurrentIndex(5);
    BTmesSair = new QPushButton(QStringLiteral("&Avançar"));
    BTmesSair->setObjectName(QStringLiteral("BTmesSair"));
    BTmesSair->setAutoDefault(false);
    BTsair = new QPushButton(QStringLiteral("&OK"));
    BTsair->setObjectName(QStringLiteral("BTsair"));
    BTsair->setAutoDefault(false);

    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    TabLancaMes = stepPage(QStringLiteral("Referênte a qual mês ?"), ComboPeriodo, BTmesSair);
    TabLancaMes->setObjectName(QStringLiteral("TabLancaMes"));
    TabLancaAno = stepPage(QStringLiteral("Referênte a qual Ano ?"), ComboAno, BTsair);
    TabLancaAno->setObjectName(QStringLiteral("TabLancaAno"));
    PGC->addTab(TabLancaMes, QStringLiteral("Período"));
    PGC->addTab(TabLancaAno, QStringLiteral("Ano"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(PGC, 1);

    connect(BTmesSair, &QPushButton::clicked, this, [this] { BTmesSairClick(); });
    connect(BTsair, &QPushButton::clicked, this, [this] { BTsairClick(); });
    for (QComboBox* list : {ComboPeriodo, ComboAno}) {
        list->installEventFilter(this);
        // An editable combo's keys reach its line edit, so both get the filter.
        list->lineEdit()->installEventFilter(this);
    }

    ProCode = new FocusHighlight(this);
    ProCode->install();
    new FormActivation(this, [this] { FormActivate(); });
}

void TF_RefLanc::FormActivate() {
    // Set once OK opens the entry window, so later activations no longer reset the wizard to the
    // month step.
    if (opening_)
        return;
    PGC->setTabVisible(1, false);
    PGC->setTabVisible(0, true);
    PGC->setCurrentIndex(0);
    ComboPeriodo->setFocus();
}

bool TF_RefLanc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter only moves focus to the step's button. The key is consumed, so it neither
            // triggers the button nor reaches the combo.
            if (watched == ComboPeriodo || watched == ComboPeriodo->lineEdit()) {
                BTmesSair->setFocus();
                return true;
            }
            if (watched == ComboAno || watched == ComboAno->lineEdit()) {
                BTsair->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_RefLanc::BTmesSairClick() {
    PGC->setTabVisible(0, false);
    PGC->setTabVisible(1, true);
    PGC->setCurrentIndex(1);
    ComboAno->setFocus();
}

void TF_RefLanc::BTsairClick() {
    // Set before the entry window opens, so the activation that follows its close does not reset
    // the steps.
    opening_ = true;
    auto* entry = new TF_LancamentosReceitas(this);
    // A month not found in the entry window's list gives index −1, which leaves no month selected
    // there.
    entry->ComboPeriodo->setCurrentIndex(
        entry->ComboPeriodo->findText(ComboPeriodo->currentText()));
    const int year = entry->ComboAno->findText(ComboAno->currentText());
    entry->ComboAno->setCurrentIndex(year);
    // For a year not in the entry window's list, the selection is cleared and its text emptied
    // too.
    if (year < 0)
        entry->ComboAno->setEditText(QString());
    execModal(entry);
    // Runs only after the modal entry window has closed.
    close();
}
