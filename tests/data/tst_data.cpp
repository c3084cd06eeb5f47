// The database file, exact money and the datasets every window reads and writes through.
#include "rendalo/data/Database.h"
#include "rendalo/data/Dataset.h"
#include "rendalo/data/DatasetModel.h"
#include "rendalo/data/Money.h"
#include "rendalo/data/Schema.h"
#include "tests/support/CoreTestSupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QScopeGuard>

// Test slots fall into three groups: money, the raw database, then datasets and models. Qt Test
// runs each slot between init and cleanup, and each _data slot feeds rows to the slot of the same
// name.
class TestData : public QObject {
    Q_OBJECT
private slots:
    void moneyParse_data();
    void moneyParse();
    void moneyFormat_data();
    void moneyFormat();
    void moneySumsAreExact();
    void moneyArithmeticRefusesOverflow_data();
    void moneyArithmeticRefusesOverflow();

    void namesMatchWithoutRegardToCase();
    void monthWithCedillaStoredAndComparedUnchanged();
    void textAndIntegerYears();
    void emptyTableMaximumIsNull();
    void deletingSummaryRowTakesDetailRows();
    void postingNumbersAreUnique();
    void moneyColumnsRefuseFloatingPoint();
    void missingFileIsAnErrorNotANewDatabase();
    void notADatabaseIsAnError();
    void missingTablesAndColumnsAreListed();
    void errorsCarryTheStatement();
    void connectionJournalAndSync_data();
    void connectionJournalAndSync();

    void datasetBrowsesASnapshot();
    void datasetEditsAppendsAndDeletes();
    void datasetConvertsBrazilianTextOnAssignment();
    void datasetRefusesWritesOutsideEditAndToKeys();
    void datasetParametersByNameWithoutCase();
    void datasetLocate();
    void rowDeletedByAnotherStation_data();
    void rowDeletedByAnotherStation();
    void datasetDisplayFormatsAndModel();
    void queryOfOneTableIsEditable();
    void aggregateIsReadOnly();
    void appendingToAnUnreadTable();
    void modelFollowsItsDataset_data();
    void modelFollowsItsDataset();

private:
    // Built fresh for each test function by init and destroyed by cleanup, so no test sees files
    // or rows another test left.
    std::unique_ptr<CoreTestApp> app_;
    // Connection to the app's database file, opened in init; tests that need a second station open
    // their own Database on the same path.
    std::unique_ptr<Database> db_;

private slots:
    // Qt Test calls this before every test function, and before each data row of a data-driven
    // one, so each run starts from the database file CoreTestApp provides.
    void init() {
        app_ = std::make_unique<CoreTestApp>();
        db_ = std::make_unique<Database>();
        db_->open(app_->databasePath());
    }
    // Releases the connection before the test app, so the file is closed while the app that
    // supplied its path still exists.
    void cleanup() {
        db_.reset();
        app_.reset();
    }
};

// Inputs as users type them: ',' is the decimal mark and '.' groups thousands. Units are
// ten-thousandths, so 1234,56 becomes 1234.56 × 10000 = 12345600.
void TestData::moneyParse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qlonglong>("units");
    QTest::newRow("plain") << QStringLiteral("1234,56") << true << 12345600LL;
    QTest::newRow("thousands") << QStringLiteral("1.234,56") << true << 12345600LL;
    QTest::newRow("report text") << QStringLiteral("R$ 1.234,56") << true << 12345600LL;
    QTest::newRow("whole") << QStringLiteral("7") << true << 70000LL;
    // The smallest step: one ten-thousandth is exactly one unit.
    QTest::newRow("four decimals") << QStringLiteral("0,0001") << true << 1LL;
    QTest::newRow("negative") << QStringLiteral("-0,5") << true << -5000LL;
    QTest::newRow("comma only fraction") << QStringLiteral(",25") << true << 2500LL;
    // A fifth decimal cannot be held in ten-thousandths, so the text is refused.
    QTest::newRow("five decimals") << QStringLiteral("0,00001") << false << 0LL;
    QTest::newRow("two commas") << QStringLiteral("1,2,3") << false << 0LL;
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0LL;
    QTest::newRow("empty") << QStringLiteral("") << false << 0LL;
    // Digits outside ASCII 0–9 do not count as digits.
    QTest::newRow("non-ascii digits") << QStringLiteral("١٢") << false << 0LL;
    QTest::newRow("fifteen digits")
        << QStringLiteral("123.456.789.012.345,67") << true << 1234567890123456700LL;
    // 9223372036854775807 units, the qint64 maximum, is typed as 922.337.203.685.477,5807.
    QTest::newRow("largest the type holds")
        << QStringLiteral("922.337.203.685.477,5807") << true << std::numeric_limits<qint64>::max();
    // Negating the maximum fits; this is not qint64's minimum, whose magnitude is one unit larger.
    QTest::newRow("negative largest") << QStringLiteral("-922.337.203.685.477,5807") << true
                                      << -std::numeric_limits<qint64>::max();
    // One unit past the maximum must be refused, not wrapped to a negative amount.
    QTest::newRow("one unit beyond the type")
        << QStringLiteral("922.337.203.685.477,5808") << false << 0LL;
    QTest::newRow("twenty-one digits") << QStringLiteral("1234567890123456789,01") << false << 0LL;
}

// Units are compared only for valid rows; the units column of an invalid row is not read.
void TestData::moneyParse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qlonglong, units);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), valid);
    if (valid)
        QCOMPARE(m->units(), units);
}

// In a mask, '.' marks the decimal point and ',' asks for grouping, while the output uses ',' as
// the decimal mark and '.' between thousands. Text after ';' is the mask for negative amounts.
void TestData::moneyFormat_data() {
    QTest::addColumn<qlonglong>("units");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grid") << 12345600LL << QStringLiteral(",0.00;-,0.00")
                          << QStringLiteral("1.234,56");
    QTest::newRow("grid negative")
        << -12345600LL << QStringLiteral(",0.00;-,0.00") << QStringLiteral("-1.234,56");
    QTest::newRow("grid millions")
        << 12345678900LL << QStringLiteral(",0.00;-,0.00") << QStringLiteral("1.234.567,89");
    // A mask with leading '#' places still groups every three digits and prints only the digits
    // the amount needs.
    QTest::newRow("field") << 12345600LL << QStringLiteral("###,###,###0.00")
                           << QStringLiteral("1.234,56");
    // The '0' before the point forces a leading zero, so zero prints as 0,00.
    QTest::newRow("field zero") << 0LL << QStringLiteral("###,###,###0.00")
                                << QStringLiteral("0,00");
    // 500 units is 0,0500 and prints as 0,05, cut from four places to two.
    QTest::newRow("field small") << 500LL << QStringLiteral("###,###,###0.00")
                                 << QStringLiteral("0,05");
    // Characters outside the pattern, like 'R$ ', are copied as they are. With no ',' in the mask
    // there is no grouping.
    QTest::newRow("report mask") << 12345600LL << QStringLiteral("R$ 0.00")
                                 << QStringLiteral("R$ 1234,56");
    // 50 units is 0,0050, exactly half a centavo, and rounds up to 0,01. In the next row, 49 units
    // rounds down to 0,00.
    QTest::newRow("rounds half away from zero")
        << 50LL << QStringLiteral(",0.00") << QStringLiteral("0,01");
    QTest::newRow("rounds down") << 49LL << QStringLiteral(",0.00") << QStringLiteral("0,00");
    // This mask has no negative section, yet the minus sign is kept. The half rounds away from
    // zero, giving -0,01.
    QTest::newRow("negative rounds away")
        << -50LL << QStringLiteral(",0.00") << QStringLiteral("-0,01");
    QTest::newRow("plain") << 12345600LL << QStringLiteral("0.00") << QStringLiteral("1234,56");
}

void TestData::moneyFormat() {
    QFETCH(qlonglong, units);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(Money::fromUnits(units).format(format), expected);
}

// 0,10 + 0,20 equals 0,30 exactly, which binary floating point would not give.
void TestData::moneySumsAreExact() {
    QCOMPARE((*Money::parse(QStringLiteral("0,10")) + *Money::parse(QStringLiteral("0,20"))),
             *Money::parse(QStringLiteral("0,30")));
    // Ten thousand postings of 0,01 sum to exactly 100,00 in the database.
    {
        // One transaction holds all 10000 inserts, which commit() writes together; the block
        // scopes the Transaction object to them.
        Transaction tx(*db_);
        // Each posting is 0,01 = 100 units, so the total is 10000 × 100 = 1000000 units, or
        // 100,00.
        for (int i = 1; i <= 10000; ++i)
            db_->exec(QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, COM_TOTAL, ANO) "
                                     "VALUES (:n, :v, '2025')"),
                      {{QStringLiteral("n"), i},
                       {QStringLiteral("v"), Money::parse(QStringLiteral("0,01"))->units()}});
        tx.commit();
    }
    // SUM returns a plain number. Declaring Total as Money lets asMoney read it as units.
    Dataset sum(*db_, QStringLiteral("sum"));
    sum.setSql(
        QStringLiteral("SELECT Sum(COM_TOTAL) AS Total FROM TB_MEI_RECEITAS WHERE ANO = :pAno"));
    sum.declareField(QStringLiteral("Total"), FieldKind::Money);
    // The year is bound as the text '2025', matching the rows inserted above with a quoted year.
    sum.setParam(QStringLiteral("pAno"), QStringLiteral("2025"));
    sum.open();
    QCOMPARE(sum.asMoney(QStringLiteral("Total")), *Money::parse(QStringLiteral("100,00")));
    QCOMPARE(sum.asMoney(QStringLiteral("Total")).format(QStringLiteral(",0.00")),
             QStringLiteral("100,00"));
}

// Each row names an operation on units a and b. fits says whether the result stays within qint64,
// and result is read only when it does.
void TestData::moneyArithmeticRefusesOverflow_data() {
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    constexpr qint64 bottom = std::numeric_limits<qint64>::min();
    QTest::addColumn<QString>("operation");
    QTest::addColumn<qlonglong>("a");
    QTest::addColumn<qlonglong>("b");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qlonglong>("result");
    QTest::newRow("add up to the top") << QStringLiteral("+") << top - 1 << 1LL << true << top;
    QTest::newRow("add beyond the top") << QStringLiteral("+") << top << 1LL << false << 0LL;
    QTest::newRow("add below the bottom") << QStringLiteral("+") << bottom << -1LL << false << 0LL;
    QTest::newRow("subtract down to the bottom")
        << QStringLiteral("-") << bottom + 1 << 1LL << true << bottom;
    QTest::newRow("subtract below the bottom")
        << QStringLiteral("-") << bottom << 1LL << false << 0LL;
    QTest::newRow("subtract beyond the top") << QStringLiteral("-") << top << -1LL << false << 0LL;
    // The negation of qint64's minimum is one beyond the maximum, so negating the bottom must
    // throw while negating the top fits.
    QTest::newRow("negate the bottom") << QStringLiteral("neg") << bottom << 0LL << false << 0LL;
    QTest::newRow("negate the top") << QStringLiteral("neg") << top << 0LL << true << -top;
    // top / 100 + 1 centavos, multiplied by 100 to reach units, exceeds qint64, so fromCents must
    // refuse it.
    QTest::newRow("centavos beyond the type")
        << QStringLiteral("cents") << top / 100 + 1 << 0LL << false << 0LL;
    // Sums as the month's total adds them: a ten-thousandths amount b times.
    QTest::newRow("sum that fits")
        << QStringLiteral("sum") << 999999999999900LL << 9000LL << true << 8999999999999100000LL;
    // Ten times 999999999999999900 is about 1.0e19, past the qint64 maximum, so one of the
    // additions must throw.
    QTest::newRow("sum of ten of the largest amounts once typed")
        << QStringLiteral("sum") << 999999999999999900LL << 10LL << false << 0LL;
}

void TestData::moneyArithmeticRefusesOverflow() {
    QFETCH(QString, operation);
    QFETCH(qlonglong, a);
    QFETCH(qlonglong, b);
    QFETCH(bool, fits);
    QFETCH(qlonglong, result);
    // The whole computation sits inside one lambda so QVERIFY_THROWS_EXCEPTION can wrap it. Any
    // operation string not matched below falls through to the repeated sum.
    const auto compute = [&]() -> Money {
        const Money x = Money::fromUnits(a);
        const Money y = Money::fromUnits(b);
        if (operation == QStringLiteral("+"))
            return x + y;
        if (operation == QStringLiteral("-"))
            return x - y;
        if (operation == QStringLiteral("neg"))
            return -x;
        if (operation == QStringLiteral("cents"))
            return Money::fromCents(a);
        // Starts from a default Money, which the expected totals take as zero, then adds x b times
        // through +=.
        Money sum;
        for (qlonglong i = 0; i < b; ++i)
            sum += x;
        return sum;
    };
    if (fits)
        QCOMPARE(compute().units(), result);
    else
        QVERIFY_THROWS_EXCEPTION(Error, compute());
}

void TestData::namesMatchWithoutRegardToCase() {
    // Table and column names written in mixed case must reach the same table and columns as
    // upper-case names.
    db_->exec(QStringLiteral("INSERT INTO tb_mei_Receitas (id_trans, Periodo) VALUES (1, 'MAIO')"));
    QCOMPARE(db_->scalar(QStringLiteral("SELECT periodo FROM TB_MEI_RECEITAS")).toString(),
             QStringLiteral("MAIO"));
    // ENDEREÇO is usable by name through a dataset, in any case.
    Dataset company(*db_, QStringLiteral("company"));
    company.setTableName(QStringLiteral("TB_INSTITUICAO"));
    company.open();
    company.append();
    // The lower-case 'endereço' must match the ENDEREÇO column, including its non-ASCII letter.
    company.setValue(QStringLiteral("endereço"), QStringLiteral("Rua das Flores"));
    company.setValue(QStringLiteral("NOME_EMP"), QStringLiteral("Padaria"));
    company.post();
    // Closing and reopening rereads the row, so the checks below see what was stored, not the edit
    // buffer.
    company.close();
    company.open();
    QCOMPARE(company.asString(QStringLiteral("ENDEREÇO")), QStringLiteral("Rua das Flores"));
    QCOMPARE(company.asString(QStringLiteral("Endereço")), QStringLiteral("Rua das Flores"));
}

void TestData::monthWithCedillaStoredAndComparedUnchanged() {
    // MARÇO is bound as a parameter and MARCO is written as a literal; the two must stay distinct
    // rows.
    db_->exec(QStringLiteral(
                  "INSERT INTO TB_MEI_RECEITAS (ID_TRANS, PERIODO, ANO) VALUES (1, :p, '2024')"),
              {{QStringLiteral("p"), QStringLiteral("MARÇO")}});
    db_->exec(QStringLiteral(
        "INSERT INTO TB_MEI_RECEITAS (ID_TRANS, PERIODO, ANO) VALUES (2, 'MARCO', '2024')"));
    // A count of 1 shows that the comparison does not treat Ç as C.
    QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS WHERE PERIODO = :p"),
                         {{QStringLiteral("p"), QStringLiteral("MARÇO")}})
                 .toInt(),
             1);
    QCOMPARE(db_->scalar(QStringLiteral("SELECT PERIODO FROM TB_MEI_RECEITAS WHERE ID_TRANS = 1"))
                 .toString(),
             QStringLiteral("MARÇO"));
}

// The same year goes in as text in two tables and as an integer in one.
void TestData::textAndIntegerYears() {
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, ANO) VALUES (1, '2025')"));
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_COMERCIO (ID_TRANS, ANO) VALUES (1, 2025)"));
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_NFS (NUMERO_NF, ANO) VALUES ('12', '2025')"));
    // Binding the year as either text or integer must find the row in each of the three tables.
    for (const QVariant& year : {QVariant(QStringLiteral("2025")), QVariant(2025)}) {
        QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS WHERE ANO = :a"),
                             {{QStringLiteral("a"), year}})
                     .toInt(),
                 1);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_COMERCIO WHERE ANO = :a"),
                             {{QStringLiteral("a"), year}})
                     .toInt(),
                 1);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_NFS WHERE ANO = :a"),
                             {{QStringLiteral("a"), year}})
                     .toInt(),
                 1);
    }
    // Unquoted and quoted literals, as statements built from text write them.
    QCOMPARE(
        db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_COMERCIO WHERE ANO=2025")).toInt(),
        1);
    // The summary row was inserted with a quoted year, yet an unquoted integer literal still finds
    // it.
    QCOMPARE(
        db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS WHERE ANO=2025")).toInt(),
        1);
    // Stored as given: text in the summary table, integer in the detail tables.
    QCOMPARE(db_->scalar(QStringLiteral("SELECT typeof(ANO) FROM TB_MEI_RECEITAS")).toString(),
             QStringLiteral("text"));
    QCOMPARE(db_->scalar(QStringLiteral("SELECT typeof(ANO) FROM TB_MEI_NFS")).toString(),
             QStringLiteral("integer"));
}

// MAX over no rows is NULL, not 0, so code deriving the next posting number must handle a null
// result.
void TestData::emptyTableMaximumIsNull() {
    QVERIFY(db_->scalar(QStringLiteral("Select Max(ID_TRANS) as nCocInc from TB_MEI_RECEITAS"))
                .isNull());
}

// Posting 1 has commerce and industry detail rows; posting 2 has only a service row.
void TestData::deletingSummaryRowTakesDetailRows() {
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS) VALUES (1), (2)"));
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_COMERCIO (ID_TRANS) VALUES (1)"));
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_INDUSTRIA (ID_TRANS) VALUES (1)"));
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_SERVICO (ID_TRANS) VALUES (2)"));
    Dataset summary(*db_, QStringLiteral("summary"));
    summary.setTableName(QStringLiteral("TB_MEI_RECEITAS"));
    summary.open();
    QVERIFY(summary.locate(QStringLiteral("ID_TRANS"), 1));
    // Deleting the summary row of posting 1 through the dataset must take its detail rows and
    // leave posting 2 and its service row.
    summary.deleteCurrent();
    QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_COMERCIO")).toInt(), 0);
    QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_INDUSTRIA")).toInt(), 0);
    QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_SERVICO")).toInt(), 1);
    QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 1);
}

// ID_TRANS is a unique key: a second row with number 1 fails with DbError.
void TestData::postingNumbersAreUnique() {
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS) VALUES (1)"));
    QVERIFY_THROWS_EXCEPTION(
        DbError, db_->exec(QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS) VALUES (1)")));
}

// Raw statements bypass Money, so the column itself must refuse a binary double and the text
// '1,5'; it stores only integer units.
void TestData::moneyColumnsRefuseFloatingPoint() {
    QVERIFY_THROWS_EXCEPTION(DbError,
                             db_->exec(QStringLiteral("INSERT INTO TB_MEI_NFS (VALOR) VALUES (:v)"),
                                       {{QStringLiteral("v"), 0.1}}));
    QVERIFY_THROWS_EXCEPTION(
        DbError, db_->exec(QStringLiteral("INSERT INTO TB_MEI_NFS (VALOR) VALUES ('1,5')")));
}

// open must not create a missing file. It throws, no file appears at that path, and the Database
// stays closed.
void TestData::missingFileIsAnErrorNotANewDatabase() {
    Database db;
    const QString missing = app_->path(QStringLiteral("Base/outro.mdb"));
    QVERIFY_THROWS_EXCEPTION(DbError, db.open(missing));
    QVERIFY(!QFile::exists(missing));
    QVERIFY(!db.isOpen());
}

// 4096 bytes of 'x' are not a database header, so open must fail.
void TestData::notADatabaseIsAnError() {
    const QString text = app_->path(QStringLiteral("texto.mdb"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    Database db;
    QVERIFY_THROWS_EXCEPTION(DbError, db.open(text));
    QVERIFY(!db.isOpen());
}

void TestData::missingTablesAndColumnsAreListed() {
    // A freshly created database lacks nothing.
    QVERIFY(Schema::instance().missingIn(*db_).isEmpty());
    db_->exec(QStringLiteral("DROP TABLE TB_MEI_RELATORIO"));
    // The dropped index does not appear in the expected list below; only the missing table and
    // column do.
    db_->exec(QStringLiteral("DROP INDEX IX_MEI_NFS_ANO_PERIODO"));
    db_->exec(QStringLiteral("ALTER TABLE TB_MEI_NFS DROP COLUMN PERIODO"));
    // A missing column is listed as TABLE.COLUMN and a missing table by its name alone.
    QCOMPARE(Schema::instance().missingIn(*db_), QStringList({QStringLiteral("TB_MEI_NFS.PERIODO"),
                                                              QStringLiteral("TB_MEI_RELATORIO")}));
    Dataset reports(*db_, QStringLiteral("reports"));
    reports.setTableName(QStringLiteral("TB_MEI_RELATORIO"));
    // Opening a dataset over a missing table, or over a table missing a column, fails with
    // DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, reports.open());
    Dataset invoices(*db_, QStringLiteral("invoices"));
    invoices.setTableName(QStringLiteral("TB_MEI_NFS"));
    QVERIFY_THROWS_EXCEPTION(DbError, invoices.open());
}

void TestData::errorsCarryTheStatement() {
    try {
        // nada is not a column of TB_MEI_RECEITAS, so the statement fails.
        db_->exec(QStringLiteral("SELECT nada FROM TB_MEI_RECEITAS"));
        QFAIL("no error");
    } catch (const DbError& e) {
        // The error keeps the exact statement text and repeats it inside its message.
        QCOMPARE(e.sql(), QStringLiteral("SELECT nada FROM TB_MEI_RECEITAS"));
        QVERIFY(e.message().contains(QStringLiteral("SELECT nada FROM TB_MEI_RECEITAS")));
    }
    // A parameter without a value is an error, not a silent NULL.
    QVERIFY_THROWS_EXCEPTION(
        DbError, db_->exec(QStringLiteral("SELECT * FROM TB_USUARIO WHERE NOME = :pNome")));
}

// Three cases: a new file, a file switched to write-ahead mode by another connection, and a
// non-default busy wait.
void TestData::connectionJournalAndSync_data() {
    QTest::addColumn<bool>("leftInWal");
    QTest::addColumn<int>("timeoutMs"); // 0: the program's own
    QTest::newRow("new file") << false << 0;
    QTest::newRow("file another program left in write-ahead mode") << true << 0;
    QTest::newRow("shortened wait") << false << 1200;
}

// The file may lie on a network share, where a write-ahead log is unsafe: every connection keeps
// the rollback journal, syncs fully (a committed posting survives a power cut), enforces the
// links between tables and waits for a file another program holds.
void TestData::connectionJournalAndSync() {
    QFETCH(bool, leftInWal);
    QFETCH(int, timeoutMs);
    const QString file = app_->path(QStringLiteral("Base/outro.mdb"));
    // A separate database file, so the journal files checked below belong to this test alone.
    createDatabase(file);
    if (leftInWal) {
        Database other;
        // A WAL journal mode is stored in the file itself, so the next open starts from WAL and
        // must switch it back.
        other.open(file);
        QCOMPARE(other.scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(),
                 QStringLiteral("wal"));
    }
    // Set before open, since the busy_timeout checked below is the one this new connection
    // received.
    Database::setBusyTimeout(std::chrono::milliseconds(timeoutMs));
    // Restores the default even when a failed QCOMPARE returns early from this function, so later
    // tests open with the program's own wait.
    const auto restore = qScopeGuard([] { Database::setBusyTimeout({}); });
    Database db;
    db.open(file);
    // 'delete' is the rollback-journal mode, expected even for the file left in WAL.
    QCOMPARE(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    QCOMPARE(db.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    QCOMPARE(db.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    // A row with zero timeout expects Database::BusyTimeoutMs.
    QCOMPARE(db.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(),
             timeoutMs > 0 ? timeoutMs : Database::BusyTimeoutMs);
    {
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME) VALUES ('ANA')"));
        // Inside the open transaction, the write has created a -journal file beside the database
        // and no -wal file.
        QVERIFY(QFile::exists(file + QStringLiteral("-journal")));
        QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
        t.commit();
    }
    // After commit the journal file is gone, as delete mode removes it.
    QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
}

void TestData::datasetBrowsesASnapshot() {
    db_->exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME) VALUES ('ANA'), ('BIA'), ('CAU')"));
    Dataset users(*db_, QStringLiteral("users"));
    users.setTableName(QStringLiteral("TB_USUARIO"));
    users.open();
    QCOMPARE(users.recordCount(), 3);
    // recNo counts from 0; a freshly opened non-empty dataset stands on its first row.
    QCOMPARE(users.recNo(), 0);
    QVERIFY(!users.eof());
    QStringList names;
    for (users.first(); !users.eof(); users.next())
        names << users.asString(QStringLiteral("nome"));
    QCOMPARE(names,
             QStringList({QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAU")}));
    // Others' changes appear on the next open only.
    Database other;
    other.open(app_->databasePath());
    other.exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME) VALUES ('DUDA')"));
    QCOMPARE(users.recordCount(), 3);
    // refresh runs the statement again, taking the count from 3 to 4.
    users.refresh();
    QCOMPARE(users.recordCount(), 4);
    // An empty result.
    Dataset none(*db_, QStringLiteral("none"));
    none.setSql(QStringLiteral("select * from TB_usuario where NOME = :pNome"));
    // Bound to a value no row holds, so the result is empty.
    none.setParam(QStringLiteral("pNome"), QStringLiteral("ZÉ"));
    none.open();
    QVERIFY(none.isEmpty());
    QVERIFY(none.eof());
    // An empty dataset has no current row: recNo is -1, eof is true and any field reads as null.
    QCOMPARE(none.recNo(), -1);
    QVERIFY(none.value(QStringLiteral("NOME")).isNull());
}

void TestData::datasetEditsAppendsAndDeletes() {
    Dataset invoices(*db_, QStringLiteral("invoices"));
    invoices.setTableName(QStringLiteral("TB_MEI_NFS"));
    invoices.open();
    invoices.append();
    // append adds a blank row in Insert state, which lasts until post or cancel.
    QCOMPARE(invoices.state(), Dataset::State::Insert);
    invoices.setValue(QStringLiteral("NUMERO_NF"), QStringLiteral("A12-3"));
    invoices.setValue(QStringLiteral("VALOR"),
                      QVariant::fromValue(*Money::parse(QStringLiteral("1.234,56"))));
    invoices.setValue(QStringLiteral("DATA"), QDate(2024, 3, 15));
    invoices.setValue(QStringLiteral("ANO"), 2024);
    invoices.post();
    QCOMPARE(invoices.state(), Dataset::State::Browse);
    // post writes the row and reads back the ID the database assigned.
    QVERIFY(invoices.asInteger(QStringLiteral("ID")) > 0);
    // 1.234,56 is stored as 12345600 integer units, and the date as ISO text.
    QCOMPARE(db_->scalar(QStringLiteral("SELECT VALOR FROM TB_MEI_NFS")).toLongLong(), 12345600LL);
    QCOMPARE(db_->scalar(QStringLiteral("SELECT DATA FROM TB_MEI_NFS")).toString(),
             QStringLiteral("2024-03-15"));

    invoices.edit();
    invoices.setValue(QStringLiteral("NUMERO_NF"), QStringLiteral("A12-4"));
    // cancel drops the edit buffer, so both the dataset and the file keep A12-3.
    invoices.cancel();
    QCOMPARE(invoices.asString(QStringLiteral("NUMERO_NF")), QStringLiteral("A12-3"));
    QCOMPARE(db_->scalar(QStringLiteral("SELECT NUMERO_NF FROM TB_MEI_NFS")).toString(),
             QStringLiteral("A12-3"));

    invoices.edit();
    invoices.setValue(QStringLiteral("NUMERO_NF"), QStringLiteral("A12-5"));
    invoices.post();
    QCOMPARE(db_->scalar(QStringLiteral("SELECT NUMERO_NF FROM TB_MEI_NFS")).toString(),
             QStringLiteral("A12-5"));
    QCOMPARE(invoices.asDate(QStringLiteral("DATA")), QDate(2024, 3, 15));
    // asDate gives the QDate, while asString shows it as dd/MM/yyyy.
    QCOMPARE(invoices.asString(QStringLiteral("DATA")), QStringLiteral("15/03/2024"));

    invoices.deleteCurrent();
    // Deleting the only row empties both the dataset and the table.
    QVERIFY(invoices.isEmpty());
    QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_NFS")).toInt(), 0);
    // With no current row, deleting or editing throws Error.
    QVERIFY_THROWS_EXCEPTION(Error, invoices.deleteCurrent());
    QVERIFY_THROWS_EXCEPTION(Error, invoices.edit());
}

void TestData::datasetConvertsBrazilianTextOnAssignment() {
    Dataset invoices(*db_, QStringLiteral("invoices"));
    invoices.setTableName(QStringLiteral("TB_MEI_NFS"));
    invoices.open();
    invoices.append();
    // Text is parsed by field kind as it is assigned: money in Brazilian form, dates as
    // dd/MM/yyyy, and integers as digits.
    invoices.setValue(QStringLiteral("VALOR"), QStringLiteral("1.234,56"));
    invoices.setValue(QStringLiteral("DATA"), QStringLiteral("31/01/2024"));
    invoices.setValue(QStringLiteral("ANO"), QStringLiteral("2024"));
    // Each bad text throws at setValue and the field keeps its earlier valid value, so the post
    // below still stores 1.234,56, 31/01/2024 and 2024.
    QVERIFY_THROWS_EXCEPTION(
        Error, invoices.setValue(QStringLiteral("VALOR"), QStringLiteral("12,345,6")));
    QVERIFY_THROWS_EXCEPTION(
        Error, invoices.setValue(QStringLiteral("DATA"), QStringLiteral("31/02/2024")));
    QVERIFY_THROWS_EXCEPTION(Error,
                             invoices.setValue(QStringLiteral("ANO"), QStringLiteral("2024,")));
    invoices.post();
    // 123456 centavos is 1234,56, the amount the text gave.
    QCOMPARE(invoices.asMoney(QStringLiteral("VALOR")), Money::fromCents(123456));
    QCOMPARE(invoices.asDate(QStringLiteral("DATA")), QDate(2024, 1, 31));
    // ANO, assigned as the text '2024', is stored as an integer.
    QCOMPARE(db_->scalar(QStringLiteral("SELECT typeof(ANO) || ANO FROM TB_MEI_NFS")).toString(),
             QStringLiteral("integer2024"));
}

void TestData::datasetRefusesWritesOutsideEditAndToKeys() {
    db_->exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME) VALUES ('ANA')"));
    Dataset users(*db_, QStringLiteral("users"));
    users.setTableName(QStringLiteral("TB_USUARIO"));
    // Reading a field before open throws.
    QVERIFY_THROWS_EXCEPTION(Error, users.value(QStringLiteral("NOME")));
    users.open();
    // Writing in Browse state throws; edit must come first.
    QVERIFY_THROWS_EXCEPTION(Error, users.setValue(QStringLiteral("NOME"), QStringLiteral("BIA")));
    users.edit();
    // Even in Edit state, the key COD_USU cannot be written, and a field the table lacks throws.
    QVERIFY_THROWS_EXCEPTION(Error, users.setValue(QStringLiteral("COD_USU"), 99));
    QVERIFY_THROWS_EXCEPTION(Error, users.setValue(QStringLiteral("NAO_EXISTE"), 1));
}

void TestData::datasetParametersByNameWithoutCase() {
    db_->exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME) VALUES ('ADMIN'), ('ANA')"));
    Dataset query(*db_, QStringLiteral("query"));
    query.setSql(QStringLiteral("select * from tb_usuario Where nome=:pNome"));
    // The parameter name PNOME matches :pNome without regard to case.
    query.setParam(QStringLiteral("PNOME"), QStringLiteral("ADMIN"));
    query.open();
    QCOMPARE(query.recordCount(), 1);
    query.close();
    query.setParam(QStringLiteral("pnome"), QStringLiteral("ANA"));
    query.open();
    QCOMPARE(query.asString(QStringLiteral("NOME")), QStringLiteral("ANA"));
    // Replacing the statement closes the dataset.
    query.setSql(QStringLiteral("select * from tb_usuario"));
    QVERIFY(!query.isActive());
}

void TestData::datasetLocate() {
    db_->exec(
        QStringLiteral("INSERT INTO TB_MEI_NFS (NUMERO_NF, VALOR, ANO) VALUES ('12', 10000, 2024), "
                       "('112', 25000, 2024), ('a12-3', 5000, 2025)"));
    Dataset invoices(*db_, QStringLiteral("invoices"));
    invoices.setTableName(QStringLiteral("TB_MEI_NFS"));
    invoices.open();
    // Text given for a money field is converted before comparing: 2,50 is 25000 units, which is
    // the second row.
    QVERIFY(invoices.locate(QStringLiteral("VALOR"), QStringLiteral("2,50")));
    QCOMPARE(invoices.asString(QStringLiteral("NUMERO_NF")), QStringLiteral("112"));
    QVERIFY(invoices.locate(QStringLiteral("ANO"), 2025));
    QCOMPARE(invoices.asString(QStringLiteral("NUMERO_NF")), QStringLiteral("a12-3"));
    // An exact-case search does not match a12-3, and a failed locate leaves the current row where
    // it was.
    QVERIFY(!invoices.locate(QStringLiteral("NUMERO_NF"), QStringLiteral("A12-3")));
    QCOMPARE(invoices.asString(QStringLiteral("NUMERO_NF")), QStringLiteral("a12-3"));
    invoices.first();
    QVERIFY(
        invoices.locate(QStringLiteral("NUMERO_NF"), QStringLiteral("A12-3"), Qt::CaseInsensitive));
    QCOMPARE(invoices.recNo(), 2);
}

// The two messages differ only in the verb: alterado for an edit, excluído for a delete.
void TestData::rowDeletedByAnotherStation_data() {
    QTest::addColumn<bool>("deleting"); // false: an edit posted
    QTest::addColumn<QString>("message");
    QTest::newRow("edit")
        << false
        << QStringLiteral("O registro não foi encontrado para ser alterado; ele pode ter sido "
                          "excluído por outra estação.");
    QTest::newRow("delete") << true
                            << QStringLiteral(
                                   "O registro não foi encontrado para ser excluído; ele pode ter "
                                   "sido excluído por outra estação.");
}

// Another station deletes the row this one shows: changing or deleting it here is refused with
// the reason, never taken as done, and nothing is written.
void TestData::rowDeletedByAnotherStation() {
    QFETCH(bool, deleting);
    QFETCH(QString, message);
    db_->exec(QStringLiteral(
        "INSERT INTO TB_USUARIO (NOME, SETOR) VALUES ('ANA', 'CAIXA'), ('BIA', 'CAIXA')"));
    Dataset users(*db_, QStringLiteral("users"));
    users.setTableName(QStringLiteral("TB_USUARIO"));
    users.open();
    QVERIFY(users.locate(QStringLiteral("NOME"), QStringLiteral("ANA")));
    {
        // A second connection on the same file plays the other station and closes at the end of
        // the block. Its delete is written before this dataset acts.
        Database other;
        other.open(app_->databasePath());
        other.exec(QStringLiteral("DELETE FROM TB_USUARIO WHERE NOME = 'ANA'"));
    }
    try {
        if (deleting) {
            users.deleteCurrent();
        } else {
            users.edit();
            users.setValue(QStringLiteral("SETOR"), QStringLiteral("GERENCIA"));
            users.post();
        }
        // Reached only if no DbError was thrown.
        QFAIL("the change was taken as done");
    } catch (const DbError& e) {
        // The whole message text must equal the data row's text.
        QCOMPARE(e.message(), message);
    }
    // Only BIA/CAIXA remains: the edit did not bring ANA back, and nothing else changed.
    QCOMPARE(
        db_->scalar(QStringLiteral("SELECT group_concat(NOME || '/' || SETOR) FROM TB_USUARIO"))
            .toString(),
        QStringLiteral("BIA/CAIXA"));
    // The row is still shown as it was read, for the user to refresh.
    QCOMPARE(users.recordCount(), 2);
    QCOMPARE(users.asString(QStringLiteral("NOME")), QStringLiteral("ANA"));
}

void TestData::datasetDisplayFormatsAndModel() {
    // The sum for MARÇO is 12345600 + 0 + 5000 = 12350600 units, or 1235,06.
    db_->exec(QStringLiteral(
        "INSERT INTO TB_MEI_RECEITAS (ID_TRANS, COM_TOTAL, IND_TOTAL, SERV_TOTAL, ANO, "
        "PERIODO, EMPRESA_NOME) "
        "VALUES (1, 12345600, 0, 5000, '2024', 'MARÇO', 'Padaria')"));
    Dataset list(*db_, QStringLiteral("list"));
    list.setSql(
        QStringLiteral("SELECT Sum(COM_TOTAL+IND_TOTAL+SERV_TOTAL) AS somaDeReceitas, PERIODO "
                       "FROM TB_MEI_RECEITAS GROUP BY PERIODO"));
    // The SUM column has no declared type, so it is declared Money to be read and shown as an
    // amount.
    list.declareField(QStringLiteral("somaDeReceitas"), FieldKind::Money);
    // The model is built before open and follows the dataset as it opens and closes.
    DatasetModel model(&list, QStringLiteral("DSlist"));
    // Columns with their captions; the empty pair adds a blank third column.
    model.setColumns({{QStringLiteral("PERIODO"), QStringLiteral("Período")},
                      {QStringLiteral("somaDeReceitas"), QStringLiteral("Total das Receitas")},
                      {QStringLiteral(""), QStringLiteral("")}});
    list.open();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 3);
    // With no display format, money shows plain, without grouping: 1235,06.
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1235,06"));
    // The field name in another case still matches, and the model shows the new format without a
    // reopen.
    list.setDisplayFormat(QStringLiteral("SOMADERECEITAS"), QStringLiteral(",0.00;-,0.00"));
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1.235,06"));
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("MARÇO"));
    // The blank column shows an empty string.
    QCOMPARE(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QString());
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Total das Receitas"));
    list.close();
    // Closing the dataset leaves the model with no rows.
    QCOMPARE(model.rowCount(), 0);
}

void TestData::queryOfOneTableIsEditable() {
    Dataset query(*db_, QStringLiteral("QRusuario"));
    query.setSql(QStringLiteral("select * from tb_usuario Where nome=:pNome"));
    query.setParam(QStringLiteral("pNome"), QStringLiteral("ADMIN"));
    // No ADMIN user exists yet, so the query opens empty.
    query.open();
    QVERIFY(query.isEmpty());
    // A SELECT over one table accepts append and post, writing into that table.
    query.append();
    query.setValue(QStringLiteral("nome"), QStringLiteral("ADMIN"));
    query.setValue(QStringLiteral("SETOR"), QStringLiteral("ADMIN"));
    query.setValue(QStringLiteral("LOGADO"), QStringLiteral("N"));
    query.post();
    QCOMPARE(
        db_->scalar(QStringLiteral("SELECT SETOR FROM TB_USUARIO WHERE NOME = 'ADMIN'")).toString(),
        QStringLiteral("ADMIN"));
    // AUTONOMIA was never assigned, so it is stored as NULL.
    QVERIFY(db_->scalar(QStringLiteral("SELECT AUTONOMIA FROM TB_USUARIO")).isNull());
}

void TestData::aggregateIsReadOnly() {
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, ANO) VALUES (1, '2024')"));
    Dataset counts(*db_, QStringLiteral("counts"));
    counts.setSql(QStringLiteral("SELECT COUNT(*) AS Total FROM TB_mei_Receitas"));
    counts.open();
    QCOMPARE(counts.asInteger(QStringLiteral("Total")), 1);
    // edit is accepted on the aggregate result; the refusal comes at post.
    counts.edit();
    QVERIFY_THROWS_EXCEPTION(Error, counts.post());
}

// The table holds one row before the dataset opens over it.
void TestData::appendingToAnUnreadTable() {
    db_->exec(QStringLiteral("INSERT INTO TB_MEI_RELATORIO (PERIODO, ANO) VALUES ('MAIO', 2024)"));
    Dataset reports(*db_, QStringLiteral("reports"));
    reports.setTableName(QStringLiteral("TB_MEI_RELATORIO"));
    reports.open();
    reports.append();
    reports.setValue(QStringLiteral("PERIODO"), QStringLiteral("JUNHO"));
    // 10,5 means 10,50, which is 1050 centavos.
    reports.setValue(QStringLiteral("VALOR"), QStringLiteral("10,5"));
    reports.post();
    QCOMPARE(reports.state(), Dataset::State::Browse);
    // The snapshot, read now, holds both rows.
    QCOMPARE(reports.recordCount(), 2);
    QVERIFY(reports.locate(QStringLiteral("PERIODO"), QStringLiteral("JUNHO")));
    QCOMPARE(reports.asMoney(QStringLiteral("VALOR")), Money::fromCents(1050));
    // After the second append is posted, JULHO is the current row.
    reports.append();
    reports.setValue(QStringLiteral("PERIODO"), QStringLiteral("JULHO"));
    reports.post();
    QCOMPARE(reports.recordCount(), 3);
    QCOMPARE(reports.asString(QStringLiteral("PERIODO")), QStringLiteral("JULHO"));
}

// kind picks a parameterised query, a table, or a table opened for appending. columns says whether
// setColumns shows NF, Valor and a blank column.
void TestData::modelFollowsItsDataset_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("columns");
    QTest::newRow("query, every field") << QStringLiteral("query") << false;
    QTest::newRow("query, chosen columns") << QStringLiteral("query") << true;
    QTest::newRow("table") << QStringLiteral("table") << true;
    QTest::newRow("table opened for appending") << QStringLiteral("appending") << true;
}

// The model checker watches every change a window makes through the dataset.
void TestData::modelFollowsItsDataset() {
    QFETCH(QString, kind);
    QFETCH(bool, columns);
    // Two 2024 invoices and one from 2023: the query for ANO 2024 sees 2 rows, the table sees 3.
    db_->exec(
        QStringLiteral("INSERT INTO TB_MEI_NFS (NUMERO_NF, VALOR, ANO) VALUES ('10', 10000, 2024), "
                       "('20', 25000, 2024), ('90', 100, 2023)"));
    Dataset invoices(*db_, QStringLiteral("invoices"));
    if (kind == QStringLiteral("query")) {
        invoices.setSql(QStringLiteral("select * from TB_MEI_NFS where ANO = :pAno"));
        invoices.setParam(QStringLiteral("pAno"), 2024);
    } else {
        invoices.setTableName(QStringLiteral("TB_MEI_NFS"));
    }
    DatasetModel model(&invoices, QStringLiteral("DSinvoices"));
    if (columns)
        model.setColumns({{QStringLiteral("NUMERO_NF"), QStringLiteral("NF")},
                          {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                          {QStringLiteral(""), QStringLiteral("")}});
    // Checks the model's invariants and signal order on every change below, failing the test
    // through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int initial = kind == QStringLiteral("query") ? 2 : 3;
    if (kind == QStringLiteral("appending")) {
        invoices.openForAppending();
        // Nothing read, nothing shown: the grid of such a table never reads it.
        QCOMPARE(model.rowCount(), 0);
    } else {
        invoices.open();
        QCOMPARE(model.rowCount(), initial);
    }
    // With chosen columns, NUMERO_NF is column 0 and VALOR column 1; otherwise each sits at its
    // place in the dataset's field list.
    const int valor =
        columns ? 1 : static_cast<int>(invoices.fieldNames().indexOf(QStringLiteral("VALOR")));
    const int numero =
        columns ? 0 : static_cast<int>(invoices.fieldNames().indexOf(QStringLiteral("NUMERO_NF")));

    invoices.append();
    invoices.setValue(QStringLiteral("NUMERO_NF"), QStringLiteral("30"));
    invoices.setValue(QStringLiteral("VALOR"), QStringLiteral("1,50"));
    invoices.setValue(QStringLiteral("ANO"), 2024);
    invoices.post();
    // Looking at the rows reads a table opened for appending, and its grid follows.
    invoices.first();
    // For the appending kind, the count is the three stored rows read now plus the new one: 4.
    QCOMPARE(model.rowCount(), initial + 1);

    QVERIFY(invoices.locate(QStringLiteral("NUMERO_NF"), QStringLiteral("20")));
    invoices.edit();
    invoices.setValue(QStringLiteral("NUMERO_NF"), QStringLiteral("21"));
    // The model shows the pending value before post.
    QCOMPARE(model.index(invoices.recNo(), numero).data().toString(), QStringLiteral("21"));
    invoices.post();
    invoices.setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral(",0.00;-,0.00"));
    // 25000 units under the grouping mask shows 2,50.
    QCOMPARE(model.index(invoices.recNo(), valor).data().toString(), QStringLiteral("2,50"));
    invoices.deleteCurrent();
    // Deleting the row brings the count back to initial.
    QCOMPARE(model.rowCount(), initial);

    Database other;
    other.open(app_->databasePath());
    // Another connection adds invoice 40 with ANO 2024, so every kind sees it after refresh.
    other.exec(
        QStringLiteral("INSERT INTO TB_MEI_NFS (NUMERO_NF, VALOR, ANO) VALUES ('40', 700, 2024)"));
    invoices.refresh();
    QCOMPARE(model.rowCount(), initial + 1);
    invoices.last();
    // The last model row shows invoice 40.
    QCOMPARE(model.index(model.rowCount() - 1, numero).data().toString(), QStringLiteral("40"));
    invoices.close();
    // Closing leaves the model empty.
    QCOMPARE(model.rowCount(), 0);
}

// Runs the test slots under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestData)
#include "tst_data.moc"
