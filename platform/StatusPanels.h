#pragma once

#include <QLabel>
#include <QList>
#include <QStatusBar>

// A status bar made of numbered panels of fixed width, each holding a text.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(const QList<int>& widths, QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    // What the panel's text stands for, shown when the pointer rests on it.
    void setPanelToolTip(int index, const QString& text);

private:
    QList<QLabel*> panels_;
};
