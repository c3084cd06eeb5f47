// Downloads over HTTPS and FTP from servers of the test's own on the loopback interface.
#include "platform/Transfer.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/LoopbackServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// Qt Test runs these private slots in declaration order, each `_data` slot feeding the slot of the
// same name one row at a time. Every test starts its own `LoopbackServer` over `served_` and
// downloads into `dir_`, so it relies on what `initTestCase` leaves there.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void https_data();
    void https();
    void httpsProgressAndCancel();
    void ftp_data();
    void ftp();
    void ftpLogin_data();
    void ftpLogin();
    void refusedAddresses_data();
    void refusedAddresses();

private:
    // Holds the served tree, the certificate and key, and every download target, for the whole run
    // of the test case.
    QTemporaryDir dir_;
    QString served_;
    QString cert_;
    QString key_;
    // The 300004-byte body every downloaded package is compared with, byte for byte and by size.
    QByteArray package_;
};

// Runs once before all tests: a failed `mkpath` or certificate ends the case here, since each
// later server serves `served_/AtualizacaoMEI` and the HTTPS ones need `cert_` and `key_`.
void TestTransfer::initTestCase() {
    served_ = dir_.filePath(QStringLiteral("served"));
    QVERIFY(QDir().mkpath(served_ + QStringLiteral("/AtualizacaoMEI")));
    QVERIFY(makeLoopbackCertificate(dir_.path(), cert_, key_));
    // Bytes of every value, so that a text-mode transfer or a cut shows.
    for (int i = 0; i < 300000; ++i)
        package_.append(static_cast<char>((qint64(i) * 7919) % 256));
    // Ends on CR LF, a lone LF and a lone CR, so any line-ending conversion changes the last bytes
    // and the size away from 300000 + 4 = 300004.
    package_.append("\r\n\n\r");
    writeFile(served_ + QStringLiteral("/AtualizacaoMEI/pacote.7z"), package_);
    // A small CR LF text file, so the FTP rows cover a text file as well as the binary package.
    writeFile(served_ + QStringLiteral("/AtualizacaoMEI/VersaoFTP.ini"),
              QByteArrayLiteral("[VERSAO]\r\nTEXTO=1.0.0.2\r\n"));
}

void TestTransfer::https_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("ok");
    // Matched with `contains`, so a row names only a part of the message; it stays empty for the
    // row that succeeds.
    QTest::addColumn<QString>("error"); // a part of the failure's text
    QTest::newRow("package") << QStringLiteral("/AtualizacaoMEI/pacote.7z") << true << true
                             << QString();
    QTest::newRow("not found is a failure") << QStringLiteral("/AtualizacaoMEI/nada.7z") << true
                                            << false << QStringLiteral("O servidor respondeu 404");
    // Leaves `caFile` unset, so the loopback server's self-made certificate is not accepted and
    // the download must fail.
    QTest::newRow("certificate not trusted") << QStringLiteral("/AtualizacaoMEI/pacote.7z") << false
                                             << false << QStringLiteral("Falha no download");
}

void TestTransfer::https() {
    QFETCH(QString, path);
    QFETCH(bool, trusted);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    LoopbackServer server({QStringLiteral("https"), served_, cert_, key_});
    QVERIFY(server.port() > 0);
    const QString target = dir_.filePath(QStringLiteral("baixado.7z"));
    // Filled beforehand so that a failure can be shown to leave the earlier content in place.
    writeFile(target, QByteArrayLiteral("o que havia antes"));

    net::DownloadOptions options;
    if (trusted)
        options.caFile = cert_;
    const net::DownloadResult result = net::download(
        QStringLiteral("https://127.0.0.1:%1%2").arg(server.port()).arg(path), target, options);
    QCOMPARE(result.ok, ok);
    if (ok) {
        QCOMPARE(result.status, 200L);
        QCOMPARE(readBytes(target), package_);
        QCOMPARE(result.bytes, qint64(package_.size()));
    } else {
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        // A failed download leaves the file as it was, and nothing beside it.
        QCOMPARE(readBytes(target), QByteArrayLiteral("o que havia antes"));
    }
    // Exactly one `baixado*` file after success or failure: the download leaves no partial or
    // temporary file beside the target.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("baixado*")}, QDir::Files).size(), 1);
}

void TestTransfer::httpsProgressAndCancel() {
    LoopbackServer server({QStringLiteral("https"), served_, cert_, key_});
    QVERIFY(server.port() > 0);
    const QString url =
        QStringLiteral("https://127.0.0.1:%1/AtualizacaoMEI/pacote.7z").arg(server.port());
    const QString target = dir_.filePath(QStringLiteral("progresso.7z"));

    qint64 last = 0, total = 0;
    net::DownloadOptions options;
    options.caFile = cert_;
    // Keeps the values of the last call and returns true to go on; after a whole download both
    // must equal 300004.
    options.progress = [&](qint64 received, qint64 of) {
        last = received;
        total = of;
        return true;
    };
    QVERIFY(net::download(url, target, options).ok);
    QCOMPARE(last, qint64(package_.size()));
    QCOMPARE(total, qint64(package_.size()));

    // Removes the finished file, so the absence checked after the cancel comes from the cancelled
    // run alone.
    QFile::remove(target);
    // Returns false once 1000 bytes or more have arrived, which asks the download to stop part
    // way.
    options.progress = [](qint64 received, qint64) { return received < 1000; };
    const net::DownloadResult cancelled = net::download(url, target, options);
    QVERIFY(!cancelled.ok);
    QVERIFY2(cancelled.error.contains(QStringLiteral("cancelado")), qPrintable(cancelled.error));
    QVERIFY(!QFile::exists(target));
}

void TestTransfer::ftp_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::newRow("version file") << QStringLiteral("segredo")
                                  << QStringLiteral("/AtualizacaoMEI/VersaoFTP.ini") << true;
    QTest::newRow("binary package")
        << QStringLiteral("segredo") << QStringLiteral("/AtualizacaoMEI/pacote.7z") << true;
    QTest::newRow("wrong password")
        << QStringLiteral("errada") << QStringLiteral("/AtualizacaoMEI/VersaoFTP.ini") << false;
    QTest::newRow("missing file") << QStringLiteral("segredo")
                                  << QStringLiteral("/AtualizacaoMEI/nada.ini") << false;
}

void TestTransfer::ftp() {
    QFETCH(QString, password);
    QFETCH(QString, path);
    QFETCH(bool, ok);
    // The server accepts user `mei` with password `segredo`; the rows with `errada` must be
    // refused.
    LoopbackServer server(
        {QStringLiteral("ftp"), served_, QStringLiteral("mei"), QStringLiteral("segredo")});
    QVERIFY(server.port() > 0);
    const QString target = dir_.filePath(QStringLiteral("ftp-baixado"));
    // Without this, a file from an earlier row would hide whether a failing row wrote anything.
    QFile::remove(target);
    const net::DownloadResult result = net::download(
        QStringLiteral("ftp://mei:%1@127.0.0.1:%2%3").arg(password).arg(server.port()).arg(path),
        target);
    QCOMPARE(result.ok, ok);
    if (ok) {
        // Compared with the served file itself, so both the CR LF text file and the binary package
        // must arrive unchanged.
        QCOMPARE(readBytes(target), readBytes(served_ + path));
    } else {
        QVERIFY(!QFile::exists(target));
        // The password never appears in what the user is told.
        QVERIFY2(!result.error.contains(password), qPrintable(result.error));
        // The error names the host, while the check above keeps the password of the row out of it.
        QVERIFY2(result.error.contains(QStringLiteral("127.0.0.1")), qPrintable(result.error));
    }
}

void TestTransfer::ftpLogin_data() {
    QTest::addColumn<QString>("account"); // user:password
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("ok");
    // An empty folder makes the URL end right after the port, so the login lands in the account's
    // home folder.
    QTest::newRow("home folder") << QStringLiteral("mei:segredo") << QString() << true << true;
    QTest::newRow("a folder of the account")
        << QStringLiteral("mei:segredo") << QStringLiteral("/AtualizacaoMEI") << true << true;
    QTest::newRow("wrong password") << QStringLiteral("mei:errada") << QString() << true << false;
    QTest::newRow("unknown user") << QStringLiteral("outro:segredo") << QString() << true << false;
    QTest::newRow("folder missing")
        << QStringLiteral("mei:segredo") << QStringLiteral("/nada") << true << false;
    QTest::newRow("no server") << QStringLiteral("mei:segredo") << QString() << false << false;
}

void TestTransfer::ftpLogin() {
    QFETCH(QString, account);
    QFETCH(QString, folder);
    QFETCH(bool, listening);
    QFETCH(bool, ok);
    LoopbackServer server(
        {QStringLiteral("ftp"), served_, QStringLiteral("mei"), QStringLiteral("segredo")});
    // Checked before any stop, so `port()` still gives the number the server had; the "no server"
    // row then points at that port after `stop`.
    QVERIFY(server.port() > 0);
    // A port nobody listens on: the server's own, once it has gone.
    if (!listening)
        server.stop();

    const net::DownloadResult result = net::ftpLogin(
        QStringLiteral("ftp://%1@127.0.0.1:%2%3").arg(account).arg(server.port()).arg(folder));
    QCOMPARE(result.ok, ok);
    // Zero bytes in every row, successful or not.
    QCOMPARE(result.bytes, qint64(0));
    if (!ok) {
        QVERIFY2(result.error.contains(QStringLiteral("127.0.0.1")), qPrintable(result.error));
        // Checks both passwords used in the rows, whichever one this row sent.
        QVERIFY2(!result.error.contains(QStringLiteral("segredo")) &&
                     !result.error.contains(QStringLiteral("errada")),
                 qPrintable(result.error));
    }
}

// Each row must be refused before any transfer: the error contains "inválido" and the target is
// never created.
void TestTransfer::refusedAddresses_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("plain http") << QStringLiteral("http://127.0.0.1:1/x");
    QTest::newRow("a file") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("not an address") << QStringLiteral("::");
}

void TestTransfer::refusedAddresses() {
    QFETCH(QString, url);
    const QString target = dir_.filePath(QStringLiteral("recusado"));
    const net::DownloadResult result = net::download(url, target);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("inválido")), qPrintable(result.error));
    QVERIFY(!QFile::exists(target));
}

// Runs the tests with a core application and no GUI, which is enough for the network event loop.
QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
