/*
 * Gives the updater window its connection steps. Each click on BTverifVersao checks for internet
 * and logs in to the FTP server. It then deletes the local version file and downloads the server's
 * copy in its place. Failures go to panel 5 of the main window's status bar. The server address
 * and CA file are deployment values with build-time defaults, and setInternetCheck can replace the
 * system's internet check.
 */
#include "rendalo/update/TF_Atualizar.h"

#include "platform/Application.h"
#include "platform/Transfer.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/shell/TF_Iniciar.h"

#include <QFile>
#include <QNetworkInformation>
#include <QNetworkInterface>

TF_Atualizar* F_Atualizar = nullptr;

namespace update {
namespace {

// A function-local static, so the override exists on first use; an empty function means no
// override.
std::function<bool()>& internetOverride() {
    static std::function<bool()> f;
    return f;
}

// The server's copy of the version file, relative to the account's home folder.
QString serverVersionFile() {
    QString address = ftpAddress();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address + QStringLiteral("/AtualizacaoMEI/VersaoFTP.ini");
}

net::DownloadOptions transferOptions() {
    net::DownloadOptions options;
    options.caFile = caFile();
    // The refresh blocks start-up: a server that does not answer must not hold it for long.
    options.connectTimeout = 20;
    options.timeout = 60;
    return options;
}

} // namespace

QString ftpAddress() {
    return app::deploymentValue("RENDALO_FTP_URL", QStringLiteral(RENDALO_FTP_URL_DEFAULT));
}

QString caFile() {
    return app::deploymentValue("RENDALO_CA_FILE", QStringLiteral(RENDALO_CA_FILE_DEFAULT));
}

bool systemReportsInternet() {
    // Qt's reachability decides when a backend is present or loads; an Unknown answer falls back
    // to the network interfaces.
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend()) {
        const auto reachability = QNetworkInformation::instance()->reachability();
        if (reachability != QNetworkInformation::Reachability::Unknown)
            return reachability == QNetworkInformation::Reachability::Online;
    }
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = i.flags();
        // An interface counts when it is up, running, not loopback and has at least one address.
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

void setInternetCheck(std::function<bool()> check) {
    internetOverride() = std::move(check);
}

} // namespace update

TF_Atualizar::TF_Atualizar(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("F_Atualizar"));
    BTverifVersao = new QPushButton(QStringLiteral("iniciar"), this);
    BTverifVersao->setObjectName(QStringLiteral("BTverifVersao"));
    connect(BTverifVersao, &QPushButton::clicked, this, [this] { BTverifVersaoClick(); });
}

bool TF_Atualizar::VerificarExisteConexaoComInternet() {
    // An installed override replaces the system check entirely.
    if (update::internetOverride())
        return update::internetOverride()();
    return update::systemReportsInternet();
}

bool TF_Atualizar::ConectarAoServidorFTP() {
    // A new login each time; nothing stays connected between requests.
    if (!VerificarExisteConexaoComInternet())
        return false;
    const net::DownloadResult login =
        net::ftpLogin(update::ftpAddress(), update::transferOptions());
    // The server's error text is appended to the fixed prefix on the status bar.
    if (!login.ok) {
        showOnStatusBar(QStringLiteral("Erro ao acessar o servidor:") + login.error);
        return false;
    }
    return true;
}

void TF_Atualizar::BTverifVersaoClick() {
    if (!ConectarAoServidorFTP())
        return;
    const QString local = settings::versaoFtpPath();
    // Removing the old copy first means a failed download leaves no stale version file behind.
    if (QFile::exists(local))
        QFile::remove(local);
    const net::DownloadResult download =
        net::download(update::serverVersionFile(), local, update::transferOptions());
    // A successful download shows nothing.
    if (!download.ok)
        showOnStatusBar(download.error);
}

void TF_Atualizar::showOnStatusBar(const QString& text) {
    // Without a main window the message is dropped.
    if (F_Iniciar)
        F_Iniciar->STbarra->setPanelText(5, text);
}
