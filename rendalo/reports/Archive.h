#pragma once

#include "rendalo/data/Money.h"

#include <QList>
#include <QString>

#include <optional>

class TDM;

// The archive of issued monthly reports: the rows of TB_MEI_RELATORIO and their PDF files in the
// reports folder, found by name alone (period, "-", year, ".PDF"). Every function that reads the
// database throws what the database throws.

// The base name of a month's report file: the month text, "-" and the year text, "MARÇO-2024".
QString reportBaseName(const QString& periodo, const QString& ano);

// One issued report as the archive lists it.
struct ArchivedReport {
    QString id;      // ID as text: the entry's caption
    QString periodo; // PERIODO
    QString ano;     // ANO as text
    Money valor;     // VALOR; a report stored without one reads as zero
    QString data;    // DATA as text (the Brazilian short date)

    // The base name of the report's file: "MARÇO-2024".
    QString baseName() const { return reportBaseName(periodo, ano); }
};

// The reports issued for a year (the year's text as chosen), in the order the database returns
// them, read through the data module's QRrelatorioMen.
QList<ArchivedReport> archivedReports(TDM& dm, const QString& anoTexto);

// Opens the data module's invoice list QRcompras (which the archive's documents grid shows) on
// the invoices of the year (its text) and the month.
void openReportDocuments(TDM& dm, const QString& anoTexto, const QString& periodo);
// Closes QRcompras: its grid shows nothing rather than whatever another window listed last.
void clearReportDocuments(TDM& dm);

// The reports folder: "DOC/Relatório Mensal" in the program's folder.
QString reportsFolder();
// Where the PDF of a report lies: the reports folder of the program, the base name and ".PDF".
QString archivedReportFile(const QString& baseName);
// The report's PDF when a file of that name lies in the reports folder; none when it is missing,
// is a folder, or the name leads out of the reports folder.
std::optional<QString> archivedReportPdf(const QString& baseName);

// The issued report with that ID, read through the data module's QRrelatorioMensal, which then
// stands on its row; none when there is no such row.
std::optional<ArchivedReport> findArchivedReport(TDM& dm, const QString& id);

// What became of a report's file when its row was deleted.
enum class ReportFileFate {
    Deleted,
    Missing,    // nothing of that name in the reports folder
    NotDeleted, // it is there and could not be removed; it stays
};

// The outcome of deleting an issued report.
struct ReportDeletion {
    bool found = false; // false: no row of that ID, and nothing was deleted
    ReportFileFate file = ReportFileFate::Missing;
    QString fileName; // the full name of the file the report leads to
};

// Deletes the issued report with that ID and then the PDF of the base name (the report as the
// archive listed it). With no row of that ID nothing is deleted, the file neither. A name that
// leads out of the reports folder counts as a missing file and deletes nothing.
ReportDeletion deleteArchivedReport(TDM& dm, const QString& id, const QString& baseName);
