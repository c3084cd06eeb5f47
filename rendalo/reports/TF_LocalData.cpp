/*
 * Asks for the place, and optionally an edited date, for a monthly report. It then records the
 * issue, emits issued and shows the report preview. The constructor builds the panel and buttons
 * and calls FormCreate. FormCreate prefills the date with the month's last day in long form.
 * FormActivate clears the place each time the window is activated. BTconfirmaClick needs a
 * non-blank place and stops if recording fails. Otherwise it emits issued, shows TF_RelPDF
 * modally, and then accepts.
 */
#include "rendalo/reports/TF_LocalData.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FormActivation.h"
#include "platform/Messages.h"
#include "platform/WindowFrame.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/ReportFonts.h"
#include "rendalo/reports/ReportIssue.h"
#include "rendalo/reports/TF_RelPDF.h"
#include "rendalo/shell/Helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

TF_LocalData* F_LocalData = nullptr;

TF_LocalData::TF_LocalData(const QString& periodo, const QString& ano, QWidget* owner)
    : QDialog(owner), periodo_(periodo), ano_(ano) {
    setObjectName(QStringLiteral("F_LocalData"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Local e Data"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(558, 183);
    reportfonts::ensureInstalled();
    setFont(QFont(QStringLiteral("Verdana"), 9));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PNsuperior"));
    panel->setAutoFillBackground(true);
    // The panel takes the tooltip colours of the palette, so the field area stands apart from the
    // buttons.
    QPalette tip = panel->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    panel->setPalette(tip);

    EDTlocal = new QLineEdit(panel);
    EDTlocal->setObjectName(QStringLiteral("EDTlocal"));
    EDTlocal->setFixedWidth(226);
    auto* localCaption = new QLabel(QStringLiteral("&Local :"), panel);
    localCaption->setBuddy(EDTlocal);
    LBexemplo = new QLabel(QStringLiteral("Ex: sua cidade"), panel);
    LBexemplo->setObjectName(QStringLiteral("LBexemplo"));
    QFont italic = font();
    italic.setItalic(true);
    LBexemplo->setFont(italic);
    QPalette silver = LBexemplo->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    LBexemplo->setPalette(silver);
    ChecData = new QCheckBox(QStringLiteral("Data"), panel);
    ChecData->setObjectName(QStringLiteral("ChecData"));
    EDTdata = new QLineEdit(panel);
    EDTdata->setObjectName(QStringLiteral("EDTdata"));
    EDTdata->setFixedWidth(281);
    // The date can be edited only while ChecData is ticked. It is still added to the printed line
    // when the box is clear.
    EDTdata->setEnabled(false);
    EDTdata->setAccessibleName(QStringLiteral("Data"));

    auto* fields = new QGridLayout(panel);
    fields->addWidget(localCaption, 0, 0);
    fields->addWidget(EDTlocal, 1, 0);
    fields->addWidget(LBexemplo, 2, 0);
    fields->addWidget(ChecData, 0, 1);
    fields->addWidget(EDTdata, 1, 1);
    fields->setColumnStretch(2, 1);
    fields->setRowStretch(3, 1);

    BTconfirma = new QPushButton(QStringLiteral("&Confirma"), this);
    BTconfirma->setObjectName(QStringLiteral("BTconfirma"));
    BTvoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    BTvoltar->setObjectName(QStringLiteral("BTvoltar"));
    // Enter presses only the button that has the focus.
    for (QPushButton* b : {BTconfirma, BTvoltar}) {
        b->setAutoDefault(true);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTconfirma);
    buttons->addWidget(BTvoltar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);

    connect(ChecData, &QCheckBox::toggled, this, [this] { ChecDataClick(); });
    connect(BTconfirma, &QPushButton::clicked, this, [this] { BTconfirmaClick(); });
    connect(BTvoltar, &QPushButton::clicked, this, [this] { BTvoltarClick(); });
    // Both edits are filtered so that Enter inside them moves to Confirma instead of confirming
    // (see eventFilter).
    EDTlocal->installEventFilter(this);
    EDTdata->installEventFilter(this);

    new FormActivation(this, [this] { FormActivate(); });
    FormCreate();
}

// The day is padded to two digits. For February of a leap year, UltimoDiaDoMes gives day 29, so
// the result is "29 de " followed by NomeMes(2) and the year.
QString TF_LocalData::dataPorExtenso(int ano, int mes) {
    const QDate last = UltimoDiaDoMes(ano, mes).date();
    return QStringLiteral("%1 de %2 de %3")
        .arg(last.day(), 2, 10, QLatin1Char('0'))
        .arg(NomeMes(mes))
        .arg(ano);
}

void TF_LocalData::FormCreate() {
    bool ok = false;
    // A year that is not a number falls back to the current year.
    int year = ano_.toInt(&ok);
    if (!ok)
        year = Clock::today().year();
    const int month = NomeMesParaNumero(periodo_);
    // The date is filled in only when both numbers are positive. Otherwise EDTdata stays empty.
    if (year > 0 && month > 0)
        EDTdata->setText(dataPorExtenso(year, month));
}

void TF_LocalData::FormActivate() {
    // The place is cleared on every activation, so a value typed earlier is never reused.
    EDTlocal->clear();
    EDTlocal->setFocus();
}

void TF_LocalData::ChecDataClick() {
    EDTdata->setEnabled(ChecData->isChecked());
}

bool TF_LocalData::eventFilter(QObject* watched, QEvent* event) {
    // The first Enter is consumed here and only moves the focus. A second Enter then presses
    // Confirma, which is auto-default.
    if ((watched == EDTlocal || watched == EDTdata) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            BTconfirma->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_LocalData::BTconfirmaClick() {
    // A place made only of spaces counts as empty. The dialog stays open and nothing is recorded.
    if (EDTlocal->text().trimmed().isEmpty()) {
        Messages::instance().information(QStringLiteral("insira um local Válido"));
        return;
    }
    // The place keeps its own spacing. For example, "Recife" and a date field holding "31 de X de
    // 2024" join as "Recife 31 de X de 2024".
    const QString localData = EDTlocal->text() + QLatin1Char(' ') + EDTdata->text();
    // If recording fails, the dialog stays open and issued is not emitted, so no report is shown
    // for an unrecorded issue.
    if (!guarded([this] { recordReportIssue(*DM, periodo_, ano_, Clock::today()); }))
        return;
    // Emitted before the report is built, so whatever listens can act before the preview opens.
    emit issued(localData);
    // The dialog stays behind the preview and goes once the report has been saved.
    guarded([&] {
        TF_RelPDF report({periodo_, ano_, localData}, this);
        report.FormCreate();
        report.QRfechamentoPreviewModal();
    });
    // This is reached whether or not the preview succeeded, so the dialog always closes once the
    // issue is recorded.
    accept();
}

void TF_LocalData::BTvoltarClick() {
    reject();
}
