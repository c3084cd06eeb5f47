// The database file, exact money and the datasets every window reads and writes through.
#include "rendalo/data/DBGrid.h"
#include "rendalo/data/Database.h"
#include "rendalo/data/Dataset.h"
#include "rendalo/data/DatasetModel.h"
#include "rendalo/data/Money.h"
#include "rendalo/data/Schema.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QScopeGuard>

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
    void lockedFileNeverThrowsFromTheModel_data();
    void lockedFileNeverThrowsFromTheModel();

private:
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<Database> db_;

private slots:
    void init() {
        app_ = std::make_unique<TestApp>();
        db_ = std::make_unique<Database>();
        db_->open(app_->databasePath());
    }
    void cleanup() {
        db_.reset();
        app_.reset();
    }
};

void TestData::moneyParse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qlonglong>("units");
    QTest::newRow("plain") << "1234,56" << true << 12345600LL;
    QTest::newRow("thousands") << "1.234,56" << true << 12345600LL;
    QTest::newRow("report text") << "R$ 1.234,56" << true << 12345600LL;
    QTest::newRow("whole") << "7" << true << 70000LL;
    QTest::newRow("four decimals") << "0,0001" << true << 1LL;
    QTest::newRow("negative") << "-0,5" << true << -5000LL;
    QTest::newRow("comma only fraction") << ",25" << true << 2500LL;
    QTest::newRow("five decimals") << "0,00001" << false << 0LL;
    QTest::newRow("two commas") << "1,2,3" << false << 0LL;
    QTest::newRow("letters") << "abc" << false << 0LL;
    QTest::newRow("empty") << "" << false << 0LL;
    QTest::newRow("non-ascii digits") << "١٢" << false << 0LL;
    QTest::newRow("fifteen digits") << "123.456.789.012.345,67" << true << 1234567890123456700LL;
    QTest::newRow("largest the type holds")
        << "922.337.203.685.477,5807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("negative largest")
        << "-922.337.203.685.477,5807" << true << -std::numeric_limits<qint64>::max();
    QTest::newRow("one unit beyond the type") << "922.337.203.685.477,5808" << false << 0LL;
    QTest::newRow("twenty-one digits") << "1234567890123456789,01" << false << 0LL;
}

void TestData::moneyParse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qlonglong, units);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), valid);
    if (valid)
        QCOMPARE(m->units(), units);
}

void TestData::moneyFormat_data() {
    QTest::addColumn<qlonglong>("units");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grid") << 12345600LL << ",0.00;-,0.00"
                          << "1.234,56";
    QTest::newRow("grid negative") << -12345600LL << ",0.00;-,0.00"
                                   << "-1.234,56";
    QTest::newRow("grid millions") << 12345678900LL << ",0.00;-,0.00"
                                   << "1.234.567,89";
    QTest::newRow("field") << 12345600LL << "###,###,###0.00"
                           << "1.234,56";
    QTest::newRow("field zero") << 0LL << "###,###,###0.00"
                                << "0,00";
    QTest::newRow("field small") << 500LL << "###,###,###0.00"
                                 << "0,05";
    QTest::newRow("report mask") << 12345600LL << "R$ 0.00"
                                 << "R$ 1234,56";
    QTest::newRow("rounds half away from zero") << 50LL << ",0.00"
                                                << "0,01";
    QTest::newRow("rounds down") << 49LL << ",0.00"
                                 << "0,00";
    QTest::newRow("negative rounds away") << -50LL << ",0.00"
                                          << "-0,01";
    QTest::newRow("plain") << 12345600LL << "0.00"
                           << "1234,56";
}

void TestData::moneyFormat() {
    QFETCH(qlonglong, units);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(Money::fromUnits(units).format(format), expected);
}

void TestData::moneySumsAreExact() {
    QCOMPARE((*Money::parse("0,10") + *Money::parse("0,20")), *Money::parse("0,30"));
    // Ten thousand postings of 0,01 sum to exactly 100,00 in the database.
    {
        Transaction tx(*db_);
        for (int i = 1; i <= 10000; ++i)
            db_->exec(
                "INSERT INTO TB_MEI_RECEITAS (ID_TRANS, COM_TOTAL, ANO) VALUES (:n, :v, '2025')",
                {{"n", i}, {"v", Money::parse("0,01")->units()}});
        tx.commit();
    }
    Dataset sum(*db_, "sum");
    sum.setSql("SELECT Sum(COM_TOTAL) AS Total FROM TB_MEI_RECEITAS WHERE ANO = :pAno");
    sum.declareField("Total", FieldKind::Money);
    sum.setParam("pAno", "2025");
    sum.open();
    QCOMPARE(sum.asMoney("Total"), *Money::parse("100,00"));
    QCOMPARE(sum.asMoney("Total").format(",0.00"), QString("100,00"));
}

void TestData::moneyArithmeticRefusesOverflow_data() {
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    constexpr qint64 bottom = std::numeric_limits<qint64>::min();
    QTest::addColumn<QString>("operation");
    QTest::addColumn<qlonglong>("a");
    QTest::addColumn<qlonglong>("b");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qlonglong>("result");
    QTest::newRow("add up to the top") << "+" << top - 1 << 1LL << true << top;
    QTest::newRow("add beyond the top") << "+" << top << 1LL << false << 0LL;
    QTest::newRow("add below the bottom") << "+" << bottom << -1LL << false << 0LL;
    QTest::newRow("subtract down to the bottom") << "-" << bottom + 1 << 1LL << true << bottom;
    QTest::newRow("subtract below the bottom") << "-" << bottom << 1LL << false << 0LL;
    QTest::newRow("subtract beyond the top") << "-" << top << -1LL << false << 0LL;
    QTest::newRow("negate the bottom") << "neg" << bottom << 0LL << false << 0LL;
    QTest::newRow("negate the top") << "neg" << top << 0LL << true << -top;
    QTest::newRow("centavos beyond the type") << "cents" << top / 100 + 1 << 0LL << false << 0LL;
    // Sums as the month's total adds them: a ten-thousandths amount b times.
    QTest::newRow("sum that fits")
        << "sum" << 999999999999900LL << 9000LL << true << 8999999999999100000LL;
    QTest::newRow("sum of ten of the largest amounts once typed")
        << "sum" << 999999999999999900LL << 10LL << false << 0LL;
}

void TestData::moneyArithmeticRefusesOverflow() {
    QFETCH(QString, operation);
    QFETCH(qlonglong, a);
    QFETCH(qlonglong, b);
    QFETCH(bool, fits);
    QFETCH(qlonglong, result);
    const auto compute = [&]() -> Money {
        const Money x = Money::fromUnits(a);
        const Money y = Money::fromUnits(b);
        if (operation == "+")
            return x + y;
        if (operation == "-")
            return x - y;
        if (operation == "neg")
            return -x;
        if (operation == "cents")
            return Money::fromCents(a);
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
    db_->exec("INSERT INTO tb_mei_Receitas (id_trans, Periodo) VALUES (1, 'MAIO')");
    QCOMPARE(db_->scalar("SELECT periodo FROM TB_MEI_RECEITAS").toString(), QString("MAIO"));
    // ENDEREÇO is usable by name through a dataset, in any case.
    Dataset company(*db_, "company");
    company.setTableName("TB_INSTITUICAO");
    company.open();
    company.append();
    company.setValue("endereço", "Rua das Flores");
    company.setValue("NOME_EMP", "Padaria");
    company.post();
    company.close();
    company.open();
    QCOMPARE(company.asString("ENDEREÇO"), QString("Rua das Flores"));
    QCOMPARE(company.asString("Endereço"), QString("Rua das Flores"));
}

void TestData::monthWithCedillaStoredAndComparedUnchanged() {
    db_->exec("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, PERIODO, ANO) VALUES (1, :p, '2024')",
              {{"p", "MARÇO"}});
    db_->exec("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, PERIODO, ANO) VALUES (2, 'MARCO', '2024')");
    QCOMPARE(
        db_->scalar("SELECT count(*) FROM TB_MEI_RECEITAS WHERE PERIODO = :p", {{"p", "MARÇO"}})
            .toInt(),
        1);
    QCOMPARE(db_->scalar("SELECT PERIODO FROM TB_MEI_RECEITAS WHERE ID_TRANS = 1").toString(),
             QString("MARÇO"));
}

void TestData::textAndIntegerYears() {
    db_->exec("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, ANO) VALUES (1, '2025')");
    db_->exec("INSERT INTO TB_MEI_COMERCIO (ID_TRANS, ANO) VALUES (1, 2025)");
    db_->exec("INSERT INTO TB_MEI_NFS (NUMERO_NF, ANO) VALUES ('12', '2025')");
    for (const QVariant& year : {QVariant("2025"), QVariant(2025)}) {
        QCOMPARE(db_->scalar("SELECT count(*) FROM TB_MEI_RECEITAS WHERE ANO = :a", {{"a", year}})
                     .toInt(),
                 1);
        QCOMPARE(db_->scalar("SELECT count(*) FROM TB_MEI_COMERCIO WHERE ANO = :a", {{"a", year}})
                     .toInt(),
                 1);
        QCOMPARE(
            db_->scalar("SELECT count(*) FROM TB_MEI_NFS WHERE ANO = :a", {{"a", year}}).toInt(),
            1);
    }
    // Unquoted and quoted literals, as statements built from text write them.
    QCOMPARE(db_->scalar("SELECT count(*) FROM TB_MEI_COMERCIO WHERE ANO=2025").toInt(), 1);
    QCOMPARE(db_->scalar("SELECT count(*) FROM TB_MEI_RECEITAS WHERE ANO=2025").toInt(), 1);
    // Stored as given: text in the summary table, integer in the detail tables.
    QCOMPARE(db_->scalar("SELECT typeof(ANO) FROM TB_MEI_RECEITAS").toString(), QString("text"));
    QCOMPARE(db_->scalar("SELECT typeof(ANO) FROM TB_MEI_NFS").toString(), QString("integer"));
}

void TestData::emptyTableMaximumIsNull() {
    QVERIFY(db_->scalar("Select Max(ID_TRANS) as nCocInc from TB_MEI_RECEITAS").isNull());
}

void TestData::deletingSummaryRowTakesDetailRows() {
    db_->exec("INSERT INTO TB_MEI_RECEITAS (ID_TRANS) VALUES (1), (2)");
    db_->exec("INSERT INTO TB_MEI_COMERCIO (ID_TRANS) VALUES (1)");
    db_->exec("INSERT INTO TB_MEI_INDUSTRIA (ID_TRANS) VALUES (1)");
    db_->exec("INSERT INTO TB_MEI_SERVICO (ID_TRANS) VALUES (2)");
    Dataset summary(*db_, "summary");
    summary.setTableName("TB_MEI_RECEITAS");
    summary.open();
    QVERIFY(summary.locate("ID_TRANS", 1));
    summary.deleteCurrent();
    QCOMPARE(db_->scalar("SELECT count(*) FROM TB_MEI_COMERCIO").toInt(), 0);
    QCOMPARE(db_->scalar("SELECT count(*) FROM TB_MEI_INDUSTRIA").toInt(), 0);
    QCOMPARE(db_->scalar("SELECT count(*) FROM TB_MEI_SERVICO").toInt(), 1);
    QCOMPARE(db_->scalar("SELECT count(*) FROM TB_MEI_RECEITAS").toInt(), 1);
}

void TestData::postingNumbersAreUnique() {
    db_->exec("INSERT INTO TB_MEI_RECEITAS (ID_TRANS) VALUES (1)");
    QVERIFY_THROWS_EXCEPTION(DbError,
                             db_->exec("INSERT INTO TB_MEI_RECEITAS (ID_TRANS) VALUES (1)"));
}

void TestData::moneyColumnsRefuseFloatingPoint() {
    QVERIFY_THROWS_EXCEPTION(DbError,
                             db_->exec("INSERT INTO TB_MEI_NFS (VALOR) VALUES (:v)", {{"v", 0.1}}));
    QVERIFY_THROWS_EXCEPTION(DbError, db_->exec("INSERT INTO TB_MEI_NFS (VALOR) VALUES ('1,5')"));
}

void TestData::missingFileIsAnErrorNotANewDatabase() {
    Database db;
    const QString missing = app_->path("Base/outro.mdb");
    QVERIFY_THROWS_EXCEPTION(DbError, db.open(missing));
    QVERIFY(!QFile::exists(missing));
    QVERIFY(!db.isOpen());
}

void TestData::notADatabaseIsAnError() {
    const QString text = app_->path("texto.mdb");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    Database db;
    QVERIFY_THROWS_EXCEPTION(DbError, db.open(text));
    QVERIFY(!db.isOpen());
}

void TestData::missingTablesAndColumnsAreListed() {
    QVERIFY(Schema::instance().missingIn(*db_).isEmpty());
    db_->exec("DROP TABLE TB_MEI_RELATORIO");
    db_->exec("DROP INDEX IX_MEI_NFS_ANO_PERIODO");
    db_->exec("ALTER TABLE TB_MEI_NFS DROP COLUMN PERIODO");
    QCOMPARE(Schema::instance().missingIn(*db_),
             QStringList({"TB_MEI_NFS.PERIODO", "TB_MEI_RELATORIO"}));
    Dataset reports(*db_, "reports");
    reports.setTableName("TB_MEI_RELATORIO");
    QVERIFY_THROWS_EXCEPTION(DbError, reports.open());
    Dataset invoices(*db_, "invoices");
    invoices.setTableName("TB_MEI_NFS");
    QVERIFY_THROWS_EXCEPTION(DbError, invoices.open());
}

void TestData::errorsCarryTheStatement() {
    try {
        db_->exec("SELECT nada FROM TB_MEI_RECEITAS");
        QFAIL("no error");
    } catch (const DbError& e) {
        QCOMPARE(e.sql(), QString("SELECT nada FROM TB_MEI_RECEITAS"));
        QVERIFY(e.message().contains("SELECT nada FROM TB_MEI_RECEITAS"));
    }
    // A parameter without a value is an error, not a silent NULL.
    QVERIFY_THROWS_EXCEPTION(DbError, db_->exec("SELECT * FROM TB_USUARIO WHERE NOME = :pNome"));
}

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
    const QString file = app_->path("Base/outro.mdb");
    createDatabase(file);
    if (leftInWal) {
        Database other;
        other.open(file);
        QCOMPARE(other.scalar("PRAGMA journal_mode = WAL").toString(), QString("wal"));
    }
    Database::setBusyTimeout(std::chrono::milliseconds(timeoutMs));
    const auto restore = qScopeGuard([] { Database::setBusyTimeout({}); });
    Database db;
    db.open(file);
    QCOMPARE(db.scalar("PRAGMA journal_mode").toString(), QString("delete"));
    QCOMPARE(db.scalar("PRAGMA synchronous").toInt(), 2); // FULL
    QCOMPARE(db.scalar("PRAGMA foreign_keys").toInt(), 1);
    QCOMPARE(db.scalar("PRAGMA busy_timeout").toInt(),
             timeoutMs > 0 ? timeoutMs : Database::BusyTimeoutMs);
    {
        Transaction t(db);
        db.exec("INSERT INTO TB_USUARIO (NOME) VALUES ('ANA')");
        QVERIFY(QFile::exists(file + "-journal"));
        QVERIFY(!QFile::exists(file + "-wal"));
        t.commit();
    }
    QVERIFY(!QFile::exists(file + "-journal"));
    QVERIFY(!QFile::exists(file + "-wal"));
}

void TestData::datasetBrowsesASnapshot() {
    db_->exec("INSERT INTO TB_USUARIO (NOME) VALUES ('ANA'), ('BIA'), ('CAU')");
    Dataset users(*db_, "users");
    users.setTableName("TB_USUARIO");
    users.open();
    QCOMPARE(users.recordCount(), 3);
    QCOMPARE(users.recNo(), 0);
    QVERIFY(!users.eof());
    QStringList names;
    for (users.first(); !users.eof(); users.next())
        names << users.asString("nome");
    QCOMPARE(names, QStringList({"ANA", "BIA", "CAU"}));
    // Others' changes appear on the next open only.
    Database other;
    other.open(app_->databasePath());
    other.exec("INSERT INTO TB_USUARIO (NOME) VALUES ('DUDA')");
    QCOMPARE(users.recordCount(), 3);
    users.refresh();
    QCOMPARE(users.recordCount(), 4);
    // An empty result.
    Dataset none(*db_, "none");
    none.setSql("select * from TB_usuario where NOME = :pNome");
    none.setParam("pNome", "ZÉ");
    none.open();
    QVERIFY(none.isEmpty());
    QVERIFY(none.eof());
    QCOMPARE(none.recNo(), -1);
    QVERIFY(none.value("NOME").isNull());
}

void TestData::datasetEditsAppendsAndDeletes() {
    Dataset invoices(*db_, "invoices");
    invoices.setTableName("TB_MEI_NFS");
    invoices.open();
    invoices.append();
    QCOMPARE(invoices.state(), Dataset::State::Insert);
    invoices.setValue("NUMERO_NF", "A12-3");
    invoices.setValue("VALOR", QVariant::fromValue(*Money::parse("1.234,56")));
    invoices.setValue("DATA", QDate(2024, 3, 15));
    invoices.setValue("ANO", 2024);
    invoices.post();
    QCOMPARE(invoices.state(), Dataset::State::Browse);
    QVERIFY(invoices.asInteger("ID") > 0);
    QCOMPARE(db_->scalar("SELECT VALOR FROM TB_MEI_NFS").toLongLong(), 12345600LL);
    QCOMPARE(db_->scalar("SELECT DATA FROM TB_MEI_NFS").toString(), QString("2024-03-15"));

    invoices.edit();
    invoices.setValue("NUMERO_NF", "A12-4");
    invoices.cancel();
    QCOMPARE(invoices.asString("NUMERO_NF"), QString("A12-3"));
    QCOMPARE(db_->scalar("SELECT NUMERO_NF FROM TB_MEI_NFS").toString(), QString("A12-3"));

    invoices.edit();
    invoices.setValue("NUMERO_NF", "A12-5");
    invoices.post();
    QCOMPARE(db_->scalar("SELECT NUMERO_NF FROM TB_MEI_NFS").toString(), QString("A12-5"));
    QCOMPARE(invoices.asDate("DATA"), QDate(2024, 3, 15));
    QCOMPARE(invoices.asString("DATA"), QString("15/03/2024"));

    invoices.deleteCurrent();
    QVERIFY(invoices.isEmpty());
    QCOMPARE(db_->scalar("SELECT count(*) FROM TB_MEI_NFS").toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(Error, invoices.deleteCurrent());
    QVERIFY_THROWS_EXCEPTION(Error, invoices.edit());
}

void TestData::datasetConvertsBrazilianTextOnAssignment() {
    Dataset invoices(*db_, "invoices");
    invoices.setTableName("TB_MEI_NFS");
    invoices.open();
    invoices.append();
    invoices.setValue("VALOR", "1.234,56");
    invoices.setValue("DATA", "31/01/2024");
    invoices.setValue("ANO", "2024");
    QVERIFY_THROWS_EXCEPTION(Error, invoices.setValue("VALOR", "12,345,6"));
    QVERIFY_THROWS_EXCEPTION(Error, invoices.setValue("DATA", "31/02/2024"));
    QVERIFY_THROWS_EXCEPTION(Error, invoices.setValue("ANO", "2024,"));
    invoices.post();
    QCOMPARE(invoices.asMoney("VALOR"), Money::fromCents(123456));
    QCOMPARE(invoices.asDate("DATA"), QDate(2024, 1, 31));
    QCOMPARE(db_->scalar("SELECT typeof(ANO) || ANO FROM TB_MEI_NFS").toString(),
             QString("integer2024"));
}

void TestData::datasetRefusesWritesOutsideEditAndToKeys() {
    db_->exec("INSERT INTO TB_USUARIO (NOME) VALUES ('ANA')");
    Dataset users(*db_, "users");
    users.setTableName("TB_USUARIO");
    QVERIFY_THROWS_EXCEPTION(Error, users.value("NOME"));
    users.open();
    QVERIFY_THROWS_EXCEPTION(Error, users.setValue("NOME", "BIA"));
    users.edit();
    QVERIFY_THROWS_EXCEPTION(Error, users.setValue("COD_USU", 99));
    QVERIFY_THROWS_EXCEPTION(Error, users.setValue("NAO_EXISTE", 1));
}

void TestData::datasetParametersByNameWithoutCase() {
    db_->exec("INSERT INTO TB_USUARIO (NOME) VALUES ('ADMIN'), ('ANA')");
    Dataset query(*db_, "query");
    query.setSql("select * from tb_usuario Where nome=:pNome");
    query.setParam("PNOME", "ADMIN");
    query.open();
    QCOMPARE(query.recordCount(), 1);
    query.close();
    query.setParam("pnome", "ANA");
    query.open();
    QCOMPARE(query.asString("NOME"), QString("ANA"));
    // Replacing the statement closes the dataset.
    query.setSql("select * from tb_usuario");
    QVERIFY(!query.isActive());
}

void TestData::datasetLocate() {
    db_->exec("INSERT INTO TB_MEI_NFS (NUMERO_NF, VALOR, ANO) VALUES ('12', 10000, 2024), "
              "('112', 25000, 2024), ('a12-3', 5000, 2025)");
    Dataset invoices(*db_, "invoices");
    invoices.setTableName("TB_MEI_NFS");
    invoices.open();
    QVERIFY(invoices.locate("VALOR", "2,50"));
    QCOMPARE(invoices.asString("NUMERO_NF"), QString("112"));
    QVERIFY(invoices.locate("ANO", 2025));
    QCOMPARE(invoices.asString("NUMERO_NF"), QString("a12-3"));
    QVERIFY(!invoices.locate("NUMERO_NF", "A12-3"));
    QCOMPARE(invoices.asString("NUMERO_NF"), QString("a12-3"));
    invoices.first();
    QVERIFY(invoices.locate("NUMERO_NF", "A12-3", Qt::CaseInsensitive));
    QCOMPARE(invoices.recNo(), 2);
}

void TestData::rowDeletedByAnotherStation_data() {
    QTest::addColumn<bool>("deleting"); // false: an edit posted
    QTest::addColumn<QString>("message");
    QTest::newRow("edit") << false
                          << "O registro não foi encontrado para ser alterado; ele pode ter sido "
                             "excluído por outra estação.";
    QTest::newRow("delete") << true
                            << "O registro não foi encontrado para ser excluído; ele pode ter "
                               "sido excluído por outra estação.";
}

// Another station deletes the row this one shows: changing or deleting it here is refused with
// the reason, never taken as done, and nothing is written.
void TestData::rowDeletedByAnotherStation() {
    QFETCH(bool, deleting);
    QFETCH(QString, message);
    db_->exec("INSERT INTO TB_USUARIO (NOME, SETOR) VALUES ('ANA', 'CAIXA'), ('BIA', 'CAIXA')");
    Dataset users(*db_, "users");
    users.setTableName("TB_USUARIO");
    users.open();
    QVERIFY(users.locate("NOME", "ANA"));
    {
        Database other;
        other.open(app_->databasePath());
        other.exec("DELETE FROM TB_USUARIO WHERE NOME = 'ANA'");
    }
    try {
        if (deleting) {
            users.deleteCurrent();
        } else {
            users.edit();
            users.setValue("SETOR", "GERENCIA");
            users.post();
        }
        QFAIL("the change was taken as done");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(db_->scalar("SELECT group_concat(NOME || '/' || SETOR) FROM TB_USUARIO").toString(),
             QString("BIA/CAIXA"));
    // The row is still shown as it was read, for the user to refresh.
    QCOMPARE(users.recordCount(), 2);
    QCOMPARE(users.asString("NOME"), QString("ANA"));
}

void TestData::datasetDisplayFormatsAndModel() {
    db_->exec("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, COM_TOTAL, IND_TOTAL, SERV_TOTAL, ANO, "
              "PERIODO, EMPRESA_NOME) "
              "VALUES (1, 12345600, 0, 5000, '2024', 'MARÇO', 'Padaria')");
    Dataset list(*db_, "list");
    list.setSql("SELECT Sum(COM_TOTAL+IND_TOTAL+SERV_TOTAL) AS somaDeReceitas, PERIODO "
                "FROM TB_MEI_RECEITAS GROUP BY PERIODO");
    list.declareField("somaDeReceitas", FieldKind::Money);
    DatasetModel model(&list, "DSlist");
    model.setColumns({{"PERIODO", "Período"}, {"somaDeReceitas", "Total das Receitas"}, {"", ""}});
    list.open();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QString("1235,06"));
    list.setDisplayFormat("SOMADERECEITAS", ",0.00;-,0.00");
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QString("1.235,06"));
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QString("MARÇO"));
    QCOMPARE(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QString());
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("Total das Receitas"));
    list.close();
    QCOMPARE(model.rowCount(), 0);
}

void TestData::queryOfOneTableIsEditable() {
    Dataset query(*db_, "QRusuario");
    query.setSql("select * from tb_usuario Where nome=:pNome");
    query.setParam("pNome", "ADMIN");
    query.open();
    QVERIFY(query.isEmpty());
    query.append();
    query.setValue("nome", "ADMIN");
    query.setValue("SETOR", "ADMIN");
    query.setValue("LOGADO", "N");
    query.post();
    QCOMPARE(db_->scalar("SELECT SETOR FROM TB_USUARIO WHERE NOME = 'ADMIN'").toString(),
             QString("ADMIN"));
    QVERIFY(db_->scalar("SELECT AUTONOMIA FROM TB_USUARIO").isNull());
}

void TestData::aggregateIsReadOnly() {
    db_->exec("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, ANO) VALUES (1, '2024')");
    Dataset counts(*db_, "counts");
    counts.setSql("SELECT COUNT(*) AS Total FROM TB_mei_Receitas");
    counts.open();
    QCOMPARE(counts.asInteger("Total"), 1);
    counts.edit();
    QVERIFY_THROWS_EXCEPTION(Error, counts.post());
}

void TestData::appendingToAnUnreadTable() {
    db_->exec("INSERT INTO TB_MEI_RELATORIO (PERIODO, ANO) VALUES ('MAIO', 2024)");
    Dataset reports(*db_, "reports");
    reports.setTableName("TB_MEI_RELATORIO");
    reports.open();
    reports.append();
    reports.setValue("PERIODO", "JUNHO");
    reports.setValue("VALOR", "10,5");
    reports.post();
    QCOMPARE(reports.state(), Dataset::State::Browse);
    // The snapshot, read now, holds both rows.
    QCOMPARE(reports.recordCount(), 2);
    QVERIFY(reports.locate("PERIODO", "JUNHO"));
    QCOMPARE(reports.asMoney("VALOR"), Money::fromCents(1050));
    reports.append();
    reports.setValue("PERIODO", "JULHO");
    reports.post();
    QCOMPARE(reports.recordCount(), 3);
    QCOMPARE(reports.asString("PERIODO"), QString("JULHO"));
}

void TestData::modelFollowsItsDataset_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("columns");
    QTest::newRow("query, every field") << "query" << false;
    QTest::newRow("query, chosen columns") << "query" << true;
    QTest::newRow("table") << "table" << true;
    QTest::newRow("table opened for appending") << "appending" << true;
}

// The model checker watches every change a window makes through the dataset.
void TestData::modelFollowsItsDataset() {
    QFETCH(QString, kind);
    QFETCH(bool, columns);
    db_->exec("INSERT INTO TB_MEI_NFS (NUMERO_NF, VALOR, ANO) VALUES ('10', 10000, 2024), "
              "('20', 25000, 2024), ('90', 100, 2023)");
    Dataset invoices(*db_, "invoices");
    if (kind == "query") {
        invoices.setSql("select * from TB_MEI_NFS where ANO = :pAno");
        invoices.setParam("pAno", 2024);
    } else {
        invoices.setTableName("TB_MEI_NFS");
    }
    DatasetModel model(&invoices, "DSinvoices");
    if (columns)
        model.setColumns({{"NUMERO_NF", "NF"}, {"VALOR", "Valor"}, {"", ""}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int initial = kind == "query" ? 2 : 3;
    if (kind == "appending") {
        invoices.openForAppending();
        // Nothing read, nothing shown: the grid of such a table never reads it.
        QCOMPARE(model.rowCount(), 0);
    } else {
        invoices.open();
        QCOMPARE(model.rowCount(), initial);
    }
    const int valor = columns ? 1 : static_cast<int>(invoices.fieldNames().indexOf("VALOR"));
    const int numero = columns ? 0 : static_cast<int>(invoices.fieldNames().indexOf("NUMERO_NF"));

    invoices.append();
    invoices.setValue("NUMERO_NF", "30");
    invoices.setValue("VALOR", "1,50");
    invoices.setValue("ANO", 2024);
    invoices.post();
    // Looking at the rows reads a table opened for appending, and its grid follows.
    invoices.first();
    QCOMPARE(model.rowCount(), initial + 1);

    QVERIFY(invoices.locate("NUMERO_NF", "20"));
    invoices.edit();
    invoices.setValue("NUMERO_NF", "21");
    QCOMPARE(model.index(invoices.recNo(), numero).data().toString(), QString("21"));
    invoices.post();
    invoices.setDisplayFormat("VALOR", ",0.00;-,0.00");
    QCOMPARE(model.index(invoices.recNo(), valor).data().toString(), QString("2,50"));
    invoices.deleteCurrent();
    QCOMPARE(model.rowCount(), initial);

    Database other;
    other.open(app_->databasePath());
    other.exec("INSERT INTO TB_MEI_NFS (NUMERO_NF, VALOR, ANO) VALUES ('40', 700, 2024)");
    invoices.refresh();
    QCOMPARE(model.rowCount(), initial + 1);
    invoices.last();
    QCOMPARE(model.index(model.rowCount() - 1, numero).data().toString(), QString("40"));
    invoices.close();
    QCOMPARE(model.rowCount(), 0);
}

void TestData::lockedFileNeverThrowsFromTheModel_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("query") << "query";
    QTest::newRow("table") << "table";
    QTest::newRow("table opened for appending") << "appending";
}

// Another program holds the file past the busy timeout after the dataset opened, while a grid
// lays itself out and paints.
void TestData::lockedFileNeverThrowsFromTheModel() {
    QFETCH(QString, kind);
    db_->exec("INSERT INTO TB_USUARIO (NOME) VALUES ('ANA'), ('BIA')");
    db_->exec("PRAGMA busy_timeout = 200");
    Dataset users(*db_, "users");
    if (kind == "query")
        users.setSql("select * from TB_usuario");
    else
        users.setTableName("TB_USUARIO");
    DatasetModel model(&users, "DSusers");
    model.setColumns({{"NOME", "Nome"}, {"SETOR", "Setor"}});
    kind == "appending" ? users.openForAppending() : users.open();

    Database other;
    other.open(app_->databasePath());
    other.exec("BEGIN EXCLUSIVE");
    auto release = qScopeGuard([&] { other.exec("ROLLBACK"); });

    const int shown = kind == "appending" ? 0 : 2;
    QCOMPARE(model.rowCount(), shown);
    QCOMPARE(model.columnCount(), 2);
    if (shown > 0) {
        QCOMPARE(model.index(1, 0).data().toString(), QString("BIA"));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Nome"));
    }
    // A window opened now lays out and paints its grid.
    DBGrid grid;
    grid.setDataSource(&model);
    grid.setColumns({{"NOME", "Nome", 100}, {"SETOR", "Setor", 100}});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(!grid.grab().isNull());
    if (kind == "appending") {
        // Reading its rows is an action of the program, which is told why it failed.
        QVERIFY_THROWS_EXCEPTION(DbError, users.recordCount());
        QCOMPARE(model.rowCount(), 0);
    }
    // Reading again is where a failure surfaces, as an error the caller shows.
    QVERIFY_THROWS_EXCEPTION(DbError, users.refresh());
    QVERIFY(!users.isActive());
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).data().isValid());
    QVERIFY(!grid.grab().isNull());

    release.dismiss();
    other.exec("ROLLBACK");
    users.open();
    QCOMPARE(model.rowCount(), 2);
}

QTEST_MAIN(TestData)
#include "tst_data.moc"
