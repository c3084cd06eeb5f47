/*
 * Draws the annual limit monitor: four bold figure labels and a progress bar in a two-row grid,
 * filled from a LimitStatus. showStatus keeps the status it was given and derives the texts, the
 * bar's fill and the colours from it; clearStatus drops the kept status and empties the figures.
 * The constructor ends in clearStatus, so the panel starts with no figures until showStatus is
 * called.
 */
#include "rendalo/revenue/LimitPanel.h"

#include <QGridLayout>

namespace {
// A caption whose buddy is the widget it names, so that its mnemonic and accessibility text lead
// to that widget.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A figure label: bold, and selectable with the mouse so that its value can be copied; the object
// name lets the widget be found by name.
QLabel* figure(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

// Red has no case of its own: it breaks out to the final return, which any value outside the three
// cases also reaches.
QColor LimitPanel::colourOf(LimitColour colour) {
    switch (colour) {
    case LimitColour::Green:
        return {0x2e, 0x8b, 0x57};
    case LimitColour::Amber:
        return {0xe0, 0x9a, 0x00};
    case LimitColour::Red:
        break;
    }
    return {0xd0, 0x00, 0x00};
}

LimitPanel::LimitPanel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("GBlimite"));
    LBlimReceita = figure(QStringLiteral("LBlimReceita"), this);
    LBlimLimite = figure(QStringLiteral("LBlimLimite"), this);
    LBlimProjecao = figure(QStringLiteral("LBlimProjecao"), this);
    LBlimFaixa = figure(QStringLiteral("LBlimFaixa"), this);
    PBlimite = new QProgressBar(this);
    PBlimite->setObjectName(QStringLiteral("PBlimite"));
    // The bar counts per mille, so one step is a tenth of a percent; 1000 is the whole limit.
    PBlimite->setRange(0, 1000);
    PBlimite->setTextVisible(true);
    PBlimite->setAlignment(Qt::AlignCenter);
    PBlimite->setMinimumWidth(220);
    PBlimite->setMaximumHeight(18);
    PBlimite->setAccessibleName(QStringLiteral("Parte do limite anual já usada"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setVerticalSpacing(2);
    layout->addWidget(caption(QStringLiteral("Receita no ano :"), LBlimReceita, this), 0, 0);
    layout->addWidget(LBlimReceita, 0, 1);
    layout->addWidget(caption(QStringLiteral("Limite :"), LBlimLimite, this), 0, 2);
    layout->addWidget(LBlimLimite, 0, 3);
    layout->addWidget(caption(QStringLiteral("Projeção até dezembro :"), LBlimProjecao, this), 0,
                      4);
    layout->addWidget(LBlimProjecao, 0, 5);
    layout->addWidget(caption(QStringLiteral("Usado :"), PBlimite, this), 1, 0);
    // The bar spans columns 1 to 3 and the band text columns 4 and 5; the stretch on column 6
    // keeps all of them packed to the left.
    layout->addWidget(PBlimite, 1, 1, 1, 3);
    layout->addWidget(LBlimFaixa, 1, 4, 1, 2);
    layout->setColumnStretch(6, 1);
    clearStatus();
}

void LimitPanel::showStatus(const LimitStatus& s) {
    status_ = s;
    setTitle(QStringLiteral("Limite anual do MEI – %1 ").arg(s.year));
    LBlimReceita->setText(s.revenueText());
    LBlimLimite->setText(s.limitText());
    LBlimProjecao->setText(s.projectionText() + QStringLiteral(" (") + s.projectionShareText() +
                           QLatin1Char(')'));
    LBlimFaixa->setText(s.bandText());
    const std::optional<qint64> permille = s.sharePermille();
    // Without a limit (a year before the business opened) any revenue fills the bar.
    const qint64 filled = permille ? *permille : s.revenue.units() > 0 ? 1000 : 0;
    PBlimite->setValue(static_cast<int>(qMin<qint64>(filled, 1000)));
    PBlimite->setFormat(s.shareText());
    // One colour is shared by the bar's chunk and the band text; the projection takes its own
    // colour from projectionColour.
    const QString colour = colourOf(s.colour).name();
    PBlimite->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid grey; background: white; color: black; } "
                       "QProgressBar::chunk { background: %1; }")
            .arg(colour));
    LBlimFaixa->setStyleSheet(QStringLiteral("font-weight: bold; color: %1").arg(colour));
    LBlimProjecao->setStyleSheet(
        QStringLiteral("font-weight: bold; color: %1").arg(colourOf(s.projectionColour).name()));
}

void LimitPanel::clearStatus() {
    status_.reset();
    setTitle(QStringLiteral("Limite anual do MEI "));
    for (QLabel* label : {LBlimReceita, LBlimLimite, LBlimProjecao, LBlimFaixa})
        label->clear();
    // The bar's colour style is kept; only its value and text are emptied.
    PBlimite->setValue(0);
    PBlimite->setFormat(QString());
}
