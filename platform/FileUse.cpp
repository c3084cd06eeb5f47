#include "platform/FileUse.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
// Record locks belong to the process, and closing any descriptor of the file drops them all: one
// descriptor per companion file, shared by every holder in the process.
struct Lock {
    int fd = -1;
    int holders = 0;
};

QMutex& registryMutex() {
    static QMutex mutex;
    return mutex;
}

QHash<QString, Lock>& registry() {
    static QHash<QString, Lock> locks;
    return locks;
}

bool setLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return fcntl(fd, F_SETLK, &lock) == 0;
}
#endif
} // namespace

QString FileUse::companionOf(const QString& file) {
    return QFileInfo(file).absoluteFilePath() + QStringLiteral("-uso");
}

FileUse::FileUse(const QString& file, int waitMs) {
#ifdef Q_OS_UNIX
    key_ = companionOf(file);
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        {
            const QMutexLocker locked(&registryMutex());
            Lock& lock = registry()[key_];
            if (lock.holders > 0) {
                ++lock.holders;
                held_ = true;
                return;
            }
            if (lock.fd < 0)
                lock.fd =
                    ::open(QFile::encodeName(key_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (lock.fd < 0) {
                registry().remove(key_);
                return;
            }
            if (setLock(lock.fd, F_RDLCK)) {
                lock.holders = 1;
                held_ = true;
                return;
            }
            const int error = errno;
            ::close(lock.fd);
            registry().remove(key_);
            if (error != EAGAIN && error != EACCES)
                return; // no locks on this file system: unannounced
        }
        if (deadline.hasExpired()) {
            keptOut_ = true;
            return;
        }
        QThread::msleep(20);
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(waitMs);
#endif
}

FileUse::~FileUse() {
    share();
#ifdef Q_OS_UNIX
    if (!held_)
        return;
    const QMutexLocker locked(&registryMutex());
    auto it = registry().find(key_);
    if (it == registry().end())
        return;
    if (--it->holders == 0) {
        ::close(it->fd);
        registry().erase(it);
    }
#endif
}

bool FileUse::becomeSole() {
#ifdef Q_OS_UNIX
    // An unannounced use (a companion file that cannot be made or locked) tells nothing: the
    // engine's own lock is then the only word on other programs.
    if (!held_)
        return !keptOut_;
    const QMutexLocker locked(&registryMutex());
    sole_ = setLock(registry()[key_].fd, F_WRLCK);
    return sole_;
#else
    return true;
#endif
}

void FileUse::share() {
#ifdef Q_OS_UNIX
    if (!sole_)
        return;
    const QMutexLocker locked(&registryMutex());
    setLock(registry()[key_].fd, F_RDLCK);
    sole_ = false;
#endif
}
