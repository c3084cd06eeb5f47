// The revenue export for the accountant without windows, on a real database: the CSV file of a
// month and of a year read back by an independent CSV reader, its totals against the monthly
// report's and the annual summary's sums, texts that need quoting, refused periods and a folder
// that cannot be written.
#include "platform/Error.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/AnnualSummary.h"
#include "rendalo/reports/RevenueExport.h"
#include "rendalo/revenue/MonthSummary.h"
#include "rendalo/revenue/Posting.h"
#include "rendalo/shell/Helpers.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/CsvReader.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace {

// The ten captions of the file's first record, in column order. Index 5 is "Com NF", 6 is "Sem NF"
// and 7 is "Total". fileSums uses its size of ten to reject a totals record with any other field
// count.
const QStringList kHeader = {QStringLiteral("Lançamento"), QStringLiteral("Mês"),
                             QStringLiteral("Ano"),        QStringLiteral("Data"),
                             QStringLiteral("Atividade"),  QStringLiteral("Com NF"),
                             QStringLiteral("Sem NF"),     QStringLiteral("Total"),
                             QStringLiteral("Nº NF"),      QStringLiteral("Observação")};

// Amounts in these tests are given in whole centavos: cents(2345) is written as "23,45".
Money cents(qint64 n) {
    return Money::fromCents(n);
}

// The sums of the month that the monthly report prints, in the order I to X, added over the
// rows of its query as the report adds them.
QList<Money> reportSums(TDM& dm, const QString& periodo, const QString& ano) {
    // Runs the month's summary first, so that QRrelatorioMensal holds the rows the report adds up
    // for this period.
    summarizeMonth(dm, periodo, ano);
    // The report's items in order: without invoice, with invoice and total, for commerce, then
    // industry, then services, and last the grand total. fileSums gives the same order, so the two
    // lists compare element by element.
    const char* columns[] = {"SomaDeCOM_VAL_SNF",   "SomaDeCOM_VAL_CNF", "SomaDeCOM_TOTAL",
                             "SomaDeIND_VAL_SNF",   "SomaDeIND_VAL_CNF", "SomaDeIND_TOTAL",
                             "SomaDeSER_VAL_SNF",   "SomaDeSER_VAL_CNF", "SomaDeSERV_TOTAL",
                             "SomaDeRECEITAS_TOTAL"};
    QList<Money> sums;
    for (const char* column : columns) {
        // Each item starts from the default Money. A null value is skipped, so a row without that
        // activity adds nothing.
        Money sum;
        for (int row = 0; row < dm.QRrelatorioMensal->recordCount(); ++row) {
            const QVariant v = dm.QRrelatorioMensal->valueAt(row, QString::fromLatin1(column));
            if (!v.isNull())
                sum += v.value<Money>();
        }
        sums << sum;
    }
    return sums;
}

// The same items I to X as the file's totals records give them.
QList<Money> fileSums(const CsvFile& csv) {
    // Reads the totals records as the report orders its items. For each activity that is "Sem NF"
    // (6), "Com NF" (5) and "Total" (7).
    QList<Money> sums;
    for (const char* caption : {"Total Comércio", "Total Indústria", "Total Serviços"}) {
        const QStringList record = recordOf(csv, QString::fromUtf8(caption));
        // A missing totals record, or one with the wrong number of fields, returns an empty list.
        // The comparison with reportSums then fails, and a field is never read from outside the
        // record.
        if (record.size() != kHeader.size())
            return {};
        sums << amountOf(record[6]) << amountOf(record[5]) << amountOf(record[7]);
    }
    // The grand total contributes only its "Total" field, as the report's last item.
    const QStringList total = recordOf(csv, QStringLiteral("Total geral"));
    if (total.size() != kHeader.size())
        return {};
    return sums << amountOf(total[7]);
}

} // namespace

// Each test gets a fresh CoreTestApp and data module from init, and cleanup releases both. No
// windows are involved.
class TestExportCore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void monthFile();
    void yearFileInMonthOrderWithTheSummarysTotals();
    void textsThatNeedCare_data();
    void textsThatNeedCare();
    void amountsAsSpreadsheetsReadThem_data();
    void amountsAsSpreadsheetsReadThem();
    void refusedPeriods_data();
    void refusedPeriods();
    void unwritableFolderKeepsThePreviousFile();

private:
    // Activity 1 is exported as "Comércio", 2 as "Indústria" and 3 as "Serviços". The returned id
    // is the ID_TRANS that setRemark targets and that the file's "Lançamento" column shows. The
    // day need not lie inside the month: the posting still belongs to the month it was entered
    // for.
    qint64 post(int activity, const QString& month, int year, qint64 withoutCents, qint64 withCents,
                const QDate& day, const QString& invoice = {}) {
        return fixtures::Revenue(activity, month, year)
            .without(cents(withoutCents))
            .with(cents(withCents))
            .day(day)
            .invoice(invoice)
            .company(QStringLiteral("PADARIA BOM PÃO"), QStringLiteral("12.345.678/0001-90"))
            .post(*dm_);
    }
    // The remark of a commerce posting, as a correction in the entry window's grid stores it.
    void setRemark(qint64 idTrans, const QString& obs, const QString& invoice) {
        // Only touches TB_MEI_COMERCIO, so it only affects activity 1 postings. Every caller
        // passes one.
        dm_->Con.exec(QStringLiteral("UPDATE TB_MEI_COMERCIO SET OBS = :obs, NUMERO_NF = :nf "
                                     "WHERE ID_TRANS = :id"),
                      {{QStringLiteral("obs"), obs},
                       {QStringLiteral("nf"), invoice},
                       {QStringLiteral("id"), idTrans}});
    }
    // The path where writeRevenueExport is expected to put a file of this name.
    QString exported(const QString& name) const {
        return app_->path(QStringLiteral("DOC/Exportações/") + name);
    }

    std::unique_ptr<CoreTestApp> app_;
    std::unique_ptr<TDM> dm_;
};

void TestExportCore::init() {
    app_ = std::make_unique<CoreTestApp>();
    // Fills dm_ with a data module on the app's database.
    connectDataModule(*app_, dm_);
}

void TestExportCore::cleanup() {
    // The data module goes before the app it was connected to.
    dm_.reset();
    app_.reset();
}

// One line per posting of the month, in posting order, with its day, activity, amounts, invoice
// and remark; the totals equal the monthly report's items I to X. Other months and years stay
// out; a second export replaces the file.
void TestExportCore::monthFile() {
    // A separator, quotes and a line break that the CSV writer must quote, and the reader must
    // give back unchanged.
    const QString remark = QStringLiteral("Pago; \"à vista\"\nsegunda linha");
    const qint64 commerce = post(1, QStringLiteral("MARÇO"), 2024, 10000, 2345, QDate(2024, 3, 5),
                                 QStringLiteral("77"));
    // Replaces the invoice "77" given at posting time. The file shows the stored "NF 77", not the
    // first value.
    setRemark(commerce, remark, QStringLiteral("NF 77"));
    // Industry with one centavo without invoice and 1234,56 with: the line total is 1234,57.
    post(2, QStringLiteral("MARÇO"), 2024, 1, 123456, QDate(2024, 3, 31));
    // January 2024 and March 2023 (the next line) are the postings with ids 3 and 4. Neither may
    // appear in the March 2024 file.
    post(3, QStringLiteral("JANEIRO"), 2024, 5000, 0, QDate(2024, 1, 9));
    post(3, QStringLiteral("MARÇO"), 2023, 7000, 0, QDate(2023, 3, 9));
    // Entered for March but dated 1 April. It is exported as id 5 with its own date, "01/04/2024".
    post(3, QStringLiteral("MARÇO"), 2024, 0, 1000, QDate(2024, 4, 1));

    const RevenueExport revenue =
        collectMonthRevenue(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"));
    const QString path = writeRevenueExport(revenue);
    QCOMPARE(path, exported(QStringLiteral("Receitas-MARÇO-2024.csv")));
    const CsvFile csv = readCsv(path);
    // The file starts with a byte order mark and ends its lines with CR LF.
    QVERIFY(csv.byteOrderMark);
    QVERIFY(csv.crlf);
    const QString y = QStringLiteral("2024"), m = QStringLiteral("MARÇO");
    // Grand total traced: without 100,00 + 0,01 + 0,00 = 100,01, with 23,45 + 1234,56 + 10,00 =
    // 1268,01, and together 1368,02.
    const QList<QStringList> expected = {
        kHeader,
        {QStringLiteral("1"), m, y, QStringLiteral("05/03/2024"), QStringLiteral("Comércio"),
         QStringLiteral("23,45"), QStringLiteral("100,00"), QStringLiteral("123,45"),
         QStringLiteral("NF 77"), remark},
        {QStringLiteral("2"),
         m,
         y,
         QStringLiteral("31/03/2024"),
         QStringLiteral("Indústria"),
         QStringLiteral("1234,56"),
         QStringLiteral("0,01"),
         QStringLiteral("1234,57"),
         {},
         {}},
        {QStringLiteral("5"),
         m,
         y,
         QStringLiteral("01/04/2024"),
         QStringLiteral("Serviços"),
         QStringLiteral("10,00"),
         QStringLiteral("0,00"),
         QStringLiteral("10,00"),
         {},
         {}},
        {QStringLiteral("Total Comércio"),
         {},
         {},
         {},
         {},
         QStringLiteral("23,45"),
         QStringLiteral("100,00"),
         QStringLiteral("123,45"),
         {},
         {}},
        {QStringLiteral("Total Indústria"),
         {},
         {},
         {},
         {},
         QStringLiteral("1234,56"),
         QStringLiteral("0,01"),
         QStringLiteral("1234,57"),
         {},
         {}},
        {QStringLiteral("Total Serviços"),
         {},
         {},
         {},
         {},
         QStringLiteral("10,00"),
         QStringLiteral("0,00"),
         QStringLiteral("10,00"),
         {},
         {}},
        {QStringLiteral("Total geral"),
         {},
         {},
         {},
         {},
         QStringLiteral("1268,01"),
         QStringLiteral("100,01"),
         QStringLiteral("1368,02"),
         {},
         {}},
    };
    QCOMPARE(csv.records, expected);
    QCOMPARE(fileSums(csv), reportSums(*dm_, m, y));

    // A 99-centavo commerce posting, then a second export to the same path. The file gains one
    // line, its sums still match the report, and the folder holds only that one file.
    post(1, m, 2024, 99, 0, QDate(2024, 3, 6));
    writeRevenueExport(collectMonthRevenue(*dm_, m, y));
    const CsvFile again = readCsv(path);
    QCOMPARE(again.records.size(), expected.size() + 1);
    QCOMPARE(fileSums(again), reportSums(*dm_, m, y));
    QCOMPARE(QDir(app_->path(QStringLiteral("DOC/Exportações"))).entryList(QDir::Files),
             QStringList{QStringLiteral("Receitas-MARÇO-2024.csv")});
}

// A year of bookkeeping whose summary rows hold several activities each and have no detail rows
// (as older data may), and a January posting made after them: it stands with January, before
// February; a posting has a line per activity, and the totals are the annual summary's.
void TestExportCore::yearFileInMonthOrderWithTheSummarysTotals() {
    // 240 postings in 2024, each written as summary rows without detail rows.
    const fixtures::Bookkeeping book{.postings = 240, .firstYear = 2024, .years = 1};
    fixtures::fillBookkeeping(app_->databasePath(), book);
    // A January posting dated in February and made after all the others. Its id marks where it
    // must land in the year's file.
    const qint64 late = post(2, QStringLiteral("JANEIRO"), 2024, 700, 0, QDate(2024, 2, 1));
    // A posting for 2025 that must not appear in the 2024 file.
    post(1, QStringLiteral("JANEIRO"), 2025, 900, 0, QDate(2025, 2, 1));

    const QString path = writeRevenueExport(collectYearRevenue(*dm_, QStringLiteral("2024")));
    QCOMPARE(path, exported(QStringLiteral("Receitas-2024.csv")));
    const CsvFile csv = readCsv(path);
    QCOMPARE(csv.records.value(0), kHeader);

    QStringList months;
    QSet<QString> postings;
    std::array<Money, 3> byActivity;
    const QStringList activities = {QStringLiteral("Comércio"), QStringLiteral("Indústria"),
                                    QStringLiteral("Serviços")};
    // The index of each one's first line, or -1 while not yet seen.
    int firstLate = -1, firstFebruary = -1;
    for (int i = 1; i < csv.records.size(); ++i) {
        const QStringList& record = csv.records[i];
        QCOMPARE(record.size(), kHeader.size());
        // The totals records follow all the posting lines, so the first one ends the scan.
        if (record[0].startsWith(QLatin1String("Total")))
            break;
        QCOMPARE(record[2], QStringLiteral("2024"));
        // A month is added each time the month column changes. A month seen again after another
        // would appear twice, and the comparison with nomesDosMeses() would fail.
        if (months.isEmpty() || months.last() != record[1])
            months << record[1];
        // A set, because a posting with several activities has several lines. Each id still counts
        // once, so the size is the 240 postings plus the late one.
        postings << record[0];
        if (record[0] == QString::number(late) && firstLate < 0)
            firstLate = i;
        if (record[1] == QStringLiteral("FEVEREIRO") && firstFebruary < 0)
            firstFebruary = i;
        // On every line, with invoice plus without invoice equals the line's total.
        QCOMPARE(amountOf(record[5]) + amountOf(record[6]), amountOf(record[7]));
        // A posting without any revenue has a line of its own, of no activity.
        const auto activity = activities.indexOf(record[4]);
        if (activity < 0) {
            QVERIFY2(record[4].isEmpty() && amountOf(record[7]).isZero(),
                     qPrintable(record.join(QLatin1Char('|'))));
            continue;
        }
        byActivity[activity] += amountOf(record[7]);
    }
    QCOMPARE(months, nomesDosMeses());
    // The late January posting was found (index above 0) and comes before the first February line.
    QVERIFY(firstLate > 0 && firstLate < firstFebruary);
    QCOMPARE(postings.size(), book.postings + 1);

    // The file's per-activity totals must equal both the sums of its own lines and the annual
    // summary.
    const AnnualSummary summary = summarizeYear(*dm_, QStringLiteral("2024"));
    const Money commerce = amountOf(recordOf(csv, QStringLiteral("Total Comércio")).value(7));
    const Money industry = amountOf(recordOf(csv, QStringLiteral("Total Indústria")).value(7));
    const Money services = amountOf(recordOf(csv, QStringLiteral("Total Serviços")).value(7));
    QCOMPARE(commerce, byActivity[0]);
    QCOMPARE(industry, byActivity[1]);
    QCOMPARE(services, byActivity[2]);
    QCOMPARE(commerce, summary.comercio);
    QCOMPARE(industry, summary.industria);
    QCOMPARE(amountOf(recordOf(csv, QStringLiteral("Total Comércio e Indústria")).value(7)),
             summary.comercioIndustria);
    QCOMPARE(services, summary.servicos);
    QCOMPARE(amountOf(recordOf(csv, QStringLiteral("Total geral")).value(7)), summary.receitaBruta);
    // Guards against the comparisons passing only because every amount is zero.
    QVERIFY(!summary.receitaBruta.isZero());
}

void TestExportCore::textsThatNeedCare_data() {
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("remarkRead");
    QTest::addColumn<QString>("invoiceRead");

    // Separator, quotes, a CR LF, a lone LF and a doubled quote. All are read back exactly as
    // stored.
    const QString hard = QStringLiteral("a;b \"c\" ;\r\nd\ne\"\"");
    QTest::newRow("separators, quotes and line breaks")
        << hard << QStringLiteral("1;2") << hard << QStringLiteral("1;2");
    QTest::newRow("line breaks alone")
        << QStringLiteral("linha 1\nlinha 2\r\nlinha 3") << QStringLiteral("12\n34")
        << QStringLiteral("linha 1\nlinha 2\r\nlinha 3") << QStringLiteral("12\n34");
    // Leading and trailing blanks and the invoice's leading zeros survive as text.
    QTest::newRow("accents and blanks")
        << QStringLiteral("  Feira de São João ") << QStringLiteral(" 000.123 ")
        << QStringLiteral("  Feira de São João ") << QStringLiteral(" 000.123 ");
    // A spreadsheet would run these as formulas: they stay text.
    QTest::newRow("formula") << QStringLiteral("=HYPERLINK(\"http://x\";\"y\")")
                             << QStringLiteral("+55")
                             << QStringLiteral("'=HYPERLINK(\"http://x\";\"y\")")
                             << QStringLiteral("'+55");
    // Fields that begin with "=", "+", "-" or "@" get a leading apostrophe. An empty field stays
    // empty, with no apostrophe.
    QTest::newRow("minus and at") << QStringLiteral("-2+3") << QStringLiteral("@SOMA(1)")
                                  << QStringLiteral("'-2+3") << QStringLiteral("'@SOMA(1)");
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
}

void TestExportCore::textsThatNeedCare() {
    QFETCH(QString, remark);
    QFETCH(QString, invoice);
    QFETCH(QString, remarkRead);
    QFETCH(QString, invoiceRead);
    // The first posting carries the text under test. The second, on the next day, shows whether
    // the text spilled into the following record.
    const qint64 id = post(1, QStringLiteral("MAIO"), 2024, 100, 0, QDate(2024, 5, 2));
    setRemark(id, remark, invoice);
    post(1, QStringLiteral("MAIO"), 2024, 200, 0, QDate(2024, 5, 3));

    const CsvFile csv = readCsv(writeRevenueExport(
        collectMonthRevenue(*dm_, QStringLiteral("MAIO"), QStringLiteral("2024"))));
    // One header, two posting lines and four totals records.
    QCOMPARE(csv.records.size(), 1 + 2 + 4);
    QCOMPARE(csv.records[1].value(8), invoiceRead);
    QCOMPARE(csv.records[1].value(9), remarkRead);
    // The record after it is whole: nothing of the remark spilled over.
    QCOMPARE(csv.records[2].mid(0, 8),
             (QStringList{QStringLiteral("2"), QStringLiteral("MAIO"), QStringLiteral("2024"),
                          QStringLiteral("03/05/2024"), QStringLiteral("Comércio"),
                          QStringLiteral("0,00"), QStringLiteral("2,00"), QStringLiteral("2,00")}));
}

void TestExportCore::amountsAsSpreadsheetsReadThem_data() {
    // In "units", 100 is one centavo. The field uses a decimal comma and no thousands separator,
    // keeps two decimals, and shows up to four when a fraction of a centavo is present.
    QTest::addColumn<qint64>("units"); // ten-thousandths of a real, as stored
    QTest::addColumn<QString>("field");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0,00");
    QTest::newRow("a centavo") << qint64(100) << QStringLiteral("0,01");
    // 12345678900 units are 1234567,89.
    QTest::newRow("thousands without separator")
        << qint64(12345678900) << QStringLiteral("1234567,89");
    QTest::newRow("largest posting") << kMaximumAmount.units() << QStringLiteral("999999999,99");
    // Older data may hold fractions of a centavo: written exactly, so that the lines add up.
    QTest::newRow("fraction of a centavo") << qint64(12345) << QStringLiteral("1,2345");
    QTest::newRow("ten-thousandth") << qint64(5) << QStringLiteral("0,0005");
    QTest::newRow("negative") << qint64(-50000) << QStringLiteral("-5,00");
    QTest::newRow("negative fraction") << qint64(-1) << QStringLiteral("-0,0001");
}

// A summary row written as a database of an older version may hold it: the amount comes out
// exactly, read back as the same number, and the totals are its own.
void TestExportCore::amountsAsSpreadsheetsReadThem() {
    QFETCH(qint64, units);
    QFETCH(QString, field);
    // A services summary row inserted directly with no detail rows. The with-invoice amount is the
    // units under test, without is one centavo (100), and both totals are units + 100. For 12345
    // that gives 1,2345, 0,01 and 1,2445.
    app_->sql(QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, SER_VAL_CNF, SER_VAL_SNF, "
                             "SERV_TOTAL, RECEITAS_TOTAL, PERIODO, ANO) VALUES (7, %1, 100, %2, "
                             "%2, 'JULHO', '2024')")
                  .arg(units)
                  .arg(units + 100));
    const CsvFile csv = readCsv(writeRevenueExport(
        collectMonthRevenue(*dm_, QStringLiteral("JULHO"), QStringLiteral("2024"))));
    const QStringList line = csv.records.value(1);
    QCOMPARE(line.value(4), QStringLiteral("Serviços"));
    QCOMPARE(line.value(5), field);
    // The written text parses back to exactly the stored number.
    QCOMPARE(amountOf(line.value(5)), Money::fromUnits(units));
    QCOMPARE(amountOf(line.value(7)), Money::fromUnits(units + 100));
    // The row is the month's only one, so the services total repeats its text.
    QCOMPARE(recordOf(csv, QStringLiteral("Total Serviços")).value(5), field);
    QCOMPARE(amountOf(recordOf(csv, QStringLiteral("Total geral")).value(7)),
             Money::fromUnits(units + 100));
}

void TestExportCore::refusedPeriods_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    // The month must match a name of the list exactly ("MARCO" without the cedilla is refused).
    // The year must be an integer. Each message quotes the value given.
    QTest::newRow("no month") << QString() << QStringLiteral("2024")
                              << QStringLiteral("'' não é um período de apuração válido");
    QTest::newRow("no month of the list")
        << QStringLiteral("MARCO") << QStringLiteral("2024")
        << QStringLiteral("'MARCO' não é um período de apuração válido");
    QTest::newRow("no year") << QStringLiteral("MARÇO") << QString()
                             << QStringLiteral("'' não é um valor inteiro válido");
    QTest::newRow("year not a number") << QStringLiteral("MARÇO") << QStringLiteral("20x4")
                                       << QStringLiteral("'20x4' não é um valor inteiro válido");
}

void TestExportCore::refusedPeriods() {
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, message);
    post(1, QStringLiteral("MARÇO"), 2024, 100, 0, QDate(2024, 3, 2));
    // collectMonthRevenue must throw Error. Returning normally fails the test.
    try {
        collectMonthRevenue(*dm_, month, year);
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.message(), message);
    }
    // A refused period leaves no export folder behind.
    QVERIFY(!QFileInfo::exists(app_->path(QStringLiteral("DOC/Exportações"))));
}

// The file is written in one step: when the folder refuses the new file, the one there before
// stays whole and nothing else is left behind.
void TestExportCore::unwritableFolderKeepsThePreviousFile() {
    post(1, QStringLiteral("MARÇO"), 2024, 100, 0, QDate(2024, 3, 2));
    // Collected before the file rules are set, so only the writing runs under them.
    const RevenueExport revenue =
        collectMonthRevenue(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"));
    const QString path = exported(QStringLiteral("Receitas-MARÇO-2024.csv"));
    // The earlier file that a failed export must leave untouched.
    writeFile(path, "anterior\r\n");
    {
        // Allows the app folder, DOC and the file itself, but refuses the export folder. The rules
        // hold within this block only.
        OrdinaryUserFiles files;
        files.allow(app_->folder());
        files.allow(app_->path(QStringLiteral("DOC")));
        files.allow(path);
        files.refuse(app_->path(QStringLiteral("DOC/Exportações")));
        files.begin();
        // Without the rules in place, the test would not show anything.
        QVERIFY(files.ready());
        try {
            writeRevenueExport(revenue);
            QFAIL("no error");
        } catch (const Error& e) {
            // The message names the file by its native path, in quotes, followed by a reason that
            // is not compared.
            QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"") +
                                            QDir::toNativeSeparators(path) +
                                            QStringLiteral("\": ")),
                     qPrintable(e.message()));
        }
    }
    // The earlier file keeps its content byte for byte.
    QCOMPARE(readBytes(path), QByteArray("anterior\r\n"));
    // No other file, such as a partly written one, is left in the folder.
    QCOMPARE(QDir(app_->path(QStringLiteral("DOC/Exportações"))).entryList(QDir::Files),
             QStringList{QStringLiteral("Receitas-MARÇO-2024.csv")});
}

// Runs the tests without a graphical application.
QTEST_GUILESS_MAIN(TestExportCore)
#include "tst_export_core.moc"
