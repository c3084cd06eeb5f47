#pragma once

#include "rendalo/data/Money.h"

#include <QDate>
#include <QString>

class Dataset;
class TDM;

// The three activities and where each keeps its revenue.
struct Activity {
    int page;              // page of the entry window: 1 commerce, 2 industry, 3 services
    QString detailTable;   // TB_MEI_COMERCIO ...
    QString withColumn;    // summary column of the revenue with a fiscal document
    QString withoutColumn; // ... without one
    QString totalColumn;   // the activity's total column of the summary row
    QString sumAlias;      // alias of the month's sum of the activity
};

// The largest amount a posting or a correction may hold, each value and the total alike:
// R$ 999.999.999,99. A month's and a year's sums of such amounts stay far inside the range of
// the stored money columns.
inline constexpr Money kMaximumAmount = Money::fromCents(99'999'999'999);

// The message of an amount above kMaximumAmount.
QString amountLimitMessage();

// Throws Error with amountLimitMessage() when the amount is above kMaximumAmount (or below its
// negative).
void requireWithinLimit(const Money& amount);

// The activity of a page (1 to 3); throws for any other number.
const Activity& activityOf(int page);

// "LANÇAMENTOS COM E SEM NF" when both amounts are given, otherwise the caption of the one line
// that holds an amount.
QString tipoLanc(const Money& withDocument, const Money& withoutDocument,
                 const QString& withCaption, const QString& withoutCaption);

// One new revenue entry of one activity.
struct RevenueEntry {
    int activity = 1;
    Money withDocument;    // field 2
    Money withoutDocument; // field 1
    QString withCaption;
    QString withoutCaption;
    QString empresa;
    QString cnpj;
    QString periodo;
    int ano = 0;
    QString numeroNF; // commerce only
    QDate day;
};

// Posts the entry: amounts above kMaximumAmount are refused before anything is written; the
// posting number (the largest ID_TRANS plus one) is allocated, and the
// summary row and the activity's detail row are written, in one transaction, so that either both
// rows are stored or neither, and two programs posting at once never share a number. Writes
// through the data module's datasets (the summary table and the activity's list). Returns the
// posting number.
qint64 postRevenueEntry(TDM& dm, const RevenueEntry& entry);

// Stores a correction of a detail row made in a grid and rewrites the summary row of the same
// posting (amounts, totals, description, month and year) in the same transaction, so that the
// report and the year total agree with the lists. An amount above kMaximumAmount is refused
// before anything is written, and the row stays in edit mode to be corrected.
void storeCorrection(TDM& dm, Dataset& detail, int activity);

// Selects the posting of that number for deletion: opens the data module's QRlocate on its
// summary row. Returns whether there is one.
bool selectPostingForDeletion(TDM& dm, const QString& idTrans);
// Deletes the summary row QRlocate stands on (the posting's detail row goes with it) and reads the
// three activity lists (QRcomercio, QRindustria, QRservico) again with the statements they hold.
// Throws Error, deleting nothing, when QRlocate holds no posting: none was selected, the one
// selected is gone, or the month's refresh has since put the year's sum there.
void deleteSelectedPosting(TDM& dm);
