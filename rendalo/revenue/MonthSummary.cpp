/*
 * Opens a month's revenue in the data module's datasets and sums it up. For each of the three
 * activities it opens the month's detail list and sums that month's TOTAL column; it then opens
 * the monthly report's sums and the year's summary total. Each dataset is closed before its
 * statement and parameters change, and the month and year go in as parameters. Empty sums come
 * back as an absent value, not as zero.
 */
#include "rendalo/revenue/MonthSummary.h"

#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/Posting.h"
#include "rendalo/shell/Helpers.h"

namespace {

const QString kTotalFormat = QStringLiteral("###,###,###0.00");
const QString kGridFormat = QStringLiteral(",0.00;-,0.00");

// The detail table's name fills both placeholders, for example TB_MEI_COMERCIO.PERIODO and
// TB_MEI_COMERCIO.ANO.
QString whereMonth(const Activity& activity) {
    return QStringLiteral("  WHERE (((%1.PERIODO)=:pPeriodo) AND ((%1.ANO)=:pAno))")
        .arg(activity.detailTable);
}

void openList(Dataset* list, const Activity& activity, const QString& periodo, int ano) {
    // Closed first so that the new statement and parameters take effect when it is opened again.
    list->close();
    list->setSql(QStringLiteral("SELECT * FROM ") + activity.detailTable + whereMonth(activity));
    list->setParam(QStringLiteral("pPeriodo"), periodo);
    list->setParam(QStringLiteral("pAno"), ano);
    list->open();
    for (const char* field : {"COM_NF_VALOR", "SEM_NF_VALOR", "TOTAL"})
        list->setDisplayFormat(QString::fromLatin1(field), kGridFormat);
}

std::optional<Money> activitySum(Dataset* sum, const Activity& activity, const QString& periodo,
                                 int ano) {
    sum->close();
    sum->setSql(QStringLiteral("SELECT Sum(%1.TOTAL) AS %2  FROM %1")
                    .arg(activity.detailTable, activity.sumAlias) +
                whereMonth(activity));
    // Declared as money so that the sum is read with asMoney, like the columns it adds up.
    sum->declareField(activity.sumAlias, FieldKind::Money);
    sum->setParam(QStringLiteral("pPeriodo"), periodo);
    sum->setParam(QStringLiteral("pAno"), ano);
    sum->open();
    sum->setDisplayFormat(activity.sumAlias, kGridFormat);
    // A SUM over no rows is NULL; that case is reported as no sum rather than as zero.
    if (sum->isNull(activity.sumAlias))
        return std::nullopt;
    return sum->asMoney(activity.sumAlias);
}

void openReportSums(TDM& dm, const QString& periodo, int ano) {
    Dataset* report = dm.QRrelatorioMensal;
    report->close();
    report->setSql(TDM::monthlyReportSql());
    report->setParam(QStringLiteral("pPeriodo"), periodo);
    report->setParam(QStringLiteral("pAno"), QString::number(ano));
    report->open();
}

// Reuses QRlocate, so any posting selected there for deletion is replaced by this sum row.
std::optional<Money> yearSum(TDM& dm, int ano) {
    const QString field = QStringLiteral("SomaDeRECEITAS_TOTAL");
    Dataset* locate = dm.QRlocate;
    locate->close();
    locate->setSql(QStringLiteral("select Sum(TB_MEI_RECEITAS.RECEITAS_TOTAL) AS "
                                  "SomaDeRECEITAS_TOTAL FROM TB_MEI_RECEITAS where "
                                  "TB_MEI_RECEITAS.ANO=:pAno "));
    locate->declareField(field, FieldKind::Money);
    locate->setParam(QStringLiteral("pAno"), QString::number(ano));
    locate->open();
    locate->setDisplayFormat(field, kGridFormat);
    if (locate->isNull(field))
        return std::nullopt;
    return locate->asMoney(field);
}

} // namespace

QString MonthSummary::activityText(int activity) const {
    // The activity runs from 1 to 3; at throws std::out_of_range for any other number.
    const std::optional<Money>& sum = activities.at(activity - 1);
    return sum ? sum->format(kGridFormat) : QStringLiteral("0");
}

QString MonthSummary::monthTotalText() const {
    return QStringLiteral("R$ ") + monthTotal.format(kTotalFormat);
}

QString MonthSummary::yearTotalText() const {
    return yearTotal ? yearTotal->format(kGridFormat) : QString();
}

std::array<std::optional<Money>, 3> activityTotals(TDM& dm, const QString& periodo, int ano) {
    std::array<std::optional<Money>, 3> sums;
    for (int i = 0; i < 3; ++i)
        sums[i] = activitySum(dm.QRsomaSubRece, activityOf(i + 1), periodo, ano);
    return sums;
}

MonthSummary summarizeMonth(TDM& dm, const QString& periodo, const QString& anoTexto) {
    // Converted before any dataset is touched, so an unreadable year changes nothing.
    const int ano = anoDoTexto(anoTexto);
    MonthSummary summary;
    Dataset* lists[] = {dm.QRcomercio, dm.QRindustria, dm.QRservico};
    for (int i = 0; i < 3; ++i)
        openList(lists[i], activityOf(i + 1), periodo, ano);
    summary.activities = activityTotals(dm, periodo, ano);
    for (const std::optional<Money>& sum : summary.activities)
        summary.monthTotal += sum.value_or(Money());
    summary.limit =
        summary.monthTotal >= kMonthlyMaximum ? MonthLimit::AtOrOver : MonthLimit::Below;
    openReportSums(dm, periodo, ano);
    summary.yearTotal = yearSum(dm, ano);
    return summary;
}
