#include "platform/InputLock.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
} // namespace

InputLock::InputLock(QWidget* window, std::function<bool()> locked)
    : QObject(window), window_(window), locked_(std::move(locked)) {
    qApp->installEventFilter(this);
}

InputLock::~InputLock() {
    qApp->removeEventFilter(this);
}

bool InputLock::eventFilter(QObject* watched, QEvent* event) {
    if (!isUserInput(event->type()) || !locked_())
        return false;
    const QWidget* target = qobject_cast<const QWidget*>(watched);
    if (!target) {
        // A shortcut reaches its action, which belongs to a widget.
        if (const auto* action = qobject_cast<const QAction*>(watched))
            target = qobject_cast<const QWidget*>(action->parent());
    }
    return target && target->window() == window_;
}
