// Starts Rendalo in the given application folder, up to the main window shown, and ends at once.
// The update check and the version-file refresh are switched off so that nothing leaves the
// machine. Exit code 0 when the main window was shown.
#include "platform/Application.h"
#include "rendalo/shell/Startup.h"
#include "rendalo/update/UpdateHooks.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: rendalo-startup-probe PASTA\n");
        return 2;
    }
    app::setFolder(QString::fromLocal8Bit(argv[1]));
    update::setStartupCheck([] {});
    update::setVersionRefresh([](QWidget*) {});

    // A message box waiting for a click would stall the run for good.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "rendalo-startup-probe: main window not shown within 10 s\n");
        std::_Exit(3);
    });
    watchdog.start(10000);

    bool shown = false;
    const int code = runRendalo(application, [&](TF_Iniciar*) {
        shown = true;
        QCoreApplication::quit();
    });
    return code == 0 && shown ? 0 : 1;
}
