#include "platform/FormActivation.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace {
bool isMessageWindow(const QWidget* w) {
    return qobject_cast<const QMessageBox*>(w) || qobject_cast<const QFileDialog*>(w);
}
} // namespace

FormActivation::FormActivation(QWidget* window, std::function<void()> handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    window->installEventFilter(this);
}

bool FormActivation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::WindowDeactivate) {
            activatedByShow_ = false;
            // Focus going to a message box, or to another program altogether (no window of
            // ours active), is no change of form: coming back is no activation.
            const QWidget* now = QApplication::activeWindow();
            skipNext_ =
                !now || isMessageWindow(now) || isMessageWindow(QApplication::activeModalWidget());
        } else if (event->type() == QEvent::WindowActivate) {
            if (skipNext_)
                skipNext_ = false;
            else if (activatedByShow_)
                activatedByShow_ = false; // the first showing already ran the handler
            else
                schedule();
        } else if (event->type() == QEvent::Show && !shown_) {
            // The first showing counts as an activation even where the window system gives the
            // window no focus (no window manager, focus-stealing prevention): the login must
            // never depend on it.
            shown_ = true;
            activatedByShow_ = true;
            schedule();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FormActivation::schedule() {
    // The first showing and the first activation usually come together: one run serves both.
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        run();
    });
}

void FormActivation::run() {
    if (running_) {
        again_ = true;
        return;
    }
    running_ = true;
    do {
        again_ = false;
        handler_();
    } while (again_);
    running_ = false;
}
