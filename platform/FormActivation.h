#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Calls a window's activation handler the way a form's activation works: when the window becomes
// active at first and whenever it gets the focus back from another window of the program — but
// not when it comes back from a message box or a file dialog, which are not windows of their own,
// nor when the user comes back from another program.
// The handler runs from the event loop, so it may open modal windows; it is never re-entered.
class FormActivation : public QObject {
    Q_OBJECT
public:
    FormActivation(QWidget* window, std::function<void()> handler);

    // Runs the handler now (as a first activation would).
    void run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    QPointer<QWidget> window_;
    std::function<void()> handler_;
    bool skipNext_ = false;
    bool shown_ = false;
    bool activatedByShow_ = false;
    bool pending_ = false;
    bool running_ = false;
    bool again_ = false;
};
