// Annual limit benchmark: on a database with 100 000 revenue postings (several companies, twelve
// months, ten years) and the company's opening date, times the limit figures as the two windows
// refresh them, through the services they call, and reports median and p90 of each:
//   - the entry window: the figures from the year's total its refresh has just summed (the
//     opening date read, the limit, share and projection computed);
//   - the main window: the figures with the year's total read as well, and the same on a
//     database of an earlier version, without the index the total is summed from;
//   - for scale, the entry window's whole refresh of a month (lists, sums, year total).
// It needs no window system.
//
//   bench-limit [iterations]        (default 300)
#include "bench/BenchBooks.h"
#include "bench/BenchStats.h"
#include "platform/Clock.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/AnnualLimit.h"
#include "rendalo/revenue/MonthSummary.h"
#include "rendalo/shell/Helpers.h"
#include "tests/support/Fixtures.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace {

constexpr double kMedianTargetMs = 2.0;
const fixtures::Bookkeeping kBookkeeping{100000, 2015, 10, false, 0};

constexpr int kUnmeasured = 5;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::optional<int> runs = bench::runsAsked(argc, argv, 300, "bench-limit [iteracoes]");
    if (!runs)
        return 2;
    const int iterations = *runs;
    bench::Books books(kBookkeeping);
    if (!books.connected("bench-limit"))
        return 1;
    TDM& dm = books.dm();
    // The business opened in the fourth year of the books.
    const int openingYear = kBookkeeping.firstYear + 3;
    dm.Con.exec(QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP, DATA_ABERTURA) VALUES "
                               "('EMPRESA', :d)"),
                {{QStringLiteral("d"), QStringLiteral("%1-04-20").arg(openingYear)}});
    Clock::setFixed(QDateTime(QDate(kBookkeeping.firstYear + 5, 6, 15), QTime(9, 0)));

    const auto year = [](int i) { return kBookkeeping.firstYear + i % kBookkeeping.years; };
    const QStringList months = nomesDosMeses();
    std::vector<Money> totals(static_cast<std::size_t>(kBookkeeping.years));
    for (int i = 0; i < kBookkeeping.years; ++i)
        totals[static_cast<std::size_t>(i)] = yearRevenue(dm, year(i));

    LimitStatus last;
    const std::vector<double> entry = bench::measure(iterations, kUnmeasured, [&](int i) {
        last = limitStatus(year(i), totals[static_cast<std::size_t>(i % kBookkeeping.years)],
                           openingDate(dm), Clock::today());
    });
    const std::vector<double> main = bench::measure(
        iterations, kUnmeasured, [&](int i) { last = readLimitStatus(dm, year(i)); });
    // A database made by an earlier version lacks the index the year's revenue is summed from.
    dm.Con.exec(QStringLiteral("DROP INDEX IX_MEI_RECEITAS_ANO_TOTAL"));
    const std::vector<double> earlier = bench::measure(
        iterations, kUnmeasured, [&](int i) { last = readLimitStatus(dm, year(i)); });
    MonthSummary summary;
    const std::vector<double> refresh = bench::measure(iterations, kUnmeasured, [&](int i) {
        summary = summarizeMonth(dm, months[i % 12], QString::number(year(i / 12)));
    });

    const LimitStatus opened = readLimitStatus(dm, openingYear);
    if (books.messages() > 0 || totals[0].isZero() ||
        opened.limit != Money::fromCents(675'000 * 9) || !summary.yearTotal) {
        std::fprintf(stderr, "bench-limit: wrong results (limit %s)\n",
                     qUtf8Printable(opened.limitText()));
        return 1;
    }

    std::printf("Rendalo annual limit figures, %d revenue postings (%d a year), %d iterations "
                "each, target median < %.0f ms\n",
                kBookkeeping.postings, kBookkeeping.postings / kBookkeeping.years, iterations,
                kMedianTargetMs);
    bool ok = bench::report("entry window: figures from the year's total", entry, kMedianTargetMs);
    ok = bench::report("main window: year's total read, figures", main, kMedianTargetMs) && ok;
    bench::report("main window, database without the index", earlier);
    bench::report("for scale: the entry window's month refresh", refresh);
    if (!ok)
        std::printf("  a target was missed\n");
    return 0;
}
