// Backup benchmark: on a database of 100 000 revenue postings (each with its detail row), times a
// backup copy as the program makes it at its first start of a day and at its end (the engine's
// consistent copy, written to the disk, checked, named, older copies let go), and the start-up's
// look at a day that already has its copy. It needs no window system.
//
//   bench-backup [copies]        (default 15)
#include "bench/BenchBooks.h"
#include "bench/BenchStats.h"
#include "rendalo/data/Backup.h"
#include "rendalo/data/DataModule.h"
#include "tests/support/Fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace {

constexpr double kCopyTargetMs = 1000.0;
constexpr double kLookTargetMs = 10.0;
const fixtures::Bookkeeping kBookkeeping{100000, 2015, 10, true, 5000};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::optional<int> runs = bench::runsAsked(argc, argv, 15, "bench-backup [copias]");
    if (!runs)
        return 2;
    const int copies = *runs;
    bench::Books books(kBookkeeping);
    if (!books.connected("bench-backup"))
        return 1;
    TDM& dm = books.dm();
    const QString& database = books.database();
    // Every posting with its detail row, as the entry window leaves it.
    dm.Con.exec(QStringLiteral(
        "INSERT INTO TB_MEI_COMERCIO (ID_TRANS, DATA, DESCRICAO_SNF, SEM_NF_VALOR, TOTAL, "
        "PERIODO, ANO) SELECT ID_TRANS, ANO || '-01-15', 'sem documento fiscal', COM_TOTAL, "
        "COM_TOTAL, PERIODO, ANO FROM TB_MEI_RECEITAS"));
    const qint64 size = QFileInfo(database).size();

    // One copy a day, as the first starts of consecutive days make them: from the eighth day on,
    // each also lets the oldest go.
    std::vector<double> copyMs;
    std::vector<double> lookMs;
    const QDateTime first(QDate(2026, 1, 1), QTime(9, 0));
    QElapsedTimer clock;
    for (int i = 0; i < copies; ++i) {
        const QDateTime now = first.addDays(i);
        clock.start();
        const backup::Outcome made = backup::dailyCopy(dm.Con, now);
        copyMs.push_back(bench::elapsedMs(clock));
        if (made.state != backup::Outcome::State::Made) {
            std::fprintf(stderr, "bench-backup: copy %d failed: %s\n", i + 1,
                         qUtf8Printable(made.failure));
            return 1;
        }
        // A later start the same day finds the copy.
        for (int j = 0; j < 20; ++j) {
            clock.start();
            const backup::Outcome none = backup::dailyCopy(dm.Con, now.addSecs(3600));
            lookMs.push_back(bench::elapsedMs(clock));
            if (none.state != backup::Outcome::State::NotDue)
                return 1;
        }
    }
    const QList<backup::Copy> kept = backup::copies();
    if (kept.isEmpty() || backup::contentsOf(kept.first().file).postings != kBookkeeping.postings) {
        std::fprintf(stderr, "bench-backup: the copies do not hold the postings\n");
        return 1;
    }

    std::printf("Rendalo backup copy, %d revenue postings with their detail rows (database of %.1f "
                "MB), %d copies on consecutive days, %zu copies kept\n",
                kBookkeeping.postings, static_cast<double>(size) / (1024.0 * 1024.0), copies,
                static_cast<std::size_t>(kept.size()));
    bench::report("copy (copy, sync, check, name, prune)", copyMs, kCopyTargetMs);
    bench::report("start-up on a day with its copy", lookMs, kLookTargetMs);
    return 0;
}
