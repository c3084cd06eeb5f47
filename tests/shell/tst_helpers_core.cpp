// The helpers every window shares: money typed cash-register style, full-stop removal, month
// names and the version text read from a program's file.
#include "platform/VersionInfo.h"
#include "rendalo/shell/Helpers.h"
#include "tests/support/CoreTestSupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

// Runs without windows; only the free helper functions are called.
class TestHelpersCore : public QObject {
    Q_OBJECT
private slots:
    void formatarMoeda_data();
    void formatarMoeda();
    void formatarMoedaSettlesOnZero();
    void typingDigitsFillsFromTheRight();
    void ponto_data();
    void ponto();
    void nomeDoMes();
    void getBuildInfo_data();
    void getBuildInfo();
    void eachProgramCarriesItsOwnVersion();
};

void TestHelpersCore::formatarMoeda_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Empty text and a lone "0" give ",". Feeding the result back goes ",", then "0,0,", then
    // "0,00", as the settling test below traces.
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral(",");
    QTest::newRow("lone zero") << QStringLiteral("0") << QStringLiteral(",");
    QTest::newRow("lone comma") << QStringLiteral(",") << QStringLiteral("0,0,");
    QTest::newRow("after a lone comma") << QStringLiteral("0,0,") << QStringLiteral("0,00");
    QTest::newRow("settled zero") << QStringLiteral("0,00") << QStringLiteral("0,00");
    QTest::newRow("one digit") << QStringLiteral("5") << QStringLiteral("0,05");
    QTest::newRow("two digits") << QStringLiteral("12") << QStringLiteral("0,12");
    // Stops and commas are dropped, giving "0050"; one leading zero goes, leaving "050"; the last
    // two digits become the decimals, giving "0,50".
    QTest::newRow("digit typed after 0,05") << QStringLiteral("0,050") << QStringLiteral("0,50");
    QTest::newRow("three") << QStringLiteral("0,123") << QStringLiteral("1,23");
    QTest::newRow("five") << QStringLiteral("123,456") << QStringLiteral("1.234,56");
    QTest::newRow("5.000,000") << QStringLiteral("5.000,000") << QStringLiteral("50.000,00");
    QTest::newRow("1.234,567") << QStringLiteral("1.234,567") << QStringLiteral("12.345,67");
    // "0005" loses one zero, leaving "005", so the result is "0,05".
    QTest::newRow("only one leading zero goes")
        << QStringLiteral("00,05") << QStringLiteral("0,05");
    QTest::newRow("currency text keeps the sign after a deleted char")
        << QStringLiteral("R$ 1.234,56") << QStringLiteral("$1.234,56");
    QTest::newRow("last character never examined")
        << QStringLiteral("12a") << QStringLiteral("1,2a");
    // A full stop goes in every three digits, counting left from the comma.
    QTest::newRow("L=3") << QStringLiteral("123") << QStringLiteral("1,23");
    QTest::newRow("L=5") << QStringLiteral("12345") << QStringLiteral("123,45");
    QTest::newRow("L=6") << QStringLiteral("123456") << QStringLiteral("1.234,56");
    QTest::newRow("L=8") << QStringLiteral("12345678") << QStringLiteral("123.456,78");
    QTest::newRow("L=9") << QStringLiteral("123456789") << QStringLiteral("1.234.567,89");
    QTest::newRow("L=11") << QStringLiteral("12345678901") << QStringLiteral("123.456.789,01");
    QTest::newRow("L=12") << QStringLiteral("123456789012") << QStringLiteral("1.234.567.890,12");
    QTest::newRow("L=14") << QStringLiteral("12345678901234")
                          << QStringLiteral("123.456.789.012,34");
    QTest::newRow("L=15") << QStringLiteral("123456789012345")
                          << QStringLiteral("1.234.567.890.123,45");
    QTest::newRow("L=17") << QStringLiteral("12345678901234567")
                          << QStringLiteral("123.456.789.012.345,67");
    QTest::newRow("L=18") << QStringLiteral("123456789012345678")
                          << QStringLiteral("1.234.567.890.123.456,78");
    QTest::newRow("L=20") << QStringLiteral("12345678901234567890")
                          << QStringLiteral("123.456.789.012.345.678,90");
    // With 21 digits the result has no full stops at all, both when typed plain and when typed
    // already formatted.
    QTest::newRow("L=21 without full stops")
        << QStringLiteral("123456789012345678901") << QStringLiteral("1234567890123456789,01");
    QTest::newRow("L=21 after formatting") << QStringLiteral("123.456.789.012.345.678,901")
                                           << QStringLiteral("1234567890123456789,01");
}

void TestHelpersCore::formatarMoeda() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(::formatarMoeda(typed), expected);
}

// A field that re-applies the formatter until its text stops changing settles on "0,00" after
// being set to "0" or emptied.
void TestHelpersCore::formatarMoedaSettlesOnZero() {
    // Both a "0" and a null text are fed back until the result stops changing.
    for (const QString& start : {QStringLiteral("0"), QString()}) {
        QString text = start;
        // Ten rounds bound the loop; the "0" start needs three steps to settle.
        for (int i = 0; i < 10; ++i) {
            const QString next = ::formatarMoeda(text);
            if (next == text)
                break;
            text = next;
        }
        QCOMPARE(text, QStringLiteral("0,00"));
    }
}

void TestHelpersCore::typingDigitsFillsFromTheRight() {
    QString field = QStringLiteral("0,00");
    QStringList seen;
    // Each digit is appended to the text and reformatted. "0,00" plus "1" is "0,001", whose digits
    // "0001" lose one zero to give "0,01".
    for (QChar digit : QStringLiteral("12345")) {
        field = ::formatarMoeda(field + digit);
        seen << field;
    }
    QCOMPARE(seen,
             QStringList({QStringLiteral("0,01"), QStringLiteral("0,12"), QStringLiteral("1,23"),
                          QStringLiteral("12,34"), QStringLiteral("123,45")}));
}

void TestHelpersCore::ponto_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thousands") << QStringLiteral("1.234,56") << QStringLiteral("1234,56");
    QTest::newRow("millions") << QStringLiteral("1.234.567,89") << QStringLiteral("1234567,89");
    QTest::newRow("none") << QStringLiteral("1234,56") << QStringLiteral("1234,56");
    // Only the first four full stops, from the left, are removed.
    QTest::newRow("fifth stays") << QStringLiteral("1.2.3.4.5.6,7") << QStringLiteral("12345.6,7");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("");
}

void TestHelpersCore::ponto() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::ponto(text), expected);
}

void TestHelpersCore::nomeDoMes() {
    const QStringList expected = {
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
        QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
        QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
        QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
    for (int month = 1; month <= 12; ++month) {
        QCOMPARE(::nomeDoMes(QDate(2024, month, 1)), expected[month - 1]);
        // The last day of each month gives the same name as its first day.
        QCOMPARE(::nomeDoMes(QDate(2023, month, 1).addMonths(1).addDays(-1)), expected[month - 1]);
    }
}

void TestHelpersCore::getBuildInfo_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("release");
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("expected");
    // A part of three or more digits keeps its first two digits: build 123 is shown as 12.
    QTest::newRow("three digits cut to two") << 1 << 2 << 1 << 123 << QStringLiteral("1.2.1.12");
    QTest::newRow("two digits kept") << 1 << 2 << 1 << 13 << QStringLiteral("1.2.1.13");
    QTest::newRow("zeros") << 1 << 0 << 0 << 0 << QStringLiteral("1.0.0.0");
    // The same cut applies to every part: 65535 gives 65 and 100 gives 10.
    QTest::newRow("largest numbers") << 65535 << 100 << 9 << 99 << QStringLiteral("65.10.9.99");
}

void TestHelpersCore::getBuildInfo() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, release);
    QFETCH(int, build);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("program"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The block stands somewhere inside other bytes, as in an executable.
    out.write(QByteArray(4096, '\x90'));
    out.write(
        versionBlockBytes({quint16(major), quint16(minor), quint16(release), quint16(build)}));
    // Zero bytes follow the block, so it does not end the file.
    out.write(QByteArray(1000, '\0'));
    out.close();
    QCOMPARE(::getBuildInfo(file), expected);
}

// Each executable carries one version block, of its own version: the probe is built as 2.3.4.5,
// Rendalo and this test with the project's version.
void TestHelpersCore::eachProgramCarriesItsOwnVersion() {
    // The first 16 bytes of a block built with no version serve as the marker the count looks for
    // in each file.
    const QByteArray marker = versionBlockBytes({}).left(16);
    const auto blocksIn = [&](const QString& path) {
        QFile file(path);
        // -1 when the file cannot be opened, so a missing program fails differently from one that
        // has no block.
        return file.open(QIODevice::ReadOnly) ? file.readAll().count(marker) : -1;
    };
    // The probe's and the program's paths come in as string macros.
    const QString probe = QString::fromUtf8(VERSION_PROBE);
    const QString rendalo = QString::fromUtf8(RENDALO_PROGRAM);
    QCOMPARE(readFileVersion(probe), std::optional(FileVersion{2, 3, 4, 5}));
    QCOMPARE(::getBuildInfo(probe), QStringLiteral("2.3.4.5"));
    QCOMPARE(readFileVersion(rendalo), std::optional(builtVersion()));
    QCOMPARE(readFileVersion(QCoreApplication::applicationFilePath()),
             std::optional(builtVersion()));
    // Exactly one block each.
    for (const QString& path : {probe, rendalo, QCoreApplication::applicationFilePath()})
        QCOMPARE(blocksIn(path), 1);
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestHelpersCore)
#include "tst_helpers_core.moc"
