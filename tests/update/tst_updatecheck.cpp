// The start-up update check: the published version against the program's own, the hand-over to
// the updater and the pause; the hand-over also through the built program.
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/update/UpdateCheck.h"
#include "tests/support/CoreTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

constexpr auto kPause = 400ms;

void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions) {
    ::writeFile(path, bytes);
    QVERIFY(QFile::setPermissions(path, permissions));
}

const QFileDevice::Permissions kExecutable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup;

// An updater that only notes its arguments beside itself.
void writeUpdater(const QString& path) {
    writeFile(path,
              QByteArrayLiteral(
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/renvio-args.txt\"\n"),
              kExecutable);
}

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void switchedOff_data();
    void switchedOff();
    void sameVersionPauses();
    void otherVersionWithoutUpdater_data();
    void otherVersionWithoutUpdater();
    void updaterThatCannotStart();
    void pauseKeepsTheLoopTurning();
    void programHandsOverAndEnds();

private:
    std::unique_ptr<CoreTestApp> app_;
};

void TestUpdateCheck::init() {
    app_ = std::make_unique<CoreTestApp>(false);
    update::setPause(kPause);
}

void TestUpdateCheck::cleanup() {
    update::setPause(20000ms);
    app_.reset();
}

void TestUpdateCheck::switchedOff_data() {
    QTest::addColumn<QString>("texto"); // RENVIO/TEXTO; null: no Vizora.ini
    QTest::newRow("n") << QStringLiteral("n");
    QTest::newRow("empty") << QStringLiteral("");
    QTest::newRow("capital S") << QStringLiteral("S");
    QTest::newRow("no settings file") << QString();
}

void TestUpdateCheck::switchedOff() {
    QFETCH(QString, texto);
    if (!texto.isNull())
        settings::writeVizora(QStringLiteral("RENVIO"), texto);
    writeFile(app_->path(QStringLiteral("VersaoFTP.ini")),
              QByteArrayLiteral("[VersaoID]\nNumero=9.9.9.9\n"));
    writeUpdater(update::updaterPath());
    QElapsedTimer clock;
    clock.start();
    update::checkAtStartup();
    // Neither compared nor paused.
    QVERIFY2(clock.elapsed() < kPause.count() / 2, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(app_->messages().shown.isEmpty());
    QVERIFY(!QFile::exists(app_->path(QStringLiteral("renvio-args.txt"))));
}

void TestUpdateCheck::sameVersionPauses() {
    QCOMPARE(update::ownVersionText(), QStringLiteral("1.0.0.0")); // this test's own block
    settings::writeVizora(QStringLiteral("RENVIO"), QStringLiteral("s"));
    writeFile(app_->path(QStringLiteral("VersaoFTP.ini")),
              QByteArrayLiteral("[Outra]\nNumero=2.0.0.0\n[VersaoID]\nNumero=1.0.0.0\n"));
    writeUpdater(update::updaterPath());
    QElapsedTimer clock;
    clock.start();
    update::checkAtStartup();
    QVERIFY2(clock.elapsed() >= kPause.count() - 20, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(app_->messages().shown.isEmpty());
    QVERIFY(!QFile::exists(app_->path(QStringLiteral("renvio-args.txt"))));
}

void TestUpdateCheck::otherVersionWithoutUpdater_data() {
    QTest::addColumn<QByteArray>("versionFile"); // empty: no file
    QTest::newRow("no version file") << QByteArray();
    QTest::newRow("no Numero") << QByteArrayLiteral("[VersaoID]\nOutro=1.0.0.0\n");
    QTest::newRow("three numbers") << QByteArrayLiteral("[VersaoID]\nNumero=1.0.0\n");
    QTest::newRow("newer") << QByteArrayLiteral("[VersaoID]\nNumero=1.0.0.1\n");
    QTest::newRow("older") << QByteArrayLiteral("[VersaoID]\nNumero=0.9.0.0\n");
}

void TestUpdateCheck::otherVersionWithoutUpdater() {
    QFETCH(QByteArray, versionFile);
    settings::writeVizora(QStringLiteral("RENVIO"), QStringLiteral("s"));
    if (!versionFile.isEmpty())
        writeFile(app_->path(QStringLiteral("VersaoFTP.ini")), versionFile);
    QElapsedTimer clock;
    clock.start();
    update::checkAtStartup();
    QCOMPARE(app_->messages().texts(),
             QStringList{QStringLiteral("O Atualizador não foi encontrado.")});
    // Start-up goes on after the pause.
    QVERIFY(clock.elapsed() >= kPause.count() - 20);
    QVERIFY(!app::terminated());
}

void TestUpdateCheck::updaterThatCannotStart() {
    settings::writeVizora(QStringLiteral("RENVIO"), QStringLiteral("s"));
    writeFile(app_->path(QStringLiteral("VersaoFTP.ini")),
              QByteArrayLiteral("[VersaoID]\nNumero=2.0.0.0\n"));
    // There, but not a program that can run.
    writeFile(update::updaterPath(), QByteArrayLiteral("não é um programa"),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    update::checkAtStartup();
    QCOMPARE(app_->messages().texts(),
             QStringList{QStringLiteral("Falha ao iniciar o Atualizador.")});
    QVERIFY(!app::terminated());
}

void TestUpdateCheck::pauseKeepsTheLoopTurning() {
    settings::writeVizora(QStringLiteral("RENVIO"), QStringLiteral("s"));
    writeFile(app_->path(QStringLiteral("VersaoFTP.ini")),
              QByteArrayLiteral("[VersaoID]\nNumero=1.0.0.0\n"));
    // What keeps a window painted (timers, posted events) goes on during the pause.
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(20);
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start();
    update::checkAtStartup();
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

// The built program, started as a person starts it, hands over to the updater beside it and ends
// at once with exit code 0.
void TestUpdateCheck::programHandsOverAndEnds() {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("Rendalo"));
    QVERIFY(QFile::copy(QStringLiteral(RENDALO_PROGRAM), program));
    QVERIFY(QFile::setPermissions(program, kExecutable));
    // The folder as the installation lays it out: database, default logo, document folders.
    QProcess layout;
    layout.start(QStringLiteral(RENDALO_LAYOUT), {folder.path()});
    QVERIFY(layout.waitForFinished(30000));
    QCOMPARE(layout.exitCode(), 0);
    {
        IniFile baseServ(folder.filePath(QStringLiteral("BaseServ.ini")));
        baseServ.writeString(QStringLiteral("acesso"), QStringLiteral("banco"),
                             folder.path() + QLatin1Char('/'));
        baseServ.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"),
                             QStringLiteral("servidor"));
        IniFile vizora(folder.filePath(QStringLiteral("Vizora.ini")));
        vizora.writeString(QStringLiteral("RENVIO"), QStringLiteral("TEXTO"), QStringLiteral("s"));
    }
    writeFile(folder.filePath(QStringLiteral("VersaoFTP.ini")),
              QByteArrayLiteral("[VersaoID]\nNumero=1.0.0.9\n"));
    writeUpdater(folder.filePath(QStringLiteral("Renvio")));

    QProcess rendalo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Should the program ever reach the version-file refresh, it asks nobody outside.
    environment.insert(QStringLiteral("RENDALO_FTP_URL"),
                       QStringLiteral("ftp://usuario:senha@127.0.0.1:9"));
    rendalo.setProcessEnvironment(environment);
    rendalo.setWorkingDirectory(folder.path());
    QElapsedTimer clock;
    clock.start();
    rendalo.start(program, {});
    // Well before the 20-second pause a program that did not hand over would take.
    QVERIFY2(rendalo.waitForFinished(15000), "the program went on running");
    QCOMPARE(rendalo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(rendalo.exitCode(), 0);
    QVERIFY(clock.elapsed() < 15000);
    QTRY_VERIFY(QFile::exists(folder.filePath(QStringLiteral("renvio-args.txt"))));
    QTRY_COMPARE(CoreTestApp::readFile(folder.filePath(QStringLiteral("renvio-args.txt"))),
                 program + QLatin1Char('\n'));
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
