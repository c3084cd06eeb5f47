// The reports' services without windows, on a real database: the year's sums of the annual
// summary, the archive of issued reports (the lists of a year, one report by its ID, its deletion
// with its file) and the selection and deletion of a posting from the entry window's lists.
#include "platform/Error.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/AnnualSummary.h"
#include "rendalo/reports/Archive.h"
#include "rendalo/reports/ReportIssue.h"
#include "rendalo/revenue/MonthSummary.h"
#include "rendalo/revenue/Posting.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

// Drives the report services through a data module connected to a fresh test application for every
// test function and every data row, so report IDs in each test start from the first issue. The
// helpers fill the database in two ways: revenue postings and report issues go through the data
// module, while invoices go straight to the database file. Each test then calls one service and
// checks three things: the value it returns, the data module query it leaves open or positioned,
// and the rows and files left behind. The type registration lets the deletion test carry a
// ReportFileFate as a data column.
Q_DECLARE_METATYPE(ReportFileFate)

namespace {
Money cents(qint64 n) {
    return Money::fromCents(n);
}

// Only a file's existence is checked after deletion, never these bytes; any content would serve.
const QByteArray kPdf("%PDF-1.4\n%%EOF\n");

// "id periodo ano valor data" of each report, sorted (the list comes in the database's order).
QStringList describe(const QList<ArchivedReport>& reports) {
    QStringList texts;
    for (const ArchivedReport& r : reports)
        texts << QStringList(
                     {r.id, r.periodo, r.ano, r.valor.format(QStringLiteral(",0.00")), r.data})
                     .join(QLatin1Char(' '));
    texts.sort();
    return texts;
}
} // namespace

class TestReportsCore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void annualSums_data();
    void annualSums();

    void reportsOfAYear();
    void documentsOfAReportsMonth();
    void reportById();
    void deletingAReport_data();
    void deletingAReport();

    void postingSelectedThenDeleted();
    void postingDeletionWithoutASelection_data();
    void postingDeletionWithoutASelection();

private:
    // Posts one month's revenue for an activity (1 commerce, 2 industry, 3 services, as the tests
    // use them) and returns the new posting's ID_TRANS. Later tests select and delete postings by
    // this number.
    qint64 post(int activity, const QString& month, int year, qint64 withoutCents,
                qint64 withCents = 0) {
        return fixtures::Revenue(activity, month, year)
            .without(cents(withoutCents))
            .with(cents(withCents))
            .post(*dm_);
    }
    // The service takes the year as text, so the number is converted here.
    void issue(const QString& month, int year, const QDate& day) {
        recordReportIssue(*dm_, month, QString::number(year), day);
    }
    // Every invoice has the same supplier and an amount of 1000 cents. It is written through the
    // database path rather than the data module, so only the month and year differ between
    // invoices.
    void addInvoice(const QString& numero, int ano, const QString& periodo) {
        fixtures::Invoice(numero)
            .supplier(QStringLiteral("FORNECEDOR"))
            .amount(cents(1000))
            .month(periodo, ano)
            .add(app_->databasePath());
    }
    // Builds the path where a report's PDF is expected: the base name under the monthly report
    // folder with an upper-case ".PDF". deletingAReport compares the service's fileName against
    // this path.
    QString reportPath(const QString& baseName) const {
        return app_->path(QStringLiteral("DOC/Relatório Mensal/") + baseName +
                          QStringLiteral(".PDF"));
    }
    int count(const QString& sql) const { return app_->scalar(sql).toInt(); }

    std::unique_ptr<CoreTestApp> app_;
    std::unique_ptr<TDM> dm_;
};

void TestReportsCore::init() {
    app_ = std::make_unique<CoreTestApp>();
    // The data module is created by this call and bound to the new app, so each test starts with
    // queries over an empty database.
    connectDataModule(*app_, dm_);
}

void TestReportsCore::cleanup() {
    // The data module is released before the app it was connected to.
    dm_.reset();
    app_.reset();
}

// One set of postings over three years; each row sums one year.
void TestReportsCore::annualSums_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<Money>("commerceAndIndustry");
    QTest::addColumn<Money>("commerce");
    QTest::addColumn<Money>("industry");
    QTest::addColumn<Money>("services");
    QTest::addColumn<Money>("total");

    QTest::newRow("several months and activities")
        << QStringLiteral("2024") << cents(133451) << cents(123450) << cents(10001) << cents(5005)
        << cents(138456);
    QTest::newRow("a year of services only")
        << QStringLiteral("2023") << Money() << Money() << Money() << cents(70000) << cents(70000);
    QTest::newRow("a year without revenue")
        << QStringLiteral("2025") << Money() << Money() << Money() << Money() << Money();
}

// The same six postings are made for every row, so each row proves that years other than its own
// are left out. For 2024: commerce 100000 + 23450 = 123450, industry 10000 + 1 = 10001, services
// 5005. Commerce and industry together give 133451, and all three give 138456.
void TestReportsCore::annualSums() {
    QFETCH(QString, year);
    QFETCH(Money, commerceAndIndustry);
    QFETCH(Money, commerce);
    QFETCH(Money, industry);
    QFETCH(Money, services);
    QFETCH(Money, total);
    post(1, QStringLiteral("JANEIRO"), 2024, 100000, 23450); // commerce 1.234,50
    post(2, QStringLiteral("MARÇO"), 2024, 0, 10000);        // industry 100,00
    post(3, QStringLiteral("MARÇO"), 2024, 5005);            // services 50,05
    post(2, QStringLiteral("DEZEMBRO"), 2024, 1);            // industry 0,01
    post(3, QStringLiteral("JUNHO"), 2023, 70000);           // the year before
    post(1, QStringLiteral("JANEIRO"), 2026, 99999);         // a later year

    const AnnualSummary sums = summarizeYear(*dm_, year);
    // The sums of an aggregate always come back as a row, empty for a year without revenue.
    QVERIFY(sums.hasRow);
    QCOMPARE(sums.comercioIndustria, commerceAndIndustry);
    QCOMPARE(sums.comercio, commerce);
    QCOMPARE(sums.industria, industry);
    QCOMPARE(sums.servicos, services);
    QCOMPARE(sums.receitaBruta, total);
    // The data module's query holds the year's sums, as the window left it before.
    QCOMPARE(dm_->QRdeclarAnual->param(QStringLiteral("pAno")).toString(), year);
    // For a year without revenue the aggregate's sum field is NULL, while the returned Money is
    // zero, so NULL must map to zero.
    QCOMPARE(dm_->QRdeclarAnual->isNull(QStringLiteral("SomaDeRECEITAS_TOTAL")), total.isZero());
}

// Issuing records a month's revenue summed over all activities. MARÇO 2024 is 123450 + 100 =
// 1.235,50, ABRIL is 0,50 and MARÇO 2023 is 9,99. IDs follow first-issue order: MARÇO 2024 is 1,
// MARÇO 2023 is 2, ABRIL 2024 is 3. The reissue on 09/04 keeps ID 1 and replaces the date.
void TestReportsCore::reportsOfAYear() {
    post(1, QStringLiteral("MARÇO"), 2024, 123450);
    post(3, QStringLiteral("MARÇO"), 2024, 100);
    post(2, QStringLiteral("ABRIL"), 2024, 50);
    post(1, QStringLiteral("MARÇO"), 2023, 999);
    issue(QStringLiteral("MARÇO"), 2024, QDate(2024, 4, 2));
    issue(QStringLiteral("MARÇO"), 2023, QDate(2023, 4, 5));
    issue(QStringLiteral("ABRIL"), 2024, QDate(2024, 5, 3));
    // Issuing a month again updates its row rather than adding one.
    issue(QStringLiteral("MARÇO"), 2024, QDate(2024, 4, 9));

    QCOMPARE(describe(archivedReports(*dm_, QStringLiteral("2024"))),
             QStringList({QStringLiteral("1 MARÇO 2024 1.235,50 09/04/2024"),
                          QStringLiteral("3 ABRIL 2024 0,50 03/05/2024")}));
    QCOMPARE(describe(archivedReports(*dm_, QStringLiteral("2023"))),
             QStringList({QStringLiteral("2 MARÇO 2023 9,99 05/04/2023")}));
    QVERIFY(archivedReports(*dm_, QStringLiteral("2025")).isEmpty());
    // The base name is the period and year joined by a hyphen, the form used for the report's file
    // name.
    QCOMPARE(archivedReports(*dm_, QStringLiteral("2023")).first().baseName(),
             QStringLiteral("MARÇO-2023"));
}

// The documents grid shows the data module's invoice list: exactly the month's invoices.
void TestReportsCore::documentsOfAReportsMonth() {
    addInvoice(QStringLiteral("101"), 2024, QStringLiteral("MARÇO"));
    addInvoice(QStringLiteral("102"), 2024, QStringLiteral("MARÇO"));
    addInvoice(QStringLiteral("201"), 2023, QStringLiteral("MARÇO"));
    addInvoice(QStringLiteral("301"), 2024, QStringLiteral("ABRIL"));
    // "MARCO" without the cedilla must not match "MARÇO", so the month is compared as exact text.
    addInvoice(QStringLiteral("401"), 2024, QStringLiteral("MARCO"));

    openReportDocuments(*dm_, QStringLiteral("2024"), QStringLiteral("MARÇO"));
    Dataset* list = dm_->QRcompras;
    QStringList numbers;
    for (list->first(); !list->eof(); list->next())
        numbers << list->asString(QStringLiteral("NUMERO_NF"));
    numbers.sort();
    QCOMPARE(numbers, QStringList({QStringLiteral("101"), QStringLiteral("102")}));

    // A month with no invoices leaves the list open and empty. Only clearReportDocuments closes
    // it.
    openReportDocuments(*dm_, QStringLiteral("2025"), QStringLiteral("MARÇO"));
    QVERIFY(list->isActive());
    QVERIFY(list->isEmpty());
    clearReportDocuments(*dm_);
    QVERIFY(!list->isActive());
}

void TestReportsCore::reportById() {
    post(2, QStringLiteral("MAIO"), 2024, 4200);
    // ABRIL has no postings, so only MAIO's 4200 cents (42,00) gives the found report a value. The
    // lookup by ID must return MAIO's row, not the first one.
    issue(QStringLiteral("ABRIL"), 2024, QDate(2024, 5, 1));
    issue(QStringLiteral("MAIO"), 2024, QDate(2024, 6, 1));

    const std::optional<ArchivedReport> found = findArchivedReport(*dm_, QStringLiteral("2"));
    QVERIFY(found);
    QCOMPARE(describe({*found}), QStringList({QStringLiteral("2 MAIO 2024 42,00 01/06/2024")}));
    // Besides returning the report, the lookup leaves the data module's monthly report query
    // positioned on its row.
    QCOMPARE(dm_->QRrelatorioMensal->asString(QStringLiteral("PERIODO")), QStringLiteral("MAIO"));

    // An ID with no row and an empty ID both give no result rather than throwing.
    for (const QString& missing : {QStringLiteral("3"), QStringLiteral("0"), QString()})
        QVERIFY2(!findArchivedReport(*dm_, missing), qPrintable(missing));
}

void TestReportsCore::deletingAReport_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("onDisk"); // what lies at diskPath: file, folder or nothing
    QTest::addColumn<QString>("diskPath");
    QTest::addColumn<bool>("found");
    QTest::addColumn<ReportFileFate>("fate");

    // Each row issues MARÇO as ID 1 and ABRIL as ID 2, then places a file, a folder or nothing at
    // diskPath. The ABRIL file is always written as a bystander.
    const QString march = QStringLiteral("DOC/Relatório Mensal/MARÇO-2024.PDF");
    QTest::newRow("row and file") << QStringLiteral("1") << QStringLiteral("MARÇO-2024")
                                  << QStringLiteral("file") << march << true
                                  << ReportFileFate::Deleted;
    QTest::newRow("file missing") << QStringLiteral("1") << QStringLiteral("MARÇO-2024")
                                  << QString() << march << true << ReportFileFate::Missing;
    // Not even root removes a folder as a file.
    QTest::newRow("file that cannot be removed")
        << QStringLiteral("1") << QStringLiteral("MARÇO-2024") << QStringLiteral("folder") << march
        << true << ReportFileFate::NotDeleted;
    // The base name climbs out of the report folder, so a real file sits at DOC/fora-2024.PDF. The
    // service reports it as Missing and leaves it in place, while still naming the unresolved path
    // as fileName.
    QTest::newRow("name leading out of the folder")
        << QStringLiteral("1") << QStringLiteral("../fora-2024") << QStringLiteral("file")
        << QStringLiteral("DOC/fora-2024.PDF") << true << ReportFileFate::Missing;
    // An unknown ID deletes nothing: row 1 stays and the MARÇO file is left as it was, with the
    // fate reported as Missing.
    QTest::newRow("no report of that ID")
        << QStringLiteral("9") << QStringLiteral("MARÇO-2024") << QStringLiteral("file") << march
        << false << ReportFileFate::Missing;
}

void TestReportsCore::deletingAReport() {
    QFETCH(QString, id);
    QFETCH(QString, baseName);
    QFETCH(QString, onDisk);
    QFETCH(QString, diskPath);
    QFETCH(bool, found);
    QFETCH(ReportFileFate, fate);
    issue(QStringLiteral("MARÇO"), 2024, QDate(2024, 4, 2));
    issue(QStringLiteral("ABRIL"), 2024, QDate(2024, 5, 2));
    const QString path = app_->path(diskPath);
    if (onDisk == QStringLiteral("file"))
        writeFile(path, kPdf);
    else if (onDisk == QStringLiteral("folder"))
        QVERIFY(QDir().mkpath(path));
    const QString other = reportPath(QStringLiteral("ABRIL-2024"));
    writeFile(other, kPdf);

    const ReportDeletion deletion = deleteArchivedReport(*dm_, id, baseName);
    QCOMPARE(deletion.found, found);
    QCOMPARE(deletion.file, fate);
    QCOMPARE(deletion.fileName, reportPath(baseName));
    // Row 1 is gone exactly when the ID was found, whatever became of the file.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM TB_MEI_RELATORIO WHERE ID = 1")),
             found ? 0 : 1);
    // Only a deleted file is gone; whatever else lay there stays.
    QCOMPARE(QFileInfo::exists(path), !onDisk.isEmpty() && fate != ReportFileFate::Deleted);
    // The other report keeps its row and its file.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM TB_MEI_RELATORIO WHERE ID = 2")), 1);
    QVERIFY(QFileInfo::exists(other));
}

// A posting picked in a list is deleted with its detail row; the lists are read again and the
// other postings stay.
void TestReportsCore::postingSelectedThenDeleted() {
    // Two commerce postings and one service posting in the same month. The second commerce posting
    // is the one deleted, so both its sibling in the same list and the other activity's list must
    // survive.
    const qint64 first = post(1, QStringLiteral("MARÇO"), 2024, 10000);
    const qint64 second = post(1, QStringLiteral("MARÇO"), 2024, 2500);
    const qint64 served = post(3, QStringLiteral("MARÇO"), 2024, 700);
    // Opens the month's per-activity lists that the entry window shows. The deletion must refresh
    // them afterwards.
    summarizeMonth(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QCOMPARE(dm_->QRcomercio->recordCount(), 2);

    // Selection loads the posting into QRlocate. deleteSelectedPosting then acts on that query
    // rather than taking an ID.
    QVERIFY(selectPostingForDeletion(*dm_, QString::number(second)));
    QCOMPARE(dm_->QRlocate->recordCount(), 1);
    QCOMPARE(dm_->QRlocate->asInteger(QStringLiteral("ID_TRANS")), second);
    deleteSelectedPosting(*dm_);

    // group_concat follows insertion order here, giving "first,served" once the middle posting is
    // removed.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT group_concat(ID_TRANS) FROM TB_MEI_RECEITAS"))
                 .toString(),
             QStringLiteral("%1,%2").arg(first).arg(served));
    // The posting's detail row in the commerce table must go along with its revenue row.
    QCOMPARE(
        count(
            QStringLiteral("SELECT count(*) FROM TB_MEI_COMERCIO WHERE ID_TRANS = %1").arg(second)),
        0);
    // The grids' lists no longer show it.
    QCOMPARE(dm_->QRcomercio->recordCount(), 1);
    QCOMPARE(dm_->QRcomercio->asInteger(QStringLiteral("ID_TRANS")), first);
    QCOMPARE(dm_->QRservico->recordCount(), 1);
}

void TestReportsCore::postingDeletionWithoutASelection_data() {
    QTest::addColumn<QString>("before"); // how QRlocate came to hold no posting
    QTest::newRow("number of no posting") << QStringLiteral("missing");
    // Refreshing the month after a successful selection leaves QRlocate without the posting, just
    // as selecting an unknown number does.
    QTest::newRow("the month's refresh since the selection") << QStringLiteral("refresh");
}

// Excluír without a posting in QRlocate deletes nothing and says so by an error.
void TestReportsCore::postingDeletionWithoutASelection() {
    QFETCH(QString, before);
    const qint64 number = post(2, QStringLiteral("MARÇO"), 2024, 10000);
    summarizeMonth(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"));
    if (before == QStringLiteral("missing")) {
        // No posting has number + 1, since it was the only one posted in this test.
        QVERIFY(!selectPostingForDeletion(*dm_, QString::number(number + 1)));
    } else {
        QVERIFY(selectPostingForDeletion(*dm_, QString::number(number)));
        summarizeMonth(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"));
    }
    // Deletion throws when nothing is selected. The counts then show that neither the revenue row
    // nor its industry detail row was removed.
    QVERIFY_THROWS_EXCEPTION(Error, deleteSelectedPosting(*dm_));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM TB_MEI_INDUSTRIA")), 1);
}

// Runs the tests without a GUI application, since no window is created.
QTEST_GUILESS_MAIN(TestReportsCore)
#include "tst_reports_core.moc"
