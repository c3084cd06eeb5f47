/*
 * Paints the focused input control of one window yellow. A single application-wide focusChanged
 * connection, made once, forwards each change to whichever handler is installed; only one is
 * installed at a time. activeControlChanged restores the previous control's palette and auto-fill,
 * then saves and replaces those of the new candidate.
 */
#include "platform/FocusHighlight.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
FocusHighlight*& installedHandler() {
    static FocusHighlight* handler = nullptr;
    return handler;
}

void ensureDispatcher() {
    static bool connected = false;
    // The connection is made at most once per process; without an application object it is skipped
    // and tried again on the next install.
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (FocusHighlight* handler = installedHandler())
            handler->activeControlChanged(now);
    });
}
} // namespace

FocusHighlight::FocusHighlight(QWidget* window, Kinds kinds)
    : QObject(window), window_(window), kinds_(kinds) {}

// Restoring first returns the highlighted control its colours before this handler disappears.
FocusHighlight::~FocusHighlight() {
    restore();
    if (installedHandler() == this)
        installedHandler() = nullptr;
}

void FocusHighlight::install() {
    ensureDispatcher();
    installedHandler() = this;
}

void FocusHighlight::remove() {
    if (installedHandler() == this)
        installedHandler() = nullptr;
}

bool FocusHighlight::installed() const {
    return installedHandler() == this;
}

FocusHighlight* FocusHighlight::current() {
    return installedHandler();
}

QColor FocusHighlight::color() {
    return QColor(Qt::yellow);
}

QWidget* FocusHighlight::candidate(QWidget* widget) const {
    if (!widget)
        return nullptr;
    // The line edit inside a combo box or a date picker stands for its owner.
    if (auto* owner = qobject_cast<QComboBox*>(widget->parentWidget()))
        widget = owner;
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
        widget = spin;
    // Focus in another window yields no candidate, so the previous highlight is simply removed.
    if (widget->window() != window_)
        return nullptr;
    // A date picker is checked before the others because its inner line edit has already been
    // replaced by the picker itself.
    if ((kinds_ & DatePickers) && qobject_cast<QDateTimeEdit*>(widget))
        return widget;
    if ((kinds_ & Combos) && qobject_cast<QComboBox*>(widget))
        return widget;
    if ((kinds_ & Edits) && qobject_cast<QLineEdit*>(widget))
        return widget;
    if ((kinds_ & Memos) &&
        (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)))
        return widget;
    return nullptr;
}

void FocusHighlight::restore() {
    if (highlighted_) {
        highlighted_->setPalette(savedPalette_);
        highlighted_->setAutoFillBackground(savedAutoFill_);
    }
    highlighted_ = nullptr;
}

void FocusHighlight::activeControlChanged(QWidget* now) {
    // The previous control is restored before the new one's palette is saved; otherwise moving
    // between two highlighted controls would save yellow as the original colour.
    restore();
    QWidget* control = candidate(now);
    if (!control)
        return;
    savedPalette_ = control->palette();
    savedAutoFill_ = control->autoFillBackground();
    QPalette yellow = savedPalette_;
    yellow.setColor(QPalette::Base, color());
    // Both Base and Window are set, covering text-entry backgrounds and widget backgrounds;
    // auto-fill is needed for Window to be painted.
    yellow.setColor(QPalette::Window, color());
    control->setPalette(yellow);
    control->setAutoFillBackground(true);
    highlighted_ = control;
}
