#pragma once

#include "platform/ProgramWide.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class TF_Atualizar;
// The one TF_Atualizar while it exists.
extern TF_Atualizar* F_Atualizar;

// Hosts the refresh of the local version file VersaoFTP.ini from the maker's FTP server. It is
// never shown: start-up creates it, runs its start button's handler and frees it.
class TF_Atualizar : public QWidget {
    Q_OBJECT
public:
    explicit TF_Atualizar(QWidget* owner);

    QPushButton* BTverifVersao;

    // Replaces the local VersaoFTP.ini with the server's copy. Errors go to panel 5 of the main
    // window's status bar; without an internet connection nothing happens.
    void BTverifVersaoClick();
    // True when the server accepted the account's login; a failure is told on panel 5.
    bool ConectarAoServidorFTP();
    bool VerificarExisteConexaoComInternet();

private:
    void showOnStatusBar(const QString& text);

    ProgramWide<TF_Atualizar> programWide_{F_Atualizar, this};
};

namespace update {

// The FTP server with the account, ftp://user:password@host:port: RENDALO_FTP_URL from the
// environment when set, else the value the program was built with.
QString ftpAddress();
// A CA certificate file trusted besides the system's for the servers' TLS: RENDALO_CA_FILE from
// the environment when set, else the build's value (empty: the system's alone).
QString caFile();

// Whether the system reports a connection to the internet: the platform's reachability where a
// network-information backend loads, else some network interface besides loopback being up.
bool systemReportsInternet();
// Replaces the internet check (tests); an empty function restores the system's.
void setInternetCheck(std::function<bool()> check);

} // namespace update
