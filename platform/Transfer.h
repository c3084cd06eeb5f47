#pragma once

#include <QString>

#include <functional>

// Downloads over HTTPS and FTP, for the update check and the updater. Programs without windows
// use it too.
namespace net {

struct DownloadOptions {
    // A CA certificate file trusted besides the system's (a maker hosting the updates elsewhere,
    // the tests' own server); empty for the system's alone.
    QString caFile;
    // Called as bytes arrive with the bytes so far and the total (0 while unknown); answering
    // false ends the download as cancelled.
    std::function<bool(qint64 received, qint64 total)> progress;
    // Seconds to wait for the connection, and for the whole transfer (0: no limit).
    long connectTimeout = 20;
    long timeout = 0;
};

struct DownloadResult {
    bool ok = false;
    // Why it failed, in Portuguese, with the library's own text.
    QString error;
    // The HTTP status or FTP reply of the last response (0 when none came).
    long status = 0;
    qint64 bytes = 0;
};

// Downloads the address into the file, which is replaced in one step once the whole content has
// arrived: a failed or cancelled download leaves the file as it was. HTTPS verifies the
// server's certificate and name and asks for TLS 1.2 or newer; an HTTP error status (400 or
// above) is a failure. FTP (user and password in the address) transfers in passive mode, binary,
// over IPv4.
DownloadResult download(const QString& url, const QString& file,
                        const DownloadOptions& options = {});

// Connects to the FTP server of the address (ftp://user:password@host:port), logs in with the
// account and leaves again without transferring anything: ok when the server accepted the
// login. The address's folder, the account's home when it names none, must exist. Same
// connection settings as download; bytes stays 0.
DownloadResult ftpLogin(const QString& url, const DownloadOptions& options = {});

} // namespace net
