// Settings files, Brazilian formats, messages without windows and the names of error classes:
// the platform's services of the core.
#include "platform/BrFormat.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/TypeName.h"
#include "tests/support/CoreTestSupport.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

// Qt Test runs each private slot below as a test function, and for a slot whose name ends in _data
// it first runs that slot to build the rows the test fetches; QTEST_GUILESS_MAIN at the end runs
// them without windows.
class TestPlatformCore : public QObject {
    Q_OBJECT
private slots:
    void iniReadsWithoutRegardToCase();
    void iniWritesKeepOrderCommentsAndOtherKeys();
    void iniWritesReachTheFileAtOnce();
    void iniKeepsTheFilesLineEnds();
    void iniKeepsNonLatinText();
    void iniReadsAWindowsCodePageFile();
    void iniWriteFailureIsAnError();
    void brazilianFormatsWhateverTheLocale();
    void messagesWithoutWindowsGoToTheLog();
    void typeNamesAsTheSourceWritesThem_data();
    void typeNamesAsTheSourceWritesThem();
};

namespace fiscal {
// A class inside a namespace, derived from std::runtime_error, so the type-name test can check
// that the namespace prefix is kept and that a throw caught by its base class is still named for
// the derived class.
struct InvalidNote : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace fiscal

void TestPlatformCore::messagesWithoutWindowsGoToTheLog() {
    // With no service installed and no windows to lend theirs, a message is logged and a
    // question is answered No, never left waiting for a box nobody can see.
    std::unique_ptr<Messages> installed = Messages::install(nullptr);
    // Clearing the fallback as well leaves no route to a window at all, which is the case under
    // test.
    Messages::setFallback(nullptr);
    // ignoreMessage must be registered before the call that logs. The expected text puts the
    // second argument first, then the first, then the third after a dash.
    QTest::ignoreMessage(QtWarningMsg, "erro: CONEXÃO FALHOU: sem banco — BD.mdb");
    Messages::instance().error(QStringLiteral("sem banco"), QStringLiteral("CONEXÃO FALHOU"),
                               QStringLiteral("BD.mdb"));
    QTest::ignoreMessage(QtWarningMsg, "pergunta (respondida Não): Continuar?");
    // With nothing to ask, question answers false rather than blocking.
    QVERIFY(!Messages::instance().question(QStringLiteral("Continuar?")));
    Messages::install(std::move(installed));
}

void TestPlatformCore::iniReadsWithoutRegardToCase() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BaseServ.ini"));
    // The file starts with a UTF-8 byte order mark and uses CRLF, and its BANCO line has spaces
    // around the equals sign and after the value. The expected value shows that these spaces are
    // stripped.
    writeFile(path, "\xEF\xBB\xBF[ACESSO]\r\nBANCO = C:\\Rendalo\\ \r\n; "
                    "comment\r\n[conexao]\r\nmodo=servidor\r\n");
    IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("acesso"), QStringLiteral("banco")),
             QStringLiteral("C:\\Rendalo\\"));
    QCOMPARE(ini.readString(QStringLiteral("Conexao"), QStringLiteral("Modo")),
             QStringLiteral("servidor"));
    // A missing key returns the given default, while a missing section with no default gives an
    // empty QString.
    QCOMPARE(ini.readString(QStringLiteral("Conexao"), QStringLiteral("Outro"),
                            QStringLiteral("padrão")),
             QStringLiteral("padrão"));
    QCOMPARE(ini.readString(QStringLiteral("Nada"), QStringLiteral("Modo")), QString());
    QVERIFY(ini.sectionExists(QStringLiteral("CONEXAO")));
    QVERIFY(ini.valueExists(QStringLiteral("conexao"), QStringLiteral("MODO")));
    // valueExists looks only in the named section, and BANCO belongs to ACESSO.
    QVERIFY(!ini.valueExists(QStringLiteral("conexao"), QStringLiteral("banco")));
    // Section names come back in file order, spelled as the file spells them.
    QCOMPARE(ini.sections(), QStringList({QStringLiteral("ACESSO"), QStringLiteral("conexao")}));
}

void TestPlatformCore::iniWritesKeepOrderCommentsAndOtherKeys() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vizora.ini"));
    writeFile(path, "; settings\n[LOGO]\nTEXTO=a.jpg\n\n[ONLINE]\nTexto=0\n[EXTRA]\nX=1\n");
    IniFile ini(path);
    // The section and key are matched without regard to case, so the existing "Texto" keeps its
    // spelling and only its value changes from 0 to 3.
    ini.writeString(QStringLiteral("online"), QStringLiteral("TEXTO"), QStringLiteral("3"));
    // A new key goes after the last key of its section, ahead of the blank line that ends it.
    ini.writeString(QStringLiteral("LOGO"), QStringLiteral("OUTRA"), QStringLiteral("b"));
    // An unknown section is appended at the end of the file, and an empty value is written as
    // "TEXTO=".
    ini.writeString(QStringLiteral("RENVIO"), QStringLiteral("TEXTO"), QStringLiteral(""));
    QCOMPARE(CoreTestApp::readFile(path),
             QStringLiteral(
                 "; settings\n[LOGO]\nTEXTO=a.jpg\nOUTRA=b\n\n[ONLINE]\nTexto=3\n[EXTRA]\nX=1\n"
                 "[RENVIO]\nTEXTO=\n"));
}

void TestPlatformCore::iniKeepsTheFilesLineEnds() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vizora.ini"));
    writeFile(path, "[ONLINE]\r\nTEXTO=0\r\n");
    // A temporary IniFile is enough: the value is on disk by the time the statement ends, still
    // with CRLF line ends.
    IniFile(path).writeString(QStringLiteral("ONLINE"), QStringLiteral("TEXTO"),
                              QStringLiteral("1"));
    QCOMPARE(CoreTestApp::readFile(path), QStringLiteral("[ONLINE]\r\nTEXTO=1\r\n"));
}

void TestPlatformCore::iniWritesReachTheFileAtOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("novo.ini"));
    IniFile writer(path);
    IniFile reader(path);
    // The reader is built before the file exists and is never reloaded, so each later check
    // depends on writes reaching the file at once.
    QVERIFY(!reader.exists());
    writer.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"),
                       QStringLiteral("servidor"));
    QVERIFY(reader.exists());
    QCOMPARE(reader.readString(QStringLiteral("CONEXAO"), QStringLiteral("MODO")),
             QStringLiteral("servidor"));
    writer.writeString(QStringLiteral("conexao"), QStringLiteral("modo"),
                       QStringLiteral("estação"));
    QCOMPARE(reader.readString(QStringLiteral("Conexao"), QStringLiteral("Modo")),
             QStringLiteral("estação"));
    // The first write fixes the spelling of the section and key, and the lower-case second write
    // replaces only the value.
    QCOMPARE(CoreTestApp::readFile(path), QStringLiteral("[Conexao]\nModo=estação\n"));
}

void TestPlatformCore::iniKeepsNonLatinText() {
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("x.ini")));
    ini.writeString(QStringLiteral("Seção"), QStringLiteral("Chave"),
                    QStringLiteral("São Paulo – 東京 – 😀"));
    // Case folding also covers accented letters, so SEÇÃO finds Seção.
    QCOMPARE(ini.readString(QStringLiteral("SEÇÃO"), QStringLiteral("chave")),
             QStringLiteral("São Paulo – 東京 – 😀"));
}

void TestPlatformCore::iniReadsAWindowsCodePageFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BaseServ.ini"));
    // The value is in a single-byte Windows code page rather than UTF-8, and reading still yields
    // the accented text.
    writeFile(path, "[Conexao]\r\nModo=esta\xE7\xE3o\r\n");
    QCOMPARE(IniFile(path).readString(QStringLiteral("Conexao"), QStringLiteral("Modo")),
             QStringLiteral("estação"));
}

void TestPlatformCore::iniWriteFailureIsAnError() {
    QTemporaryDir dir;
    // The parent folders do not exist, so the write cannot create the file and has to throw Error.
    IniFile ini(dir.filePath(QStringLiteral("não/existe/x.ini")));
    QVERIFY_THROWS_EXCEPTION(
        Error, ini.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")));
}

void TestPlatformCore::brazilianFormatsWhateverTheLocale() {
    // The default locale is set to US English to show that the br functions do not follow it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(br::date(QDate(2024, 3, 9)), QStringLiteral("09/03/2024"));
    QCOMPARE(br::time(QTime(7, 5, 3)), QStringLiteral("07:05:03"));
    QCOMPARE(br::dateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))),
             QStringLiteral("31/12/2024 23:59:59"));
    QCOMPARE(br::parseDate(QStringLiteral("09/03/2024")), QDate(2024, 3, 9));
    // Single-digit day and month are accepted.
    QCOMPARE(br::parseDate(QStringLiteral("9/3/2024")), QDate(2024, 3, 9));
    // Day comes first, so a month of 31 makes this date invalid instead of being read as March 31.
    QVERIFY(!br::parseDate(QStringLiteral("03/31/2024")).isValid());
    QVERIFY(!br::parseDate(QStringLiteral("ontem")).isValid());
    QCOMPARE(br::locale().decimalPoint(), QStringLiteral(","));
    QCOMPARE(br::locale().groupSeparator(), QStringLiteral("."));
}

void TestPlatformCore::typeNamesAsTheSourceWritesThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // readableTypeName gives the name as source code writes it, including the std:: prefix.
    QTest::newRow("library error")
        << readableTypeName(typeid(std::runtime_error)) << QStringLiteral("std::runtime_error");
    QTest::newRow("allocation failure")
        << readableTypeName(typeid(std::bad_alloc)) << QStringLiteral("std::bad_alloc");
    QTest::newRow("own class") << readableTypeName(typeid(Error)) << QStringLiteral("Error");
    QTest::newRow("class in a namespace")
        << readableTypeName(typeid(fiscal::InvalidNote)) << QStringLiteral("fiscal::InvalidNote");
}

// What "Exception class name = " shows for an error caught by its base class.
void TestPlatformCore::typeNamesAsTheSourceWritesThem() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
    try {
        throw fiscal::InvalidNote("nota");
    } catch (const std::exception& e) {
        // typeid on a reference to a polymorphic class gives the dynamic type, so the caught
        // std::exception still reports fiscal::InvalidNote.
        QCOMPARE(readableTypeName(typeid(e)), QStringLiteral("fiscal::InvalidNote"));
    }
}

QTEST_GUILESS_MAIN(TestPlatformCore)
#include "tst_platform_core.moc"
