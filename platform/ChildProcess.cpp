#include "platform/ChildProcess.h"

#include <QEventLoop>
#include <QProcess>

bool runWhilePainting(QProcess& process) {
    QEventLoop wait;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            wait.quit();
        }
    });
    process.start();
    if (!failedToStart && process.state() != QProcess::NotRunning)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    // Should the loop have been ended from outside (the program ends), the process is not left
    // behind.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    return !failedToStart;
}
