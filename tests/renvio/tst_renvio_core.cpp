// The updater's rules without windows: version comparison, number reading and the merge of the
// settings template into Vizora.ini.
#include "platform/Application.h"
#include "platform/Error.h"
#include "renvio/Products.h"
#include "renvio/Versions.h"
#include "renvio/upgrade/IniMerge.h"
#include "tests/support/CoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// Texts of a table row or an expectation.
QStringList texts(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

} // namespace

// Each slot with a _data twin is table-driven: QtTest runs the slot once per row added there, and
// QFETCH reads that row's columns by the names and types given to addColumn.
class TestRenvioCore : public QObject {
    Q_OBJECT
private slots:
    void productFoundInTheFolder_data();
    void productFoundInTheFolder();
    void serverFolderOfAnExecutable_data();
    void serverFolderOfAnExecutable();
    void updateAddressFromTheEnvironment();
    void versaoMaior_data();
    void versaoMaior();
    void compareVersion_data();
    void compareVersion();
    void tryParseFloatAny_data();
    void tryParseFloatAny();

    void merge_data();
    void merge();
    void mergeCreatesAMissingDestination();
    void mergeRefusesMissingFiles_data();
    void mergeRefusesMissingFiles();
    void mergeThatCannotSaveLeavesTheDestination();
};

void TestRenvioCore::versaoMaior_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("local");
    QTest::addColumn<bool>("newer");
    QTest::newRow("short server text filled with zeros") << "1.5"
                                                         << "1.4.9.9" << true;
    QTest::newRow("fifth part ignored") << "1.4.0.0.7"
                                        << "1.4.0.0" << false;
    QTest::newRow("fifth part ignored, both") << "1.4.0.0.9"
                                              << "1.4.0.0.1" << false;
    QTest::newRow("letters count as 0") << "1.a.0.0"
                                        << "1.0.0.0" << false;
    QTest::newRow("letters count as 0, local") << "1.0.0.1"
                                               << "1.a.0.0" << true;
    QTest::newRow("equal") << "2.3.4.5"
                           << "2.3.4.5" << false;
    QTest::newRow("older") << "1.3"
                           << "1.4" << false;
    // Parts are compared as numbers: 10 beats 9, though "10" sorts before "9" as text.
    QTest::newRow("numbers, not text") << "10.0.0.0"
                                       << "9.0.0.0" << true;
    QTest::newRow("first difference decides") << "1.2.0.0"
                                              << "1.1.9.9" << true;
    QTest::newRow("no version information locally") << "0.0.0.1"
                                                    << "0.0.0.0" << true;
    QTest::newRow("empty server text") << ""
                                       << "0.0.0.0" << false;
}

void TestRenvioCore::versaoMaior() {
    QFETCH(QString, server);
    QFETCH(QString, local);
    QFETCH(bool, newer);
    QCOMPARE(VersaoMaior(server, local), newer);
}

// CompareVersion answers -1, 0 or 1 and, unlike VersaoMaior, compares every part however many
// there are. In "1.5" against "1.25", the second parts compare as 5 < 25, so the answer is -1.
void TestRenvioCore::compareVersion_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("result");
    QTest::newRow("1.5 is less than 1.25") << "1.5"
                                           << "1.25" << -1;
    QTest::newRow("2.10 is more than 2.9") << "2.10"
                                           << "2.9" << 1;
    // Each part of a file name is not a number and reads 0, so both names compare as 0.0 and are
    // equal.
    QTest::newRow("dotted file names equal") << "novo.jpg"
                                             << "antigo.jpg" << 0;
    QTest::newRow("missing part counts as 0") << "1.0"
                                              << "1" << 0;
    QTest::newRow("longer text decides on its last part") << "1.0.0.1"
                                                          << "1" << 1;
    QTest::newRow("every part compared, beyond four") << "1.0.0.0.0.2"
                                                      << "1.0.0.0.0.3" << -1;
    QTest::newRow("blanks around parts ignored") << " 2 . 3 "
                                                 << "2.3" << 0;
    // "1 2" has a blank inside, so it reads 0; then 0.0 against 0.5 gives 0 < 5.
    QTest::newRow("blank inside a part: 0") << "1 2.0"
                                            << "0.5" << -1;
    // A part beyond the int range reads 0, so 0.0 < 1.0.
    QTest::newRow("beyond the integer range: 0") << "99999999999.0"
                                                 << "1.0" << -1;
    QTest::newRow("comma is no separator") << "1,5.0"
                                           << "1.0" << -1;
    // A negative part is read as a number: -1 < 0.
    QTest::newRow("negative part") << "1.-1"
                                   << "1.0" << -1;
}

void TestRenvioCore::compareVersion() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);
    QCOMPARE(CompareVersion(a, b), result);
    // Swapping the arguments must negate the answer, so every row checks both orders, and the rows
    // that give 0 also check symmetry.
    QCOMPARE(CompareVersion(b, a), -result);
}

// The rows show TryParseFloatAny taking a comma or a point as the decimal mark but never as a
// thousands separator. It trims outer blanks and refuses mixed or repeated separators, inner
// blanks, nan, infinity and values that overflow a double.
void TestRenvioCore::tryParseFloatAny_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal comma") << "1,5" << true << 1.5;
    QTest::newRow("decimal point") << "1.5" << true << 1.5;
    // "1.500" is one and a half, not fifteen hundred: a point is only ever a decimal mark.
    QTest::newRow("point is never a thousands separator") << "1.500" << true << 1.5;
    QTest::newRow("blanks around") << "  10 " << true << 10.0;
    QTest::newRow("negative") << "-2,25" << true << -2.25;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("thousands and decimals") << "1.234,5" << false << 0.0;
    QTest::newRow("two decimal separators") << "1,2,3" << false << 0.0;
    QTest::newRow("blank inside") << "1 000" << false << 0.0;
    QTest::newRow("text") << "abc" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("beyond the range") << "1e400" << false << 0.0;
}

void TestRenvioCore::tryParseFloatAny() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Because the result starts at 0, the failing rows prove only that it ends at 0.0, not whether
    // the function wrote to it.
    double read = 0;
    QCOMPARE(TryParseFloatAny(text, read), ok);
    QCOMPARE(read, value);
}

// Template, destination before and after, as whole files; the log lines in order.
void TestRenvioCore::merge_data() {
    QTest::addColumn<QString>("tpl");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("log");

    // A key that is present in the destination but has an empty value is filled from the template
    // and logged as created.
    QTest::newRow("empty value filled") << "[LOGO]\nTEXTO=LOGO/LogoVion6.jpg\n"
                                        << "[LOGO]\nTEXTO=\n"
                                        << "[LOGO]\nTEXTO=LOGO/LogoVion6.jpg\n"
                                        << texts({"Criou LOGO\\TEXTO = LOGO/LogoVion6.jpg"});
    // A missing key goes to the end of its existing section, and a missing section goes after
    // everything the destination already has. Keys and sections found only in the destination
    // stay.
    QTest::newRow("missing key and section added, destination's own kept")
        << "[A]\nY=2\n[B]\nZ=3\n"
        << "[A]\nX=1\n[C]\nW=4\n"
        << "[A]\nX=1\nY=2\n[C]\nW=4\n[B]\nZ=3\n"
        << texts({"Criou A\\Y = 2", "Criou B\\Z = 3"});
    // An empty value on both sides still counts as missing, so every run logs it as created and
    // reports a change, although the file text stays the same.
    QTest::newRow("empty in both: created on every run") << "[A]\nTEXTO=\n"
                                                         << "[A]\nTEXTO=\n"
                                                         << "[A]\nTEXTO=\n"
                                                         << texts({"Criou A\\TEXTO = "});
    // Plain text: "s" replaces "n" and is logged as txt. The next rows show that a template text
    // that is lower, differs only in letter case, or differs only in outer blanks leaves the
    // destination alone.
    QTest::newRow("text: s replaces n") << "[RENVIO]\nTEXTO=s\n"
                                        << "[RENVIO]\nTEXTO=n\n"
                                        << "[RENVIO]\nTEXTO=s\n"
                                        << texts({"Atualizou txt RENVIO\\TEXTO: n -> s"});
    QTest::newRow("text: n never replaces s") << "[RENVIO]\nTEXTO=n\n"
                                              << "[RENVIO]\nTEXTO=s\n"
                                              << "[RENVIO]\nTEXTO=s\n"
                                              << QStringList{};
    QTest::newRow("text: abc does not replace abd") << "[A]\nT=abc\n"
                                                    << "[A]\nT=abd\n"
                                                    << "[A]\nT=abd\n"
                                                    << QStringList{};
    QTest::newRow("text: case does not count") << "[A]\nT=S\n"
                                               << "[A]\nT=s\n"
                                               << "[A]\nT=s\n"
                                               << QStringList{};
    QTest::newRow("text: blanks around do not count") << "[A]\nT=  s  \n"
                                                      << "[A]\nT=s\n"
                                                      << "[A]\nT=s\n"
                                                      << QStringList{};
    // When both values are dotted, they are compared with CompareVersion: 2.10 beats 2.9 part by
    // part.
    QTest::newRow("version: 2.10 replaces 2.9")
        << "[V]\nNumero=2.10\n"
        << "[V]\nNumero=2.9\n"
        << "[V]\nNumero=2.10\n"
        << texts({"Atualizou versão V\\Numero: 2.9 -> 2.10"});
    // CompareVersion("1.5", "1.25") is -1, so the destination's value stays.
    QTest::newRow("version: 1.5 does not replace 1.25") << "[V]\nNumero=1.5\n"
                                                        << "[V]\nNumero=1.25\n"
                                                        << "[V]\nNumero=1.25\n"
                                                        << QStringList{};
    // Both names compare as 0.0 under CompareVersion, so nothing changes, though "novo" sorts
    // after "antigo" as text.
    QTest::newRow("version: dotted names are equal, though one sorts after")
        << "[LOGO]\nTEXTO=novo.jpg\n"
        << "[LOGO]\nTEXTO=antigo.jpg\n"
        << "[LOGO]\nTEXTO=antigo.jpg\n"
        << QStringList{};
    // Two plain numbers are compared by value, and the change is logged as num.
    QTest::newRow("number: 10 replaces 9, though it sorts before")
        << "[CONTA]\nTEXTO=10\n"
        << "[CONTA]\nTEXTO=9\n"
        << "[CONTA]\nTEXTO=10\n"
        << texts({"Atualizou num CONTA\\TEXTO: 9 -> 10"});
    QTest::newRow("number: 9 does not replace 10") << "[CONTA]\nTEXTO=9\n"
                                                   << "[CONTA]\nTEXTO=10\n"
                                                   << "[CONTA]\nTEXTO=10\n"
                                                   << QStringList{};
    // Both values are read with TryParseFloatAny: 2,5 > 2,25.
    QTest::newRow("number: decimal comma") << "[N]\nX=2,5\n"
                                           << "[N]\nX=2,25\n"
                                           << "[N]\nX=2,5\n"
                                           << texts({"Atualizou num N\\X: 2,25 -> 2,5"});
    // With a point on only one side, the values are compared as numbers, 2.5 > 2. The log writes
    // the new value with a comma.
    QTest::newRow("number: point on one side only, logged in the Brazilian format")
        << "[N]\nX=2.5\n"
        << "[N]\nX=2\n"
        << "[N]\nX=2.5\n"
        << texts({"Atualizou num N\\X: 2 -> 2,5"});
    // This is the numeric rule again: 1.5 < 2, although as a version 1.5 would be below 2 anyway.
    QTest::newRow("number: 1.5 is less than 2") << "[N]\nX=1.5\n"
                                                << "[N]\nX=2\n"
                                                << "[N]\nX=2\n"
                                                << QStringList{};
    // Section and key names match without regard to case. The file keeps the destination's
    // spelling, while the log line uses the template's.
    QTest::newRow("names without regard to case: no second section")
        << "[renvio]\ntexto=s\n"
        << "[RENVIO]\nTEXTO=n\n"
        << "[RENVIO]\nTEXTO=s\n"
        << texts({"Atualizou txt renvio\\texto: n -> s"});
    // The destination's layout, order and comments survive. The template's leading comment is not
    // copied. J compares numerically (1 < 3), and an empty template K never replaces "x".
    QTest::newRow("template order, comments and untouched keys kept")
        << "; modelo\n[B]\nK=s\n[A]\nK=\nJ=1\n"
        << "[A]\n; nota\nK=x\nJ=3\n[B]\nK=n\nL=z\n"
        << "[A]\n; nota\nK=x\nJ=3\n[B]\nK=s\nL=z\n"
        << texts({"Atualizou txt B\\K: n -> s"});
}

void TestRenvioCore::merge() {
    QFETCH(QString, tpl);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, log);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Vizora_MEI.ini"));
    const QString target = dir.filePath(QStringLiteral("Vizora.ini"));
    writeFile(source, tpl.toUtf8());
    writeFile(target, before.toUtf8());

    QStringList logged;
    // The third argument lets a missing destination be created, as mergeRefusesMissingFiles shows.
    // The callback receives each log line in order.
    const bool changed =
        AtualizarINISeMaior(source, target, true, [&](const QString& line) { logged << line; });
    QCOMPARE(logged, log);
    // The return value is true exactly when at least one line was logged.
    QCOMPARE(changed, !log.isEmpty());
    QCOMPARE(CoreTestApp::readFile(target), after);
    // The merge never writes to the template.
    QCOMPARE(CoreTestApp::readFile(source), tpl);
}

// A missing destination is built from the template's sections in template order, and every key is
// logged as created, the empty one included.
void TestRenvioCore::mergeCreatesAMissingDestination() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Vizora_MEI.ini"));
    const QString target = dir.filePath(QStringLiteral("Vizora.ini"));
    writeFile(source, QStringLiteral("[LOGO]\nTEXTO=LOGO/LogoVion6.jpg\n[RENVIO]\nTEXTO=s\n"
                                     "[ASSISTENTE]\nTEXTO=\n")
                          .toUtf8());
    QStringList logged;
    QVERIFY(AtualizarINISeMaior(source, target, true, [&](const QString& l) { logged << l; }));
    QCOMPARE(logged, (texts({"Criou LOGO\\TEXTO = LOGO/LogoVion6.jpg", "Criou RENVIO\\TEXTO = s",
                             "Criou ASSISTENTE\\TEXTO = "})));
    QCOMPARE(CoreTestApp::readFile(target),
             QStringLiteral("[LOGO]\nTEXTO=LOGO/LogoVion6.jpg\n[RENVIO]\nTEXTO=s\n"
                            "[ASSISTENTE]\nTEXTO=\n"));
    // Without a log the merge is the same.
    QVERIFY(QFile::remove(target));
    // The overload without a callback must produce the same file.
    QVERIFY(AtualizarINISeMaior(source, target, true));
    QVERIFY(CoreTestApp::readFile(target).contains(QStringLiteral("TEXTO=s")));
}

// The source is checked first: when both files are missing, the message names the source. Each
// message is a fixed prefix followed by the missing path.
void TestRenvioCore::mergeRefusesMissingFiles_data() {
    QTest::addColumn<bool>("sourceThere");
    QTest::addColumn<bool>("targetThere");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("message");
    QTest::newRow("template missing")
        << false << true << true << "Arquivo de origem não encontrado: ";
    QTest::newRow("template missing, destination too")
        << false << false << true << "Arquivo de origem não encontrado: ";
    QTest::newRow("destination missing, not to be created")
        << true << false << false << "Arquivo de destino não encontrado: ";
}

void TestRenvioCore::mergeRefusesMissingFiles() {
    QFETCH(bool, sourceThere);
    QFETCH(bool, targetThere);
    QFETCH(bool, create);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Vizora_MEI.ini"));
    const QString target = dir.filePath(QStringLiteral("Vizora.ini"));
    if (sourceThere)
        writeFile(source, "[A]\nK=1\n");
    if (targetThere)
        writeFile(target, "[A]\nK=0\n");
    try {
        AtualizarINISeMaior(source, target, create);
        QFAIL("no error raised");
    } catch (const Error& e) {
        // The path appended to the prefix is that of the missing file: the target when the source
        // is there, otherwise the source.
        QCOMPARE(e.message(), message + (sourceThere ? target : source));
    }
    // A refused merge creates no destination and leaves an existing one with its exact text.
    QCOMPARE(QFile::exists(target), targetThere);
    if (targetThere)
        QCOMPARE(CoreTestApp::readFile(target), QStringLiteral("[A]\nK=0\n"));
}

// The folder is refused while the two files stay allowed. The merge must then raise an Error
// naming the destination, not report success, and leave the old text in place.
void TestRenvioCore::mergeThatCannotSaveLeavesTheDestination() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(folder));
    const QString source = folder + QStringLiteral("/Vizora_MEI.ini");
    const QString target = folder + QStringLiteral("/Vizora.ini");
    writeFile(source, "[A]\nK=s\nL=2\n");
    writeFile(target, "[A]\nK=n\n");

    OrdinaryUserFiles files;
    files.allow(dir.path());
    files.allow(source);
    files.allow(target);
    files.refuse(folder);
    files.begin();
    // Root bypasses permission checks, so when the helper cannot act as an ordinary user, the test
    // is skipped rather than run without a refused write.
    if (!files.ready())
        QSKIP("running as root without the right to act as an ordinary user: file permissions "
              "cannot refuse a write here");
    try {
        AtualizarINISeMaior(source, target, true);
        QFAIL("a merge that could not be saved was reported as done");
    } catch (const Error& e) {
        QVERIFY2(e.message().contains(target), qPrintable(e.message()));
    }
    QCOMPARE(CoreTestApp::readFile(target), QStringLiteral("[A]\nK=n\n"));
}

// LocalizarExeNoDiretorio walks the product table in order and returns the first product whose
// executable is a file in the folder. The order in which the files were written does not matter,
// so in the third row the product listed earlier in the table wins.
void TestRenvioCore::productFoundInTheFolder_data() {
    QTest::addColumn<QStringList>("files");   // beside the updater
    QTest::addColumn<QStringList>("folders"); // folders of those names do not count
    QTest::addColumn<QString>("product");     // empty: none
    const auto exe = [](const char* name) {
        return app::executableName(QString::fromLatin1(name));
    };
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QString();
    QTest::newRow("Rendalo") << QStringList{exe("Rendalo")} << QStringList{}
                             << QStringLiteral("Rendalo");
    QTest::newRow("the first row wins") << QStringList{exe("Rendalo"), exe("Sacrelo")}
                                        << QStringList{} << QStringLiteral("Sacrelo");
    QTest::newRow("Ordix before Aulendra")
        << QStringList{exe("Aulendra"), exe("Ordix")} << QStringList{} << QStringLiteral("Ordix");
    // A directory carrying an executable's name is not matched.
    QTest::newRow("a folder is no executable")
        << QStringList{exe("Rendalo")} << QStringList{exe("Sacrelo")} << QStringLiteral("Rendalo");
    // Names must match in letter case: a lower-case file finds nothing.
    QTest::newRow("other letters") << QStringList{exe("rendalo")} << QStringList{} << QString();
}

void TestRenvioCore::productFoundInTheFolder() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QString, product);
    QTemporaryDir folder;
    for (const QString& file : files)
        writeFile(folder.filePath(file), "programa");
    for (const QString& name : folders)
        QVERIFY(QDir(folder.path()).mkdir(name));
    const Product* found = LocalizarExeNoDiretorio(folder.path());
    // A null result means no product and is compared as an empty name.
    QCOMPARE(found ? found->name : QString(), product);
}

// One row per product checks that ObterDiretorioFTP returns that product's serverFolder. An
// upper-cased name, an unknown name or an empty one gives an empty string.
void TestRenvioCore::serverFolderOfAnExecutable_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("folder");
    for (const Product& p : productTable())
        QTest::newRow(qPrintable(p.name)) << p.executable << p.serverFolder;
    QTest::newRow("other letters") << productTable().last().executable.toUpper() << QString();
    QTest::newRow("not a product") << QStringLiteral("Outro") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestRenvioCore::serverFolderOfAnExecutable() {
    QFETCH(QString, executable);
    QFETCH(QString, folder);
    QCOMPARE(ObterDiretorioFTP(executable), folder);
    // Checked on every row, this pins the last product's folder, which
    // updateAddressFromTheEnvironment also relies on.
    QCOMPARE(ObterDiretorioFTP(productTable().last().executable),
             QStringLiteral("/AtualizacaoMEI"));
}

void TestRenvioCore::updateAddressFromTheEnvironment() {
    const QByteArray saved = qgetenv("RENVIO_BASE_URL");
    // qgetenv returns a null array when the variable is unset, so the guard unsets it again
    // instead of leaving it set to empty, and the other tests see the environment as it was.
    const auto restore = qScopeGuard([&] {
        if (saved.isNull())
            qunsetenv("RENVIO_BASE_URL");
        else
            qputenv("RENVIO_BASE_URL", saved);
    });
    qunsetenv("RENVIO_BASE_URL");
    const QString configured = updateBaseAddress();
    // Without the variable, the built-in address is https and carries no trailing slash.
    QVERIFY(configured.startsWith(QStringLiteral("https://")));
    QVERIFY(!configured.endsWith(QLatin1Char('/')));
    qputenv("RENVIO_BASE_URL", "https://127.0.0.1:8443/");
    // A trailing slash in the variable is dropped.
    QCOMPARE(updateBaseAddress(), QStringLiteral("https://127.0.0.1:8443"));
    // The base ends without a slash and the folder starts with one, so joining them gives exactly
    // one slash.
    QCOMPARE(updateBaseAddress() + ObterDiretorioFTP(productTable().last().executable),
             QStringLiteral("https://127.0.0.1:8443/AtualizacaoMEI"));
}

// This builds main on a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestRenvioCore)
#include "tst_renvio_core.moc"
