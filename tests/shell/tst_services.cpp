// The services behind the main window, the login and the invoice register, on a real database and
// without any window: the dashboard counters and revenue list, the login check and the default
// user, the invoice searches, the store of an invoice and its document copy.
#include "platform/Clock.h"
#include "rendalo/access/Login.h"
#include "rendalo/access/Scramble.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/Invoices.h"
#include "rendalo/shell/Counters.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/Fixtures.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace {

using Counts = QList<std::optional<qint64>>;

// Puts the four dashboard counts in a fixed order (postings, years, reports, invoices), the same
// order the counter expectations below are written in.
Counts listOf(const DashboardCounts& c) {
    return {c.postings, c.years, c.reports, c.invoices};
}

// Turns the counts into one space-separated string where an empty optional shows as "-", so one
// QCOMPARE checks all four and shows which were never filled; for example {2, 1, nullopt, nullopt}
// gives "2 1 - -".
QString describe(const Counts& counts) {
    QStringList texts;
    for (const auto& c : counts)
        texts << (c ? QString::number(*c) : QStringLiteral("-"));
    return texts.join(QLatin1Char(' '));
}

// Adds an issued month report of 100.00, dated 10 February of its year, straight into the database
// file rather than through the data module.
void addReport(const CoreTestApp& app, const QString& periodo, int ano) {
    fixtures::MonthReport(periodo, ano)
        .amount(Money::fromCents(10000))
        .issued(QDate(ano, 2, 10))
        .add(app.databasePath());
}

// Opens its own connection and inserts a user who is not logged in, with the password scrambled by
// EnDecryptString and PasswordKey, because the login check compares against that stored form.
void addUser(const CoreTestApp& app, const QString& nome, const QString& senha,
             const QString& autonomia) {
    Database db;
    db.open(app.databasePath());
    db.exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME, SETOR, SENHA, AUTONOMIA, LOGADO) VALUES "
                           "(:n, 'LOJA', :s, :a, 'N')"),
            {{QStringLiteral("n"), nome},
             {QStringLiteral("s"), EnDecryptString(senha, PasswordKey)},
             {QStringLiteral("a"), autonomia}});
}

// Adds an invoice of 10.00 that is by default an incoming sale. The date is written only when
// valid, so an invoice added without one keeps a null DATA, which cancelStoresNothing checks.
void addInvoice(const CoreTestApp& app, const QString& numero, const QString& fornecedor,
                const QString& tipo = QStringLiteral("entrada"),
                const QString& vendaServ = QStringLiteral("venda"), const QDate& data = {}) {
    fixtures::Invoice invoice(numero);
    invoice.supplier(fornecedor).kind(tipo, vendaServ).amount(Money::fromCents(1000));
    if (data.isValid())
        invoice.date(data);
    invoice.add(app.databasePath());
}

// One stored invoice's columns by name; empty when there is no invoice of that number.
QVariantMap storedInvoice(const CoreTestApp& app, const QString& numero) {
    // Reads the row by number alone, so it assumes at most one invoice carries that number.
    return app.row(QStringLiteral("SELECT * FROM TB_MEI_NFS WHERE NUMERO_NF = :n"),
                   {{QStringLiteral("n"), numero}});
}

// A column of every row of a dataset, in its order.
QStringList columnOf(const Dataset& list, const QString& field) {
    // Uses the dataset's own row order without sorting, so callers can check ordering as well as
    // contents.
    QStringList values;
    for (int row = 0; row < list.recordCount(); ++row)
        values << list.valueAt(row, field).toString();
    return values;
}

} // namespace

// Runs the dashboard, login and invoice services on a fresh database for each test function. The
// windowless data module is the only way in, and the database is read directly to check what was
// written.
class TestServices : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void countersOnEmptyAndFilledDatabase();
    void failingCounterKeepsThoseBefore_data();
    void failingCounterKeepsThoseBefore();
    void revenueList_data();
    void revenueList();

    void login_data();
    void login();
    void loginThatCannotBeRecordedIsNotAccepted();
    void defaultUserIsAddedOnceAndLogsIn();

    void searchByNumber_data();
    void searchByNumber();
    void pickingBySupplierAndNumber();
    void storeNewInvoice_data();
    void storeNewInvoice();
    void changeStoredInvoice_data();
    void changeStoredInvoice();
    void cancelStoresNothing();
    void deletingTheListedInvoice();
    void documentCopy();

private:
    // Owns the database and its files for one test function; it is recreated in init.
    std::unique_ptr<CoreTestApp> app_;
    // Filled in by connectDataModule; each service call below goes through it.
    std::unique_ptr<TDM> dm_;
};

void TestServices::init() {
    app_ = std::make_unique<CoreTestApp>();
    // The clock is fixed so that anything derived from the current date is repeatable;
    // documentCopy relies on the year 2025 for its folder.
    Clock::setFixed(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    connectDataModule(*app_, dm_);
}

void TestServices::cleanup() {
    // The data module is released before the app whose database it is connected to, the reverse of
    // the order they were made in.
    dm_.reset();
    app_.reset();
}

void TestServices::countersOnEmptyAndFilledDatabase() {
    // The overload that returns its counts is used here; on an empty database every counter is
    // zero, not missing.
    QCOMPARE(describe(listOf(countDashboard(*dm_))), QStringLiteral("0 0 0 0"));

    // Postings of two years (one of them twice in a month, one a correction below zero), two
    // issued reports and one invoice.
    fixtures::Revenue(1, QStringLiteral("JANEIRO"), 2024).with(Money::fromCents(1000)).post(*dm_);
    // Activity 3 is posted through without, and the next line posts a negative amount; both rows
    // are still counted as postings.
    fixtures::Revenue(3, QStringLiteral("JANEIRO"), 2024).without(Money::fromCents(500)).post(*dm_);
    fixtures::Revenue(2, QStringLiteral("MARÇO"), 2024).with(Money::fromCents(-200)).post(*dm_);
    fixtures::Revenue(1, QStringLiteral("DEZEMBRO"), 2023).with(Money::fromCents(700)).post(*dm_);
    addReport(*app_, QStringLiteral("JANEIRO"), 2024);
    addReport(*app_, QStringLiteral("DEZEMBRO"), 2023);
    addInvoice(*app_, QStringLiteral("1"), QStringLiteral("ANA"));

    DashboardCounts counts;
    countDashboard(*dm_, counts);
    // Four postings are counted as rows, not as distinct months, even though two share JANEIRO
    // 2024. The two years are 2023 and 2024.
    QCOMPARE(describe(listOf(counts)), QStringLiteral("4 2 2 1"));
}

void TestServices::failingCounterKeepsThoseBefore_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("counts");
    // Dropping the postings table leaves even the year count unread, so the years come from the
    // same postings.
    QTest::newRow("postings: nothing counted")
        << QStringLiteral("TB_MEI_RECEITAS") << QStringLiteral("- - - -");
    QTest::newRow("reports: the postings and years")
        << QStringLiteral("TB_MEI_RELATORIO") << QStringLiteral("2 1 - -");
    // Only the invoice count fails, so the earlier three keep their values: 2 postings, 1 year and
    // 1 report.
    QTest::newRow("invoices: all but the last")
        << QStringLiteral("TB_MEI_NFS") << QStringLiteral("2 1 1 -");
}

void TestServices::failingCounterKeepsThoseBefore() {
    QFETCH(QString, table);
    QFETCH(QString, counts);
    fixtures::Revenue(1, QStringLiteral("JANEIRO"), 2024).with(Money::fromCents(100)).post(*dm_);
    fixtures::Revenue(1, QStringLiteral("MAIO"), 2024).with(Money::fromCents(100)).post(*dm_);
    addReport(*app_, QStringLiteral("JANEIRO"), 2024);
    addInvoice(*app_, QStringLiteral("1"), QStringLiteral("ANA"));
    // Dropping a table makes that counter's query fail partway through the refresh.
    app_->sql(QStringLiteral("DROP TABLE ") + table);

    // Counts of an earlier refresh do not leak into this one.
    DashboardCounts read{7, 7, 7, 7};
    // The error must name the dropped table. After it, read must hold only the counts taken before
    // the failure, with the rest empty rather than the 7s it started with, so the refresh clears
    // all four before counting.
    try {
        countDashboard(*dm_, read);
        QFAIL("no error");
    } catch (const std::exception& e) {
        QVERIFY2(errorText(e).contains(table, Qt::CaseInsensitive), qPrintable(errorText(e)));
    }
    QCOMPARE(describe(listOf(read)), counts);
    // The returning overload passes the same error on instead of giving back partial counts.
    QVERIFY_THROWS_EXCEPTION(std::exception, countDashboard(*dm_));
}

void TestServices::revenueList_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("rows");
    // The rows are written the way the list displays them: Brazilian number format, with the month
    // name and year. Commerce, industry and service sums are followed by their total.
    const QString alfaJan = QStringLiteral("ALFA|150,50|0,00|10,00|160,50|JANEIRO|2024");
    const QString alfaMar = QStringLiteral("ALFA|12.345,67|1.000,00|0,00|13.345,67|MARÇO|2024");
    const QString betaJan = QStringLiteral("BETA|0,00|0,00|230,00|230,00|JANEIRO|2024");
    QTest::newRow("whole year: one row per company and month")
        << 2024 << QString() << QStringList{alfaJan, alfaMar, betaJan};
    QTest::newRow("January: one row per company")
        << 2024 << QStringLiteral("JANEIRO") << QStringList{alfaJan, betaJan};
    QTest::newRow("March, with a cedilla")
        << 2024 << QStringLiteral("MARÇO") << QStringList{alfaMar};
    // GAMA's only posting is -500 cents, so a negative sum is shown as -5,00 and not dropped.
    QTest::newRow("other year, negative sum")
        << 2023 << QString()
        << QStringList{QStringLiteral("GAMA|0,00|0,00|-5,00|-5,00|DEZEMBRO|2023")};
    QTest::newRow("year without postings") << 2030 << QString() << QStringList{};
}

void TestServices::revenueList() {
    QFETCH(int, year);
    QFETCH(QString, month);
    QFETCH(QStringList, rows);
    const auto post = [&](int activity, const char* company, const QString& periodo, int ano,
                          qint64 cents) {
        // Each posting goes through the data module; the activity number picks the column its
        // amount is summed into.
        fixtures::Revenue(activity, periodo, ano)
            .with(Money::fromCents(cents))
            .company(QString::fromUtf8(company))
            .post(*dm_);
    };
    const QString jan = QStringLiteral("JANEIRO");
    // In January ALFA gets 10000 + 5050 under activity 1, giving the 150,50 commerce sum, and 1000
    // under activity 3, giving 10,00 service. The total is 160,50.
    post(1, "ALFA", jan, 2024, 10000);
    post(3, "ALFA", jan, 2024, 1000);
    post(1, "ALFA", jan, 2024, 5050);
    post(1, "ALFA", QStringLiteral("MARÇO"), 2024, 1234567);
    // In March, activity 2 gives ALFA's 1.000,00 industry sum, and the 1234567 cents under
    // activity 1 give 12.345,67 commerce, for 13.345,67 in all.
    post(2, "ALFA", QStringLiteral("MARÇO"), 2024, 100000);
    post(3, "BETA", jan, 2024, 25000);
    // BETA's correction is summed in: 25000 - 2000 = 23000 cents, shown as 230,00.
    post(3, "BETA", jan, 2024, -2000);
    post(3, "GAMA", QStringLiteral("DEZEMBRO"), 2023, -500);

    // An empty month means the whole year; otherwise only that month's name is kept. MARÇO must
    // match with its cedilla.
    openRevenueList(*dm_, year, month);
    // The list is read from the data module's revenue query, which openRevenueList reopens.
    const Dataset& list = *dm_->QRmeiReceitas;
    QStringList shown;
    for (int row = 0; row < list.recordCount(); ++row) {
        QStringList cells;
        for (const char* field : {"EMPRESA_NOME", "SomaDeCOM_TOTAL", "SomaDeIND_TOTAL",
                                  "SomaDeSERV_TOTAL", "somaDeReceitas", "PERIODO", "ANO"})
            cells << list.displayTextAt(row, QString::fromLatin1(field));
        shown << cells.join(QLatin1Char('|'));
    }
    // Both sides are sorted because only the set of rows is checked, not the order the query gives
    // them in.
    shown.sort();
    rows.sort();
    QCOMPARE(shown, rows);
}

void TestServices::login_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("level");
    QTest::newRow("operator") << QStringLiteral("MARIA") << QStringLiteral("SEGREDO") << true
                              << QStringLiteral("OPERACIONAL");
    QTest::newRow("administrator") << QStringLiteral("ANA") << QStringLiteral("XYZ") << true
                                   << QStringLiteral("ADMINISTRADOR");
    QTest::newRow("no level, accented name")
        << QStringLiteral("JOÃO") << QStringLiteral("ABC") << true << QString();
    QTest::newRow("wrong password")
        << QStringLiteral("MARIA") << QStringLiteral("ERRADA") << false << QString();
    QTest::newRow("another user's password")
        << QStringLiteral("MARIA") << QStringLiteral("XYZ") << false << QString();
    QTest::newRow("unknown user") << QStringLiteral("JOSE") << QStringLiteral("SEGREDO") << false
                                  << QString();
    // Names and passwords are compared exactly, so a change of case is a refusal.
    QTest::newRow("name in lower case")
        << QStringLiteral("maria") << QStringLiteral("SEGREDO") << false << QString();
    QTest::newRow("password in lower case")
        << QStringLiteral("MARIA") << QStringLiteral("segredo") << false << QString();
    // Typing the scrambled text from the table must not log in, so the check scrambles what is
    // typed instead of comparing it as given.
    QTest::newRow("the stored scrambled form typed in")
        << QStringLiteral("MARIA") << EnDecryptString(QStringLiteral("SEGREDO"), PasswordKey)
        << false << QString();
    QTest::newRow("empty name and password") << QString() << QString() << false << QString();
}

void TestServices::login() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(QString, level);
    // Three users with known passwords and levels; JOÃO has no level, which is read back as an
    // empty string.
    addUser(*app_, QStringLiteral("MARIA"), QStringLiteral("SEGREDO"),
            QStringLiteral("OPERACIONAL"));
    addUser(*app_, QStringLiteral("ANA"), QStringLiteral("XYZ"), QStringLiteral("ADMINISTRADOR"));
    addUser(*app_, QStringLiteral("JOÃO"), QStringLiteral("ABC"), QString());

    // A refusal is a normal result with an empty level, not an exception.
    const LoginCheck check = checkLogin(*dm_, name, password);
    QCOMPARE(check.accepted(), accepted);
    QCOMPARE(check.level, level);
    // Only the user who logged in is marked.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT GROUP_CONCAT(NOME, ',') FROM (SELECT NOME FROM "
                                         "TB_USUARIO WHERE LOGADO = 'S' ORDER BY NOME)"))
                 .toString(),
             accepted ? name : QString());
}

// The login is recorded by updating TB_USUARIO. The trigger makes any update abort, so an accepted
// password whose mark cannot be written must end in an error, not in an acceptance.
void TestServices::loginThatCannotBeRecordedIsNotAccepted() {
    addUser(*app_, QStringLiteral("MARIA"), QStringLiteral("SEGREDO"),
            QStringLiteral("OPERACIONAL"));
    // RAISE(ABORT) rolls back only the failing statement, so MARIA stays in the table for the
    // first call.
    app_->sql(QStringLiteral("CREATE TRIGGER no_login BEFORE UPDATE ON TB_USUARIO BEGIN SELECT "
                             "RAISE(ABORT, 'TB_USUARIO somente leitura'); END"));
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             checkLogin(*dm_, QStringLiteral("MARIA"), QStringLiteral("SEGREDO")));
    // A damaged user table is an error too, never a refusal or an acceptance.
    app_->sql(QStringLiteral("DROP TABLE TB_USUARIO"));
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             checkLogin(*dm_, QStringLiteral("MARIA"), QStringLiteral("SEGREDO")));
}

void TestServices::defaultUserIsAddedOnceAndLogsIn() {
    // The default password is five capital letters; its exact value is never fixed here, only read
    // through defaultUserPassword.
    QVERIFY(
        QRegularExpression(QStringLiteral("^[A-Z]{5}$")).match(defaultUserPassword()).hasMatch());
    // The second call must find the ADMIN row and add nothing, so the concatenated list holds a
    // single user.
    ensureDefaultUser(*dm_);
    ensureDefaultUser(*dm_);
    QCOMPARE(app_->scalar(QStringLiteral("SELECT GROUP_CONCAT(NOME || '/' || SETOR || '/' || "
                                         "LOGADO || '/' || IFNULL(AUTONOMIA, '<null>')) FROM "
                                         "TB_USUARIO"))
                 .toString(),
             QStringLiteral("ADMIN/ADMIN/N/<null>"));
    // The password is kept in the same scrambled form as users added by addUser.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT SENHA FROM TB_USUARIO")).toString(),
             EnDecryptString(defaultUserPassword(), PasswordKey));

    const LoginCheck check = checkLogin(*dm_, QStringLiteral("ADMIN"), defaultUserPassword());
    QVERIFY(check.accepted());
    // The default user has no level (AUTONOMIA is null), which comes back as an empty string.
    QCOMPARE(check.level, QString());

    // An ADMIN whose password was changed is kept as it is.
    app_->sql(QStringLiteral("UPDATE TB_USUARIO SET SENHA = 'x', LOGADO = 'N'"));
    // The existing ADMIN is recognised even though its password is no longer the default, and it
    // is neither duplicated nor reset; the old default password is then refused.
    ensureDefaultUser(*dm_);
    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_USUARIO")).toInt(), 1);
    QVERIFY(!checkLogin(*dm_, QStringLiteral("ADMIN"), defaultUserPassword()).accepted());
}

void TestServices::searchByNumber_data() {
    // The columns text and found come from this shared helper along with its rows, since this
    // function adds none of its own before newRow.
    invoiceNumberSearches();
    // Empty: every invoice, by supplier name.
    QTest::newRow("empty: all by supplier")
        << QString()
        << QStringList{QStringLiteral("21"), QStringLiteral("A12-3"), QStringLiteral("12"),
                       QStringLiteral("1-2"), QStringLiteral("112")};
}

// The five numbers overlap on purpose ("12" sits inside "112", "A12-3" and, with a dash, "1-2"),
// so each search row shows which of them its text matches.
void TestServices::searchByNumber() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    addInvoice(*app_, QStringLiteral("12"), QStringLiteral("CARLOS"));
    addInvoice(*app_, QStringLiteral("21"), QStringLiteral("ANA"));
    addInvoice(*app_, QStringLiteral("112"), QStringLiteral("EVA"));
    addInvoice(*app_, QStringLiteral("A12-3"), QStringLiteral("BRUNO"));
    addInvoice(*app_, QStringLiteral("1-2"), QStringLiteral("DORA"));
    // The list query holds another window's statement.
    dm_->QRcompras->setSql(QStringLiteral("select * from TB_MEI_NFS where NUMERO_NF = '21'"));

    searchInvoices(*dm_, text);
    QStringList listed = columnOf(*dm_->QRcompras, QStringLiteral("NUMERO_NF"));
    // With empty text the expected order is by supplier (ANA, BRUNO, CARLOS, DORA, EVA), so only
    // then is order compared; searches by text compare the set alone.
    if (!text.isEmpty()) {
        listed.sort();
        found.sort();
    }
    QCOMPARE(listed, found);
}

void TestServices::pickingBySupplierAndNumber() {
    addInvoice(*app_, QStringLiteral("12"), QStringLiteral("CARLOS"));
    addInvoice(*app_, QStringLiteral("7"), QStringLiteral("ANA"));
    // A second invoice numbered 12, of another supplier and kind, shows that these lookups ignore
    // the kind and that numbers are not unique.
    addInvoice(*app_, QStringLiteral("12"), QStringLiteral("ANA"), QStringLiteral("saida"),
               QStringLiteral("serviço"));
    addInvoice(*app_, QStringLiteral("112"), QStringLiteral("ANA"));

    // Every invoice of every kind, in table order: a supplier once per invoice.
    QCOMPARE(invoiceSuppliers(*dm_), QStringList({QStringLiteral("CARLOS"), QStringLiteral("ANA"),
                                                  QStringLiteral("ANA"), QStringLiteral("ANA")}));
    // ANA's numbers come back in table order (7, 12, 112), not sorted as text, in which "112"
    // would come before "12" and "7".
    QCOMPARE(invoiceNumbersOf(*dm_, QStringLiteral("ANA")),
             QStringList({QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("112")}));
    // Exactly that name.
    QCOMPARE(invoiceNumbersOf(*dm_, QStringLiteral("AN")), QStringList());
    // The supplier must match exactly, so both a prefix and a change of case find nothing.
    QCOMPARE(invoiceNumbersOf(*dm_, QStringLiteral("ana")), QStringList());
    // Neither helper above fills the list query; it stays empty until a search.
    QCOMPARE(dm_->QRcompras->recordCount(), 0);

    // Exactly that number, whatever the supplier; the grid's list query holds them.
    findInvoicesNumbered(*dm_, QStringLiteral("12"));
    QCOMPARE(columnOf(*dm_->QRcompras, QStringLiteral("FORNECEDOR")),
             QStringList({QStringLiteral("CARLOS"), QStringLiteral("ANA")}));
    QCOMPARE(dm_->DSQRcompras->rowCount(), 2);
}

void TestServices::storeNewInvoice_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("vendaServ");
    QTest::newRow("purchase") << QStringLiteral("compra") << QStringLiteral("entrada")
                              << QStringLiteral("venda");
    QTest::newRow("sale") << QStringLiteral("venda") << QStringLiteral("saida")
                          << QStringLiteral("venda");
    QTest::newRow("service") << QStringLiteral("serviço") << QStringLiteral("saida")
                             << QStringLiteral("serviço");
}

void TestServices::storeNewInvoice() {
    QFETCH(QString, kind);
    QFETCH(QString, tipo);
    QFETCH(QString, vendaServ);
    addInvoice(*app_, QStringLiteral("1"), QStringLiteral("ANA"));
    searchInvoices(*dm_, {});

    // The kind named "compra" and the one found from its stored pair must be the same object, so
    // naming a kind and reading it back from tipo and vendaServ agree.
    const InvoiceKind* k = invoiceKindNamed(kind);
    QVERIFY(k);
    QCOMPARE(invoiceKindOf(tipo, vendaServ), k);
    // Opens a new record in TBcompras for that kind; the fields are then set on the dataset as the
    // form would set them.
    newInvoice(*dm_, *k);
    Dataset& invoice = *dm_->TBcompras;
    invoice.setValue(QStringLiteral("NUMERO_NF"), QStringLiteral("NF-9"));
    invoice.setValue(QStringLiteral("FORNECEDOR"), QStringLiteral("João & Filhos"));
    // The value is typed in Brazilian format. The stored 12345600 means 1.234,56 is kept as an
    // integer of ten-thousandths.
    invoice.setValue(QStringLiteral("VALOR"), QStringLiteral("1.234,56"));
    // Setting the date through the service, not the field, also fills PERIODO and ANO: 15 March
    // 2024 gives MARÇO and 2024.
    setInvoiceDate(*dm_, QDate(2024, 3, 15));
    setInvoiceDocument(*dm_, QStringLiteral("nf 9.pdf"));
    storeInvoice(*dm_);
    // storeInvoice alone does not refresh the list; reloadInvoices does, so the list then shows 1
    // and NF-9.
    reloadInvoices(*dm_);

    const QVariantMap row = storedInvoice(*app_, QStringLiteral("NF-9"));
    QCOMPARE(row.value(QStringLiteral("TIPO")).toString(), tipo);
    QCOMPARE(row.value(QStringLiteral("VENDA_SERV")).toString(), vendaServ);
    QCOMPARE(row.value(QStringLiteral("FORNECEDOR")).toString(), QStringLiteral("João & Filhos"));
    QCOMPARE(row.value(QStringLiteral("VALOR")).toLongLong(), 12345600LL);
    QCOMPARE(row.value(QStringLiteral("DATA")).toString(), QStringLiteral("2024-03-15"));
    QCOMPARE(row.value(QStringLiteral("PERIODO")).toString(), QStringLiteral("MARÇO"));
    QCOMPARE(row.value(QStringLiteral("ANO")).toInt(), 2024);
    QCOMPARE(row.value(QStringLiteral("NOME_ARQ")).toString(), QStringLiteral("nf 9.pdf"));
    // The list shows it at once.
    QCOMPARE(columnOf(*dm_->QRcompras, QStringLiteral("NUMERO_NF")),
             QStringList({QStringLiteral("1"), QStringLiteral("NF-9")}));
    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_NFS")).toInt(), 2);
}

void TestServices::changeStoredInvoice_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("vendaServ");
    QTest::addColumn<QString>("lastKind");
    QTest::addColumn<QString>("kind"); // found, empty for none
    QTest::addColumn<QString>("storedTipo");
    QTest::addColumn<QString>("storedVendaServ");
    QTest::newRow("sale stays a sale")
        << QStringLiteral("saida") << QStringLiteral("venda") << QStringLiteral("compra")
        << QStringLiteral("venda") << QStringLiteral("saida") << QStringLiteral("venda");
    // The last kind is empty here, so the service kind must come from the stored pair alone.
    QTest::newRow("service") << QStringLiteral("saida") << QStringLiteral("serviço") << QString()
                             << QStringLiteral("serviço") << QStringLiteral("saida")
                             << QStringLiteral("serviço");
    // The stored pair decides even when the last kind used differs: a purchase stays a purchase
    // with "serviço" given as the last kind.
    QTest::newRow("purchase") << QStringLiteral("entrada") << QStringLiteral("venda")
                              << QStringLiteral("serviço") << QStringLiteral("compra")
                              << QStringLiteral("entrada") << QStringLiteral("venda");
    // An unknown pair with no last kind gives no kind at all, and storing must leave the unknown
    // tipo and vendaServ as they were.
    QTest::newRow("unknown pair, no kind before: kept as stored")
        << QStringLiteral("outro") << QStringLiteral("x") << QString() << QString()
        << QStringLiteral("outro") << QStringLiteral("x");
    // An unknown pair with a last kind takes that kind, and storing rewrites TIPO and VENDA_SERV
    // to its pair: saida and venda.
    QTest::newRow("unknown pair takes the kind used before")
        << QStringLiteral("outro") << QStringLiteral("x") << QStringLiteral("venda")
        << QStringLiteral("venda") << QStringLiteral("saida") << QStringLiteral("venda");
}

void TestServices::changeStoredInvoice() {
    QFETCH(QString, tipo);
    QFETCH(QString, vendaServ);
    QFETCH(QString, lastKind);
    QFETCH(QString, kind);
    QFETCH(QString, storedTipo);
    QFETCH(QString, storedVendaServ);
    // Invoice 5 is there so that changing 6 can be shown to leave other rows alone.
    addInvoice(*app_, QStringLiteral("5"), QStringLiteral("ANA"));
    addInvoice(*app_, QStringLiteral("6"), QStringLiteral("BRUNO"), tipo, vendaServ,
               QDate(2024, 2, 29));
    // The search lists only invoice 6, and selectListedInvoice loads the listed row into TBcompras
    // for editing.
    searchInvoices(*dm_, QStringLiteral("6"));
    selectListedInvoice(*dm_);

    // The change reports the kind found and the stored date; 29 February 2024 is a leap-day date
    // and must come back intact.
    const InvoiceChange change = changeInvoice(*dm_, lastKind);
    QCOMPARE(change.kind ? change.kind->name : QString(), kind);
    QCOMPARE(change.date, QDate(2024, 2, 29));
    dm_->TBcompras->setValue(QStringLiteral("FORNECEDOR"), QStringLiteral("BRUNA"));
    // The new date moves PERIODO to DEZEMBRO and keeps ANO 2024.
    setInvoiceDate(*dm_, QDate(2024, 12, 1));
    storeInvoice(*dm_);

    const QVariantMap row = storedInvoice(*app_, QStringLiteral("6"));
    QCOMPARE(row.value(QStringLiteral("FORNECEDOR")).toString(), QStringLiteral("BRUNA"));
    QCOMPARE(row.value(QStringLiteral("TIPO")).toString(), storedTipo);
    QCOMPARE(row.value(QStringLiteral("VENDA_SERV")).toString(), storedVendaServ);
    QCOMPARE(row.value(QStringLiteral("DATA")).toString(), QStringLiteral("2024-12-01"));
    QCOMPARE(row.value(QStringLiteral("PERIODO")).toString(), QStringLiteral("DEZEMBRO"));
    QCOMPARE(row.value(QStringLiteral("ANO")).toInt(), 2024);
    // The other invoice is untouched, and nothing was added.
    QCOMPARE(storedInvoice(*app_, QStringLiteral("5")).value(QStringLiteral("FORNECEDOR")),
             QVariant(QStringLiteral("ANA")));
    // Two rows remain, so storing an opened invoice updates it instead of inserting a copy.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_NFS")).toInt(), 2);
}

void TestServices::cancelStoresNothing() {
    addInvoice(*app_, QStringLiteral("5"), QStringLiteral("ANA"));
    // A new invoice is begun and cancelled, then an existing one is changed and cancelled; neither
    // edit may reach the table.
    newInvoice(*dm_, *invoiceKindNamed(QStringLiteral("compra")));
    dm_->TBcompras->setValue(QStringLiteral("NUMERO_NF"), QStringLiteral("NOVA"));
    cancelInvoice(*dm_);
    searchInvoices(*dm_, QStringLiteral("5"));
    selectListedInvoice(*dm_);
    changeInvoice(*dm_, {});
    dm_->TBcompras->setValue(QStringLiteral("FORNECEDOR"), QStringLiteral("OUTRA"));
    cancelInvoice(*dm_);
    // Outside writing the date rule changes nothing.
    setInvoiceDate(*dm_, QDate(2024, 1, 1));
    QCOMPARE(dm_->TBcompras->state(), Dataset::State::Browse);

    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_NFS")).toInt(), 1);
    const QVariantMap row = storedInvoice(*app_, QStringLiteral("5"));
    QCOMPARE(row.value(QStringLiteral("FORNECEDOR")).toString(), QStringLiteral("ANA"));
    // Invoice 5 was added without a date, so a null DATA shows that the date set after the cancel
    // was never written.
    QVERIFY(row.value(QStringLiteral("DATA")).isNull());
}

void TestServices::deletingTheListedInvoice() {
    addInvoice(*app_, QStringLiteral("5"), QStringLiteral("ANA"));
    addInvoice(*app_, QStringLiteral("6"), QStringLiteral("BRUNO"));
    searchInvoices(*dm_, {});
    // The list is in supplier order (ANA's 5, then BRUNO's 6), so row 1 is invoice 6.
    dm_->QRcompras->moveTo(1);
    QCOMPARE(listedInvoiceNumber(*dm_), QStringLiteral("6"));
    selectListedInvoice(*dm_);

    // Deleting removes the row under the list's cursor and refreshes the list, which leaves only
    // 5.
    deleteListedInvoice(*dm_);
    QCOMPARE(columnOf(*dm_->QRcompras, QStringLiteral("NUMERO_NF")),
             QStringList({QStringLiteral("5")}));
    QVERIFY(storedInvoice(*app_, QStringLiteral("6")).isEmpty());
    // The deleted invoice can no longer be changed and stored as if it were there.
    QVERIFY(!dm_->TBcompras->isActive());

    // Another selected invoice stays selected when a different one goes.
    addInvoice(*app_, QStringLiteral("7"), QStringLiteral("CARLA"));
    searchInvoices(*dm_, {});
    // The selected invoice is 5 at row 0, while the list cursor then moves to CARLA's 7 at row 1,
    // so the invoice deleted is not the selected one.
    selectListedInvoice(*dm_); // ANA's 5
    dm_->QRcompras->moveTo(1);
    deleteListedInvoice(*dm_);
    // TBcompras still holds 5, so only deleting the selected invoice itself closes it.
    QCOMPARE(dm_->TBcompras->asString(QStringLiteral("NUMERO_NF")), QStringLiteral("5"));

    // A search that finds nothing leaves no listed number, and deleting then throws instead of
    // doing nothing silently.
    searchInvoices(*dm_, QStringLiteral("999"));
    QCOMPARE(listedInvoiceNumber(*dm_), QString());
    QVERIFY_THROWS_EXCEPTION(std::exception, deleteListedInvoice(*dm_));
    // Invoices 6 and 7 are gone and only 5 remains.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_NFS")).toInt(), 1);
}

void TestServices::documentCopy() {
    // This year's folder (the clock's), made when missing.
    const QString folder = invoiceDocumentFolder();
    // The folder's year follows the clock fixed in init, and the path ends with a separator so
    // that file names can be appended directly.
    QCOMPARE(folder, app_->path(QStringLiteral("DOC/NF_Compras/2025/")));
    QVERIFY(QFileInfo(folder).isDir());

    const QString source = app_->path(QStringLiteral("fora/nf.pdf"));
    writeFile(source, "primeira");
    // The first copy creates the file; the second, from changed content, must overwrite it, so the
    // copy ends up with the newer text.
    QVERIFY(copyInvoiceDocument(source, folder + QStringLiteral("nf.pdf")));
    writeFile(source, "segunda versão");
    QVERIFY(copyInvoiceDocument(source, folder + QStringLiteral("nf.pdf")));
    QCOMPARE(readBytes(folder + QStringLiteral("nf.pdf")), QByteArray("segunda versão"));
    // The stored copy chosen again stays whole.
    QVERIFY(
        copyInvoiceDocument(folder + QStringLiteral("nf.pdf"), folder + QStringLiteral("nf.pdf")));
    QCOMPARE(readBytes(folder + QStringLiteral("nf.pdf")), QByteArray("segunda versão"));
    // A source that is gone copies nothing and leaves the earlier copy.
    QVERIFY(!copyInvoiceDocument(app_->path(QStringLiteral("fora/sumiu.pdf")),
                                 folder + QStringLiteral("nf.pdf")));
    QCOMPARE(readBytes(folder + QStringLiteral("nf.pdf")), QByteArray("segunda versão"));
}

// No window is opened: the whole run uses the services and the database alone.
QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
