// The updater's two helper programs, built and started as the updater starts them, on real
// database files of the program: the linked-table probe and the database upgrade.
#include "platform/IniFile.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Database.h"
#include "tests/support/CoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Texts of a table row or an expectation.
QStringList texts(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// The helpers' paths come from the build as string-literal macros.
const QString kProbe = QStringLiteral(CHECK_LINKED_TABLES);
const QString kUpgrade = QStringLiteral(ATUALIZAR_CAMPOS);

// code stays -1 when the program did not end normally. out and err hold its non-empty output
// lines.
struct Run {
    int code = -1;
    QStringList out;
    QStringList err;
};

QStringList linesOf(const QByteArray& bytes) {
    // SkipEmptyParts drops blank lines and the empty piece after the final newline. Carriage
    // returns are not removed.
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Run run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    Run result;
    // A helper that fails to start, runs past 30 seconds or crashes gives code -1 and a single
    // error line, so any test checking code or err fails visibly.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        result.err << QStringLiteral("the program did not end by itself");
        return result;
    }
    result.code = process.exitCode();
    result.out = linesOf(process.readAllStandardOutput());
    result.err = linesOf(process.readAllStandardError());
    return result;
}

void execOn(const QString& file, const QStringList& statements) {
    Database db;
    db.open(file);
    for (const QString& sql : statements)
        db.exec(sql);
}

// Tables and views of a database file, the engine's own left out.
QStringList objectsOf(const QString& file) {
    Database db;
    db.open(file);
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN "
                               "('table', 'view') AND name NOT LIKE 'sqlite%' ORDER BY name"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList withPrefix(const QStringList& lines, const QString& prefix) {
    QStringList names;
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            names << line.mid(prefix.size());
    return names;
}

// Declared type of each column of a table, by name.
QMap<QString, QString> columnTypes(const QString& file, const QString& table) {
    Database db;
    db.open(file);
    QSqlQuery q = db.exec(QStringLiteral("SELECT name, type FROM pragma_table_info(:pTabela)"),
                          {{QStringLiteral("pTabela"), table}});
    QMap<QString, QString> types;
    while (q.next())
        types.insert(q.value(0).toString(), q.value(1).toString());
    return types;
}

// Spoils the header of the file's second page, a table's page: the engine's check finds it.
void damageSecondPage(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(100);
    // The page size is stored big-endian at bytes 16 and 17 of the SQLite header, and the value 1
    // stands for 65536.
    int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    if (pageSize == 1)
        pageSize = 65536;
    // The file must hold at least two pages for the second one to exist.
    QVERIFY(file.size() >= 2 * pageSize);
    // Page 1 starts at offset 0 and holds the 100-byte file header, so page 2 starts at offset
    // pageSize.
    QVERIFY(file.seek(pageSize));
    // Twelve 0xff bytes overwrite the b-tree page header, which gives the page an invalid type.
    file.write(QByteArray(12, '\xff'));
}

const QStringList kReportPrefixes{QStringLiteral("Tabela criada:"),
                                  QStringLiteral("Campo adicionado:")};

// Only the lines that announce an added table or column are kept, in output order, so other
// progress text does not affect comparisons.
QStringList reports(const QStringList& lines) {
    QStringList result;
    for (const QString& line : lines)
        for (const QString& prefix : kReportPrefixes)
            if (line.startsWith(prefix))
                result << line;
    return result;
}

} // namespace

class TestRenvioHelpers : public QObject {
    Q_OBJECT
private slots:
    void probe_data();
    void probe();
    void probeOnAWorkstation_data();
    void probeOnAWorkstation();
    void probeWithoutADatabase_data();
    void probeWithoutADatabase();

    void upgradeAddsTablesAndColumnsKeepingTheData();
    void upgradeWithNothingToAdd_data();
    void upgradeWithNothingToAdd();
    void upgradeRefusesAnUnsoundReference_data();
    void upgradeRefusesAnUnsoundReference();
    void upgradeFailingMidwayChangesNothing();
};

// A non-empty modo is written to the connection file, and an empty one writes none. setup runs on
// the database before the probe, and linked lists the names the probe must report as linked.
void TestRenvioHelpers::probe_data() {
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("linked");
    QTest::newRow("plain database, no connection file") << "" << QStringList{} << QStringList{};
    QTest::newRow("server") << "servidor" << QStringList{} << QStringList{};
    // "estacao" without the cedilla is not the workstation mode, which is written "estação" in
    // probeOnAWorkstation.
    QTest::newRow("mode in other letters is no workstation")
        << "estacao" << QStringList{} << QStringList{};
    // The table is renamed and a view takes its name: the view is reported linked, and the renamed
    // table is reported as local.
    QTest::newRow("view standing for a table")
        << "servidor"
        << texts({"ALTER TABLE TB_MEI_NFS RENAME TO TB_MEI_NFS_SERVIDOR",
                  "CREATE VIEW TB_MEI_NFS AS SELECT * FROM TB_MEI_NFS_SERVIDOR"})
        << texts({"TB_MEI_NFS"});
    QTest::newRow("virtual table")
        << "" << texts({"CREATE VIRTUAL TABLE TB_BUSCA USING fts5(texto)"}) << texts({"TB_BUSCA"});
}

void TestRenvioHelpers::probe() {
    QFETCH(QString, modo);
    QFETCH(QStringList, setup);
    QFETCH(QStringList, linked);
    CoreTestApp app;
    if (!modo.isEmpty())
        app.writeBaseServ(modo);
    execOn(app.databasePath(), setup);
    const QString output = app.path(QStringLiteral("Tabelas.txt"));

    // The helper takes the database path and the report path.
    const Run r = run(kProbe, {app.databasePath(), output});
    QCOMPARE(r.code, 0);
    const QStringList lines = linesOf(readBytes(output));
    QCOMPARE(withPrefix(lines, QStringLiteral("VINCULADA: ")), linked);
    // Every other table is named as the file's own.
    QStringList local = objectsOf(app.databasePath());
    for (const QString& name : linked)
        local.removeAll(name);
    QCOMPARE(withPrefix(lines, QStringLiteral("LOCAL: ")), local);
    // This guards against a database without the program's tables letting empty lists pass.
    QVERIFY(local.contains(QStringLiteral("TB_MEI_RECEITAS")));
    // Standard output repeats the report's lines exactly.
    QCOMPARE(r.out, lines);
}

void TestRenvioHelpers::probeOnAWorkstation_data() {
    QTest::addColumn<bool>("ownFile");
    QTest::addColumn<bool>("sharedFile");
    QTest::newRow("its own file") << true << false;
    QTest::newRow("only the shared file") << false << true;
    QTest::newRow("both") << true << true;
}

// A workstation works on the server's database: whatever its folder holds, the updater must
// change nothing there, so every table is reported linked.
void TestRenvioHelpers::probeOnAWorkstation() {
    QFETCH(bool, ownFile);
    QFETCH(bool, sharedFile);
    CoreTestApp app;
    QTemporaryDir server;
    // The shared database sits in Base under the folder named by acesso/banco, and that folder is
    // written with a trailing slash.
    const QString shared = server.filePath(QStringLiteral("Base/BD.mdb"));
    if (sharedFile) {
        createDatabase(shared);
        execOn(shared, {QStringLiteral("CREATE TABLE TB_SO_NO_SERVIDOR (ID INTEGER)")});
    }
    if (!ownFile)
        QVERIFY(QFile::remove(app.databasePath()));
    IniFile ini(app.path(QStringLiteral("BaseServ.ini")));
    ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"),
                    server.path() + QLatin1Char('/'));
    ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"), QStringLiteral("estação"));
    const QString output = app.path(QStringLiteral("Tabelas.txt"));

    const Run r = run(kProbe, {app.databasePath(), output});
    QCOMPARE(r.code, 0);
    const QStringList lines = linesOf(readBytes(output));
    // The expected list is the union of both files' objects, without duplicates, sorted like the
    // report.
    QStringList expected = ownFile ? objectsOf(app.databasePath()) : QStringList{};
    if (sharedFile)
        for (const QString& name : objectsOf(shared))
            if (!expected.contains(name))
                expected << name;
    expected.sort();
    QVERIFY(expected.contains(QStringLiteral("TB_MEI_RECEITAS")));
    QCOMPARE(withPrefix(lines, QStringLiteral("VINCULADA: ")), expected);
    QCOMPARE(withPrefix(lines, QStringLiteral("LOCAL: ")), QStringList{});
    // The probe neither deletes the workstation's own file nor creates a missing one.
    QCOMPARE(QFile::exists(app.databasePath()), ownFile);
}

void TestRenvioHelpers::probeWithoutADatabase_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not a database") << "text";
    QTest::newRow("workstation, neither its own nor the shared file") << "workstation";
}

// No report is written, so the updater cannot take a database it never read for one without
// linked tables by mistake; a missing file is not made.
void TestRenvioHelpers::probeWithoutADatabase() {
    QFETCH(QString, kind);
    CoreTestApp app;
    // The database that CoreTestApp made is removed; the "missing" row leaves it so.
    QVERIFY(QFile::remove(app.databasePath()));
    if (kind == QStringLiteral("text")) {
        writeFile(app.databasePath(), "isto não é um banco de dados\n");
    }
    if (kind == QStringLiteral("workstation")) {
        IniFile ini(app.path(QStringLiteral("BaseServ.ini")));
        ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"),
                        app.path(QStringLiteral("servidor/")));
        ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"),
                        QStringLiteral("estação"));
    }
    const QString output = app.path(QStringLiteral("Tabelas.txt"));

    const Run r = run(kProbe, {app.databasePath(), output});
    // Exit code 3, with a message on standard error, marks a database that could not be read.
    QCOMPARE(r.code, 3);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!QFile::exists(output));
    // Only the text row leaves a file, so opening a missing database does not create it.
    QCOMPARE(QFile::exists(app.databasePath()), kind == QStringLiteral("text"));
}

void TestRenvioHelpers::upgradeAddsTablesAndColumnsKeepingTheData() {
    CoreTestApp app;
    const QString product = app.databasePath();
    const QString reference = app.path(QStringLiteral("Base/BaseOrigemMEI.mdb"));
    app.sql(QStringLiteral("INSERT INTO TB_MEI_NFS (NUMERO_NF, FORNECEDOR, VALOR, ANO) "
                           "VALUES ('123', 'ACME LTDA', 1500000, 2024)"));
    // The reference starts from the program's schema and gains two defaulted columns, a new table,
    // its index and one row.
    createDatabase(reference);
    execOn(
        reference,
        {QStringLiteral("ALTER TABLE TB_MEI_NFS ADD COLUMN CHAVE_ACESSO VARCHAR(44) "
                        "DEFAULT 'sem chave'"),
         QStringLiteral("ALTER TABLE TB_MEI_NFS ADD COLUMN FRETE MONEY NOT NULL DEFAULT 0"),
         QStringLiteral("CREATE TABLE TB_MEI_DAS (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "COMPETENCIA VARCHAR(7) NOT NULL, VALOR MONEY, PAGO DATETIME)"),
         QStringLiteral("CREATE INDEX IX_MEI_DAS_COMPETENCIA ON TB_MEI_DAS (COMPETENCIA)"),
         QStringLiteral("INSERT INTO TB_MEI_DAS (COMPETENCIA, VALOR) VALUES ('03/2024', 7160)")});

    // The reference comes first and the product database second.
    const Run r = run(kUpgrade, {reference, product});
    QCOMPARE(r.err, QStringList{});
    QCOMPARE(r.code, 0);
    // The new table is reported before the new columns, and the columns in the reference's order.
    QCOMPARE(reports(r.out),
             (texts({"Tabela criada: TB_MEI_DAS", "Campo adicionado: TB_MEI_NFS.CHAVE_ACESSO",
                     "Campo adicionado: TB_MEI_NFS.FRETE"})));

    // The reference's declared types, its index; none of its rows.
    QCOMPARE(columnTypes(product, QStringLiteral("TB_MEI_DAS")),
             columnTypes(reference, QStringLiteral("TB_MEI_DAS")));
    QCOMPARE(columnTypes(product, QStringLiteral("TB_MEI_NFS")),
             columnTypes(reference, QStringLiteral("TB_MEI_NFS")));
    QCOMPARE(
        columnTypes(product, QStringLiteral("TB_MEI_NFS")).value(QStringLiteral("CHAVE_ACESSO")),
        QStringLiteral("VARCHAR(44)"));
    QCOMPARE(app.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                       "AND name = 'IX_MEI_DAS_COMPETENCIA'"))
                 .toInt(),
             1);
    // The new table arrives without the reference's rows.
    QCOMPARE(app.scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_DAS")).toInt(), 0);
    // The invoice already registered keeps its values and takes the new columns' defaults.
    const QVariantMap row = app.row(QStringLiteral("SELECT * FROM TB_MEI_NFS"));
    QCOMPARE(row.value(QStringLiteral("NUMERO_NF")).toString(), QStringLiteral("123"));
    QCOMPARE(row.value(QStringLiteral("FORNECEDOR")).toString(), QStringLiteral("ACME LTDA"));
    QCOMPARE(row.value(QStringLiteral("VALOR")).toLongLong(), 1500000);
    QCOMPARE(row.value(QStringLiteral("CHAVE_ACESSO")).toString(), QStringLiteral("sem chave"));
    QCOMPARE(row.value(QStringLiteral("FRETE")).toLongLong(), 0);
    QCOMPARE(app.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

    // The program still works on the upgraded file; a second run finds nothing to add.
    std::unique_ptr<TDM> dm;
    // The program's data module must still open the upgraded file. The reset closes it before the
    // second run.
    connectDataModule(app, dm);
    dm.reset();
    const Run again = run(kUpgrade, {reference, product});
    QCOMPARE(again.code, 0);
    // A second run finds nothing left to add.
    QCOMPARE(reports(again.out), QStringList{});
}

void TestRenvioHelpers::upgradeWithNothingToAdd_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("same tables and columns") << "same";
    QTest::newRow("names in other letter case") << "case";
    QTest::newRow("product has more") << "more";
}

void TestRenvioHelpers::upgradeWithNothingToAdd() {
    QFETCH(QString, kind);
    CoreTestApp app;
    const QString product = app.databasePath();
    const QString reference = app.path(QStringLiteral("Base/BaseOrigemMEI.mdb"));
    if (kind == QStringLiteral("case")) {
        // The file is created empty first, and SQLite treats a zero-length file as an empty
        // database.
        QFile empty(reference);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        execOn(reference, {QStringLiteral("CREATE TABLE tb_mei_nfs (id INTEGER, numero_nf TEXT, "
                                          "Fornecedor TEXT)"),
                           QStringLiteral("CREATE TABLE Tb_Usuario (nome TEXT, Setor TEXT)")});
    } else {
        createDatabase(reference);
        // The product keeps a table and a column that the reference lacks: the upgrade adds but
        // never removes.
        if (kind == QStringLiteral("more"))
            execOn(reference, {QStringLiteral("DROP TABLE TB_MEI_RELATORIO"),
                               QStringLiteral("ALTER TABLE TB_MEI_NFS DROP COLUMN TIPO")});
    }
    const QByteArray before = readBytes(product);

    const Run r = run(kUpgrade, {reference, product});
    QCOMPARE(r.err, QStringList{});
    QCOMPARE(r.code, 0);
    QCOMPARE(reports(r.out), QStringList{});
    QVERIFY(r.out.contains(QStringLiteral("Nenhuma tabela ou campo a acrescentar.")));
    // Byte equality shows the helper wrote nothing at all when there was nothing to add.
    QVERIFY(readBytes(product) == before);
}

void TestRenvioHelpers::upgradeRefusesAnUnsoundReference_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not a database") << "text";
    QTest::newRow("damaged page") << "damaged";
    QTest::newRow("no tables (an empty download)") << "empty";
}

// A bad download is refused before the product database is opened: the file stays byte for byte.
void TestRenvioHelpers::upgradeRefusesAnUnsoundReference() {
    QFETCH(QString, kind);
    CoreTestApp app;
    const QString product = app.databasePath();
    const QString reference = app.path(QStringLiteral("Base/BaseOrigemMEI.mdb"));
    app.sql(QStringLiteral("INSERT INTO TB_MEI_NFS (NUMERO_NF) VALUES ('77')"));
    // The text row is an HTML error page, and the empty row is a zero-length file, which opens as
    // a database with no tables and is refused.
    if (kind == QStringLiteral("text") || kind == QStringLiteral("empty")) {
        writeFile(reference, kind == QStringLiteral("text")
                                 ? QByteArray("<html>404 Not Found</html>\n")
                                 : QByteArray());
    } else if (kind == QStringLiteral("damaged")) {
        createDatabase(reference);
        execOn(reference, {QStringLiteral("CREATE TABLE TB_NOVA (ID INTEGER)")});
        damageSecondPage(reference);
    }
    const QByteArray before = readBytes(product);

    const Run r = run(kUpgrade, {reference, product});
    // Exit code 3 marks a refused reference, and the first error line starts with "Erro: ".
    QCOMPARE(r.code, 3);
    QCOMPARE(reports(r.out), QStringList{});
    QVERIFY(!r.err.isEmpty());
    QVERIFY2(r.err.first().startsWith(QStringLiteral("Erro: ")), qPrintable(r.err.first()));
    QVERIFY(readBytes(product) == before);
    // No rollback journal may be left beside the product database.
    QVERIFY(!QFile::exists(product + QStringLiteral("-journal")));
    // The helper neither creates a missing reference nor deletes a bad one.
    QCOMPARE(QFile::exists(reference), kind != QStringLiteral("missing"));
}

// The new table and the first new column would go in, the next column cannot (NOT NULL without
// a default): nothing goes in, and nothing is reported as added.
void TestRenvioHelpers::upgradeFailingMidwayChangesNothing() {
    CoreTestApp app;
    const QString product = app.databasePath();
    const QString reference = app.path(QStringLiteral("Base/BaseOrigemMEI.mdb"));
    app.sql(
        QStringLiteral("INSERT INTO TB_USUARIO (NOME, AUTONOMIA) VALUES ('ANA', 'ADMINISTRADOR')"));
    createDatabase(reference);
    // TB_A_NOVA and CHAVE_ACESSO could be added, while TB_USUARIO is rebuilt with an EXIGIDO
    // column that is NOT NULL and has no default.
    execOn(reference, {QStringLiteral("CREATE TABLE TB_A_NOVA (ID INTEGER)"),
                       QStringLiteral("ALTER TABLE TB_MEI_NFS ADD COLUMN CHAVE_ACESSO VARCHAR(44)"),
                       QStringLiteral("DROP TABLE TB_USUARIO"),
                       QStringLiteral("CREATE TABLE TB_USUARIO (COD_USU INTEGER PRIMARY KEY, "
                                      "NOME VARCHAR(150), EXIGIDO INTEGER NOT NULL)")});
    const QByteArray before = readBytes(product);

    const Run r = run(kUpgrade, {reference, product});
    // Exit code 1, as opposed to 3, marks a failure while changing the product database.
    QCOMPARE(r.code, 1);
    QCOMPARE(reports(r.out), QStringList{});
    QVERIFY(!r.err.isEmpty());
    QVERIFY2(
        r.err.join(QLatin1Char('\n')).contains(QStringLiteral("Nenhuma alteração foi gravada")),
        qPrintable(r.err.join(QLatin1Char('\n'))));
    // The unchanged bytes and the absent TB_A_NOVA show the upgrade is all or nothing.
    QVERIFY(readBytes(product) == before);
    QCOMPARE(
        app.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'TB_A_NOVA'"))
            .toInt(),
        0);
}

// This builds main on a QCoreApplication, and the moc include is needed for the Q_OBJECT class
// defined here.
QTEST_GUILESS_MAIN(TestRenvioHelpers)
#include "tst_renvio_helpers.moc"
