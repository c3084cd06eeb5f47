#include "platform/Transfer.h"

#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace net {
namespace {

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    QSaveFile* file = nullptr;
    const DownloadOptions* options = nullptr;
    qint64 bytes = 0;
    bool writeFailed = false;
    bool cancelled = false;
};

size_t write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const qint64 length = static_cast<qint64>(size * count);
    if (t->file->write(data, length) != length) {
        t->writeFailed = true;
        return 0;
    }
    t->bytes += length;
    return size * count;
}

int progress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->options->progress && !t->options->progress(received, total)) {
        t->cancelled = true;
        return 1;
    }
    return 0;
}

// The address without its password, for messages.
QString shown(const QString& url) {
    return QUrl(url).toString(QUrl::RemovePassword);
}

// Passive mode, binary, over IPv4.
void setFtpOptions(CURL* c) {
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L); // plain passive mode (PASV)
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L); // binary
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
}

void setCommonOptions(CURL* c, const QByteArray& url, char* errorText,
                      const DownloadOptions& options) {
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeout);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, options.timeout);
}

QString libraryText(CURLcode code, const char* errorText) {
    return errorText[0] ? QString::fromLocal8Bit(errorText)
                        : QString::fromLatin1(curl_easy_strerror(code));
}

} // namespace

DownloadResult download(const QString& url, const QString& file, const DownloadOptions& options) {
    initialiseOnce();
    DownloadResult result;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("ftp"))) {
        result.error = QStringLiteral("Endereço de download inválido: %1").arg(shown(url));
        return result;
    }
    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly)) {
        result.error =
            QStringLiteral("Não foi possível gravar \"%1\": %2").arg(file, target.errorString());
        return result;
    }

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = QStringLiteral("Não foi possível iniciar a transferência.");
        return result;
    }
    Transfer transfer{&target, &options};
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = address.toEncoded();
    const QByteArray caFile = options.caFile.toLocal8Bit();
    CURL* c = curl.get();
    setCommonOptions(c, urlBytes, errorText, options);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    if (scheme == QLatin1String("https")) {
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
        if (!caFile.isEmpty()) {
            // Trusted besides the system's own authorities, which the library still finds in
            // its certificate folder.
            curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
        }
    } else {
        setFtpOptions(c);
    }

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    result.bytes = transfer.bytes;
    if (code != CURLE_OK) {
        const QString detail = libraryText(code, errorText);
        if (transfer.cancelled)
            result.error = QStringLiteral("Download de %1 cancelado.").arg(shown(url));
        else if (transfer.writeFailed)
            result.error = QStringLiteral("Não foi possível gravar \"%1\": %2")
                               .arg(file, target.errorString());
        else if (code == CURLE_HTTP_RETURNED_ERROR)
            result.error = QStringLiteral("O servidor respondeu %1 para %2.")
                               .arg(result.status)
                               .arg(shown(url));
        else
            result.error = QStringLiteral("Falha no download de %1: %2").arg(shown(url), detail);
        target.cancelWriting();
        return result;
    }
    if (!target.commit()) {
        result.error =
            QStringLiteral("Não foi possível gravar \"%1\": %2").arg(file, target.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

DownloadResult ftpLogin(const QString& url, const DownloadOptions& options) {
    initialiseOnce();
    DownloadResult result;
    QUrl address(url);
    if (!address.isValid() || address.scheme().toLower() != QLatin1String("ftp") ||
        address.host().isEmpty()) {
        result.error = QStringLiteral("Endereço do servidor inválido: %1").arg(shown(url));
        return result;
    }
    // A folder: asking for nothing in it logs in, enters it and ends.
    if (!address.path().endsWith(QLatin1Char('/')))
        address.setPath(address.path() + QLatin1Char('/'));

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = QStringLiteral("Não foi possível iniciar a conexão.");
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = address.toEncoded();
    CURL* c = curl.get();
    setCommonOptions(c, urlBytes, errorText, options);
    setFtpOptions(c);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = QStringLiteral("Falha na conexão com %1: %2")
                           .arg(shown(url), libraryText(code, errorText));
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace net
