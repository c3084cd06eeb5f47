// Dashboard benchmark: on a database with 100 000 revenue postings (several companies, twelve
// months, ten years), times the dashboard's counters and the revenue list of a whole year and of
// one month, through the services the main window calls, and reports median and p90 of each. It
// needs no window system.
//
//   bench-counters [iterations]        (default 300)
#include "bench/BenchBooks.h"
#include "bench/BenchStats.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/Counters.h"
#include "rendalo/shell/Helpers.h"
#include "tests/support/Fixtures.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace {

constexpr double kMedianTargetMs = 20.0;
// 100 000 postings over ten years, a month report for every month, 5 000 invoices.
const fixtures::Bookkeeping kBookkeeping{100000, 2015, 10, true, 5000};

constexpr int kUnmeasured = 5;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::optional<int> runs = bench::runsAsked(argc, argv, 300, "bench-counters [iteracoes]");
    if (!runs)
        return 2;
    const int iterations = *runs;
    bench::Books books(kBookkeeping);
    if (!books.connected("bench-counters"))
        return 1;
    TDM& dm = books.dm();
    const qint64 fillMs = books.fillMs();

    const int companyCount = static_cast<int>(fixtures::Bookkeeping::companies().size());
    const auto year = [](int i) { return kBookkeeping.firstYear + i % kBookkeeping.years; };
    DashboardCounts counts;
    const std::vector<double> counters =
        bench::measure(iterations, kUnmeasured, [&](int) { counts = countDashboard(dm); });
    const std::vector<double> wholeYear =
        bench::measure(iterations, kUnmeasured, [&](int i) { openRevenueList(dm, year(i)); });
    const int wholeYearRows = dm.QRmeiReceitas->recordCount();
    const QStringList months = nomesDosMeses();
    const std::vector<double> oneMonth = bench::measure(
        iterations, kUnmeasured, [&](int i) { openRevenueList(dm, year(i / 12), months[i % 12]); });
    const int oneMonthRows = dm.QRmeiReceitas->recordCount();

    if (books.messages() > 0 || counts.postings != kBookkeeping.postings ||
        counts.years != kBookkeeping.years || wholeYearRows != companyCount * 12 ||
        oneMonthRows != companyCount) {
        std::fprintf(stderr, "bench-counters: wrong results (%d and %d rows, %lld years)\n",
                     wholeYearRows, oneMonthRows,
                     static_cast<long long>(counts.years.value_or(-1)));
        return 1;
    }

    std::printf("Rendalo dashboard, %d revenue postings (%d companies, 12 months, %d years; "
                "database made in %lld ms), %d iterations each, target median < %.0f ms\n",
                kBookkeeping.postings, companyCount, kBookkeeping.years, fillMs, iterations,
                kMedianTargetMs);
    bool ok = bench::report("counters (countDashboard)", counters, kMedianTargetMs);
    ok = bench::report("revenue list, whole year", wholeYear, kMedianTargetMs) && ok;
    ok = bench::report("revenue list, one month", oneMonth, kMedianTargetMs) && ok;
    if (!ok)
        std::printf("  a target was missed\n");
    return 0;
}
