// The rules behind the company data window that need no window: the input masks of FormataCampo
// and the logo import's type and size rules.
#include "rendalo/access/LogoRules.h"
#include "rendalo/shell/Helpers.h"
#include "tests/support/CoreTestSupport.h"

#include <QSize>

namespace {
const QString kCep = QStringLiteral("99999-999");
const QString kCpf = QStringLiteral("999.999.999-99");
const QString kCnpj = QStringLiteral("99.999.999/9999-99");
const QString kIncr = QStringLiteral("999.999.999.999");
const QString kTel = QStringLiteral("(99)9999-9999");
const QString kCel = QStringLiteral("(99)99999-9999");
} // namespace

class TestCompanyCore : public QObject {
    Q_OBJECT
private slots:
    void typedDigitByDigit_data();
    void typedDigitByDigit();
    void wholeTexts_data();
    void wholeTexts();
    void extensionAndDecoder_data();
    void extensionAndDecoder();
    void fittedSize_data();
    void fittedSize();
};

// Each row types the digits one key at a time. Past the mask's length a key is dropped: after
// eight digits "12345-678" already fills kCep's nine characters, so a ninth "9" leaves it as it
// is. A separator before the first digit position is put in at once, so "1" under kCel becomes
// "(1". A "-" typed where the mask has "-" is kept without a second one.
void TestCompanyCore::typedDigitByDigit_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CEP") << kCep << QStringLiteral("12345678") << QStringLiteral("12345-678");
    QTest::newRow("CEP half way") << kCep << QStringLiteral("123456") << QStringLiteral("12345-6");
    QTest::newRow("CEP ninth digit")
        << kCep << QStringLiteral("123456789") << QStringLiteral("12345-678");
    QTest::newRow("CPF") << kCpf << QStringLiteral("12345678901")
                         << QStringLiteral("123.456.789-01");
    QTest::newRow("CNPJ") << kCnpj << QStringLiteral("12345678000199")
                          << QStringLiteral("12.345.678/0001-99");
    QTest::newRow("INCR") << kIncr << QStringLiteral("123456789012")
                          << QStringLiteral("123.456.789.012");
    QTest::newRow("TEL") << kTel << QStringLiteral("1133334444") << QStringLiteral("(11)3333-4444");
    QTest::newRow("CEL") << kCel << QStringLiteral("11987654321")
                         << QStringLiteral("(11)98765-4321");
    QTest::newRow("CEL one digit") << kCel << QStringLiteral("1") << QStringLiteral("(1");
    QTest::newRow("CEL fifteenth digit")
        << kCel << QStringLiteral("119876543210") << QStringLiteral("(11)98765-4321");
    QTest::newRow("separators typed by the user stay")
        << kCep << QStringLiteral("12345-678") << QStringLiteral("12345-678");
}

// Feeding one character at a time checks what the edit shows after every key, not only the final
// text. Separators appear as each digit reaches them: after "12345", adding "6" under kCep gives
// "12345-6".
void TestCompanyCore::typedDigitByDigit() {
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // As the edit does: each key adds to the text, which is formatted again.
    QString text;
    for (const QChar c : typed)
        text = FormataCampo(text + c, mask);
    QCOMPARE(text, expected);
}

// One call on a whole text, as when text is pasted or set at once, with no key-by-key formatting
// before it.
void TestCompanyCore::wholeTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << kCep << QString();
    // A "-" at position 2 of kCep, where a digit belongs, is neither removed nor moved.
    QTest::newRow("separator where a digit belongs stays")
        << QStringLiteral("12-") << kCep << QStringLiteral("12-");
    // "12x345-678" has ten characters against kCep's nine, so the letter is removed. "12x45" has
    // five, so it stays.
    QTest::newRow("letter dropped when one longer than the mask")
        << QStringLiteral("12x345-678") << kCep << QStringLiteral("12345-678");
    QTest::newRow("letter kept when not one longer")
        << QStringLiteral("12x45") << kCep << QStringLiteral("12x45");
    // Only positions within the text's starting length are looked at.
    QTest::newRow("pasted number, one pass")
        << QStringLiteral("12345678000199") << kCnpj << QStringLiteral("12.345.678/000199");
    // Fifteen digits under kCep come out as the nine characters of the mask, with the separator
    // put in.
    QTest::newRow("longer than the mask is cut")
        << QStringLiteral("123456789012345") << kCep << QStringLiteral("12345-678");
    QTest::newRow("complete text unchanged")
        << QStringLiteral("(11)3333-4444") << kTel << QStringLiteral("(11)3333-4444");
}

void TestCompanyCore::wholeTexts() {
    QFETCH(QString, text);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(FormataCampo(text, mask), expected);
}

// extensionOf keeps the last dot of the file name and what follows it, in lower case.
// "/pasta.x/logo" therefore gives an empty extension, because its only dot is in the folder.
// refusalMessage is empty for the four decoders in use, names the extension for NotYetSupported,
// and gives the general text for Unsupported.
void TestCompanyCore::extensionAndDecoder_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<int>("decoder");
    QTest::addColumn<QString>("message");
    const QString general =
        QStringLiteral("Formato de imagem não suportado! Use BMP, JPG, PNG ou GIF.");
    using D = logo::Decoder;
    QTest::newRow("png") << QStringLiteral("/x/logo.png") << QStringLiteral(".png") << int(D::Png)
                         << QString();
    QTest::newRow("capitals") << QStringLiteral("/x/X.PNG") << QStringLiteral(".png") << int(D::Png)
                              << QString();
    QTest::newRow("jpg") << QStringLiteral("a.jpg") << QStringLiteral(".jpg") << int(D::Jpeg)
                         << QString();
    QTest::newRow("jpeg") << QStringLiteral("a.JPEG") << QStringLiteral(".jpeg") << int(D::Jpeg)
                          << QString();
    QTest::newRow("bmp") << QStringLiteral("a.bmp") << QStringLiteral(".bmp") << int(D::Bitmap)
                         << QString();
    QTest::newRow("gif") << QStringLiteral("a.Gif") << QStringLiteral(".gif") << int(D::Gif)
                         << QString();
    QTest::newRow("tif") << QStringLiteral("scan.tif") << QStringLiteral(".tif")
                         << int(D::NotYetSupported)
                         << QStringLiteral(
                                "Formato \".tif\" ainda não suportado. Use BMP, JPG, PNG ou GIF.");
    QTest::newRow("TIFF") << QStringLiteral("scan.TIFF") << QStringLiteral(".tiff")
                          << int(D::NotYetSupported)
                          << QStringLiteral("Formato \".tiff\" ainda não suportado. Use BMP, JPG, "
                                            "PNG ou GIF.");
    QTest::newRow("heic") << QStringLiteral("phone.heic") << QStringLiteral(".heic")
                          << int(D::NotYetSupported)
                          << QStringLiteral("Formato \".heic\" ainda não suportado. Use BMP, JPG, "
                                            "PNG ou GIF.");
    QTest::newRow("webp") << QStringLiteral("a.webp") << QStringLiteral(".webp")
                          << int(D::Unsupported) << general;
    QTest::newRow("no extension") << QStringLiteral("/pasta.x/logo") << QString()
                                  << int(D::Unsupported) << general;
    QTest::newRow("last dot counts") << QStringLiteral("logo.png.webp") << QStringLiteral(".webp")
                                     << int(D::Unsupported) << general;
}

void TestCompanyCore::extensionAndDecoder() {
    QFETCH(QString, file);
    QFETCH(QString, extensao);
    QFETCH(int, decoder);
    QFETCH(QString, message);
    // decoderFor and refusalMessage take the extension that extensionOf returned, not the file
    // name, so an error here carries into the next two checks.
    QCOMPARE(logo::extensionOf(file), extensao);
    QCOMPARE(int(logo::decoderFor(extensao)), decoder);
    QCOMPARE(logo::refusalMessage(extensao), message);
}

// The box is 566 by 356. A size is scaled down, keeping its proportions, until both sides fit; a
// size that already fits is left unchanged. "tall": 712 must become 356, a factor of one half, so
// 400 becomes 200. Rounding is half to even: 357 halved is 178.5 and becomes 178, while 359 halved
// is 179.5 and becomes 180.
void TestCompanyCore::fittedSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("exactly the box") << QSize(566, 356) << QSize(566, 356);
    QTest::newRow("small") << QSize(120, 40) << QSize(120, 40);
    QTest::newRow("twice as wide") << QSize(1132, 356) << QSize(566, 178);
    QTest::newRow("tall") << QSize(400, 712) << QSize(200, 356);
    // Scaling by 566/567 gives a height of 99.82, which rounds back to 100.
    QTest::newRow("only the width too large") << QSize(567, 100) << QSize(566, 100);
    QTest::newRow("half goes down to even") << QSize(1132, 357) << QSize(566, 178);
    QTest::newRow("half goes up to even") << QSize(1132, 359) << QSize(566, 180);
    QTest::newRow("square") << QSize(3000, 3000) << QSize(356, 356);
}

void TestCompanyCore::fittedSize() {
    QFETCH(QSize, size);
    QFETCH(QSize, expected);
    QCOMPARE(logo::fittedSize(size), expected);
}

QTEST_GUILESS_MAIN(TestCompanyCore)
#include "tst_company_core.moc"
