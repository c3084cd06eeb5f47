/*
 * Reads, opens and deletes the monthly reports kept in TB_MEI_RELATORIO, and their PDFs named
 * "<periodo>-<ano>.PDF" under DOC/Relatório Mensal. Each query reuses one of the data module's
 * datasets, closing it before its SQL and parameters are set, so any rows a caller had open there
 * are replaced. deleteArchivedReport looks the row up through findArchivedReport, deletes that
 * row, and then tries the file.
 */
#include "rendalo/reports/Archive.h"

#include "platform/Application.h"
#include "rendalo/data/DataModule.h"

#include <QFile>
#include <QFileInfo>

namespace {
// A base name made of stored texts must name a file of the reports folder, never a path that
// leads somewhere else.
bool staysInFolder(const QString& baseName) {
    // Example: a base name such as "..\x" is refused because it contains a backslash.
    return !baseName.contains(QLatin1Char('/')) && !baseName.contains(QLatin1Char('\\'));
}

ArchivedReport currentReport(const Dataset& row) {
    return {.id = row.asString(QStringLiteral("ID")),
            .periodo = row.asString(QStringLiteral("PERIODO")),
            .ano = row.asString(QStringLiteral("ANO")),
            .valor = row.asMoney(QStringLiteral("VALOR")),
            .data = row.asString(QStringLiteral("DATA"))};
}
} // namespace

// Example: periodo "P" and ano "A" give "P-A".
QString reportBaseName(const QString& periodo, const QString& ano) {
    return periodo + QLatin1Char('-') + ano;
}

QList<ArchivedReport> archivedReports(TDM& dm, const QString& anoTexto) {
    Dataset* reports = dm.QRrelatorioMen;
    reports->close();
    reports->setSql(
        QStringLiteral("SELECT * FROM TB_MEI_RELATORIO WHERE (TB_MEI_RELATORIO.ANO)=:pAno"));
    reports->setParam(QStringLiteral("pAno"), anoTexto);
    reports->open();
    QList<ArchivedReport> list;
    // Walks every row from the first to the end, copying each one.
    for (reports->first(); !reports->eof(); reports->next())
        list << currentReport(*reports);
    return list;
}

void openReportDocuments(TDM& dm, const QString& anoTexto, const QString& periodo) {
    Dataset* documents = dm.QRcompras;
    documents->close();
    documents->setSql(QStringLiteral("SELECT * FROM TB_MEI_NFS WHERE (TB_MEI_NFS.ANO)=:pAno "
                                     "AND (TB_MEI_NFS.PERIODO)=:pPeriodo"));
    documents->setParam(QStringLiteral("pAno"), anoTexto);
    documents->setParam(QStringLiteral("pPeriodo"), periodo);
    // Left open for the caller to read; clearReportDocuments closes it.
    documents->open();
}

void clearReportDocuments(TDM& dm) {
    dm.QRcompras->close();
}

QString reportsFolder() {
    return app::path(QStringLiteral("DOC/Relatório Mensal"));
}

QString archivedReportFile(const QString& baseName) {
    return app::path(QStringLiteral("DOC/Relatório Mensal/") + baseName + QStringLiteral(".PDF"));
}

std::optional<QString> archivedReportPdf(const QString& baseName) {
    const QString file = archivedReportFile(baseName);
    // Only a file opens in the viewer; a folder of that name is no report.
    if (!staysInFolder(baseName) || !QFileInfo(file).isFile())
        return std::nullopt;
    return file;
}

std::optional<ArchivedReport> findArchivedReport(TDM& dm, const QString& id) {
    Dataset* report = dm.QRrelatorioMensal;
    report->close();
    report->setSql(QStringLiteral("SELECT * FROM TB_MEI_RELATORIO WHERE ID=:pPod"));
    report->setParam(QStringLiteral("pPod"), id);
    report->open();
    // Otherwise the dataset stays on the found row, which is the row deleteArchivedReport deletes.
    if (report->isEmpty())
        return std::nullopt;
    return currentReport(*report);
}

ReportDeletion deleteArchivedReport(TDM& dm, const QString& id, const QString& baseName) {
    ReportDeletion outcome;
    // The file name is filled in even when no report is found.
    outcome.fileName = archivedReportFile(baseName);
    // An unknown id leaves found false and touches neither the table nor the file.
    if (!findArchivedReport(dm, id))
        return outcome;
    dm.QRrelatorioMensal->deleteCurrent();
    outcome.found = true;
    // Anything lying under the report's name counts as its file; what cannot be removed stays.
    if (!staysInFolder(baseName) || !QFileInfo::exists(outcome.fileName))
        outcome.file = ReportFileFate::Missing;
    else if (!QFile::remove(outcome.fileName))
        outcome.file = ReportFileFate::NotDeleted;
    else
        outcome.file = ReportFileFate::Deleted;
    return outcome;
}
