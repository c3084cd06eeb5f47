#pragma once

#include <QDialog>

// The one way the program shows a modal window: created with its owner as Qt parent (only a
// window of start-up has none), set up by the caller, then shown here and freed as its modal
// display ends, however it ends: closed, accepted, or the program ending every loop. Returns the
// result code; the window is gone when this returns.
inline int execModal(QDialog* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window->exec();
}
