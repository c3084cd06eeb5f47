#include "platform/StatusPanels.h"

StatusPanels::StatusPanels(const QList<int>& widths, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        // The last panel reaches the right edge, as a status bar's last part does.
        const bool last = i == widths.size() - 1;
        if (last)
            panel->setMinimumWidth(widths[i]);
        else
            panel->setFixedWidth(widths[i]);
        addWidget(panel, last ? 1 : 0);
        panels_ << panel;
    }
}

QString StatusPanels::panelText(int index) const {
    return panels_.at(index)->text();
}

void StatusPanels::setPanelText(int index, const QString& text) {
    panels_.at(index)->setText(text);
}

void StatusPanels::setPanelToolTip(int index, const QString& text) {
    panels_.at(index)->setToolTip(text);
}
