#include "platform/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace app {
namespace {
QString& folderOverride() {
    static QString value;
    return value;
}
bool& terminationFlag() {
    static bool value = false;
    return value;
}
// Event loops were ended while the application's own loop was not running: Qt then refuses every
// new loop until the application's loop has run once.
bool& mainLoopRunning() {
    static bool value = false;
    return value;
}
bool& loopsEndedOutsideMainLoop() {
    static bool value = false;
    return value;
}
QString withSeparator(QString folder) {
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QDir::toNativeSeparators(folder);
}
} // namespace

QString folder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    return withSeparator(QCoreApplication::applicationDirPath());
}

void setFolder(const QString& f) {
    folderOverride() = f.isEmpty() ? QString() : withSeparator(f);
}

QString path(const QString& relative) {
    return folder() + QDir::toNativeSeparators(relative);
}

QString executableName(const QString& program) {
#ifdef Q_OS_WIN
    return program + QStringLiteral(".exe");
#else
    return program;
#endif
}

QString deploymentValue(const char* variable, const QString& configured) {
    const QString fromEnvironment = qEnvironmentVariable(variable);
    return fromEnvironment.isEmpty() ? configured : fromEnvironment;
}

void terminate() {
    terminationFlag() = true;
    // Every running event loop ends now, the modal ones and the application's own, without asking
    // any window whether it may close: a window that refuses the system close command (the login)
    // must not keep the program alive. With no loop running, start-up sees the flag between its
    // steps and never starts one.
    if (!QCoreApplication::instance() || QThread::currentThread()->loopLevel() == 0)
        return;
    if (!mainLoopRunning())
        loopsEndedOutsideMainLoop() = true;
    QCoreApplication::exit(0);
}

bool terminated() {
    return terminationFlag();
}

void resetTermination() {
    terminationFlag() = false;
    if (loopsEndedOutsideMainLoop() && QCoreApplication::instance() &&
        QThread::currentThread()->loopLevel() == 0) {
        // One pass of the application's loop lets modal loops run again.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    loopsEndedOutsideMainLoop() = false;
}

void pause(std::chrono::milliseconds length) {
    if (terminated() || !QCoreApplication::instance())
        return;
    if (length.count() <= 0) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    QEventLoop wait;
    QTimer::singleShot(length, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

int runMainLoop(const std::function<int()>& loop) {
    if (terminated())
        return 0;
    mainLoopRunning() = true;
    const int code = loop ? loop() : QCoreApplication::exec();
    mainLoopRunning() = false;
    return code;
}

} // namespace app
