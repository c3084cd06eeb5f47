// The scrambling of the passwords stored in the user table.
#include "rendalo/access/Scramble.h"
#include "tests/support/CoreTestSupport.h"

class TestAccessCore : public QObject {
    Q_OBJECT
private slots:
    void scrambling_data();
    void scrambling();
};

void TestAccessCore::scrambling_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QStringLiteral("");
    QTest::newRow("password") << QStringLiteral("SENHA123");
    QTest::newRow("sixteen") << QStringLiteral("ABCDEFGHIJKLMNOP");
    QTest::newRow("beyond Latin-1") << QStringLiteral("AÇÃO – 東京 – 😀");
    // This row is built from values around the key, including zero and 0xFFFF, and each one must
    // come back unchanged and keep the length.
    QTest::newRow("the key itself") << QString(QChar(627)) + QChar(628) + QChar(0) + QChar(0xFFFF);
}

void TestAccessCore::scrambling() {
    QFETCH(QString, text);
    const QString scrambled = EnDecryptString(text, PasswordKey);
    // Length is counted in UTF-16 units, so the emoji counts as two, and each half is scrambled on
    // its own.
    QCOMPARE(scrambled.size(), text.size());
    QCOMPARE(EnDecryptString(scrambled, PasswordKey), text);
    for (qsizetype i = 0; i < text.size(); ++i)
        QCOMPARE(scrambled[i].unicode(), char16_t((628 - text[i].unicode() - 1) & 0xFFFF));
    // 627 is odd, so no unit maps to itself and any non-empty text changes. The empty text stays
    // empty.
    if (!text.isEmpty())
        QVERIFY(scrambled != text);
}

QTEST_GUILESS_MAIN(TestAccessCore)
#include "tst_access_core.moc"
