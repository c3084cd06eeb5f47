// The month's revenue without windows: the month-name helpers, the month summary the entry window
// shows under its lists and the record of an issued monthly report, on a real database.
#include "platform/Clock.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/ReportIssue.h"
#include "rendalo/revenue/MonthSummary.h"
#include "rendalo/shell/Helpers.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/Fixtures.h"

// Registers MonthLimit as a metatype so QTest::addColumn<MonthLimit> and QFETCH can carry the enum
// through the data table of the monthly-limit test.
Q_DECLARE_METATYPE(MonthLimit)

namespace {
// Amounts in these tests are written as whole centavos: cents(12550) is shown by the summary as
// "125,50".
Money cents(qint64 n) {
    return Money::fromCents(n);
}
} // namespace

class TestRevenueCore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void monthHelpers_data();
    void monthHelpers();
    void accentsRemoved_data();
    void accentsRemoved();

    void totalsPerActivity();
    void monthWithoutPostings();
    void yearTotalAcrossMonths();
    void limitAtTheMonthlyMaximum_data();
    void limitAtTheMonthlyMaximum();
    void yearNotANumber();

    void issueInsertedThenUpdated();
    void issuesOfDifferentMonths();
    void issueOfAYearNotANumber();

private:
    // Posts one revenue row through the fixture for the activity, month and year. withCents
    // defaults to 0, so most calls give only the first amount. The summary adds both amounts:
    // 10000 plus 2550 gives 12550 for activity 1.
    void post(const QString& month, int year, int activity, qint64 withoutCents,
              qint64 withCents = 0) {
        fixtures::Revenue(activity, month, year)
            .without(cents(withoutCents))
            .with(cents(withCents))
            .post(*dm_);
    }
    // Reads one value with plain SQL through the app, so rows of TB_MEI_RELATORIO are checked
    // apart from the data module's own datasets.
    QVariant one(const QString& sql) const { return app_->scalar(sql); }

    // Created again in init for each test and dropped in cleanup.
    std::unique_ptr<CoreTestApp> app_;
    // Built by connectDataModule against app_; every test reaches the lists and tables through it.
    std::unique_ptr<TDM> dm_;
};

void TestRevenueCore::init() {
    app_ = std::make_unique<CoreTestApp>();
    // dm_ is still empty here and is passed itself, not *dm_, so the helper is the one that fills
    // it.
    connectDataModule(*app_, dm_);
}

void TestRevenueCore::cleanup() {
    // The data module goes first, before the app it was connected to, the reverse of init's order.
    dm_.reset();
    app_.reset();
}

// A month's name read (as the period lists hold it or typed otherwise), its name in a date and
// the last moment of its last day in a year.
void TestRevenueCore::monthHelpers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number"); // what the name reads as
    QTest::addColumn<int>("month");  // the month given to NomeMes and UltimoDiaDoMes
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("lastDay"); // none: no such month

    // Keeps each row to one call, in the order the columns were added.
    const auto row = [](const char* tag, const QString& name, int number, int month,
                        const QString& display, int year, const QDate& lastDay) {
        QTest::newRow(tag) << name << number << month << display << year << lastDay;
    };
    row("JANEIRO", QStringLiteral("JANEIRO"), 1, 1, QStringLiteral("Janeiro"), 2024,
        QDate(2024, 1, 31));
    row("FEVEREIRO, leap year", QStringLiteral("FEVEREIRO"), 2, 2, QStringLiteral("Fevereiro"),
        2024, QDate(2024, 2, 29));
    row("FEVEREIRO, common year", QStringLiteral("FEVEREIRO"), 2, 2, QStringLiteral("Fevereiro"),
        2023, QDate(2023, 2, 28));
    // 2100 divides by 100 but not by 400, so it is a common year and February ends on the 28th.
    row("FEVEREIRO, century not leap", QStringLiteral("FEVEREIRO"), 2, 2,
        QStringLiteral("Fevereiro"), 2100, QDate(2100, 2, 28));
    row("MARÇO", QStringLiteral("MARÇO"), 3, 3, QStringLiteral("Março"), 2024, QDate(2024, 3, 31));
    // Reads as 3 although it is lower case and has no cedilla, so the name lookup ignores both.
    row("marco, lower case without cedilla", QStringLiteral("marco"), 3, 3, QStringLiteral("Março"),
        2024, QDate(2024, 3, 31));
    row("Março, as in a date", QStringLiteral("Março"), 3, 3, QStringLiteral("Março"), 2024,
        QDate(2024, 3, 31));
    row("ABRIL, thirty days", QStringLiteral("ABRIL"), 4, 4, QStringLiteral("Abril"), 2024,
        QDate(2024, 4, 30));
    row("SETEMBRO", QStringLiteral("SETEMBRO"), 9, 9, QStringLiteral("Setembro"), 2024,
        QDate(2024, 9, 30));
    row("DEZEMBRO, the year's end", QStringLiteral("DEZEMBRO"), 12, 12, QStringLiteral("Dezembro"),
        2024, QDate(2024, 12, 31));
    // An empty name reads as 0; month 0 has no display name and gives an invalid date.
    row("empty name, month 0", QString(), 0, 0, QString(), 2024, QDate());
    // Only the Portuguese names are known, so this reads as 0; month 13 is out of range.
    row("Spanish name, month 13", QStringLiteral("Marzo"), 0, 13, QString(), 2024, QDate());
    // The leading blank is not trimmed, so the name reads as 0; month -1 gives no name and no
    // date.
    row("name with blanks", QStringLiteral(" MARÇO"), 0, -1, QString(), 2024, QDate());
}

void TestRevenueCore::monthHelpers() {
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(int, month);
    QFETCH(QString, display);
    QFETCH(int, year);
    QFETCH(QDate, lastDay);
    QCOMPARE(NomeMesParaNumero(name), number);
    QCOMPARE(NomeMes(month), display);
    // For months outside 1 to 12 this gives an invalid QDateTime, which the next comparison
    // checks.
    const QDateTime last = UltimoDiaDoMes(year, month);
    QCOMPARE(last.isValid(), lastDay.isValid());
    if (lastDay.isValid())
        QCOMPARE(last, QDateTime(lastDay, QTime(23, 59, 59, 999)));
}

void TestRevenueCore::accentsRemoved_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    // Each accented capital becomes its plain letter, and Ç becomes C.
    QTest::newRow("capitals") << QStringLiteral("ÀÁÂÃÄ Ç ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ")
                              << QStringLiteral("AAAAA C EEEE IIII OOOOO UUUU");
    QTest::newRow("small letters") << QStringLiteral("àáâãä ç èéêë ìíîï òóôõö ùúûü")
                                   << QStringLiteral("aaaaa c eeee iiii ooooo uuuu");
    QTest::newRow("words") << QStringLiteral("PRESTAÇÃO DE SERVIÇOS, Indústria, comércio")
                           << QStringLiteral("PRESTACAO DE SERVICOS, Industria, comercio");
    // A C followed by a combining cedilla (U+0327) comes out as a plain C, so decomposed text is
    // handled as well as single accented characters.
    QTest::newRow("accent typed as a combining mark")
        << QStringLiteral("MARC\u0327O") << QStringLiteral("MARCO");
    // Only the marked vowels and the cedilla are changed; ordinal signs, the dash, the euro sign,
    // ß and æ come back unchanged.
    QTest::newRow("signs and other characters stay")
        << QStringLiteral("nº 1 – R$ 5,00 ª € ß æ") << QStringLiteral("nº 1 – R$ 5,00 ª € ß æ");
    QTest::newRow("empty") << QString() << QString();
}

void TestRevenueCore::accentsRemoved() {
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(RemoverAcentos(text), plain);
}

// Each activity's sum of the month, the month's total and the lists the window's grids show; the
// postings of another month or year stay out.
void TestRevenueCore::totalsPerActivity() {
    // For MARÇO 2024, activity 1 gets 10000 + 2550 = 12550 and activity 2 gets 100000 + 50 =
    // 100050. The April row and the 2023 row are left out, so activity 3 has nothing and the total
    // is 112600.
    post(QStringLiteral("MARÇO"), 2024, 1, 10000);
    post(QStringLiteral("MARÇO"), 2024, 1, 0, 2550);
    post(QStringLiteral("MARÇO"), 2024, 2, 100000, 50);
    post(QStringLiteral("ABRIL"), 2024, 3, 70000);
    post(QStringLiteral("MARÇO"), 2023, 3, 90000);

    const MonthSummary s = summarizeMonth(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QCOMPARE(s.activities[0], std::optional(cents(12550)));
    QCOMPARE(s.activities[1], std::optional(cents(100050)));
    // An activity without postings has no sum at all, rather than a zero sum; its text is "0".
    QCOMPARE(s.activities[2], std::optional<Money>());
    // Activity texts carry no currency sign, while monthTotalText puts "R$ " in front.
    QCOMPARE(s.activityText(1), QStringLiteral("125,50"));
    QCOMPARE(s.activityText(2), QStringLiteral("1.000,50"));
    QCOMPARE(s.activityText(3), QStringLiteral("0"));
    QCOMPARE(s.monthTotal, cents(112600));
    QCOMPARE(s.monthTotalText(), QStringLiteral("R$ 1.126,00"));
    // 112600 centavos is below the 675000 maximum.
    QCOMPARE(s.limit, MonthLimit::Below);

    // The counts follow the postings: two rows for activity 1 in QRcomercio, one row for activity
    // 2 in QRindustria and none for activity 3 in QRservico.
    QCOMPARE(dm_->QRcomercio->recordCount(), 2);
    QCOMPARE(dm_->QRindustria->recordCount(), 1);
    QCOMPARE(dm_->QRservico->recordCount(), 0);
    // SEM_NF_VALOR shows the first amount of activity 2's posting, 100000 centavos.
    QCOMPARE(dm_->QRindustria->displayText(QStringLiteral("SEM_NF_VALOR")),
             QStringLiteral("1.000,00"));
    // The monthly report's sums of the same month.
    QCOMPARE(dm_->QRrelatorioMensal->recordCount(), 1);
    // COM_TOTAL is activity 1's sum; RECEITAS_TOTAL is the month's total over all activities.
    QCOMPARE(dm_->QRrelatorioMensal->asMoney(QStringLiteral("SomaDeCOM_TOTAL")), cents(12550));
    QCOMPARE(dm_->QRrelatorioMensal->asMoney(QStringLiteral("SomaDeRECEITAS_TOTAL")),
             cents(112600));
}

// A month without postings: no sums (shown as "0"), a zero total; the year's total still counts
// the other months, and a year without any posting has none.
void TestRevenueCore::monthWithoutPostings() {
    post(QStringLiteral("ABRIL"), 2024, 3, 70000);

    // Nothing was posted for MAIO 2024, so every list comes out empty.
    MonthSummary s = summarizeMonth(*dm_, QStringLiteral("MAIO"), QStringLiteral("2024"));
    for (int activity = 1; activity <= 3; ++activity) {
        QCOMPARE(s.activities[activity - 1], std::optional<Money>());
        QCOMPARE(s.activityText(activity), QStringLiteral("0"));
    }
    QCOMPARE(s.monthTotal, Money());
    QCOMPARE(s.monthTotalText(), QStringLiteral("R$ 0,00"));
    QCOMPARE(s.limit, MonthLimit::Below);
    QCOMPARE(dm_->QRcomercio->recordCount(), 0);
    QCOMPARE(dm_->QRrelatorioMensal->recordCount(), 0);
    // The year total still counts the April posting of the same year.
    QCOMPARE(s.yearTotal, std::optional(cents(70000)));
    QCOMPARE(s.yearTotalText(), QStringLiteral("700,00"));

    // 2025 has no posting at all, so the year total is absent and its text is empty, not "0" as
    // for an activity.
    s = summarizeMonth(*dm_, QStringLiteral("ABRIL"), QStringLiteral("2025"));
    QCOMPARE(s.yearTotal, std::optional<Money>());
    QCOMPARE(s.yearTotalText(), QString());
}

void TestRevenueCore::yearTotalAcrossMonths() {
    post(QStringLiteral("JANEIRO"), 2024, 1, 10000);
    post(QStringLiteral("MARÇO"), 2024, 2, 0, 2000);
    post(QStringLiteral("DEZEMBRO"), 2024, 3, 123456789, 1);
    post(QStringLiteral("DEZEMBRO"), 2023, 1, 50000);
    post(QStringLiteral("JANEIRO"), 2025, 1, 60000);

    const MonthSummary s = summarizeMonth(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QCOMPARE(s.monthTotal, cents(2000));
    // 10000 + 2000 + 123456789 + 1 = 123468790; the 2023 and 2025 postings stay out. This text,
    // unlike the month total's, has no "R$ ".
    QCOMPARE(s.yearTotal, std::optional(cents(123468790)));
    QCOMPARE(s.yearTotalText(), QStringLiteral("1.234.687,90"));
}

// The month total against the monthly maximum of R$ 6.750,00, the sum of several activities.
void TestRevenueCore::limitAtTheMonthlyMaximum_data() {
    // The month total each row aims at, in centavos.
    QTest::addColumn<qint64>("totalCents");
    QTest::addColumn<MonthLimit>("limit");
    QTest::addColumn<QString>("text");
    QTest::newRow("a centavo below")
        << qint64(674999) << MonthLimit::Below << QStringLiteral("R$ 6.749,99");
    // Exactly 675000 already counts as AtOrOver, so the comparison includes the maximum itself.
    QTest::newRow("at the maximum")
        << qint64(675000) << MonthLimit::AtOrOver << QStringLiteral("R$ 6.750,00");
    QTest::newRow("above") << qint64(1000000) << MonthLimit::AtOrOver
                           << QStringLiteral("R$ 10.000,00");
}

void TestRevenueCore::limitAtTheMonthlyMaximum() {
    QFETCH(qint64, totalCents);
    QFETCH(MonthLimit, limit);
    QFETCH(QString, text);
    post(QStringLiteral("MARÇO"), 2024, 1, 500000);
    // The rest of the total goes to activity 3 as its second amount (674999 gives 174999), so the
    // limit is tested on the sum of two activities, not on one posting.
    post(QStringLiteral("MARÇO"), 2024, 3, 0, totalCents - 500000);
    const MonthSummary s = summarizeMonth(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QCOMPARE(s.monthTotal, cents(totalCents));
    QCOMPARE(s.limit, limit);
    QCOMPARE(s.monthTotalText(), text);
}

// A year typed that is not a whole number stops the refresh before any list changes.
void TestRevenueCore::yearNotANumber() {
    post(QStringLiteral("MARÇO"), 2024, 1, 10000);
    // Fills the lists for MARÇO 2024 first, so the failed calls below have a state that must stay
    // as it was.
    summarizeMonth(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"));
    // A decimal written with a comma and an empty text are both refused.
    for (const QString& year : {QStringLiteral("20,2"), QStringLiteral("")}) {
        try {
            summarizeMonth(*dm_, QStringLiteral("ABRIL"), year);
            QFAIL("a year that is not a number was read");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("'%1' não é um valor inteiro válido").arg(year));
        }
        // The lists still hold MARÇO's one commerce row and its pPeriodo parameter, so the error
        // came before any list was set up for ABRIL.
        QCOMPARE(dm_->QRcomercio->recordCount(), 1);
        QCOMPARE(dm_->QRcomercio->param(QStringLiteral("pPeriodo")).toString(),
                 QStringLiteral("MARÇO"));
    }
}

// Issuing a month twice leaves one row, with the second issue's day and total.
void TestRevenueCore::issueInsertedThenUpdated() {
    // The month totals 10000 + 23456 = 33456 centavos. VALOR holds units a hundred times finer
    // than a centavo, so it stores 3345600; DATA is stored as ISO date text.
    post(QStringLiteral("MARÇO"), 2024, 1, 10000);
    post(QStringLiteral("MARÇO"), 2024, 3, 0, 23456);
    recordReportIssue(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"), QDate(2025, 4, 2));
    QCOMPARE(one(QStringLiteral("SELECT PERIODO || '/' || ANO || '/' || VALOR || '/' || DATA "
                                "FROM TB_MEI_RELATORIO"))
                 .toString(),
             QStringLiteral("MARÇO/2024/3345600/2025-04-02"));

    // The total becomes 533456 centavos, or 53345600 in VALOR, and the second issue rewrites the
    // month's existing row with the new day.
    post(QStringLiteral("MARÇO"), 2024, 2, 500000);
    recordReportIssue(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"), QDate(2025, 4, 9));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO")).toInt(), 1);
    QCOMPARE(one(QStringLiteral("SELECT PERIODO || '/' || ANO || '/' || VALOR || '/' || DATA "
                                "FROM TB_MEI_RELATORIO"))
                 .toString(),
             QStringLiteral("MARÇO/2024/53345600/2025-04-09"));
    // The archive reads the amount back as the window shows it.
    dm_->TBrelatorio->close();
    // Reopening reads the stored row again, so VALOR is compared as read back from the database,
    // not as it was held in memory.
    dm_->TBrelatorio->open();
    QCOMPARE(dm_->TBrelatorio->asMoney(QStringLiteral("VALOR")),
             *Money::parse(summarizeMonth(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"))
                               .monthTotalText()));
}

// Each month and year has a row of its own, with its own total; a month without revenue too.
void TestRevenueCore::issuesOfDifferentMonths() {
    post(QStringLiteral("MARÇO"), 2024, 1, 10000);
    post(QStringLiteral("ABRIL"), 2024, 2, 20000);
    post(QStringLiteral("MARÇO"), 2023, 3, 30000);
    const QDate day(2025, 4, 2);
    recordReportIssue(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2024"), day);
    recordReportIssue(*dm_, QStringLiteral("ABRIL"), QStringLiteral("2024"), day);
    recordReportIssue(*dm_, QStringLiteral("MARÇO"), QStringLiteral("2023"), day);
    recordReportIssue(*dm_, QStringLiteral("JUNHO"), QStringLiteral("2024"), day);
    // Ordering by ID gives the rows in the order they were issued. JUNHO had no postings and still
    // gets a row, with VALOR 0.
    QCOMPARE(one(QStringLiteral("SELECT group_concat(PERIODO || '/' || ANO || '=' || VALOR, ' ') "
                                "FROM (SELECT * FROM TB_MEI_RELATORIO ORDER BY ID)"))
                 .toString(),
             QStringLiteral("MARÇO/2024=1000000 ABRIL/2024=2000000 MARÇO/2023=3000000 "
                            "JUNHO/2024=0"));
}

void TestRevenueCore::issueOfAYearNotANumber() {
    post(QStringLiteral("MARÇO"), 2024, 1, 10000);
    try {
        // An empty year is refused with the same message as in the summary.
        recordReportIssue(*dm_, QStringLiteral("MARÇO"), QString(), QDate(2025, 4, 2));
        QFAIL("an issue without a year was recorded");
    } catch (const Error& e) {
        QCOMPARE(e.message(), QStringLiteral("'' não é um valor inteiro válido"));
    }
    // No row was written, so the year is checked before anything is stored.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO")).toInt(), 0);
}

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRevenueCore)
#include "tst_revenue_core.moc"
