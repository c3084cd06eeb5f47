#include "platform/StatusPanels.h"

StatusPanels::StatusPanels(const QList<int>& widths, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        addWidget(panel);
        panels_ << panel;
    }
}

QString StatusPanels::panelText(int index) const {
    return panels_.at(index)->text();
}

void StatusPanels::setPanelText(int index, const QString& text) {
    panels_.at(index)->setText(text);
}
