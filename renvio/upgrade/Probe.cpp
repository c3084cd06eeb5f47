/*
 * Runs an external probe program on a database, waits for it, and searches the report file it was
 * asked to write for the given table's linked line. Each failure is sent to log and yields false,
 * so a caller cannot tell a failed probe from a table that is not linked.
 */
#include "renvio/upgrade/Probe.h"

#include "platform/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool EhTabelaVinculadaViaVB(const QString& probe, const QString& database, const QString& output,
                            const QString& table, const std::function<void(const QString&)>& log) {
    // The report folder is created, and any earlier report removed, so that a report left by a
    // previous run is never read as this run's.
    QDir().mkpath(QFileInfo(output).absolutePath());
    QFile::remove(output);

    QProcess process;
    process.setProgram(probe);
    process.setArguments({database, output});
    // All three standard streams go to the null device, so the probe never waits on input and its
    // console output is discarded.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A false return from runWhilePainting is treated as a failed run, and the report is not
    // looked at.
    if (!runWhilePainting(process)) {
        log(QStringLiteral("Erro ao executar script VBS."));
        return false;
    }

    QFile report(output);
    if (!report.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Arquivo de saída não foi criado: ") + QDir::toNativeSeparators(output));
        return false;
    }
    // Whole lines: "VINCULADA: TB_X" does not stand for TB_XY.
    QString text = QString::fromUtf8(report.readAll());
    // Removing carriage returns lets CRLF and LF reports split into the same lines, so a line
    // ending in "\r" still matches.
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n')).contains(QStringLiteral("VINCULADA: ") + table);
}
