// Program start-up: the settings files a new folder gets, the day counter of the version-file
// refresh as successive start-ups meet it, the splash and the order in which start-up ends when
// termination is requested.
#include "tests/support/TestSupport.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/VersionInfo.h"
#include "rendalo/access/TFrmAcesso.h"
#include "rendalo/data/Database.h"
#include "rendalo/shell/FirstUse.h"
#include "rendalo/shell/Helpers.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/shell/Startup.h"
#include "rendalo/shell/TF_Assistente.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/shell/TF_Splash.h"
#include "rendalo/update/UpdateHooks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// What one start-up left behind, seen from outside.
struct StartOutcome {
    int exitCode = -1;
    bool timedOut = false;
    bool splashShown = false;
    bool mainShown = false;
    int checks = 0;
    int refreshes = 0;
    bool refreshOwnedBySplash = true;
    QString label3;        // the splash's version label while the update check runs
    QString versao;        // F_Iniciar->Versao while the update check runs
    QString vizoraAtCheck; // Vizora.ini as the splash found it
    bool onShownRan = false;
    QString panel3; // status-bar panel 3 once the main window is shown
    // The window that tells of a wait for the database, as it was painted.
    bool waitingPainted = false;
    QString waitingText;
    bool waitingBusyCursor = false;
};

// Notes which start-up windows get shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(StartOutcome& outcome) : outcome_(outcome) {
        qApp->installEventFilter(this);
    }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (qobject_cast<TF_Iniciar*>(watched))
                outcome_.mainShown = true;
            if (qobject_cast<TF_Splash*>(watched))
                outcome_.splashShown = true;
        }
        if (event->type() == QEvent::Paint &&
            watched->objectName() == QLatin1String("AguardandoBanco")) {
            auto* window = qobject_cast<QLabel*>(watched);
            outcome_.waitingPainted = window && window->isVisible() && window->isWindow();
            outcome_.waitingText = window ? window->text() : QString();
            outcome_.waitingBusyCursor = QApplication::overrideCursor() &&
                                         QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        }
        return false;
    }

private:
    StartOutcome& outcome_;
};

// Runs the program's start-up on the given day and ends the message loop as soon as the main
// window is shown. check, when given, runs as the start-up update check.
StartOutcome startOn(const QDate& today, const std::function<void()>& check = {}) {
    StartOutcome outcome;
    // Every start is a new process.
    app::resetTermination();
    Clock::setFixed(QDateTime(today, QTime(9, 30)));
    update::setStartupCheck([&] {
        ++outcome.checks;
        outcome.label3 = F_Splash ? F_Splash->Label3->text() : QStringLiteral("<sem splash>");
        outcome.versao = F_Iniciar ? F_Iniciar->Versao : QStringLiteral("<sem F_Iniciar>");
        outcome.vizoraAtCheck = TestApp::readFile(settings::vizoraPath());
        if (check)
            check();
    });
    update::setVersionRefresh([&](QWidget* owner) {
        ++outcome.refreshes;
        if (!owner || owner != F_Splash)
            outcome.refreshOwnedBySplash = false;
    });
    ShowWatcher watcher(outcome);

    // A start-up that never reaches the main window must not hang the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        outcome.timedOut = true;
        closeLeftoverModals();
        QCoreApplication::quit();
    });
    guard.start(10000);

    outcome.exitCode = runRendalo(*qobject_cast<QApplication*>(qApp), [&](TF_Iniciar* window) {
        outcome.onShownRan = true;
        outcome.panel3 = window->STbarra->panelText(3);
        QCoreApplication::quit();
    });
    guard.stop();
    update::setStartupCheck({});
    update::setVersionRefresh({});
    return outcome;
}

// How a whole run of the program that reached the login ended.
struct LoginRun {
    int exitCode = -1;
    bool timedOut = false;
    bool loginRefusedClose = false;
    QString loginAfterLogin; // the main window's Login flag when the loop ended
};

// Runs the program as main() does, with the message loop, and lets action use the login window
// once the main window's activation shows it. The run must end by itself; a run still going after
// ten seconds is ended by force and reported.
LoginRun runToLogin(const std::function<void(TFrmAcesso*)>& action) {
    LoginRun run;
    app::resetTermination();
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    whenModal<TFrmAcesso>([&](TFrmAcesso* login) {
        // The system close command is refused, as from the title bar.
        run.loginRefusedClose = !login->close() && login->isVisible();
        action(login);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        run.timedOut = true;
        run.loginAfterLogin = F_Iniciar ? F_Iniciar->Login : QString();
        closeLeftoverModals();
        QCoreApplication::exit(1);
    });
    guard.start(10000);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &guard, [&] {
        if (!run.timedOut)
            run.loginAfterLogin = F_Iniciar ? F_Iniciar->Login : QString();
    });
    run.exitCode = runRendalo(*qobject_cast<QApplication*>(qApp));
    guard.stop();
    return run;
}

// What one start with a login (or a failed one) came to.
struct LoginStart {
    bool timedOut = false;
    bool loggedIn = false;
    int assistants = 0;                   // first-use assistants shown
    bool assistantOverUsableMain = false; // shown over the logged-in main window, login gone
};

// Runs the program as main() does and logs in as the default user in the login window (or leaves
// it through "Sair"). A first-use assistant that shows is counted, and the program ends while it
// shows, as when the computer is switched off; otherwise the run ends once the main window is
// logged in with no window in front of it.
LoginStart startAndLogIn(bool logIn) {
    LoginStart start;
    app::resetTermination();
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    whenModal<TFrmAcesso>([&](TFrmAcesso* login) {
        if (!logIn) {
            QTest::mouseClick(login->BTsair, Qt::LeftButton);
            return;
        }
        QTest::keyClicks(login->EDToperador, QStringLiteral("ADMIN"));
        QTest::keyClicks(login->EDTsenha, TF_Iniciar::DefaultPassword);
        QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    });
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* assistant = qobject_cast<TF_Assistente*>(modal)) {
            if (!assistant->isVisible() || start.assistants > 0)
                return;
            ++start.assistants;
            start.assistantOverUsableMain =
                F_Iniciar && F_Iniciar->isVisible() && F_Iniciar->Login == QStringLiteral("S") &&
                FrmAcesso == nullptr && assistant->parentWidget() == F_Iniciar;
            app::terminate();
        } else if (!modal && !FrmAcesso && F_Iniciar && F_Iniciar->Login == QStringLiteral("S")) {
            // The login window is gone: the activation that showed it has gone on.
            QCoreApplication::quit();
        }
    });
    watch.start();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        start.timedOut = true;
        closeLeftoverModals();
        QCoreApplication::exit(1);
    });
    guard.start(10000);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &guard, [&] {
        start.loggedIn = F_Iniciar && F_Iniciar->Login == QStringLiteral("S");
    });
    runRendalo(*qobject_cast<QApplication*>(qApp));
    guard.stop();
    return start;
}

QString vizora(const QString& section) {
    return settings::readVizora(section);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeLeftoverModals(); }

    void firstStartCreatesSettingsFiles();
    void existingSettingsFilesAreKept();
    void fiveStartsOnOneDay();
    void firstAndSecondDayOfMonth();
    void versionTextOnSplashAndMainWindow();
    void terminationDuringStartup_data();
    void terminationDuringStartup();
    void logoAtCreation_data();
    void logoAtCreation();
    void loginEndsTheProgram_data();
    void loginEndsTheProgram();
    void waitForLockedDatabase_data();
    void waitForLockedDatabase();
    void firstUseAssistant_data();
    void firstUseAssistant();
};

void TestStartup::firstStartCreatesSettingsFiles() {
    TestApp t;
    t.writeBaseServ(QStringLiteral("servidor"));
    QVERIFY(!QFile::exists(t.path(QStringLiteral("Vizora.ini"))));
    QVERIFY(!QFile::exists(t.path(QStringLiteral("VersaoFTP.ini"))));

    const StartOutcome s = startOn(QDate(2024, 3, 15));

    QVERIFY(!s.timedOut);
    QVERIFY(s.mainShown);
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Orvel"));
    const QString logo =
        t.folder() + QStringLiteral("LOGO") + QDir::separator() + QStringLiteral("LogoVion6.jpg");
    QCOMPARE(s.vizoraAtCheck, QStringLiteral("[LOGO]\nTEXTO=%1\n"
                                             "[ONLINE]\nTEXTO=0\n"
                                             "[DT_ONLINE]\nTEXTO=14/03/2024\n"
                                             "[RENVIO]\nTEXTO=\n")
                                  .arg(logo));
    QCOMPARE(TestApp::readFile(t.path(QStringLiteral("VersaoFTP.ini"))),
             QStringLiteral("[VersaoID]\nNumero=1.0.0.0\n"));

    // The first splash close finds yesterday's day and refreshes with count 0.
    QCOMPARE(s.refreshes, 1);
    QVERIFY(s.refreshOwnedBySplash);
    QCOMPARE(vizora(QStringLiteral("ONLINE")), QStringLiteral("1"));
    QCOMPARE(vizora(QStringLiteral("DT_ONLINE")), QStringLiteral("14/03/2024"));
    QCOMPARE(s.panel3, QStringLiteral("14<>15"));
    // The default logo is not there: the loading error is the only message.
    QCOMPARE(t.messages().shown.size(), 1);
    QCOMPARE(t.messages().shown.first().kind, QStringLiteral("error"));
}

void TestStartup::existingSettingsFilesAreKept() {
    TestApp t;
    t.writeBaseServ(QStringLiteral("servidor"));
    // Written by an older version: no RENVIO, other sections, a comment, CRLF line ends.
    const QByteArray oldVizora = "; configuracao\r\n"
                                 "[Outra]\r\nChave=valor\r\n"
                                 "[LOGO]\r\nTEXTO=/nao/existe/logo.jpg\r\n"
                                 "[ONLINE]\r\nTEXTO=5\r\n"
                                 "[DT_ONLINE]\r\nTEXTO=15/03/2024\r\n";
    writeFile(t.path(QStringLiteral("Vizora.ini")), oldVizora);
    writeFile(t.path(QStringLiteral("VersaoFTP.ini")), "[VersaoID]\r\nNumero=2.3.0.1\r\n");

    const StartOutcome s = startOn(QDate(2024, 3, 15));

    QVERIFY(s.mainShown);
    QCOMPARE(s.vizoraAtCheck, QString::fromUtf8(oldVizora));
    QCOMPARE(TestApp::readFile(t.path(QStringLiteral("VersaoFTP.ini"))),
             QStringLiteral("[VersaoID]\r\nNumero=2.3.0.1\r\n"));
    // The splash close touches only the counter.
    const IniFile ini(t.path(QStringLiteral("Vizora.ini")));
    QCOMPARE(ini.sections(), (QStringList{QStringLiteral("Outra"), QStringLiteral("LOGO"),
                                          QStringLiteral("ONLINE"), QStringLiteral("DT_ONLINE")}));
    QVERIFY(!ini.valueExists(QStringLiteral("RENVIO"), QStringLiteral("TEXTO")));
    QCOMPARE(ini.readString(QStringLiteral("Outra"), QStringLiteral("Chave")),
             QStringLiteral("valor"));
    QCOMPARE(vizora(QStringLiteral("LOGO")), QStringLiteral("/nao/existe/logo.jpg"));
    QCOMPARE(vizora(QStringLiteral("ONLINE")), QStringLiteral("0"));
    QCOMPARE(s.panel3, QStringLiteral("15-15"));
}

void TestStartup::fiveStartsOnOneDay() {
    TestApp t;
    t.writeBaseServ(QStringLiteral("servidor"));
    const QDate today(2024, 3, 15);

    struct Expected {
        int refreshes;
        QString online;
        QString dtOnline;
        QString panel3;
    };
    const Expected expected[] = {
        {1, QStringLiteral("1"), QStringLiteral("14/03/2024"), QStringLiteral("14<>15")},
        {1, QStringLiteral("2"), QStringLiteral("14/03/2024"), QStringLiteral("14<>15")},
        {1, QStringLiteral("3"), QStringLiteral("14/03/2024"), QStringLiteral("14<>15")},
        {0, QStringLiteral("4"), QStringLiteral("15/03/2024"), QStringLiteral("")},
        {0, QStringLiteral("0"), QStringLiteral("15/03/2024"), QStringLiteral("15-15")},
    };
    int start = 0;
    for (const Expected& e : expected) {
        ++start;
        const StartOutcome s = startOn(today);
        const QByteArray where = "start " + QByteArray::number(start);
        QVERIFY2(!s.timedOut, where);
        QVERIFY2(s.mainShown, where);
        QVERIFY2(F_Iniciar == nullptr && F_Splash == nullptr, where);
        QVERIFY2(s.refreshes == e.refreshes, where);
        QVERIFY2(vizora(QStringLiteral("ONLINE")) == e.online, where);
        QVERIFY2(vizora(QStringLiteral("DT_ONLINE")) == e.dtOnline, where);
        QVERIFY2(s.panel3 == e.panel3, where + " panel3=" + s.panel3.toUtf8());
    }
}

void TestStartup::firstAndSecondDayOfMonth() {
    TestApp t;
    t.writeBaseServ(QStringLiteral("servidor"));

    // New folder on the first of March: DT_ONLINE is created with the last day of February.
    StartOutcome s = startOn(QDate(2024, 3, 1));
    QCOMPARE(s.refreshes, 0);
    QCOMPARE(s.panel3, QStringLiteral("29<>1"));
    QCOMPARE(vizora(QStringLiteral("DT_ONLINE")), QStringLiteral("29/02/2024"));
    QCOMPARE(vizora(QStringLiteral("ONLINE")), QStringLiteral("0"));

    // No refresh at all on the first day.
    s = startOn(QDate(2024, 3, 1));
    QCOMPARE(s.refreshes, 0);
    QCOMPARE(s.panel3, QStringLiteral("29<>1"));

    // The second day: the first start stores the first day, the second one refreshes.
    s = startOn(QDate(2024, 3, 2));
    QCOMPARE(s.refreshes, 0);
    QCOMPARE(s.panel3, QStringLiteral("29<>2"));
    QCOMPARE(vizora(QStringLiteral("DT_ONLINE")), QStringLiteral("01/03/2024"));
    QCOMPARE(vizora(QStringLiteral("ONLINE")), QStringLiteral("0"));

    s = startOn(QDate(2024, 3, 2));
    QCOMPARE(s.refreshes, 1);
    QCOMPARE(s.panel3, QStringLiteral("1<>2"));
    QCOMPARE(vizora(QStringLiteral("ONLINE")), QStringLiteral("1"));
    QCOMPARE(vizora(QStringLiteral("DT_ONLINE")), QStringLiteral("01/03/2024"));
}

void TestStartup::versionTextOnSplashAndMainWindow() {
    TestApp t;
    t.writeBaseServ(QStringLiteral("servidor"));

    const StartOutcome s = startOn(QDate(2024, 3, 15));

    // The version the build embedded in this very executable.
    const QString expected = buildInfoText(builtVersion());
    QVERIFY(!expected.isEmpty());
    QCOMPARE(s.checks, 1);
    QCOMPARE(s.label3, expected);
    QCOMPARE(s.versao, expected);
}

void TestStartup::terminationDuringStartup_data() {
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<bool>("checkTerminates");
    QTest::addColumn<QString>("message");

    QTest::newRow("database missing")
        << false << false << QStringLiteral("Houve Problemas ao conectar a base de dados!");
    QTest::newRow("update check ends the program") << true << true << QString();
}

void TestStartup::terminationDuringStartup() {
    QFETCH(bool, withDatabase);
    QFETCH(bool, checkTerminates);
    QFETCH(QString, message);

    TestApp t(withDatabase);
    t.writeBaseServ(QStringLiteral("servidor"));
    const auto check = [checkTerminates] {
        if (checkTerminates)
            app::terminate();
    };

    const StartOutcome s = startOn(QDate(2024, 3, 15), check);

    QVERIFY(!s.timedOut);
    QCOMPARE(s.exitCode, 0);
    QVERIFY(!s.mainShown);
    QVERIFY(!s.onShownRan);
    // The splash is shown and activated, then ends without its close handler.
    QVERIFY(s.splashShown);
    QCOMPARE(s.checks, 1);
    QCOMPARE(s.refreshes, 0);
    QCOMPARE(vizora(QStringLiteral("ONLINE")), QStringLiteral("0"));
    QCOMPARE(vizora(QStringLiteral("DT_ONLINE")), QStringLiteral("14/03/2024"));
    QVERIFY(F_Iniciar == nullptr && F_Splash == nullptr);
    if (!message.isEmpty()) {
        QVERIFY2(t.messages().texts().contains(message),
                 qPrintable(t.messages().texts().join(QLatin1Char('|'))));
    }

    // Nothing of the ended start-up lingers: the next one in this process runs in full.
    app::resetTermination();
    if (!withDatabase)
        createDatabase(t.databasePath());
    const StartOutcome next = startOn(QDate(2024, 3, 15));
    QVERIFY(!next.timedOut);
    QVERIFY(next.mainShown);
    QVERIFY(next.onShownRan);
    QCOMPARE(next.panel3, QStringLiteral("14<>15"));
    QCOMPARE(next.refreshes, 1);
}

void TestStartup::logoAtCreation_data() {
    QTest::addColumn<QString>("logoValue");     // "<default>": empty value, default picture present
    QTest::addColumn<QByteArray>("fileFormat"); // empty: garbage bytes; "-": no file
    QTest::addColumn<bool>("loads");

    QTest::newRow("picture") << QStringLiteral("empresa/logo.png") << QByteArray("PNG") << true;
    QTest::newRow("JPEG under the default name")
        << QStringLiteral("<default>") << QByteArray("JPG") << true;
    QTest::newRow("not a picture") << QStringLiteral("empresa/logo.jpg") << QByteArray() << false;
    QTest::newRow("missing file") << QStringLiteral("empresa/sumiu.jpg") << QByteArray("-")
                                  << false;
}

void TestStartup::logoAtCreation() {
    QFETCH(QString, logoValue);
    QFETCH(QByteArray, fileFormat);
    QFETCH(bool, loads);

    TestApp t;
    const bool useDefault = logoValue == QLatin1String("<default>");
    const QString file = useDefault ? settings::defaultLogoPath() : t.path(logoValue);
    settings::writeVizora(QStringLiteral("LOGO"), useDefault ? QString() : file);
    if (fileFormat.isEmpty()) {
        writeFile(file, "isto nao e uma imagem");
    } else if (fileFormat != "-") {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(file, fileFormat.constData()));
    }

    TF_Iniciar window;

    QCOMPARE(vizora(QStringLiteral("LOGO")), file);
    if (loads) {
        QVERIFY2(t.messages().shown.isEmpty(),
                 qPrintable(t.messages().texts().join(QLatin1Char('|'))));
        QVERIFY(!window.IMGlogo->pixmap().isNull());
        QCOMPARE(window.IMGlogo->pixmap().size(), QSize(40, 30));
        QCOMPARE(window.STbarra->panelText(1), QStringLiteral("N"));
        QCOMPARE(window.STbarra->panelText(2), QStringLiteral("tipo"));
    } else {
        QCOMPARE(t.messages().shown.size(), 1);
        QCOMPARE(t.messages().shown.first().kind, QStringLiteral("error"));
        QVERIFY2(t.messages().shown.first().text.contains(file),
                 qPrintable(t.messages().shown.first().text));
        QVERIFY(window.IMGlogo->pixmap().isNull());
        QCOMPARE(window.STbarra->panelText(1), QString());
        QCOMPARE(window.STbarra->panelText(2), QString());
    }
    QCOMPARE(window.STbarra->panelText(0), QStringLiteral("Login :"));
}

void TestStartup::waitForLockedDatabase_data() {
    QTest::addColumn<int>("holdMs"); // how long another program holds the file; -1: throughout
    QTest::addColumn<bool>("waits");
    QTest::addColumn<bool>("starts");
    QTest::newRow("free") << 0 << false << true;
    QTest::newRow("released during the wait") << 500 << true << true;
    QTest::newRow("held throughout") << -1 << true << false;
}

void TestStartup::waitForLockedDatabase() {
    QFETCH(int, holdMs);
    QFETCH(bool, waits);
    QFETCH(bool, starts);
    using namespace std::chrono_literals;
    TestApp t;
    t.writeBaseServ(QStringLiteral("servidor"));
    QVERIFY(t.writeLogo());
    Database::setBusyTimeout(holdMs < 0 ? 800ms : 20s);
    const auto resetTimeout = qScopeGuard([] { Database::setBusyTimeout(0ms); });

    StartOutcome s;
    {
        ExclusiveLockHolder other(t.databasePath(), holdMs);
        QTRY_VERIFY(other.ready());
        s = startOn(QDate(2024, 3, 15));
    }

    QVERIFY(!s.timedOut);
    // While it waits the screen says so, under the busy cursor.
    QCOMPARE(s.waitingPainted, waits);
    if (waits) {
        QVERIFY2(s.waitingText.startsWith(QStringLiteral("Aguardando o banco de dados…")),
                 qPrintable(s.waitingText));
        QVERIFY2(s.waitingText.contains(QDir::toNativeSeparators(t.databasePath())),
                 qPrintable(s.waitingText));
        QVERIFY(s.waitingBusyCursor);
    }
    // The wait leaves nothing behind.
    QVERIFY(!QApplication::overrideCursor());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QLatin1String("AguardandoBanco"));
    QCOMPARE(s.mainShown, starts);
    if (starts) {
        QVERIFY2(t.messages().shown.isEmpty(),
                 qPrintable(t.messages().texts().join(QLatin1Char('|'))));
    } else {
        QCOMPARE(t.messages().shown.size(), 1);
        const ShownMessage shown = t.messages().shown.first();
        QCOMPARE(shown.text, QStringLiteral("Houve Problemas ao conectar a base de dados!"));
        QCOMPARE(shown.caption, QStringLiteral("CONEXÃO FALHOU"));
        QVERIFY2(shown.detail.contains(QStringLiteral("bloqueado por outro programa")),
                 qPrintable(shown.detail));
    }
}

void TestStartup::firstUseAssistant_data() {
    QTest::addColumn<QString>("data");        // what the database holds before the first start
    QTest::addColumn<QList<bool>>("logIns");  // one start per entry: logged in, or left
    QTest::addColumn<QList<bool>>("greeted"); // whether each start showed the assistant

    const QList<bool> twoLogins{true, true};
    QTest::newRow("new installation") << QString() << twoLogins << QList<bool>{true, false};
    QTest::newRow("first login failed")
        << QString() << QList<bool>{false, true, true} << QList<bool>{false, true, false};
    QTest::newRow("users of its own")
        << QStringLiteral("INSERT INTO TB_USUARIO (NOME, SENHA) VALUES ('ANA', 'x')") << twoLogins
        << QList<bool>{false, false};
    QTest::newRow("the company's data")
        << QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP) VALUES ('ALFA')") << twoLogins
        << QList<bool>{false, false};
    QTest::newRow("revenue posted")
        << QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, EMPRESA_NOME, PERIODO, ANO) "
                          "VALUES (1, 'ALFA', 'JANEIRO', '2024')")
        << twoLogins << QList<bool>{false, false};
}

// The assistant comes once per installation, right after the first successful login, over the
// usable main window; the program ending while it shows does not bring it back. An installation
// that already holds data is no new one.
void TestStartup::firstUseAssistant() {
    QFETCH(QString, data);
    QFETCH(QList<bool>, logIns);
    QFETCH(QList<bool>, greeted);

    TestApp t;
    t.writeBaseServ(QStringLiteral("servidor"));
    QVERIFY(t.writeLogo());
    if (!data.isEmpty())
        t.sql(data);
    for (qsizetype i = 0; i < logIns.size(); ++i) {
        const LoginStart start = startAndLogIn(logIns[i]);
        const QString which = QStringLiteral("start %1").arg(i + 1);
        QVERIFY2(!start.timedOut, qPrintable(which));
        QCOMPARE(start.loggedIn, logIns[i]);
        QCOMPARE(start.assistants, greeted[i] ? 1 : 0);
        if (greeted[i])
            QVERIFY2(start.assistantOverUsableMain, qPrintable(which));
        // Decided at the first login, and kept.
        QCOMPARE(vizora(QStringLiteral("ASSISTENTE")),
                 logIns.mid(0, i + 1).contains(true) ? QStringLiteral("s") : QString());
        QVERIFY(F_Iniciar == nullptr && F_Assistente == nullptr);
    }
}

void TestStartup::loginEndsTheProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("messages");

    const QString failure = QStringLiteral("Operador não Cadastrado! Tente novamente. ");
    QTest::newRow("Sair") << QStringLiteral("sair")
                          << QStringList{QStringLiteral("A Aplicação será Finalizada ")};
    QTest::newRow("third failure")
        << QStringLiteral("failures")
        << QStringList{failure, failure, failure,
                       QStringLiteral("SENHA INVALIDA OPERAÇÃO CANCELADA !"),
                       QStringLiteral("A aplicação sera encerrada ! ")};
    QTest::newRow("login window ended without a login")
        << QStringLiteral("rejected") << QStringList{};
}

void TestStartup::loginEndsTheProgram() {
    QFETCH(QString, how);
    QFETCH(QStringList, messages);

    TestApp t;
    t.writeBaseServ(QStringLiteral("servidor"));
    QVERIFY(t.writeLogo());
    const LoginRun run = runToLogin([&](TFrmAcesso* login) {
        if (how == QLatin1String("sair")) {
            QTest::mouseClick(login->BTsair, Qt::LeftButton);
        } else if (how == QLatin1String("failures")) {
            for (const QString& name :
                 {QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAU")}) {
                QTest::keyClicks(login->EDToperador, name);
                QTest::keyClicks(login->EDTsenha, QStringLiteral("X"));
                QTest::keyClick(login->EDTsenha, Qt::Key_Return);
            }
        } else {
            login->reject();
        }
    });

    QVERIFY2(!run.timedOut, "the program went on running");
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.loginRefusedClose);
    QCOMPARE(run.loginAfterLogin, QStringLiteral("N"));
    QVERIFY(app::terminated());
    QVERIFY(F_Iniciar == nullptr && FrmAcesso == nullptr);
    QCOMPARE(t.messages().texts(), messages);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
