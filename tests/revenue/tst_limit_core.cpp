// The annual limit monitor without any window: the limit of a year and of the year the business
// opened, the share, band and projection, the marks a posting passes, the year's revenue read
// from the database, and the opening date a database of an earlier version gets on connecting.
#include "platform/Clock.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Schema.h"
#include "rendalo/data/SchemaUpgrade.h"
#include "rendalo/revenue/AnnualLimit.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/Fixtures.h"

namespace {

using fixtures::money;

// Any colour other than Green or Amber is named vermelho, so the data rows can state the expected
// colour as a Portuguese word.
QString colourName(LimitColour c) {
    return c == LimitColour::Green   ? QStringLiteral("verde")
           : c == LimitColour::Amber ? QStringLiteral("âmbar")
                                     : QStringLiteral("vermelho");
}

// FarOver leaves the switch and shares the final return with any value outside the four cases, so
// both give 120 %.
QString alertName(LimitAlert a) {
    switch (a) {
    case LimitAlert::None:
        return QStringLiteral("nenhum");
    case LimitAlert::Near:
        return QStringLiteral("80 %");
    case LimitAlert::Over:
        return QStringLiteral("100 %");
    case LimitAlert::FarOver:
        break;
    }
    return QStringLiteral("120 %");
}

// The SQL of every table and index but the company's.
QStringList otherTables(CoreTestApp& app) {
    // sqlite_master files a table's indexes and triggers under the table's own name in tbl_name,
    // so each entry joins all CREATE statements of one table with ';'. The list is taken before
    // and after an upgrade, to show that no table other than the company's changed.
    QStringList sql;
    for (const QString& name :
         {QStringLiteral("TB_USUARIO"), QStringLiteral("TB_MEI_RECEITAS"),
          QStringLiteral("TB_MEI_COMERCIO"), QStringLiteral("TB_MEI_INDUSTRIA"),
          QStringLiteral("TB_MEI_SERVICO"), QStringLiteral("TB_MEI_NFS"),
          QStringLiteral("TB_MEI_RELATORIO")})
        sql << app.scalar(QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master WHERE "
                                         "tbl_name = '%1'")
                              .arg(name))
                   .toString();
    return sql;
}

} // namespace

// Drives limitStatus, crossedMark, alertMessage and the database reads with no window; the
// database tests get their file from a CoreTestApp.
class TestLimitCore : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void status_data();
    void status();
    void datedRules();
    void crossedMarks_data();
    void crossedMarks();
    void alertTexts();
    void yearRevenueFromTheDatabase();
    void openingDateFromTheCompanyRow();
    void earlierDatabaseGetsTheOpeningDate();
    void upgradeLeavesOtherDatabasesAlone();
};

// Runs after every test function, so the clock fixed in openingDateFromTheCompanyRow does not
// carry into the next test.
void TestLimitCore::cleanup() {
    Clock::setFixed({});
}

// Amounts are written as the program shows them, so each string is parsed with money() and is also
// the expected text. With no opening date the limit is 81.000,00, and its marks are 64.800,00 (80
// %), 81.000,00 (100 %) and 97.200,00 (120 %).
void TestLimitCore::status_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("revenue");
    QTest::addColumn<QDate>("opening"); // invalid: none given
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("projection");

    // Most rows take 15 June as today. Six months have then elapsed, so a full year's projection
    // doubles the revenue: 40.500,00 × 12 ÷ 6 = 81.000,00.
    const QDate june(2025, 6, 15);
    const QString within = QStringLiteral("dentro do limite");
    const QString tolerated = QStringLiteral("excesso até 20 %");
    const QString beyond = QStringLiteral("excesso acima de 20 %");
    QTest::newRow("full year") << 2025 << QStringLiteral("40.500,00") << QDate() << june
                               << QStringLiteral("81.000,00") << QStringLiteral("50,0 %")
                               << QStringLiteral("verde") << within << QStringLiteral("81.000,00");
    QTest::newRow("opened in an earlier year")
        << 2025 << QStringLiteral("40.500,00") << QDate(2019, 3, 1) << june
        << QStringLiteral("81.000,00") << QStringLiteral("50,0 %") << QStringLiteral("verde")
        << within << QStringLiteral("81.000,00");
    // 6.750,00 for each month from April to December; the pace counts April to June.
    QTest::newRow("opened in April")
        << 2025 << QStringLiteral("30.375,00") << QDate(2025, 4, 20) << june
        << QStringLiteral("60.750,00") << QStringLiteral("50,0 %") << QStringLiteral("verde")
        << within << QStringLiteral("91.125,00");
    // One month of activity gives a limit of 6.750,00. With no revenue the projection is 0,00.
    QTest::newRow("opened in December")
        << 2025 << QStringLiteral("0,00") << QDate(2025, 12, 1) << june
        << QStringLiteral("6.750,00") << QStringLiteral("0,0 %") << QStringLiteral("verde")
        << within << QStringLiteral("0,00");
    // In a year before the opening the limit is zero and the share has no number. Without revenue
    // the colour stays verde.
    QTest::newRow("a year before the business opened")
        << 2024 << QStringLiteral("0,00") << QDate(2025, 4, 20) << june << QStringLiteral("0,00")
        << QStringLiteral("—") << QStringLiteral("verde")
        << QStringLiteral("ano anterior à abertura da empresa") << QStringLiteral("0,00");
    // Any revenue against a zero limit turns red. The projection is the revenue itself and is not
    // extrapolated.
    QTest::newRow("revenue before the business opened")
        << 2024 << QStringLiteral("10,00") << QDate(2025, 4, 20) << june << QStringLiteral("0,00")
        << QStringLiteral("—") << QStringLiteral("vermelho")
        << QStringLiteral("ano anterior à abertura da empresa") << QStringLiteral("10,00");
    // 64.799,99 ÷ 81.000,00 is 79,99999 %, and the share shows 79,9 %. The share is therefore cut
    // to one decimal, not rounded, and the colour stays green until 80 % is reached.
    QTest::newRow("a centavo below 80 %")
        << 2025 << QStringLiteral("64.799,99") << QDate() << june << QStringLiteral("81.000,00")
        << QStringLiteral("79,9 %") << QStringLiteral("verde") << within
        << QStringLiteral("129.599,98");
    // Exactly 80 % is already amber, so the mark counts as reached at equality.
    QTest::newRow("80 %") << 2025 << QStringLiteral("64.800,00") << QDate() << june
                          << QStringLiteral("81.000,00") << QStringLiteral("80,0 %")
                          << QStringLiteral("âmbar") << within << QStringLiteral("129.600,00");
    // At exactly 100 % the band is still within the limit. Only revenue above the limit counts as
    // excess.
    QTest::newRow("exactly at the limit")
        << 2025 << QStringLiteral("81.000,00") << QDate() << june << QStringLiteral("81.000,00")
        << QStringLiteral("100,0 %") << QStringLiteral("âmbar") << within
        << QStringLiteral("162.000,00");
    // One centavo above the limit turns red and moves into the tolerated band, while the cut share
    // still reads 100,0 %.
    QTest::newRow("a centavo above the limit")
        << 2025 << QStringLiteral("81.000,01") << QDate() << june << QStringLiteral("81.000,00")
        << QStringLiteral("100,0 %") << QStringLiteral("vermelho") << tolerated
        << QStringLiteral("162.000,02");
    // 120 % exactly is still in the tolerated band.
    QTest::newRow("at 120 %") << 2025 << QStringLiteral("97.200,00") << QDate() << june
                              << QStringLiteral("81.000,00") << QStringLiteral("120,0 %")
                              << QStringLiteral("vermelho") << tolerated
                              << QStringLiteral("194.400,00");
    // One centavo above 120 % moves into the band beyond tolerance.
    QTest::newRow("a centavo above 120 %")
        << 2025 << QStringLiteral("97.200,01") << QDate() << june << QStringLiteral("81.000,00")
        << QStringLiteral("120,0 %") << QStringLiteral("vermelho") << beyond
        << QStringLiteral("194.400,02");
    // With the opening on 1 April, nine months × 6.750,00 = 60.750,00, and 72.900,00 is 120 % of
    // that. The pace is April to June, 72.900,00 ÷ 3 = 24.300,00 a month, and × 9 months =
    // 218.700,00.
    QTest::newRow("at 120 % of the opening year's limit")
        << 2025 << QStringLiteral("72.900,00") << QDate(2025, 4, 1) << june
        << QStringLiteral("60.750,00") << QStringLiteral("120,0 %") << QStringLiteral("vermelho")
        << tolerated << QStringLiteral("218.700,00");
    QTest::newRow("a year without revenue")
        << 2025 << QStringLiteral("0,00") << QDate() << june << QStringLiteral("81.000,00")
        << QStringLiteral("0,0 %") << QStringLiteral("verde") << within << QStringLiteral("0,00");
    // January counts as one month elapsed, so 5.000,00 × 12 = 60.000,00. The share 5.000 ÷ 81.000
    // is 6,17 %, cut to 6,1 %.
    QTest::newRow("projection in January")
        << 2025 << QStringLiteral("5.000,00") << QDate() << QDate(2025, 1, 31)
        << QStringLiteral("81.000,00") << QStringLiteral("6,1 %") << QStringLiteral("verde")
        << within << QStringLiteral("60.000,00");
    // In December twelve months have elapsed, so the projection equals the revenue. The share
    // 70.000 ÷ 81.000 is 86,4 %, which is amber.
    QTest::newRow("projection in December")
        << 2025 << QStringLiteral("70.000,00") << QDate() << QDate(2025, 12, 1)
        << QStringLiteral("81.000,00") << QStringLiteral("86,4 %") << QStringLiteral("âmbar")
        << within << QStringLiteral("70.000,00");
    // 100,01 × 12 ÷ 7 = 171,4457...
    QTest::newRow("projection to the centavo")
        << 2025 << QStringLiteral("100,01") << QDate() << QDate(2025, 7, 1)
        << QStringLiteral("81.000,00") << QStringLiteral("0,1 %") << QStringLiteral("verde")
        << within << QStringLiteral("171,45");
    // For a year already over, the projection is the revenue and is not scaled by the months of
    // today's year.
    QTest::newRow("a past year") << 2024 << QStringLiteral("50.000,00") << QDate() << june
                                 << QStringLiteral("81.000,00") << QStringLiteral("61,7 %")
                                 << QStringLiteral("verde") << within
                                 << QStringLiteral("50.000,00");
    // For a year not yet begun, the projection is also the revenue.
    QTest::newRow("a year to come")
        << 2026 << QStringLiteral("1.000,00") << QDate() << june << QStringLiteral("81.000,00")
        << QStringLiteral("1,2 %") << QStringLiteral("verde") << within
        << QStringLiteral("1.000,00");
    // Opening in September gives four months × 6.750,00 = 27.000,00. The share 100 ÷ 27.000 is
    // 0,37 %, shown as 0,3 %. Today falls before the opening, so the projection stays equal to the
    // revenue.
    QTest::newRow("opening later this year")
        << 2025 << QStringLiteral("100,00") << QDate(2025, 9, 1) << june
        << QStringLiteral("27.000,00") << QStringLiteral("0,3 %") << QStringLiteral("verde")
        << within << QStringLiteral("100,00");
}

void TestLimitCore::status() {
    QFETCH(int, year);
    QFETCH(QString, revenue);
    QFETCH(QDate, opening);
    QFETCH(QDate, today);
    QFETCH(QString, limit);
    QFETCH(QString, share);
    QFETCH(QString, colour);
    QFETCH(QString, band);
    QFETCH(QString, projection);
    // An invalid QDate in a data row stands for no opening date and is passed as nullopt.
    const LimitStatus s = limitStatus(
        year, money(revenue), opening.isValid() ? std::optional(opening) : std::nullopt, today);
    QCOMPARE(s.limit, money(limit));
    // The text methods add only the R$ prefix to the data's own formatting, so each row string is
    // also the expected output.
    QCOMPARE(s.limitText(), QStringLiteral("R$ ") + limit);
    QCOMPARE(s.revenueText(), QStringLiteral("R$ ") + revenue);
    // The expected shares here are cut to one decimal, never rounded up.
    QCOMPARE(s.shareText(), share);
    QCOMPARE(colourName(s.colour), colour);
    QCOMPARE(s.bandText(), band);
    // The projection, unlike the share, is rounded to the centavo. 100,01 × 12 ÷ 7 = 171,4457 is
    // expected as 171,45, where cutting would give 171,44.
    QCOMPARE(s.projection, money(projection));
    QCOMPARE(s.projectionText(), QStringLiteral("R$ ") + projection);
}

// Without a list, 2025 gets the built-in rule. With a list, the tests expect each year to take the
// rule of the latest year not after it, and a year before every rule to take the first rule.
void TestLimitCore::datedRules() {
    const LimitRule& today = limitRuleFor(2025);
    QCOMPARE(today.annual, money(QStringLiteral("81.000,00")));
    QCOMPARE(today.monthly, money(QStringLiteral("6.750,00")));
    QCOMPARE(today.toleratedPercent, 20);
    // A value set by law is one more line: it applies from its year on, and the years before
    // keep theirs.
    const LimitRule rules[] = {
        {2018, money(QStringLiteral("81.000,00")), money(QStringLiteral("6.750,00")), 20},
        {2027, money(QStringLiteral("120.000,00")), money(QStringLiteral("10.000,00")), 25},
    };
    // 2026 falls between the two rules and keeps the 2018 values. 2010 precedes both and also gets
    // 81.000,00.
    QCOMPARE(limitRuleFor(2026, rules).annual, money(QStringLiteral("81.000,00")));
    QCOMPARE(limitRuleFor(2027, rules).annual, money(QStringLiteral("120.000,00")));
    QCOMPARE(limitRuleFor(2010, rules).annual, money(QStringLiteral("81.000,00")));
    // The same list goes to limitStatus, so the 2027 rule applies: 105.000,00 of 120.000,00 is
    // within the limit.
    const LimitStatus opened = limitStatus(2027, money(QStringLiteral("105.000,00")),
                                           QDate(2020, 1, 1), QDate(2027, 12, 1), rules);
    QCOMPARE(opened.limit, money(QStringLiteral("120.000,00")));
    QCOMPARE(opened.bandText(), QStringLiteral("dentro do limite"));
    // Opening on 1 July 2027 gives six months × 10.000,00 = 60.000,00. 75.000,00 is 125 % of that,
    // which the 2027 rule's 25 % still tolerates, and the band text quotes that 25 %.
    const LimitStatus firstYear = limitStatus(2027, money(QStringLiteral("75.000,00")),
                                              QDate(2027, 7, 1), QDate(2027, 12, 1), rules);
    QCOMPARE(firstYear.limit, money(QStringLiteral("60.000,00")));
    QCOMPARE(firstYear.bandText(), QStringLiteral("excesso até 25 %"));
}

// Each row gives the year's revenue before and after one posting in 2025, with today in June.
// Without an opening date the marks are 64.800,00, 81.000,00 and 97.200,00.
void TestLimitCore::crossedMarks_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QDate>("opening");
    QTest::addColumn<QString>("alert");
    // Reaching 64.800,00 exactly counts as crossing 80 %.
    QTest::newRow("reaches 80 %") << QStringLiteral("64.000,00") << QStringLiteral("64.800,00")
                                  << QDate() << QStringLiteral("80 %");
    QTest::newRow("above 80 % already")
        << QStringLiteral("64.800,00") << QStringLiteral("70.000,00") << QDate()
        << QStringLiteral("nenhum");
    // Reaching 81.000,00 exactly crosses no mark. The 100 % mark is crossed only above the limit,
    // and 80 % was already behind.
    QTest::newRow("up to the limit itself")
        << QStringLiteral("70.000,00") << QStringLiteral("81.000,00") << QDate()
        << QStringLiteral("nenhum");
    QTest::newRow("passes the limit") << QStringLiteral("81.000,00") << QStringLiteral("81.000,01")
                                      << QDate() << QStringLiteral("100 %");
    QTest::newRow("above the limit already")
        << QStringLiteral("82.000,00") << QStringLiteral("97.200,00") << QDate()
        << QStringLiteral("nenhum");
    QTest::newRow("passes 120 %") << QStringLiteral("97.200,00") << QStringLiteral("97.200,01")
                                  << QDate() << QStringLiteral("120 %");
    // When one posting passes several marks, only the highest one is reported.
    QTest::newRow("passes every mark at once")
        << QStringLiteral("10.000,00") << QStringLiteral("100.000,00") << QDate()
        << QStringLiteral("120 %");
    QTest::newRow("from 80 % beyond the limit")
        << QStringLiteral("65.000,00") << QStringLiteral("90.000,00") << QDate()
        << QStringLiteral("100 %");
    // A fall in revenue never raises an alert.
    QTest::newRow("a deletion") << QStringLiteral("90.000,00") << QStringLiteral("60.000,00")
                                << QDate() << QStringLiteral("nenhum");
    QTest::newRow("a year without revenue")
        << QStringLiteral("0,00") << QStringLiteral("0,00") << QDate() << QStringLiteral("nenhum");
    // With the opening on 1 April the limit is 60.750,00, so its 80 % mark is 48.600,00.
    QTest::newRow("80 % of the opening year's limit")
        << QStringLiteral("48.000,00") << QStringLiteral("48.600,00") << QDate(2025, 4, 1)
        << QStringLiteral("80 %");
    // An opening in 2026 makes 2025 a year before the opening, with a zero limit. Revenue there
    // raises no alert.
    QTest::newRow("a year before the business opened")
        << QStringLiteral("0,00") << QStringLiteral("50,00") << QDate(2026, 1, 1)
        << QStringLiteral("nenhum");
}

// Only the after amount goes into the status. crossedMark then compares the before amount against
// that status's marks.
void TestLimitCore::crossedMarks() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QDate, opening);
    QFETCH(QString, alert);
    const LimitStatus s =
        limitStatus(2025, money(after), opening.isValid() ? std::optional(opening) : std::nullopt,
                    QDate(2025, 6, 15));
    QCOMPARE(alertName(crossedMark(money(before), s)), alert);
}

// The messages quote the share cut to one decimal. 85.050,00 ÷ 81.000,00 is 105,0 %, and
// 100.000,00 ÷ 81.000,00 is 123,45 %, written 123,4 %.
void TestLimitCore::alertTexts() {
    const QDate june(2025, 6, 15);
    const LimitStatus near =
        limitStatus(2025, money(QStringLiteral("48.600,00")), QDate(2025, 4, 1), june);
    QCOMPARE(alertMessage(LimitAlert::Near, near),
             QStringLiteral("ATENÇÃO: A RECEITA BRUTA DE 2025 CHEGOU A 80 % DO LIMITE DO MEI !\n"
                            "Receita bruta de 2025: R$ 48.600,00 de um limite de R$ 60.750,00 "
                            "(80,0 %)."));
    const LimitStatus over =
        limitStatus(2025, money(QStringLiteral("85.050,00")), std::nullopt, june);
    QCOMPARE(alertMessage(LimitAlert::Over, over),
             QStringLiteral("ATENÇÃO: A RECEITA BRUTA DE 2025 ULTRAPASSOU O LIMITE DO MEI !\n"
                            "Receita bruta de 2025: R$ 85.050,00 de um limite de R$ 81.000,00 "
                            "(105,0 %).\nCom excesso de até 20 % a empresa continua MEI até o "
                            "fim do ano e paga os tributos sobre o excesso."));
    const LimitStatus far =
        limitStatus(2025, money(QStringLiteral("100.000,00")), std::nullopt, june);
    QCOMPARE(alertMessage(LimitAlert::FarOver, far),
             QStringLiteral("ATENÇÃO: A RECEITA BRUTA DE 2025 ULTRAPASSOU O LIMITE DO MEI EM MAIS "
                            "DE 20 % !\nReceita bruta de 2025: R$ 100.000,00 de um limite de "
                            "R$ 81.000,00 (123,4 %).\nCom excesso acima de 20 % a empresa perde a "
                            "condição de MEI desde o início do ano (retroativamente)."));
    // None has no message, whatever the status.
    QVERIFY(alertMessage(LimitAlert::None, far).isEmpty());
}

// The year's summary rows, summed exactly; other years and an empty year apart.
void TestLimitCore::yearRevenueFromTheDatabase() {
    CoreTestApp app;
    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);
    // An empty database gives a default Money for the year.
    QCOMPARE(yearRevenue(*dm, 2025), Money());
    // Posts 200 entries of 0,10 without and 0,20 with a document, in activities 1, 2 and 3 by
    // turns. 200 × 0,30 = 60,00 exactly, where adding binary fractions would drift.
    for (int i = 0; i < 200; ++i)
        fixtures::Revenue(1 + i % 3, QStringLiteral("MARÇO"), 2025)
            .without(money(QStringLiteral("0,10")))
            .with(money(QStringLiteral("0,20")))
            .post(*dm);
    // A posting of 2024 must stay out of 2025's sum and give 2024 its own total.
    fixtures::Revenue(3, QStringLiteral("MARÇO"), 2024)
        .with(money(QStringLiteral("5.000,00")))
        .post(*dm);
    QCOMPARE(yearRevenue(*dm, 2025), money(QStringLiteral("60,00")));
    QCOMPARE(yearRevenue(*dm, 2024), money(QStringLiteral("5.000,00")));
    // A year with no rows gives the same default Money as an empty database.
    QCOMPARE(yearRevenue(*dm, 2023), Money());
}

void TestLimitCore::openingDateFromTheCompanyRow() {
    CoreTestApp app;
    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);
    // Neither a missing company row nor a row with no DATA_ABERTURA yields a date. The column
    // holds an ISO date string.
    QCOMPARE(openingDate(*dm).value_or(QDate()), QDate());
    app.sql(QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP) VALUES ('PADARIA')"));
    QCOMPARE(openingDate(*dm).value_or(QDate()), QDate());
    app.sql(QStringLiteral("UPDATE TB_INSTITUICAO SET DATA_ABERTURA = '2025-04-20'"));
    QCOMPARE(openingDate(*dm).value_or(QDate()), QDate(2025, 4, 20));

    // 48.600,00 is posted in May 2025 and read back through readLimitStatus, which takes today
    // from the fixed clock.
    fixtures::Revenue(2, QStringLiteral("MAIO"), 2025)
        .without(money(QStringLiteral("48.600,00")))
        .post(*dm);
    Clock::setFixed(QDateTime(QDate(2025, 5, 31), QTime(18, 0)));
    const LimitStatus s = readLimitStatus(*dm, 2025);
    // The opening on 20 April gives nine months × 6.750,00 = 60.750,00, and 48.600,00 is exactly
    // 80,0 % of that.
    QCOMPARE(s.limitText(), QStringLiteral("R$ 60.750,00"));
    QCOMPARE(s.shareText(), QStringLiteral("80,0 %"));
    // April and May gone by, nine months of activity.
    QCOMPARE(s.projectionText(), QStringLiteral("R$ 218.700,00"));
}

// A database made before the opening date existed gets its column when the program connects,
// keeping the company's data; the next connection finds it there.
void TestLimitCore::earlierDatabaseGetsTheOpeningDate() {
    // The company row and a posting are written while the column still exists. Dropping the column
    // then leaves a file with the earlier company table and real data in it.
    CoreTestApp app;
    app.sql(QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP, CNPJ) VALUES ('PADARIA', "
                           "'12.345.678/0001-90')"));
    // The posting goes straight into the file, since no data module is connected yet.
    fixtures::Row posting(QStringLiteral("TB_MEI_RECEITAS"));
    posting.set(QStringLiteral("ID_TRANS"), 1);
    posting.set(QStringLiteral("RECEITAS_TOTAL"), money(QStringLiteral("10,00")).units());
    posting.set(QStringLiteral("ANO"), QStringLiteral("2025"));
    posting.add(app.databasePath());
    app.sql(QStringLiteral("ALTER TABLE TB_INSTITUICAO DROP COLUMN DATA_ABERTURA"));
    // Takes a snapshot of every other table's SQL, to compare after connecting.
    const QStringList before = otherTables(app);

    std::unique_ptr<TDM> dm;
    connectDataModule(app, dm);
    // Connecting must succeed, show no message and leave no column of the schema missing.
    QVERIFY(dm->connection().connected());
    QVERIFY(app.messages().shown.isEmpty());
    QVERIFY(Schema::instance().missingIn(dm->Con).isEmpty());
    const QVariantMap company =
        app.row(QStringLiteral("SELECT NOME_EMP, CNPJ, DATA_ABERTURA FROM TB_INSTITUICAO"));
    QCOMPARE(company.value(QStringLiteral("NOME_EMP")).toString(), QStringLiteral("PADARIA"));
    QCOMPARE(company.value(QStringLiteral("CNPJ")).toString(),
             QStringLiteral("12.345.678/0001-90"));
    // The new column is present and NULL for the existing row, which keeps its name and CNPJ.
    QVERIFY(company.contains(QStringLiteral("DATA_ABERTURA")));
    QVERIFY(company.value(QStringLiteral("DATA_ABERTURA")).isNull());
    QCOMPARE(otherTables(app), before);
    // The posting written before the upgrade still counts in the year's revenue.
    QCOMPARE(yearRevenue(*dm, 2025), money(QStringLiteral("10,00")));
    // The company table opens with the new column, and it is written like any other.
    DM->TB_Instituicao->first();
    DM->TB_Instituicao->edit();
    // The date is given in the dd/MM/yyyy form, and openingDate reads it back as 20 April 2025.
    DM->TB_Instituicao->setValue(QStringLiteral("DATA_ABERTURA"), QStringLiteral("20/04/2025"));
    DM->TB_Instituicao->post();
    QCOMPARE(openingDate(*dm).value_or(QDate()), QDate(2025, 4, 20));

    // Reconnecting from scratch shows the column persisted. A second upgrade has nothing to add,
    // and the date is still there.
    dm.reset();
    connectDataModule(app, dm);
    QCOMPARE(upgradeDatabase(dm->Con), QStringList());
    QCOMPARE(openingDate(*dm).value_or(QDate()), QDate(2025, 4, 20));
}

// upgradeDatabase returns the table.column names it added, so an empty list means nothing changed.
void TestLimitCore::upgradeLeavesOtherDatabasesAlone() {
    CoreTestApp app;
    Database db;
    db.open(app.databasePath());
    // Up to date: nothing to add.
    QCOMPARE(upgradeDatabase(db), QStringList());
    // Without the company table it is not this program's database: left as it is, for
    // connecting to refuse.
    db.exec(QStringLiteral("DROP TABLE TB_INSTITUICAO"));
    QCOMPARE(upgradeDatabase(db), QStringList());
    // The company table is not created again.
    QVERIFY(db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE name = "
                                     "'TB_INSTITUICAO'"))
                .isNull());
    // The company table is recreated with only ID and NOME_EMP. The upgrade then reports
    // DATA_ABERTURA alone, and a second run reports nothing, so running it at every connection
    // changes nothing more.
    db.exec(QStringLiteral("CREATE TABLE TB_INSTITUICAO (ID INTEGER PRIMARY KEY, NOME_EMP "
                           "VARCHAR(100))"));
    QCOMPARE(upgradeDatabase(db), QStringList{QStringLiteral("TB_INSTITUICAO.DATA_ABERTURA")});
    QCOMPARE(upgradeDatabase(db), QStringList());
}

QTEST_GUILESS_MAIN(TestLimitCore)
#include "tst_limit_core.moc"
