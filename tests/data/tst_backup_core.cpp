// Backup copies of the database: the daily rule and the keeping rule on a chosen clock, a failed
// copy, copies taken while another program posts, and the restore: a round trip, damaged copies
// and a database that another program holds.
#include "tests/support/CoreTestSupport.h"

#include "platform/Clock.h"
#include "platform/FileUse.h"
#include "rendalo/data/Backup.h"
#include "rendalo/data/DataModule.h"
#include "tests/support/Fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

// Hour and minute default to 09:00, so a day given without a time lands at 09:00. The failure text
// checked in failedCopyIsReportedAndDeletesNothingThatDay relies on this ("08/05/2026 09:00").
QDateTime at(int year, int month, int day, int hour = 9, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The names of the copies in BKP_Dados, oldest first.
QStringList copyNames() {
    // Prepending reverses the order backup::copies() yields. The result is therefore oldest first
    // only because copies() lists the newest first.
    QStringList names;
    for (const backup::Copy& c : backup::copies())
        names.prepend(QFileInfo(c.file).fileName());
    return names;
}

// Every expected name in these tests comes from the backup module's own naming, so the tests never
// spell out the file name pattern.
QString name(const QDateTime& made) {
    return backup::fileNameFor(made);
}

// Every posting of a database file: its summary rows and detail rows, in order.
QString postingsOf(const QString& file) {
    // Opens its own Database on the file instead of using the data module's connection, so it
    // reads what the file holds on disk. That also works for a safety copy that no program has
    // open.
    Database db;
    db.open(file);
    QString all;
    // Each query joins the rows of one table, ordered by ID, into one string. The three strings
    // are separated by '|', so two files compare equal only if every table holds the same postings
    // in the same order.
    for (const char* sql :
         {"SELECT group_concat(ID_TRANS || ':' || PERIODO || ':' || ANO || ':' || RECEITAS_TOTAL, "
          "',') FROM (SELECT * FROM TB_MEI_RECEITAS ORDER BY ID)",
          "SELECT group_concat(ID_TRANS || ':' || TOTAL, ',') FROM (SELECT * FROM "
          "TB_MEI_COMERCIO ORDER BY ID)",
          "SELECT group_concat(ID_TRANS || ':' || TOTAL, ',') FROM (SELECT * FROM "
          "TB_MEI_SERVICO ORDER BY ID)"})
        all += db.scalar(QString::fromLatin1(sql)).toString() + QLatin1Char('|');
    return all;
}

// A SHA-256 of the raw bytes catches any change to the file, even one that leaves the postings as
// they were.
QByteArray fingerprint(const QString& file) {
    return QCryptographicHash::hash(readBytes(file), QCryptographicHash::Sha256);
}

// Posts one revenue through the data module for the given activity, period and year, with the
// amount given in cents.
void post(TDM& dm, int activity, const QString& periodo, int ano, qint64 cents) {
    fixtures::Revenue(activity, periodo, ano).without(Money::fromCents(cents)).post(dm);
}

} // namespace

// Each test function builds its own CoreTestApp and data module, so no copies or postings carry
// over from one test to the next.
class TestBackupCore : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after every test function. It passes an empty date-time to Clock::setFixed
    // so that a time fixed by one test does not stay in place for the next.
    void cleanup() { Clock::setFixed({}); }

    void keepingRule_data();
    void keepingRule();
    void dailyRuleOverTenDays();
    void failedCopyIsReportedAndDeletesNothingThatDay();
    void copiesWhileAnotherProgramPostsAreConsistent();
    void contentsOfACopy();
    void restoreRoundTripKeepsEveryPosting();
    void damagedCopyIsNeverRestored_data();
    void damagedCopyIsNeverRestored();
    void restoreRefusedWhileTheDatabaseIsHeld_data();
    void restoreRefusedWhileTheDatabaseIsHeld();
};

void TestBackupCore::keepingRule_data() {
    // "made" holds the moments of the rule's copies. "beyond" holds the moments beyondKeeping must
    // return, in the order it returns them.
    QTest::addColumn<QList<QDateTime>>("made");
    QTest::addColumn<QList<QDateTime>>("beyond");

    // Eight days with a copy each, 1 to 8 March. The seven newest days are 2 to 8, and March's
    // last copy is the one on the 8th, so only 1 March is outside both rules.
    QList<QDateTime> eightDays;
    for (int day = 1; day <= 8; ++day)
        eightDays << at(2026, 3, day);
    QTest::newRow("the eighth day of a month lets the first go")
        << eightDays << QList<QDateTime>{at(2026, 3, 1)};

    // 31 January plus 1 to 8 February. The 31st is January's last copy and stays as the month's.
    // February keeps 2 to 8 as days and the 8th as its month, so 1 February goes.
    QList<QDateTime> acrossMonths{at(2026, 1, 31)};
    for (int day = 1; day <= 8; ++day)
        acrossMonths << at(2026, 2, day);
    QTest::newRow("the last copy of a month stays as the month's")
        << acrossMonths << QList<QDateTime>{at(2026, 2, 1)};

    // The copies are given out of time order. The 18:00 copy is the day's newest and stays. The
    // expected list (12:30, then 08:00) shows the result comes newest first, not in input order.
    QTest::newRow("a day keeps its newest copy")
        << QList<QDateTime>{at(2026, 3, 1, 8), at(2026, 3, 1, 18), at(2026, 3, 1, 12, 30)}
        << QList<QDateTime>{at(2026, 3, 1, 12, 30), at(2026, 3, 1, 8)};

    // month / 12 gives year 2025 for months 0 to 11 and 2026 for 12. month % 12 + 1 gives January
    // to December, then January again. That makes the 15th of January 2025 through January 2026,
    // and the twelve newest months run from February 2025 on.
    QList<QDateTime> thirteenMonths;
    for (int month = 0; month < 13; ++month)
        thirteenMonths << at(2025 + month / 12, month % 12 + 1, 15);
    QTest::newRow("twelve months are kept, the thirteenth goes")
        << thirteenMonths << QList<QDateTime>{at(2025, 1, 15)};

    // Copies years apart all stay. The rules therefore count days and months that hold a copy, not
    // a span of calendar time back from the newest copy.
    QTest::newRow("copies far apart are each a day and a month")
        << QList<QDateTime>{at(2020, 5, 5), at(2023, 1, 1), at(2026, 3, 1)} << QList<QDateTime>{};
}

void TestBackupCore::keepingRule() {
    QFETCH(QList<QDateTime>, made);
    QFETCH(QList<QDateTime>, beyond);
    // The last two fields of Copy are always 1 and false here. Only the fourth field changes, for
    // the copy added below.
    QList<backup::Copy> all;
    for (const QDateTime& m : made)
        all << backup::Copy{name(m), m, 1, false};
    // A copy kept before a restore is never the rule's.
    all << backup::Copy{QStringLiteral("antes"), at(2001, 1, 1), 1, true};
    QList<QDateTime> found;
    // The made times are collected in the order beyondKeeping returns them, so QCOMPARE checks the
    // order as well as the members.
    for (const backup::Copy& c : backup::beyondKeeping(all))
        found << c.made;
    QCOMPARE(found, beyond);
}

// Start-ups on ten days around the turn of a month, two of them on one day, with an end of the
// program in between: the day's first start copies, later ones do not; from the eighth day on the
// oldest day's copy goes, except the last copy of a month, which stays as that month's.
void TestBackupCore::dailyRuleOverTenDays() {
    CoreTestApp app;
    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);

    // The clock is fixed before each call, and the same moment is passed through Clock::now(). The
    // backup module and the test therefore agree on "today".
    Clock::setFixed(at(2026, 3, 29, 8));
    QCOMPARE(backup::dailyCopy(dm->Con, Clock::now()).state, backup::Outcome::State::Made);
    // A second start on the same day, six hours later, finds the day's copy already made.
    Clock::setFixed(at(2026, 3, 29, 14));
    QCOMPARE(backup::dailyCopy(dm->Con, Clock::now()).state, backup::Outcome::State::NotDue);
    QCOMPARE(copyNames(), QStringList{name(at(2026, 3, 29, 8))});
    // The program ends that evening: the day keeps its newest copy.
    Clock::setFixed(at(2026, 3, 29, 18, 30));
    // Unlike dailyCopy, copyNow copies even though the day already has a copy. The new 18:30 copy
    // replaces the 08:00 one, so the day still holds one copy.
    const backup::Outcome evening = backup::copyNow(dm->Con, Clock::now());
    QCOMPARE(evening.state, backup::Outcome::State::Made);
    QCOMPARE(copyNames(), QStringList{name(at(2026, 3, 29, 18, 30))});

    // Nine more days at 09:00: 30 and 31 March, then 1 to 7 April. With 29 March that makes ten
    // days.
    QList<QDateTime> days{at(2026, 3, 30), at(2026, 3, 31)};
    for (int day = 1; day <= 7; ++day)
        days << at(2026, 4, day);
    for (const QDateTime& day : days) {
        Clock::setFixed(day);
        QCOMPARE(backup::dailyCopy(dm->Con, Clock::now()).state, backup::Outcome::State::Made);
        // An hour after each day's first copy, the same day is not due again.
        Clock::setFixed(day.addSecs(3600));
        QCOMPARE(backup::dailyCopy(dm->Con, Clock::now()).state, backup::Outcome::State::NotDue);
    }
    // Seven days from 1 to 7 April, and the last copy of March, taken on the 31st.
    QStringList expected{name(at(2026, 3, 31))};
    for (int day = 1; day <= 7; ++day)
        expected << name(at(2026, 4, day));
    QCOMPARE(copyNames(), expected);
    // Every copy is the database, whole.
    for (const backup::Copy& c : backup::copies())
        QCOMPARE(backup::problemsOf(c.file), QString());
}

// Day copies from 1 to 7 May are made first. Seven days are within the rule, so none of them is
// deleted yet.
void TestBackupCore::failedCopyIsReportedAndDeletesNothingThatDay() {
    CoreTestApp app;
    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);
    for (int day = 1; day <= 7; ++day)
        QCOMPARE(backup::dailyCopy(dm->Con, at(2026, 5, day)).state, backup::Outcome::State::Made);
    const QStringList sevenDays = copyNames();
    QCOMPARE(sevenDays.size(), 7);

    // Something stands where the eighth day's copy is written: the copy fails.
    const QDateTime eighth = at(2026, 5, 8);
    // A folder stands at the copy's name plus ".parcial", and it is made non-empty by its
    // subfolder "x". Anything written at that path then fails, which makes the copy fail.
    const QString obstacle =
        QDir(backup::folder()).filePath(name(eighth) + QStringLiteral(".parcial"));
    QVERIFY(QDir().mkpath(obstacle + QStringLiteral("/x")));
    const backup::Outcome failed = backup::dailyCopy(dm->Con, eighth);
    QCOMPARE(failed.state, backup::Outcome::State::Failed);
    QVERIFY(!failed.failure.isEmpty());
    // Had the eighth day's copy succeeded, 1 May would now be the eighth day back and would go.
    // The failed attempt deleted nothing.
    QCOMPARE(copyNames(), sevenDays);
    QVERIFY(backup::statusText().startsWith(
        QStringLiteral("FALHA NA CÓPIA DE SEGURANÇA DE 08/05/2026 09:00")));
    // The last attempt is recorded together with its failure, apart from the outcome returned to
    // the caller.
    QVERIFY(backup::lastAttempt() && backup::lastAttempt()->failed);

    // Later that day a copy succeeds, but the day deletes nothing: eight days of copies.
    QVERIFY(QDir(obstacle).removeRecursively());
    const backup::Outcome later = backup::copyNow(dm->Con, at(2026, 5, 8, 18));
    QCOMPARE(later.state, backup::Outcome::State::Made);
    // Eight days now hold a copy, yet nothing is deleted, because this day already had a failed
    // attempt.
    QCOMPARE(later.deleted, QStringList());
    QCOMPARE(copyNames(), sevenDays + QStringList{name(at(2026, 5, 8, 18))});
    QCOMPARE(backup::statusText(), QStringLiteral("Última cópia: 08/05/2026 18:00"));

    // The next day the keeping rule applies again.
    QCOMPARE(backup::dailyCopy(dm->Con, at(2026, 5, 9)).deleted.size(), 2);
    QCOMPARE(copyNames().first(), name(at(2026, 5, 3)));
}

void TestBackupCore::copiesWhileAnotherProgramPostsAreConsistent() {
    CoreTestApp app;
    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);
    // The helper program's error output is forwarded into the test's output. Its standard output
    // stays readable through the QProcess.
    QProcess poster;
    poster.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    poster.start(QStringLiteral(POST_PROBE),
                 {app.folder(), QStringLiteral("400"), QStringLiteral("1")});
    QVERIFY(poster.waitForStarted());

    int copiesMade = 0;
    qint64 previous = -1;
    // The loop keeps copying while the other program runs, and until at least three copies exist.
    // Each copy is a minute later than the last, so every copy gets a name of its own.
    for (int minute = 0; poster.state() != QProcess::NotRunning || copiesMade < 3; ++minute) {
        const backup::Outcome outcome =
            backup::copyNow(dm->Con, at(2026, 6, 1, 10).addSecs(60 * minute));
        QCOMPARE(outcome.state, backup::Outcome::State::Made);
        ++copiesMade;
        QCOMPARE(backup::problemsOf(outcome.file), QString());
        Database copy;
        copy.open(outcome.file);
        const qint64 summaries =
            copy.scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toLongLong();
        // Every posting whole: its summary row and its detail row, or neither.
        QCOMPARE(copy.scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_COMERCIO")).toLongLong(),
                 summaries);
        QCOMPARE(
            copy.scalar(QStringLiteral(
                            "SELECT count(*) FROM TB_MEI_RECEITAS r LEFT JOIN TB_MEI_COMERCIO c "
                            "ON c.ID_TRANS = r.ID_TRANS WHERE c.ID IS NULL"))
                .toLongLong(),
            0);
        // previous starts at -1, so the first copy always passes. After that, a copy never holds
        // fewer postings than the one before it.
        QVERIFY(summaries >= previous);
        previous = summaries;
        copy.close();
        // Waits at most 30 ms. This paces the loop and lets state() notice when the poster has
        // ended.
        poster.waitForFinished(30);
    }
    QCOMPARE(poster.exitStatus(), QProcess::NormalExit);
    QCOMPARE(poster.exitCode(), 0);
    QVERIFY2(copiesMade >= 3, qPrintable(QString::number(copiesMade)));
}

void TestBackupCore::contentsOfACopy() {
    CoreTestApp app;
    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);
    // A copy of the freshly created database has no postings, so it has no last month.
    QCOMPARE(backup::contentsOf(backup::copyNow(dm->Con, at(2026, 1, 2)).file).lastMonth,
             QString());
    // The postings are made out of period order. The expected last month, MARÇO/2024, is the
    // latest by year and then month. It is neither the last one posted (JANEIRO 2024) nor the
    // first (DEZEMBRO 2023).
    post(*dm, 1, QStringLiteral("DEZEMBRO"), 2023, 100);
    post(*dm, 2, QStringLiteral("MARÇO"), 2024, 200);
    post(*dm, 3, QStringLiteral("JANEIRO"), 2024, 300);
    const backup::Contents contents =
        backup::contentsOf(backup::copyNow(dm->Con, at(2026, 1, 3)).file);
    QVERIFY(contents.readable);
    QCOMPARE(contents.postings, 3);
    QCOMPARE(contents.lastMonth, QStringLiteral("MARÇO/2024"));
    // A path the test never creates gives contents that are not readable, rather than an error.
    QVERIFY(!backup::contentsOf(app.path(QStringLiteral("nada.mdb"))).readable);
}

// Postings made, copied, changed; the copy restored gives back exactly what it held, and the copy
// kept before the restore gives back exactly what the restore replaced.
void TestBackupCore::restoreRoundTripKeepsEveryPosting() {
    CoreTestApp app;
    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);
    // Five postings alternate between activity 1 (odd i) and 3 (even i), with amounts of 1001,
    // 2001, …, 5001 cents.
    for (int i = 1; i <= 5; ++i)
        post(*dm, i % 2 ? 1 : 3, QStringLiteral("ABRIL"), 2025, 1000 * i + 1);
    const QString atCopy = postingsOf(app.databasePath());
    const backup::Outcome copy = backup::copyNow(dm->Con, at(2026, 7, 1, 10));
    QCOMPARE(copy.state, backup::Outcome::State::Made);

    // This posting takes number 6. Deleting the summary row of posting 2 then makes the file
    // differ from the copy in two ways.
    post(*dm, 1, QStringLiteral("MAIO"), 2025, 777);
    app.sql(QStringLiteral("DELETE FROM TB_MEI_RECEITAS WHERE ID_TRANS = 2"));
    const QString beforeRestore = postingsOf(app.databasePath());
    QVERIFY(beforeRestore != atCopy);

    const backup::RestoreOutcome restored = backup::restore(*dm, copy.file, at(2026, 7, 1, 15));
    QCOMPARE(restored.state, backup::RestoreOutcome::State::Restored);
    QVERIFY(dm->Con.isOpen());
    QCOMPARE(postingsOf(app.databasePath()), atCopy);
    QVERIFY(
        QFileInfo(restored.safetyCopy).fileName().contains(QStringLiteral("antes-restauracao")));
    // The data module works on the restored file: the next posting number follows its postings.
    QCOMPARE(
        fixtures::Revenue(1, QStringLiteral("JUNHO"), 2025).without(Money::fromCents(5)).post(*dm),
        6);
    app.sql(QStringLiteral("DELETE FROM TB_MEI_RECEITAS WHERE ID_TRANS = 6"));

    // Going back the same minute: the copy kept now does not take the place of the one restored.
    const backup::RestoreOutcome back =
        backup::restore(*dm, restored.safetyCopy, at(2026, 7, 1, 15));
    QCOMPARE(back.state, backup::RestoreOutcome::State::Restored);
    QCOMPARE(postingsOf(app.databasePath()), beforeRestore);
    QVERIFY(back.safetyCopy != restored.safetyCopy);
    QCOMPARE(postingsOf(restored.safetyCopy), beforeRestore);
    // The day's copy plus two safety copies. Safety copies are listed among the copies, although
    // the keeping rule skips them.
    QCOMPARE(backup::copies().size(), 3);
    // No file of the restore's own stays behind.
    QVERIFY(!QFile::exists(app.databasePath() + QStringLiteral(".restaurando")));
}

void TestBackupCore::damagedCopyIsNeverRestored_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << QStringLiteral("cut");
    QTest::newRow("a page overwritten") << QStringLiteral("page");
    QTest::newRow("not a database") << QStringLiteral("text");
    QTest::newRow("another program's database") << QStringLiteral("foreign");
    QTest::newRow("missing") << QStringLiteral("missing");
}

void TestBackupCore::damagedCopyIsNeverRestored() {
    QFETCH(QString, damage);
    CoreTestApp app;
    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);
    // 200 postings make the copy larger than eight 4096-byte pages, which the page damage below
    // needs (checked next).
    for (int i = 1; i <= 200; ++i)
        post(*dm, 1 + i % 3, QStringLiteral("JULHO"), 2025, i);
    const QString file = backup::copyNow(dm->Con, at(2026, 8, 1)).file;
    QVERIFY(!file.isEmpty());
    // A posting made after the copy makes the database differ from it, so a restore that went
    // through would show in the comparisons below.
    post(*dm, 1, QStringLiteral("AGOSTO"), 2025, 99);

    QByteArray bytes = readBytes(file);
    QVERIFY(bytes.size() > 8 * 4096);
    if (damage == QStringLiteral("cut")) {
        bytes.truncate(bytes.size() / 2);
    } else if (damage == QStringLiteral("page")) {
        // The whole fourth page: no page of a copy is free.
        for (qsizetype i = 3 * 4096; i < 4 * 4096; ++i)
            bytes[i] = static_cast<char>(0xA5);
    } else if (damage == QStringLiteral("text")) {
        bytes = "Relatório de vendas\n";
    } else if (damage == QStringLiteral("foreign")) {
        // The "foreign" case replaces the copy with a working database that has one unrelated
        // table. The damage lies in what the file holds, not in its bytes.
        QFile::remove(file);
        Database other;
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        other.open(file);
        other.exec(QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER, NOME TEXT)"));
        other.close();
        // The companion file that FileUse names for the copy is removed, so that only the database
        // file itself remains.
        QFile::remove(FileUse::companionOf(file));
        bytes = readBytes(file);
    }
    if (damage == QStringLiteral("missing"))
        QVERIFY(QFile::remove(file));
    else
        writeFile(file, bytes);

    // The database's postings, its bytes and the list of copies are taken just before the restore.
    // A refused restore must leave all three as they were and must not leave a safety copy behind.
    const QString before = postingsOf(app.databasePath());
    const QByteArray databaseBefore = fingerprint(app.databasePath());
    const QStringList copiesBefore = copyNames();
    const backup::RestoreOutcome outcome = backup::restore(*dm, file, at(2026, 8, 1, 12));
    QCOMPARE(outcome.state, backup::RestoreOutcome::State::Damaged);
    QVERIFY(!outcome.detail.isEmpty());
    QCOMPARE(fingerprint(app.databasePath()), databaseBefore);
    QCOMPARE(postingsOf(app.databasePath()), before);
    QCOMPARE(copyNames(), copiesBefore);
    QVERIFY(dm->Con.isOpen());
}

void TestBackupCore::restoreRefusedWhileTheDatabaseIsHeld_data() {
    // true: a separate program holds the database open. false: a lock holder inside this process
    // holds an exclusive lock, as a write under way would.
    QTest::addColumn<bool>("otherProgram");
    QTest::newRow("another program, open and idle") << true;
    QTest::newRow("a write under way") << false;
}

void TestBackupCore::restoreRefusedWhileTheDatabaseIsHeld() {
    QFETCH(bool, otherProgram);
    CoreTestApp app;
    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);
    post(*dm, 1, QStringLiteral("MARÇO"), 2025, 100);
    const QString file = backup::copyNow(dm->Con, at(2026, 9, 1)).file;
    post(*dm, 1, QStringLiteral("ABRIL"), 2025, 200);

    QString before = postingsOf(app.databasePath());
    QProcess holder;
    std::unique_ptr<ExclusiveLockHolder> writer;
    if (otherProgram) {
        // The helper program writes "postado" on its standard output, which the next lines wait
        // for. Its other arguments are passed as they stand.
        holder.start(QStringLiteral(POST_PROBE), {app.folder(), QStringLiteral("1"),
                                                  QStringLiteral("3"), QStringLiteral("60000")});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("postado"));
        // The helper program has posted to the database, so the expected postings are taken again
        // after its posting.
        before = postingsOf(app.databasePath());
    } else {
        writer = std::make_unique<ExclusiveLockHolder>(app.databasePath(), -1);
        // The lock is taken asynchronously. QTRY_VERIFY waits until the holder reports it holds
        // the lock.
        QTRY_VERIFY(writer->ready());
    }
    const backup::RestoreOutcome refused = backup::restore(*dm, file, at(2026, 9, 1, 12));
    QCOMPARE(refused.state, backup::RestoreOutcome::State::InUse);
    QVERIFY(refused.detail.contains(QStringLiteral("em uso por outro programa")));
    QVERIFY(dm->Con.isOpen());

    if (otherProgram) {
        holder.kill();
        QVERIFY(holder.waitForFinished());
    }
    // This releases the in-process lock. When no lock holder was made, resetting the empty pointer
    // does nothing.
    writer.reset();
    QCOMPARE(postingsOf(app.databasePath()), before);
    // Once the other program is gone, the same copy is restored.
    QCOMPARE(backup::restore(*dm, file, at(2026, 9, 1, 13)).state,
             backup::RestoreOutcome::State::Restored);
    // The copy was taken after the March posting and before the April one and the helper program's
    // posting, so the restored file holds exactly one summary row.
    QCOMPARE(dm->Con.scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestBackupCore)
#include "tst_backup_core.moc"
