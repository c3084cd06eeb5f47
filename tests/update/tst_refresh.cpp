// The refresh of the local version file from the update server's FTP account: run by itself as
// start-up runs it, and from the splash's close at start-up, against an FTP server of the
// test's own on the loopback interface.
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

#include "platform/Clock.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/update/TF_Atualizar.h"
#include "rendalo/update/UpdateHooks.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray published = "[VersaoID]\r\nNumero=1.4.0.2\r\n; publicada em 02/03/2024\r\n";
const QByteArray local = "[VersaoID]\r\nNumero=1.3.0.0\r\n";

// The local file's bytes; a null array when there is none.
QByteArray localFile() {
    QFile f(settings::versaoFtpPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How a refresh met the window that hosts it, seen from its internet check.
struct Host {
    bool asked = false;
    bool ownedByOwner = false;
    bool shown = false;
};

} // namespace

class TestRefresh : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void refresh_data();
    void refresh();
    void refreshWhenTheSplashCloses_data();
    void refreshWhenTheSplashCloses();

private:
    // The account's home folder on the server, with the published file, and one without it.
    QTemporaryDir withFile_;
    QTemporaryDir withoutFile_;
};

void TestRefresh::initTestCase() {
    QVERIFY(QDir().mkpath(withFile_.filePath(QStringLiteral("AtualizacaoMEI"))));
    QVERIFY(QDir().mkpath(withoutFile_.filePath(QStringLiteral("AtualizacaoMEI"))));
    writeFile(withFile_.filePath(QStringLiteral("AtualizacaoMEI/VersaoFTP.ini")), published);
    // Where a client that ignores the account's home would look.
    writeFile(withoutFile_.filePath(QStringLiteral("VersaoFTP.ini")), published);
}

void TestRefresh::cleanup() {
    qunsetenv("RENDALO_FTP_URL");
    update::setInternetCheck([] { return false; });
}

void TestRefresh::refresh_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("serverHasFile");
    QTest::addColumn<bool>("internet");
    QTest::addColumn<QByteArray>("localAfter"); // null: no local file
    QTest::addColumn<QString>("panel5");        // "": unchanged; else how the text starts

    QTest::newRow("published file replaces the local one")
        << QStringLiteral("segredo") << true << true << published << QString();
    QTest::newRow("login refused: local file kept")
        << QStringLiteral("errada") << true << true << local
        << QStringLiteral("Erro ao acessar o servidor:Falha na conexão com ftp://mei@127.0.0.1:");
    QTest::newRow("server without the file: local file gone")
        << QStringLiteral("segredo") << false << true << QByteArray()
        << QStringLiteral("Falha no download de ftp://mei@127.0.0.1:");
    QTest::newRow("no internet: nothing happens")
        << QStringLiteral("errada") << true << false << local << QString();
}

void TestRefresh::refresh() {
    QFETCH(QString, password);
    QFETCH(bool, serverHasFile);
    QFETCH(bool, internet);
    QFETCH(QByteArray, localAfter);
    QFETCH(QString, panel5);

    TestApp t;
    std::unique_ptr<TF_Iniciar> main;
    std::unique_ptr<TDM> dm;
    startProgram(t, main, dm);
    LoopbackServer server({QStringLiteral("ftp"),
                           serverHasFile ? withFile_.path() : withoutFile_.path(),
                           QStringLiteral("mei"), QStringLiteral("segredo")});
    QVERIFY(server.port() > 0);
    qputenv("RENDALO_FTP_URL",
            QStringLiteral("ftp://mei:%1@127.0.0.1:%2").arg(password).arg(server.port()).toUtf8());
    writeFile(settings::versaoFtpPath(), local);
    main->STbarra->setPanelText(5, QStringLiteral("antes"));

    QWidget owner;
    Host host;
    update::setInternetCheck([&] {
        host.asked = true;
        host.ownedByOwner = F_Atualizar && F_Atualizar->parent() == &owner;
        host.shown = F_Atualizar && F_Atualizar->isVisible();
        return internet;
    });
    update::refreshVersionFile(&owner);

    QCOMPARE(localFile(), localAfter);
    const QString shown = main->STbarra->panelText(5);
    if (panel5.isEmpty()) {
        QCOMPARE(shown, QStringLiteral("antes"));
    } else {
        QVERIFY2(shown.startsWith(panel5), qPrintable(shown));
        // The account's password is never shown.
        QVERIFY2(!shown.contains(password), qPrintable(shown));
    }
    // A window owned by the given one hosted the refresh, never shown, and is gone.
    QVERIFY(host.asked);
    QVERIFY(host.ownedByOwner);
    QVERIFY(!host.shown);
    QCOMPARE(F_Atualizar, nullptr);
    QVERIFY(owner.findChildren<TF_Atualizar*>().isEmpty());
    QVERIFY(t.messages().shown.isEmpty());
}

void TestRefresh::refreshWhenTheSplashCloses_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("localAfter");
    QTest::newRow("published file") << QStringLiteral("segredo") << published;
    // A refused login is told on the status bar and start-up goes on; the version file
    // start-up wrote stays.
    QTest::newRow("login refused")
        << QStringLiteral("errada") << QByteArray("[VersaoID]\nNumero=1.0.0.0\n");
}

void TestRefresh::refreshWhenTheSplashCloses() {
    QFETCH(QString, password);
    QFETCH(QByteArray, localAfter);

    TestApp t;
    t.writeBaseServ(QStringLiteral("servidor"));
    LoopbackServer server({QStringLiteral("ftp"), withFile_.path(), QStringLiteral("mei"),
                           QStringLiteral("segredo")});
    QVERIFY(server.port() > 0);
    qputenv("RENDALO_FTP_URL",
            QStringLiteral("ftp://mei:%1@127.0.0.1:%2").arg(password).arg(server.port()).toUtf8());
    update::setStartupCheck([] {});
    update::setInternetCheck([] { return true; });

    // A new folder: the first splash close finds yesterday's date and refreshes.
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    QVERIFY(runProgramUntilShown({}, 20000));
    QCOMPARE(settings::readVizora(QStringLiteral("ONLINE")), QStringLiteral("1"));
    QCOMPARE(localFile(), localAfter);
    QCOMPARE(F_Atualizar, nullptr);
}

QTEST_MAIN(TestRefresh)
#include "tst_refresh.moc"
