#include "renvio/upgrade/Probe.h"

#include "platform/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool EhTabelaVinculadaViaVB(const QString& probe, const QString& database, const QString& output,
                            const QString& table, const std::function<void(const QString&)>& log) {
    QDir().mkpath(QFileInfo(output).absolutePath());
    QFile::remove(output);

    QProcess process;
    process.setProgram(probe);
    process.setArguments({database, output});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!runWhilePainting(process)) {
        log(QStringLiteral("Erro ao executar script VBS."));
        return false;
    }

    QFile report(output);
    if (!report.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Arquivo de saída não foi criado: ") + QDir::toNativeSeparators(output));
        return false;
    }
    const QString wanted = QStringLiteral("VINCULADA: ") + table;
    const QStringList lines = QString::fromUtf8(report.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line == wanted)
            return true;
    }
    return false;
}
