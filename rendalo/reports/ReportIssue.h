#pragma once

#include <QDate>
#include <QString>

class TDM;

// Records the issue of a month's report in TB_MEI_RELATORIO: the row of the month and year is
// added, or updated when the month was issued before, so that each month and year has one row.
// It holds the day of issue (DATA), the month text (PERIODO), the year (ANO) and the month's
// total (VALOR): the sum of the three activities' detail rows of that month and year, the total
// the entry window shows for it. The lookup and the write run in one transaction, so that two
// programs issuing the same month at once still leave one row. The lookup uses the data module's
// QRrelatorioMensal, which afterwards holds the archive row, not the month's sums. Throws Error
// for a year text that is not a whole number, before anything is written, and the database's
// errors.
void recordReportIssue(TDM& dm, const QString& periodo, const QString& anoTexto, const QDate& data);
