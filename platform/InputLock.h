#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Keeps the user's hands off a window while a condition holds: clicks, keys, the wheel,
// shortcuts and context menus aimed at the window or anything in it are dropped. The window is
// still drawn as it is; other windows (a login above it, say) are not touched.
class InputLock : public QObject {
    Q_OBJECT
public:
    InputLock(QWidget* window, std::function<bool()> locked);
    ~InputLock() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::function<bool()> locked_;
};
