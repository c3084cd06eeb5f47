#pragma once

// A server of tests/support/servers.py on the loopback interface, ended with the object. The
// suite that uses it defines TEST_SERVERS, the path of servers.py (rendalo_use_test_servers).

#include <QProcess>
#include <QString>
#include <QStringList>

// A certificate of the test's own for 127.0.0.1, made now in the folder (server.pem and
// server.key), trusted only where the test names it. False when openssl failed.
inline bool makeLoopbackCertificate(const QString& folder, QString& cert, QString& key) {
    cert = folder + QStringLiteral("/server.pem");
    key = folder + QStringLiteral("/server.key");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

class LoopbackServer {
public:
    // {"ftp", folder, user, password} or {"https", folder, certificate, key}.
    explicit LoopbackServer(const QStringList& arguments) {
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments(QStringList{QStringLiteral(TEST_SERVERS)} + arguments);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (process_.waitForReadyRead(15000))
            port_ = QString::fromLatin1(process_.readLine()).trimmed().toInt();
    }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void stop() {
        process_.kill();
        process_.waitForFinished();
    }
    // 0 when the server did not start.
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};
