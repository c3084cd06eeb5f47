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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kMedianTargetMs = 20.0;
// 100 000 postings over ten years, a month report for every month, 5 000 invoices.
const fixtures::Bookkeeping kBookkeeping{100000, 2015, 10, true, 5000};

struct Figures {
    double median = 0;
    double p90 = 0;
    double max = 0;
};

Figures figures(const std::vector<double>& ms) {
    return {bench::median(ms), bench::percentile(ms, 0.9), *std::max_element(ms.begin(), ms.end())};
}

constexpr int kUnmeasured = 5;

bool report(const char* what, const std::vector<double>& ms) {
    const Figures f = figures(ms);
    const bool ok = f.median < kMedianTargetMs;
    std::printf("  %-32s median %7.2f ms   p90 %7.2f ms   max %7.2f ms   %s\n", what, f.median,
                f.p90, f.max, ok ? "ok" : "OVER");
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 300;
    if (iterations < 1) {
        std::fprintf(stderr, "uso: bench-counters [iteracoes]\n");
        return 2;
    }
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
    bool ok = report("counters (countDashboard)", counters);
    ok = report("revenue list, whole year", wholeYear) && ok;
    ok = report("revenue list, one month", oneMonth) && ok;
    if (!ok)
        std::printf("  a target was missed\n");
    return 0;
}
