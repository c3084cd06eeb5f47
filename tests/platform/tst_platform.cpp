// Settings files, Brazilian formats and the input highlight.
#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/Error.h"
#include "platform/FocusHighlight.h"
#include "platform/FormActivation.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/TypeName.h"
#include "tests/support/TestSupport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

class TestPlatform : public QObject {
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
    void focusHighlightPaintsAndRestores();
    void onlyOneHighlightInstalled();
    void activationComesFromOtherWindowsOfTheProgram();
    void firstShowingActivatesWithoutFocus();
    void terminationEndsEveryLoop_data();
    void terminationEndsEveryLoop();
    void messagesWithoutWindowsGoToTheLog();
    void typeNamesAsTheSourceWritesThem_data();
    void typeNamesAsTheSourceWritesThem();
};

namespace {
// A modal window that refuses to be closed, as the login does.
class StubbornDialog : public QDialog {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
    void reject() override {}
};
} // namespace

void TestPlatform::messagesWithoutWindowsGoToTheLog() {
    // With no service installed and no windows to lend theirs, a message is logged and a
    // question is answered No, never left waiting for a box nobody can see.
    std::unique_ptr<Messages> installed = Messages::install(nullptr);
    Messages::setFallback(nullptr);
    QTest::ignoreMessage(QtWarningMsg, "erro: CONEXÃO FALHOU: sem banco — BD.mdb");
    Messages::instance().error(QStringLiteral("sem banco"), QStringLiteral("CONEXÃO FALHOU"),
                               QStringLiteral("BD.mdb"));
    QTest::ignoreMessage(QtWarningMsg, "pergunta (respondida Não): Continuar?");
    QVERIFY(!Messages::instance().question(QStringLiteral("Continuar?")));
    Messages::install(std::move(installed));
}

void TestPlatform::terminationEndsEveryLoop_data() {
    QTest::addColumn<bool>("insideMainLoop");
    QTest::newRow("modal window inside the application's loop") << true;
    QTest::newRow("modal window before the application's loop runs") << false;
}

void TestPlatform::terminationEndsEveryLoop() {
    QFETCH(bool, insideMainLoop);
    app::resetTermination();
    bool modalReturned = false;
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        closeLeftoverModals();
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    const auto runModal = [&] {
        StubbornDialog dialog;
        QTimer::singleShot(20, &dialog, [] { app::terminate(); });
        dialog.exec();
        modalReturned = true;
    };

    int code = -1;
    if (insideMainLoop) {
        QTimer::singleShot(0, runModal);
        code = app::runMainLoop();
    } else {
        runModal();
        // The request made before the loop is not lost: the loop does not even start.
        code = app::runMainLoop();
    }
    guard.stop();
    QVERIFY(!timedOut);
    QVERIFY(modalReturned);
    QCOMPARE(code, 0);
    QVERIFY(app::terminated());

    // A new start in the same process gets working modal windows again.
    app::resetTermination();
    QDialog next;
    QTimer::singleShot(20, &next, [&next] { next.done(7); });
    QCOMPARE(next.exec(), 7);
}

namespace fiscal {
struct InvalidNote : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace fiscal

void TestPlatform::iniReadsWithoutRegardToCase() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BaseServ.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF[ACESSO]\r\nBANCO = C:\\Rendalo\\ \r\n; "
               "comment\r\n[conexao]\r\nmodo=servidor\r\n");
    file.close();
    IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("acesso"), QStringLiteral("banco")),
             QStringLiteral("C:\\Rendalo\\"));
    QCOMPARE(ini.readString(QStringLiteral("Conexao"), QStringLiteral("Modo")),
             QStringLiteral("servidor"));
    QCOMPARE(ini.readString(QStringLiteral("Conexao"), QStringLiteral("Outro"),
                            QStringLiteral("padrão")),
             QStringLiteral("padrão"));
    QCOMPARE(ini.readString(QStringLiteral("Nada"), QStringLiteral("Modo")), QString());
    QVERIFY(ini.sectionExists(QStringLiteral("CONEXAO")));
    QVERIFY(ini.valueExists(QStringLiteral("conexao"), QStringLiteral("MODO")));
    QVERIFY(!ini.valueExists(QStringLiteral("conexao"), QStringLiteral("banco")));
    QCOMPARE(ini.sections(), QStringList({QStringLiteral("ACESSO"), QStringLiteral("conexao")}));
}

void TestPlatform::iniWritesKeepOrderCommentsAndOtherKeys() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vizora.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("; settings\n[LOGO]\nTEXTO=a.jpg\n\n[ONLINE]\nTexto=0\n[EXTRA]\nX=1\n");
    file.close();
    IniFile ini(path);
    ini.writeString(QStringLiteral("online"), QStringLiteral("TEXTO"), QStringLiteral("3"));
    ini.writeString(QStringLiteral("LOGO"), QStringLiteral("OUTRA"), QStringLiteral("b"));
    ini.writeString(QStringLiteral("RENVIO"), QStringLiteral("TEXTO"), QStringLiteral(""));
    QCOMPARE(TestApp::readFile(path),
             QStringLiteral(
                 "; settings\n[LOGO]\nTEXTO=a.jpg\nOUTRA=b\n\n[ONLINE]\nTexto=3\n[EXTRA]\nX=1\n"
                 "[RENVIO]\nTEXTO=\n"));
}

void TestPlatform::iniKeepsTheFilesLineEnds() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vizora.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[ONLINE]\r\nTEXTO=0\r\n");
    file.close();
    IniFile(path).writeString(QStringLiteral("ONLINE"), QStringLiteral("TEXTO"),
                              QStringLiteral("1"));
    QCOMPARE(TestApp::readFile(path), QStringLiteral("[ONLINE]\r\nTEXTO=1\r\n"));
}

void TestPlatform::iniWritesReachTheFileAtOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("novo.ini"));
    IniFile writer(path);
    IniFile reader(path);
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
    QCOMPARE(TestApp::readFile(path), QStringLiteral("[Conexao]\nModo=estação\n"));
}

void TestPlatform::iniKeepsNonLatinText() {
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("x.ini")));
    ini.writeString(QStringLiteral("Seção"), QStringLiteral("Chave"),
                    QStringLiteral("São Paulo – 東京 – 😀"));
    QCOMPARE(ini.readString(QStringLiteral("SEÇÃO"), QStringLiteral("chave")),
             QStringLiteral("São Paulo – 東京 – 😀"));
}

void TestPlatform::iniReadsAWindowsCodePageFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BaseServ.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Conexao]\r\nModo=esta\xE7\xE3o\r\n");
    file.close();
    QCOMPARE(IniFile(path).readString(QStringLiteral("Conexao"), QStringLiteral("Modo")),
             QStringLiteral("estação"));
}

void TestPlatform::iniWriteFailureIsAnError() {
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("não/existe/x.ini")));
    QVERIFY_THROWS_EXCEPTION(
        Error, ini.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")));
}

void TestPlatform::brazilianFormatsWhateverTheLocale() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(br::date(QDate(2024, 3, 9)), QStringLiteral("09/03/2024"));
    QCOMPARE(br::time(QTime(7, 5, 3)), QStringLiteral("07:05:03"));
    QCOMPARE(br::dateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))),
             QStringLiteral("31/12/2024 23:59:59"));
    QCOMPARE(br::parseDate(QStringLiteral("09/03/2024")), QDate(2024, 3, 9));
    QCOMPARE(br::parseDate(QStringLiteral("9/3/2024")), QDate(2024, 3, 9));
    QVERIFY(!br::parseDate(QStringLiteral("03/31/2024")).isValid());
    QVERIFY(!br::parseDate(QStringLiteral("ontem")).isValid());
    QCOMPARE(br::locale().decimalPoint(), QStringLiteral(","));
    QCOMPARE(br::locale().groupSeparator(), QStringLiteral("."));
}

void TestPlatform::focusHighlightPaintsAndRestores() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    auto* date = new QDateEdit(&window);
    auto* memo = new QPlainTextEdit(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    for (QWidget* w :
         {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(date),
          static_cast<QWidget*>(memo), static_cast<QWidget*>(button)})
        layout->addWidget(w);
    const QColor normal = edit->palette().color(QPalette::Base);
    FocusHighlight highlight(&window, FocusHighlight::Edits | FocusHighlight::Combos |
                                          FocusHighlight::DatePickers);
    highlight.install();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    edit->setFocus();
    QTRY_COMPARE(highlight.highlighted(), edit);
    QCOMPARE(edit->palette().color(QPalette::Base), FocusHighlight::color());

    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_COMPARE(highlight.highlighted(), combo);
    QCOMPARE(edit->palette().color(QPalette::Base), normal);
    QCOMPARE(combo->palette().color(QPalette::Base), FocusHighlight::color());

    date->setFocus();
    QTRY_COMPARE(highlight.highlighted(), date);
    // A kind the window does not highlight, and a button, leave nothing highlighted.
    memo->setFocus();
    QTRY_COMPARE(highlight.highlighted(), nullptr);
    QCOMPARE(date->palette().color(QPalette::Base),
             date->style()->standardPalette().color(QPalette::Base));
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    QCOMPARE(highlight.highlighted(), nullptr);
}

void TestPlatform::onlyOneHighlightInstalled() {
    QWidget first, second;
    auto* a = new QLineEdit(&first);
    new QVBoxLayout(&first);
    first.layout()->addWidget(a);
    auto* b = new QLineEdit(&second);
    new QVBoxLayout(&second);
    second.layout()->addWidget(b);
    FocusHighlight one(&first);
    FocusHighlight two(&second);
    one.install();
    two.install();
    QVERIFY(!one.installed());
    QCOMPARE(FocusHighlight::current(), &two);
    first.show();
    QVERIFY(QTest::qWaitForWindowActive(&first));
    a->setFocus();
    QTest::qWait(20);
    // The installed handler looks at its own window only.
    QCOMPARE(one.highlighted(), nullptr);
    QCOMPARE(two.highlighted(), nullptr);
    two.remove();
    QCOMPARE(FocusHighlight::current(), nullptr);
    one.install();
    b->setFocus();
    a->clearFocus();
    a->setFocus();
    QTRY_COMPARE(one.highlighted(), a);
}

void TestPlatform::activationComesFromOtherWindowsOfTheProgram() {
    QWidget form;
    int activations = 0;
    FormActivation activation(&form, [&] { ++activations; });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(activations, 1);
    // Another window of the program, then back: an activation.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(activations, 2);
    // A message box, then back: none.
    QMessageBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::qWait(20);
    QCOMPARE(activations, 2);
    box.hide();
    // Another program, then back: none.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&form);
    QTest::qWait(20);
    QCOMPARE(activations, 2);
}

// Without a window manager (or with focus-stealing prevention) a window may never be given the
// focus: its first showing runs the handler, and the activation that may follow does not again.
void TestPlatform::firstShowingActivatesWithoutFocus() {
    QWidget form;
    form.setAttribute(Qt::WA_ShowWithoutActivating);
    int activations = 0;
    FormActivation activation(&form, [&] { ++activations; });
    form.show();
    QTRY_COMPARE(activations, 1);
    // The activation that follows the showing is the same one.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::qWait(20);
    QCOMPARE(activations, 1);
}

void TestPlatform::typeNamesAsTheSourceWritesThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("library error")
        << readableTypeName(typeid(std::runtime_error)) << QStringLiteral("std::runtime_error");
    QTest::newRow("allocation failure")
        << readableTypeName(typeid(std::bad_alloc)) << QStringLiteral("std::bad_alloc");
    QTest::newRow("own class") << readableTypeName(typeid(Error)) << QStringLiteral("Error");
    QTest::newRow("class in a namespace")
        << readableTypeName(typeid(fiscal::InvalidNote)) << QStringLiteral("fiscal::InvalidNote");
}

// What "Exception class name = " shows for an error caught by its base class.
void TestPlatform::typeNamesAsTheSourceWritesThem() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
    try {
        throw fiscal::InvalidNote("nota");
    } catch (const std::exception& e) {
        QCOMPARE(readableTypeName(typeid(e)), QStringLiteral("fiscal::InvalidNote"));
    }
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
