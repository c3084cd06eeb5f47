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
            // Focus going to a message box, or to another program altogether (no window of
            // ours active), is no change of form: coming back is no activation.
            const QWidget* now = QApplication::activeWindow();
            skipNext_ =
                !now || isMessageWindow(now) || isMessageWindow(QApplication::activeModalWidget());
        } else if (event->type() == QEvent::WindowActivate) {
            if (skipNext_)
                skipNext_ = false;
            else
                QTimer::singleShot(0, this, [this] { run(); });
        }
    }
    return QObject::eventFilter(watched, event);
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
