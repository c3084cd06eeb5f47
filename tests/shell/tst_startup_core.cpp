// The start-up steps that need no window: the day counter of the version-file refresh.
#include "rendalo/shell/Settings.h"
#include "tests/support/CoreTestSupport.h"

#include <QDate>

class TestStartupCore : public QObject {
    Q_OBJECT
private slots:
    void dayCounterStep_data();
    void dayCounterStep();
};

// Each row gives the stored ONLINE count and DT_ONLINE date (dd/MM/yyyy), today's date, and what
// dayCounterStep must return: the new count, a new date or none, a panel text or none, and whether
// a refresh is asked for.
void TestStartupCore::dayCounterStep_data() {
    QTest::addColumn<QString>("online");
    QTest::addColumn<QString>("dtOnline");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("newOnline");
    QTest::addColumn<QString>("newDtOnline"); // null: left as it is
    QTest::addColumn<QString>("panel");       // null: left as it is
    QTest::addColumn<bool>("refresh");

    // A null QString, which in newDtOnline or panel stands for an empty optional.
    const QString same;
    // A stored date in an earlier month resets the count to 0 and stores the day before today (5
    // March gives 04/03/2024), with no refresh.
    QTest::newRow("new month") << QStringLiteral("2") << QStringLiteral("28/02/2024")
                               << QDate(2024, 3, 5) << QStringLiteral("0")
                               << QStringLiteral("04/03/2024") << QStringLiteral("28<>5") << false;
    // On a later day of the same month, counts 0, 1 and 2 each go up by one, ask for a refresh and
    // show "stored day<>today", keeping the stored date.
    QTest::newRow("later day, count 0")
        << QStringLiteral("0") << QStringLiteral("14/03/2024") << QDate(2024, 3, 15)
        << QStringLiteral("1") << same << QStringLiteral("14<>15") << true;
    QTest::newRow("later day, count 1")
        << QStringLiteral("1") << QStringLiteral("14/03/2024") << QDate(2024, 3, 15)
        << QStringLiteral("2") << same << QStringLiteral("14<>15") << true;
    QTest::newRow("later day, count 2")
        << QStringLiteral("2") << QStringLiteral("14/03/2024") << QDate(2024, 3, 15)
        << QStringLiteral("3") << same << QStringLiteral("14<>15") << true;
    // At count 3 the count still goes up, to 4, but the date becomes today and no panel or refresh
    // comes.
    QTest::newRow("later day, count 3 settles the date")
        << QStringLiteral("3") << QStringLiteral("14/03/2024") << QDate(2024, 3, 15)
        << QStringLiteral("4") << QStringLiteral("15/03/2024") << same << false;
    QTest::newRow("later day, days apart")
        << QStringLiteral("0") << QStringLiteral("02/03/2024") << QDate(2024, 3, 31)
        << QStringLiteral("1") << same << QStringLiteral("2<>31") << true;
    // The stored day equal to today sets the count back to 0 and the panel uses "-" instead of
    // "<>".
    QTest::newRow("same day") << QStringLiteral("4") << QStringLiteral("15/03/2024")
                              << QDate(2024, 3, 15) << QStringLiteral("0") << same
                              << QStringLiteral("15-15") << false;
    // On day 1 of a month, a date from the month before is left as it is; only on day 2 does it
    // become the day before, 01/03/2024.
    QTest::newRow("first day of a month")
        << QStringLiteral("0") << QStringLiteral("29/02/2024") << QDate(2024, 3, 1)
        << QStringLiteral("0") << QStringLiteral("29/02/2024") << QStringLiteral("29<>1") << false;
    QTest::newRow("second day, first start")
        << QStringLiteral("0") << QStringLiteral("29/02/2024") << QDate(2024, 3, 2)
        << QStringLiteral("0") << QStringLiteral("01/03/2024") << QStringLiteral("29<>2") << false;
    QTest::newRow("second day, second start")
        << QStringLiteral("0") << QStringLiteral("01/03/2024") << QDate(2024, 3, 2)
        << QStringLiteral("1") << same << QStringLiteral("1<>2") << true;
    // Equal day numbers a month apart give the same-day result, not the new-month reset.
    QTest::newRow("not used for exactly one month")
        << QStringLiteral("1") << QStringLiteral("15/02/2024") << QDate(2024, 3, 15)
        << QStringLiteral("0") << same << QStringLiteral("15-15") << false;
    // Across a year's end the result is the same as for a new month: the day before today,
    // 09/01/2024.
    QTest::newRow("new year") << QStringLiteral("0") << QStringLiteral("31/12/2023")
                              << QDate(2024, 1, 10) << QStringLiteral("0")
                              << QStringLiteral("09/01/2024") << QStringLiteral("31<>10") << false;
    // Damaged values must not stop start-up: a count that is no number counts as 0, a date that
    // is no date as an earlier day.
    QTest::newRow("ONLINE not a number")
        << QStringLiteral("dois") << QStringLiteral("14/03/2024") << QDate(2024, 3, 15)
        << QStringLiteral("1") << same << QStringLiteral("14<>15") << true;
    QTest::newRow("ONLINE empty") << QStringLiteral("") << QStringLiteral("14/03/2024")
                                  << QDate(2024, 3, 15) << QStringLiteral("1") << same
                                  << QStringLiteral("14<>15") << true;
    // A date that does not parse shows as day 0 in the panel and counts as an earlier day of the
    // month.
    QTest::newRow("DT_ONLINE not a date")
        << QStringLiteral("1") << QStringLiteral("ontem") << QDate(2024, 3, 15)
        << QStringLiteral("2") << same << QStringLiteral("0<>15") << true;
    // 31/02/2024 is no valid date, so it takes the same path as text that is no date.
    QTest::newRow("DT_ONLINE not a date, count 3")
        << QStringLiteral("3") << QStringLiteral("31/02/2024") << QDate(2024, 3, 15)
        << QStringLiteral("4") << QStringLiteral("15/03/2024") << same << false;
}

void TestStartupCore::dayCounterStep() {
    QFETCH(QString, online);
    QFETCH(QString, dtOnline);
    QFETCH(QDate, today);
    QFETCH(QString, newOnline);
    QFETCH(QString, newDtOnline);
    QFETCH(QString, panel);
    QFETCH(bool, refresh);

    const settings::DayCounterStep step = settings::dayCounterStep(online, dtOnline, today);

    QCOMPARE(step.online, newOnline);
    // QString equality does not tell a null string from an empty one, so presence is checked apart
    // from the value.
    QCOMPARE(step.dtOnline.has_value(), !newDtOnline.isNull());
    QCOMPARE(step.dtOnline.value_or(QString()), newDtOnline);
    QCOMPARE(step.panel.has_value(), !panel.isNull());
    QCOMPARE(step.panel.value_or(QString()), panel);
    QCOMPARE(step.refresh, refresh);
}

// QTEST_GUILESS_MAIN runs the suite under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestStartupCore)
#include "tst_startup_core.moc"
