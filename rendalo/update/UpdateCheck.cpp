#include "rendalo/update/UpdateCheck.h"

#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/VersionInfo.h"
#include "rendalo/shell/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>

namespace update {
namespace {
std::chrono::milliseconds& pauseLength() {
    static std::chrono::milliseconds length{20000};
    return length;
}
} // namespace

QString ownVersionText() {
    const auto version = readFileVersion(QCoreApplication::applicationFilePath());
    return version ? versionText(*version) : QString();
}

QString updaterPath() {
    return app::path(app::executableName(QStringLiteral("Renvio")));
}

void startUpdater() {
    const QString updater = updaterPath();
    if (!QFileInfo::exists(updater)) {
        Messages::instance().information(QStringLiteral("O Atualizador não foi encontrado."));
        return;
    }
    // Renvio runs on its own, from the program's folder, with the program's environment.
    QProcess process;
    process.setProgram(updater);
    process.setArguments({QCoreApplication::applicationFilePath()});
    process.setWorkingDirectory(app::folder());
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        Messages::instance().information(QStringLiteral("Falha ao iniciar o Atualizador."));
        return;
    }
    // Nothing of the program runs after this: the database keeps its journal, and the updater
    // replaces the program's files.
    app::terminate();
    std::_Exit(0);
}

void checkAtStartup() {
    if (settings::readVizora(QStringLiteral("RENVIO")) != QStringLiteral("s"))
        return;
    const QString numero = IniFile(settings::versaoFtpPath())
                               .readString(QStringLiteral("VersaoID"), QStringLiteral("Numero"));
    if (numero != ownVersionText())
        startUpdater();
    // The windows keep painting while the program waits, but take no input.
    app::pause(pauseLength());
}

std::chrono::milliseconds pause() {
    return pauseLength();
}

void setPause(std::chrono::milliseconds pause) {
    pauseLength() = pause;
}

} // namespace update
