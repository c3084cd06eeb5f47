#pragma once

#include <QString>

#include <chrono>

// The start-up update check: Rendalo notices that the version published in VersaoFTP.ini is not
// its own and hands over to the updater Renvio, which decides and installs.
namespace update {

// The version text of the running executable: its fixed version as "%d.%d.%d.%d", or empty
// when it carries none.
QString ownVersionText();

// Renvio beside the program (with the platform's executable suffix).
QString updaterPath();

// Starts the updater with the program's own path as its argument. When it started, the program
// ends at once with exit code 0 and this does not return; otherwise it says why ("O Atualizador
// não foi encontrado." / "Falha ao iniciar o Atualizador.") and returns.
void startUpdater();

// With updates switched on (RENVIO/TEXTO = "s" in Vizora.ini) compares VersaoFTP.ini's
// VersaoID/Numero with ownVersionText() as texts; when they differ, starts the updater. When
// the program goes on, it pauses (pause()) before returning; the pause keeps painting windows
// but takes no input. With updates off it returns at once.
void checkAtStartup();

// The pause after the check: 20 seconds unless set otherwise.
std::chrono::milliseconds pause();
void setPause(std::chrono::milliseconds pause);

} // namespace update
