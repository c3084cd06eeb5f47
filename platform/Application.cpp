#include "platform/Application.h"

#include <QCoreApplication>
#include <QDir>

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

void terminate() {
    terminationFlag() = true;
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

bool terminated() {
    return terminationFlag();
}

void resetTermination() {
    terminationFlag() = false;
}

} // namespace app
