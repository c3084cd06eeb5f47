/*
 * Frames dialogs and places them on screen. Both are done by event filters parented to the window,
 * so each filter lives as long as its window. FrameGuard refuses window-system close requests on
 * windows without a close command and undoes minimising, maximising and full screen. Centring
 * recentres a window when it shows, on moves during the first second after that, and on size,
 * place or state changes of the main window it follows while shown. rootOwner and mainWindowOf
 * choose the window to centre on, and screenArea is the fallback.
 */
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace frame {

namespace {

// Every title-button hint, removed from the caller's extra flags so that only dialogFlags decides
// which buttons are requested.
constexpr Qt::WindowFlags titleButtonFlags =
    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
    Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint;

// Any of these states is cleared again by FrameGuard.
constexpr Qt::WindowStates unwanted =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Keeps a window in its frame where the window manager offers more than the frame asks for.
class FrameGuard : public QObject {
public:
    // The object name lets setTitleBar find this guard again instead of stacking a second filter.
    FrameGuard(QWidget* window, bool closable)
        : QObject(window), window_(window), closable_(closable) {
        setObjectName(QStringLiteral("frameGuard"));
        window->installEventFilter(this);
    }
    void setClosable(bool closable) { closable_ = closable; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        // Only spontaneous closes, which come from the window system, are refused; close() called
        // by the program still works, so the window's own buttons can close it.
        if (event->type() == QEvent::Close && event->spontaneous() && !closable_) {
            event->ignore();
            return true;
        }
        // A dialog is neither minimised nor maximised: it goes back to its own size and place.
        if (event->type() == QEvent::WindowStateChange && (window_->windowState() & unwanted)) {
            // The state is reset from the event loop, not inside the state-change event; a window
            // hidden or destroyed by then is left alone.
            QTimer::singleShot(0, window_, [window = window_] {
                if (!window || !window->isVisible())
                    return;
                window->setWindowState(window->windowState() & ~unwanted);
                window->show();
                window->raise();
                window->activateWindow();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool closable_ = true;
};

// Climbs from the window's owner through each owner's top window up to one without a parent. A
// dialog owned by a dialog owned by the main window gives the main window; an unowned window gives
// null.
QWidget* rootOwner(const QWidget* window) {
    QWidget* owner = window->parentWidget();
    if (!owner)
        return nullptr;
    owner = owner->window();
    while (owner->parentWidget())
        owner = owner->parentWidget()->window();
    return owner;
}

QWidget* mainWindowOf(const QWidget* window) {
    if (QWidget* owner = rootOwner(window))
        return owner;
    // Without owners, the first visible QMainWindow among the top-level widgets is used, skipping
    // the window itself.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && qobject_cast<QMainWindow*>(top))
            return top;
    return nullptr;
}

// An invalid rect when there is no screen at all, which makes centre do nothing.
QRect screenArea(const QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Centres a window at every showing and keeps it centred while it settles.
class Centring : public QObject {
public:
    // Each call of centreOn adds one more of these to the window.
    Centring(QWidget* window, CentreOn where) : QObject(window), window_(window), where_(where) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Show:
                // Follows the main window only for CentreOn::MainWindow, and follow drops any
                // earlier one.
                follow(mainWindowOf(window_));
                // Starts the settle period that the Move case checks against settleMs.
                settling_.start();
                centre();
                // Again once the window system has shown it and told its frame's size: the
                // first centring could only count the window without its frame.
                for (const int ms : {0, 100, 250, 500})
                    QTimer::singleShot(ms, this, [this] {
                        if (window_ && window_->isVisible())
                            centre();
                    });
                break;
            case QEvent::Move:
                // A window manager placing the window its own way right after it showed.
                if (settling_.isValid() && settling_.elapsed() < settleMs)
                    centre();
                break;
            case QEvent::Hide:
                follow(nullptr);
                settling_.invalidate();
                break;
            default:
                break;
            }
        } else if (watched == followed_ && window_ && window_->isVisible() &&
                   (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                    event->type() == QEvent::WindowStateChange)) {
            // Deferred to the event loop rather than run inside the main window's own event.
            QTimer::singleShot(0, this, [this] { centre(); });
        }
        return false;
    }

private:
    static constexpr int settleMs = 1000;

    // Moves the event filter from the previously followed window to the new one; a null window, or
    // any window when centring on the screen, stops following.
    void follow(QWidget* main) {
        if (where_ != CentreOn::MainWindow)
            main = nullptr;
        if (followed_ == main)
            return;
        if (followed_)
            followed_->removeEventFilter(this);
        followed_ = main;
        if (followed_)
            followed_->installEventFilter(this);
    }

    // centring_ blocks re-entry, since the move below can deliver a Move event to this filter
    // while the move is still running.
    void centre() {
        if (!window_ || centring_)
            return;
        const QRect area = centringArea(window_, where_);
        if (!area.isValid())
            return;
        const QRect frame = window_->frameGeometry();
        // An area from 0,0 to 1919,1039 has its centre at 959,519; a 400 by 300 frame then gets
        // the top-left 759,369.
        QPoint topLeft(area.center().x() - frame.width() / 2,
                       area.center().y() - frame.height() / 2);
        // Never above or left of the screen, where the title bar could not be reached.
        const QRect screen = screenArea(window_);
        if (screen.isValid()) {
            topLeft.setX(qMax(topLeft.x(), screen.left()));
            topLeft.setY(qMax(topLeft.y(), screen.top()));
        }
        // An unchanged position is not moved again, so the repeated timers cost nothing once the
        // window is settled.
        if (topLeft == frame.topLeft())
            return;
        centring_ = true;
        window_->move(topLeft); // a window's position is that of its frame
        centring_ = false;
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> followed_;
    CentreOn where_;
    QElapsedTimer settling_;
    bool centring_ = false;
};

} // namespace

// CustomizeWindowHint makes the window manager show only the hints given: a caption, plus the
// system menu and close button when asked for.
Qt::WindowFlags dialogFlags(TitleButtons buttons, Qt::WindowFlags extra) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons == TitleButtons::SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // The type bits are also stripped from extra, so Qt::Dialog cannot be overridden; a flag such
    // as WindowStaysOnTopHint passes.
    return flags | (extra & ~(titleButtonFlags | Qt::WindowType_Mask));
}

void setTitleBar(QWidget* window, TitleButtons buttons, Qt::WindowFlags extra) {
    window->setWindowFlags(dialogFlags(buttons, extra));
    const bool closable = buttons == TitleButtons::SystemMenu;
    // Found among direct children only, so a guard belonging to a child window is never reused.
    auto* guard = dynamic_cast<FrameGuard*>(
        window->findChild<QObject*>(QStringLiteral("frameGuard"), Qt::FindDirectChildrenOnly));
    if (guard)
        guard->setClosable(closable);
    else
        new FrameGuard(window, closable);
}

void centreOn(QWidget* window, CentreOn where) {
    new Centring(window, where);
}

// The main window's frame when one is found, otherwise the work area of the window's screen, or of
// the primary screen when the window has none.
QRect centringArea(const QWidget* window, CentreOn where) {
    if (where == CentreOn::MainWindow)
        if (const QWidget* main = mainWindowOf(window))
            return main->frameGeometry();
    return screenArea(window);
}

void tooltipBackground(QWidget* window) {
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    window->setPalette(pal);
    // Without auto-fill the Window role of the palette would not be painted behind the widget.
    window->setAutoFillBackground(true);
}

} // namespace frame
