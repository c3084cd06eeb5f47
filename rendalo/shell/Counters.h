#pragma once

#include <QString>

#include <optional>

class TDM;

// The dashboard's four counters, in the order they are counted. A counter stays empty when its
// statement was not run (an earlier one failed).
struct DashboardCounts {
    std::optional<qint64> postings; // rows of TB_MEI_RECEITAS
    std::optional<qint64> years;    // distinct years of TB_MEI_RECEITAS
    std::optional<qint64> reports;  // issued reports, rows of TB_MEI_RELATORIO
    std::optional<qint64> invoices; // rows of TB_MEI_NFS
};

// Counts the four, one statement after the other, into counts. The first statement that fails
// throws its error; the counters read before it keep their values in counts, the others stay
// empty.
void countDashboard(TDM& dm, DashboardCounts& counts);
// The same, returned; a failure throws and gives nothing back.
DashboardCounts countDashboard(TDM& dm);

// Opens the data module's revenue list (QRmeiReceitas, shown by the main window's grid) on the
// sums per company and month of a year, of a single month when month is given (an upper-case
// month name), with the sums in the Brazilian display format. Throws what the database throws.
void openRevenueList(TDM& dm, int year, const QString& month = {});
