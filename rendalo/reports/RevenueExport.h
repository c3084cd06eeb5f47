#pragma once

#include "rendalo/data/Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class TDM;

// The revenue of a month or of a year for the accountant: a CSV file that the usual spreadsheet
// programs open directly under Brazilian settings (UTF-8 with a byte-order mark, semicolons
// between the fields, decimal comma, dates dd/mm/yyyy), one line per posting and a totals line
// for each activity and for everything. The amounts are those of the postings' summary rows, the
// rows the monthly report and the annual summary add up, so that the totals are theirs.

// One line of the file: the revenue of one posting in one activity.
struct ExportedRevenue {
    qint64 idTrans = 0;
    QString periodo;
    QString ano;
    QDate data;       // the day of posting; invalid when the posting has no detail row
    int activity = 0; // 1 commerce, 2 industry, 3 services; 0 for a posting without revenue
    Money withDocument;
    Money withoutDocument;
    QString numeroNF; // commerce only
    QString obs;
};

// What one export covers and holds.
struct RevenueExport {
    QString periodo; // empty for a whole year
    int ano = 0;
    // By month (January first) and posting number; a posting with revenue in several activities
    // has a line for each.
    QList<ExportedRevenue> lines;
    // Sums of the lines by activity (commerce, industry, services).
    std::array<Money, 3> withDocument;
    std::array<Money, 3> withoutDocument;

    Money activityTotal(int activity) const; // 1 to 3
    Money total() const;
};

// Called now and then while an export runs (every few thousand postings and once before the
// file is written), so that a window can keep painting during a long one.
using ExportProgress = std::function<void()>;

// The postings of one month (a name of nomesDosMeses()) of a year typed as text. Throws Error
// for a month that is none of the twelve and for a year that is not a whole number, and the
// database's errors.
RevenueExport collectMonthRevenue(TDM& dm, const QString& periodo, const QString& anoTexto,
                                  const ExportProgress& progress = {});
// The postings of a whole year, every month's.
RevenueExport collectYearRevenue(TDM& dm, const QString& anoTexto,
                                 const ExportProgress& progress = {});

// The file's bytes.
QByteArray revenueCsv(const RevenueExport& revenue, const ExportProgress& progress = {});

// DOC/Exportações of the application folder.
QString exportFolder();
// "Receitas-MARÇO-2024.csv" for a month, "Receitas-2024.csv" for a year.
QString exportFileName(const RevenueExport& revenue);

// Writes the file into exportFolder() (made when missing) in one step: a file of that name is
// replaced only by the complete new one, never left half written. Returns its path. Throws Error
// naming the file and the reason when it cannot be written.
QString writeRevenueExport(const RevenueExport& revenue, const ExportProgress& progress = {});
