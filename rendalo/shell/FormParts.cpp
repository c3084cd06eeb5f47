#include "rendalo/shell/FormParts.h"

#include <QLabel>
#include <QPushButton>

QPushButton* columnButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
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
