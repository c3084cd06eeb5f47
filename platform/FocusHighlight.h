#pragma once

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

// A window's input highlight. While it is the screen's active-control handler, the window's
// focused control of the chosen kinds is painted yellow and the control it highlighted before
// gets its own colours back. Only one handler is installed at a time: installing one replaces
// the previous, as windows do when they open and close; a handler uninstalls itself when its
// window goes.
class FocusHighlight : public QObject {
    Q_OBJECT
public:
    enum Kind { Edits = 1, Memos = 2, Combos = 4, DatePickers = 8, All = 15 };
    Q_DECLARE_FLAGS(Kinds, Kind)

    explicit FocusHighlight(QWidget* window, Kinds kinds = All);
    ~FocusHighlight() override;

    void install();
    // Uninstalls this handler when it is the installed one.
    void remove();
    bool installed() const;

    // The control that carries the highlight now (ComponentePro), or null.
    QWidget* highlighted() const { return highlighted_; }

    static FocusHighlight* current();
    static QColor color();

    // Reacts to a change of the active control; called by the screen's dispatcher.
    void activeControlChanged(QWidget* now);

private:
    QWidget* candidate(QWidget* widget) const;
    void restore();

    QPointer<QWidget> window_;
    Kinds kinds_;
    QPointer<QWidget> highlighted_;
    QPalette savedPalette_;
    bool savedAutoFill_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FocusHighlight::Kinds)
