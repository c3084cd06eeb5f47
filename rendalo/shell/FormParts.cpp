/*
 * Builds the pieces every data window shares: left-column buttons, the title band, the button
 * column and the whole window layout. Widgets get their parent at once; the layouts returned have
 * no owner until they are added into another layout.
 */
#include "rendalo/shell/FormParts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

QPushButton* columnButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // NoFocus is what keeps a grid's focus when the button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(40);
    return button;
}

QLabel* titleBand(const QString& title, const QString& name, QWidget* parent) {
    auto* band = new QLabel(title, parent);
    band->setObjectName(name);
    band->setAlignment(Qt::AlignCenter);
    band->setStyleSheet(QStringLiteral(
        "background: olive; color: white; font-size: 15pt; font-weight: bold; padding: 4px"));
    return band;
}

// A null picture adds nothing below the stretch, and the stretch keeps the buttons at the top.
QLayout* buttonColumn(const QList<QPushButton*>& buttons, QWidget* picture) {
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch();
    if (picture)
        column->addWidget(picture);
    return column;
}

// The pages take the spare width (stretch 1) and the body takes the height left by the bands and
// the foot. The QVBoxLayout is installed on the window, so the window must have no layout yet.
void arrangeDataWindow(QWidget* window, const QList<QWidget*>& above, QLayout* column,
                       QWidget* pages, QWidget* foot) {
    auto* body = new QHBoxLayout;
    body->addLayout(column);
    body->addWidget(pages, 1);
    auto* layout = new QVBoxLayout(window);
    for (QWidget* band : above)
        layout->addWidget(band);
    layout->addLayout(body, 1);
    layout->addWidget(foot);
}
