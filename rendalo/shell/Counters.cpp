/*
 * Runs the dashboard's four COUNT statements one after another on a single reused Dataset, storing
 * each result through a member pointer into DashboardCounts. It also reopens the data module's
 * revenue list for a year or a month, with its sum columns formatted.
 */
#include "rendalo/shell/Counters.h"

#include "rendalo/data/DataModule.h"

void countDashboard(TDM& dm, DashboardCounts& counts) {
    struct Counter {
        const char* sql;
        const char* field;
        // A member pointer, so a single loop can fill any of the four fields.
        std::optional<qint64> DashboardCounts::*count;
    };
    static constexpr Counter counters[] = {
        {"SELECT COUNT(*) AS Total FROM TB_mei_Receitas", "Total", &DashboardCounts::postings},
        {"SELECT COUNT(*) AS TotalAnos FROM (SELECT DISTINCT Ano FROM TB_MEI_RECEITAS) AS SubAno",
         "TotalAnos", &DashboardCounts::years},
        {"SELECT COUNT(*) AS Total FROM TB_MEI_RELATORIO", "Total", &DashboardCounts::reports},
        {"SELECT COUNT(*) AS Total FROM TB_MEI_NFS", "Total", &DashboardCounts::invoices},
    };
    // Cleared first, so the counters after a failing statement stay empty when open throws.
    counts = {};
    Dataset query(dm.Con, QStringLiteral("QRcontadores"));
    for (const Counter& c : counters) {
        // The reused query is closed before its SQL is replaced.
        query.close();
        query.setSql(QString::fromLatin1(c.sql));
        query.open();
        counts.*c.count = query.asInteger(QString::fromLatin1(c.field));
    }
}

DashboardCounts countDashboard(TDM& dm) {
    DashboardCounts counts;
    countDashboard(dm, counts);
    return counts;
}

void openRevenueList(TDM& dm, int year, const QString& month) {
    Dataset* list = dm.QRmeiReceitas;
    list->close();
    list->clearSql();
    // An empty month selects the whole year.
    const bool byMonth = !month.isEmpty();
    list->setSql(TDM::revenueListSql(byMonth));
    if (byMonth)
        list->setParam(QStringLiteral("pPeriodo"), month);
    list->setParam(QStringLiteral("pAno"), QString::number(year));
    list->open();
    // The pattern ",0.00;-,0.00" formats positive sums and, after the semicolon, negative ones.
    for (const char* field :
         {"SomaDeCOM_TOTAL", "SomaDeIND_TOTAL", "SomaDeSERV_TOTAL", "somaDeReceitas"})
        list->setDisplayFormat(QString::fromLatin1(field), QStringLiteral(",0.00;-,0.00"));
}
