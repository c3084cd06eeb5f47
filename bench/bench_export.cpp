// Export benchmark: on a database holding one year of 100 000 revenue postings (several
// companies, twelve months, a detail row with day, invoice number and remark for each), times
// the export of the whole year and of one month for the accountant through the program's
// services: reading the postings, making the CSV text and writing the file in one step. Reports
// median, p90 and max of each, and the longest stretch between two calls of the progress (what
// a window would go without painting); no target is set. It needs no window system.
//
//   bench-export [iterations]        (default 20)
#include "bench/BenchBooks.h"
#include "bench/BenchStats.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/RevenueExport.h"
#include "tests/support/Fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const fixtures::Bookkeeping kBookkeeping{100000, 2024, 1, false, 0};

// A detail row for every posting, as the entry window writes them, with a remark on every tenth
// that needs quoting.
void addDetailRows(const QString& databaseFile) {
    Database db;
    db.open(databaseFile);
    Transaction transaction(db);
    db.exec(QStringLiteral(
        "INSERT INTO TB_MEI_COMERCIO (ID_TRANS, DATA, DESCRICAO_CNF, DESCRICAO_SNF, "
        "COM_NF_VALOR, SEM_NF_VALOR, TOTAL, PERIODO, ANO, OBS, NUMERO_NF) "
        "SELECT ID_TRANS, '2024-03-15', 'com documento fiscal', 'sem documento fiscal', "
        "COM_VAL_CNF, COM_VAL_SNF, COM_TOTAL, PERIODO, CAST(ANO AS INTEGER), "
        "CASE WHEN ID_TRANS % 10 = 0 THEN 'Feira; \"barraca ' || ID_TRANS || '\"' "
        "ELSE '' END, 'NF ' || ID_TRANS FROM TB_MEI_RECEITAS"));
    transaction.commit();
}

// One unmeasured run brings the database file's pages into the cache.
constexpr int kUnmeasured = 1;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::optional<int> runs = bench::runsAsked(argc, argv, 20, "bench-export [iteracoes]");
    if (!runs)
        return 2;
    const int iterations = *runs;
    bench::Books books(kBookkeeping, addDetailRows);
    if (!books.connected("bench-export"))
        return 1;
    TDM& dm = books.dm();
    const qint64 fillMs = books.fillMs();

    const QString year = QString::number(kBookkeeping.firstYear);
    RevenueExport revenue;
    QByteArray csv;
    QString path;
    const std::vector<double> collect = bench::measure(
        iterations, kUnmeasured, [&](int) { revenue = collectYearRevenue(dm, year); });
    const std::vector<double> text =
        bench::measure(iterations, kUnmeasured, [&](int) { csv = revenueCsv(revenue); });
    const std::vector<double> whole = bench::measure(iterations, kUnmeasured, [&](int) {
        path = writeRevenueExport(collectYearRevenue(dm, year));
    });
    // The longest stretch without a call of the progress: how long a window would go without
    // painting during the whole export.
    std::vector<double> gaps;
    const std::vector<double> withProgress = bench::measure(iterations, kUnmeasured, [&](int) {
        QElapsedTimer sinceLast;
        double longest = 0;
        sinceLast.start();
        const ExportProgress progress = [&] {
            longest = std::max(longest, bench::elapsedMs(sinceLast));
            sinceLast.restart();
        };
        writeRevenueExport(collectYearRevenue(dm, year, progress), progress);
        gaps.push_back(std::max(longest, bench::elapsedMs(sinceLast)));
    });
    gaps.erase(gaps.begin(), gaps.begin() + kUnmeasured); // the unmeasured runs
    RevenueExport month;
    const std::vector<double> oneMonth = bench::measure(iterations, kUnmeasured, [&](int) {
        month = collectMonthRevenue(dm, QStringLiteral("MARÇO"), year);
        writeRevenueExport(month);
    });

    const qint64 size = QFileInfo(path).size();
    if (books.messages() > 0 || size != csv.size() ||
        revenue.lines.size() < kBookkeeping.postings) {
        std::fprintf(stderr, "bench-export: wrong results (%lld lines, file of %lld bytes)\n",
                     static_cast<long long>(revenue.lines.size()), static_cast<long long>(size));
        return 1;
    }

    std::printf("Rendalo export for the accountant, one year of %d revenue postings with detail "
                "rows (database made in %lld ms), %d iterations each\n",
                kBookkeeping.postings, fillMs, iterations);
    std::printf("  year file: %lld lines, %.1f MB; month file: %lld lines\n",
                static_cast<long long>(revenue.lines.size()), static_cast<double>(size) / 1e6,
                static_cast<long long>(month.lines.size()));
    bench::report("year: read the postings", collect);
    bench::report("year: make the CSV text", text);
    bench::report("year: whole export (read, text, write)", whole);
    bench::report("year: whole export, with progress", withProgress);
    bench::report("year: longest stretch without progress", gaps);
    bench::report("month: whole export", oneMonth);
    std::printf("  peak memory %.0f MB\n", bench::peakMegabytes());
    return 0;
}
