/*
 * Shows the gross revenue of one chosen year in three amounts (commerce and industry, services,
 * total) and can export that year's postings as a CSV file. The constructor builds every widget
 * and connects the signals, then calls FormCreate, which installs the focus highlighter.
 * computeAmounts fills the three amounts from summarizeYear on every activation and every change
 * of year. The Alterar box only enables or disables the amounts. FormClose, called from
 * closeEvent, removes the highlighter that FormCreate installed.
 */
#include "rendalo/reports/TF_DeclaracaoAnual.h"

#include "platform/FormActivation.h"
#include "platform/Messages.h"
#include "platform/WindowFrame.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/AnnualSummary.h"
#include "rendalo/reports/ExportRun.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_DeclaracaoAnual* F_DeclaracaoAnual = nullptr;

namespace {
// One pattern for all three amounts, passed to Money::format in computeAmounts.
const QString kAmountFormat = QStringLiteral("###,###,###0.00");

// Makes a read-only text that looks like a label. Wrapping is off, so the explicit line breaks in
// the texts decide where the lines split. Both scroll bars are off, which at the fixed height
// hides anything beyond what fits.
QPlainTextEdit* memo(const QString& name, const QString& text, QWidget* parent) {
    auto* m = new QPlainTextEdit(text, parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setFrameShape(QFrame::NoFrame);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setFixedHeight(44);
    m->setStyleSheet(QStringLiteral("background: transparent"));
    return m;
}

// Amounts start disabled: the user can type in them only while the Alterar box is ticked (see
// ChecClick).
QLineEdit* amount(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    QFont bold = edit->font();
    bold.setBold(true);
    edit->setFont(bold);
    edit->setFixedWidth(170);
    edit->setEnabled(false);
    return edit;
}

// One row of the declaration: the text and its amount after "R$", framed in grey.
QFrame* declarationRow(QPlainTextEdit* text, QLineEdit* value, const QString& accessibleName,
                       QWidget* parent) {
    auto* frame = new QFrame(parent);
    // The style sheet below selects on this object name, so changing the name also drops the grey
    // border.
    frame->setObjectName(QStringLiteral("declarationRow"));
    // Only the frame is grey; its texts keep their colour.
    frame->setStyleSheet(QStringLiteral("QFrame#declarationRow { border: 1px solid gray; }"));
    auto* currency = new QLabel(QStringLiteral("R$"), frame);
    // The screen-reader name goes on the amount edit, because the memo beside it is plain text
    // that is not tied to the value.
    currency->setBuddy(value);
    value->setAccessibleName(accessibleName);
    auto* line = new QHBoxLayout(frame);
    line->addWidget(text, 1);
    line->addWidget(currency);
    line->addWidget(value);
    return frame;
}
} // namespace

TF_DeclaracaoAnual::TF_DeclaracaoAnual(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_DeclaracaoAnual"));
    // The dialog is deleted when it closes, so every opening builds a new one and reads the
    // amounts afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Declaração Anual"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(751, 476);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    frame::tooltipBackground(this);

    auto* title = new QLabel(QStringLiteral("Declaração Anual do MEI"), this);
    title->setObjectName(QStringLiteral("PNtitulo"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(QStringLiteral("Arial Rounded MT Bold"), 14));
    title->setStyleSheet(QStringLiteral("background: olive; color: white; padding: 8px"));

    auto* heading = new QLabel(QStringLiteral("Informações Socioeconomicas e Fiscais"), this);
    heading->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
    ComboAno = new QComboBox(this);
    ComboAno->setObjectName(QStringLiteral("ComboAno"));
    // Newest year first. The default is chosen by its text, so it has to be one of the listed
    // years.
    for (int year = 2030; year >= 2012; --year)
        ComboAno->addItem(QString::number(year));
    ComboAno->setCurrentIndex(ComboAno->findText(QStringLiteral("2025")));
    ComboAno->setAccessibleName(QStringLiteral("Ano"));

    Memo1 =
        memo(QStringLiteral("Memo1"),
             QStringLiteral("Valor da receita bruta total de comércio, industria, transportes \n"
                            "intermunicipais e interestaduais e fornecimento de refeições"),
             this);
    EDTcomIND = amount(QStringLiteral("EDTcomIND"), this);
    Memo2 = memo(QStringLiteral("Memo2"),
                 QStringLiteral("Valor da receita bruta dos serviços prestados de qualquer \n"
                                "natureza, exceto transporte intermunicipais e interestaduais"),
                 this);
    EDTservicos = amount(QStringLiteral("EDTservicos"), this);
    Memo3 = memo(QStringLiteral("Memo3"), QStringLiteral("Receita bruta Total"), this);
    EDTreceitaBruta = amount(QStringLiteral("EDTreceitaBruta"), this);

    Chec = new QCheckBox(QStringLiteral("Alterar"), this);
    Chec->setObjectName(QStringLiteral("Chec"));
    BitBtn1 = new QPushButton(QStringLiteral("&Voltar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn1->setMinimumSize(110, 32);
    BTexporta = new QPushButton(QStringLiteral("E&xportar"), this);
    BTexporta->setObjectName(QStringLiteral("BTexporta"));
    BTexporta->setAutoDefault(false);
    BTexporta->setMinimumSize(110, 32);
    BTexporta->setToolTip(QStringLiteral("Lançamentos do ano em planilha (CSV) para o contador"));

    auto* headLine = new QHBoxLayout;
    headLine->addWidget(heading);
    headLine->addStretch();
    headLine->addWidget(ComboAno);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Chec);
    bottom->addStretch();
    bottom->addWidget(BTexporta);
    bottom->addWidget(BitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(10);
    layout->addLayout(headLine);
    layout->addSpacing(10);
    layout->addWidget(
        declarationRow(Memo1, EDTcomIND, QStringLiteral("Receita de comércio e indústria"), this));
    layout->addWidget(
        declarationRow(Memo2, EDTservicos, QStringLiteral("Receita de serviços"), this));
    layout->addWidget(
        declarationRow(Memo3, EDTreceitaBruta, QStringLiteral("Receita bruta total"), this));
    layout->addStretch();
    layout->addLayout(bottom);

    // These connections are made after the combo has been filled and its default chosen. Filling
    // the combo emits currentIndexChanged, and none of those signals reach computeAmounts while
    // the dialog is still being built.
    connect(ComboAno, &QComboBox::currentIndexChanged, this, [this] { ComboAnoChange(); });
    connect(Chec, &QCheckBox::toggled, this, [this] { ChecClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BTexporta, &QPushButton::clicked, this, [this] { BTexportaClick(); });

    // ProCode has to exist before FormCreate runs, because FormCreate installs it.
    ProCode = new FocusHighlight(this);
    new FormActivation(this, [this] { FormActivate(); });
    FormCreate();
}

void TF_DeclaracaoAnual::FormCreate() {
    ProCode->install();
}

void TF_DeclaracaoAnual::FormActivate() {
    computeAmounts();
}

void TF_DeclaracaoAnual::ComboAnoChange() {
    computeAmounts();
}

// Every call replaces the text of all three edits. Any value typed while Alterar was ticked is
// lost on the next activation or change of year. Errors from summarizeYear go to guarded, and in
// that case the edits keep their previous text.
void TF_DeclaracaoAnual::computeAmounts() {
    guarded([this] {
        const AnnualSummary summary = summarizeYear(*DM, ComboAno->currentText());
        const QList<QPair<QLineEdit*, Money>> rows = {{EDTcomIND, summary.comercioIndustria},
                                                      {EDTservicos, summary.servicos},
                                                      {EDTreceitaBruta, summary.receitaBruta}};
        for (const auto& [edit, sum] : rows) {
            // With no summary row, each of the three edits shows a plain "0" instead of a
            // formatted amount.
            if (!summary.hasRow)
                edit->setText(QStringLiteral("0"));
            else // a year without revenue sums to nothing, shown as zero
                edit->setText(sum.format(kAmountFormat));
        }
    });
}

void TF_DeclaracaoAnual::ChecClick() {
    // The same state goes to all three edits, so they are always all editable or all locked
    // together.
    const bool on = Chec->isChecked();
    for (QLineEdit* edit : {EDTcomIND, EDTservicos, EDTreceitaBruta})
        edit->setEnabled(on);
}

void TF_DeclaracaoAnual::BitBtn1Click() {
    close();
}

void TF_DeclaracaoAnual::BTexportaClick() {
    // The year is read from the combo only when the collector runs. A year text that is not a
    // whole number makes collectYearRevenue throw Error.
    runRevenueExport([this](const ExportProgress& progress) {
        return collectYearRevenue(*DM, ComboAno->currentText(), progress);
    });
}

void TF_DeclaracaoAnual::closeEvent(QCloseEvent* event) {
    // The highlighter is removed before the base class handles the close, which then deletes the
    // dialog.
    FormClose();
    QDialog::closeEvent(event);
}

void TF_DeclaracaoAnual::FormClose() {
    ProCode->remove();
}
