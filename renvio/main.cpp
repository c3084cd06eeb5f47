// Renvio, the updater of the product family: started by the product (or by hand) in the
// product's folder, it identifies the product by the executable lying beside it and ignores its
// command line.
#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/ScreenMessages.h"
#include "renvio/TF_Atualizador.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Messages::setFallback(std::make_unique<ScreenMessages>());
    QLocale::setDefault(br::locale());
    QTranslator translator;
    if (translator.load(br::locale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    // The pauses between the steps, in percent of their lengths (a maker's trial runs).
    bool ok = false;
    const int percent = qEnvironmentVariableIntValue("RENVIO_PAUSE_PERCENT", &ok);
    if (ok)
        TF_Atualizador::setPausePercent(percent);

    // Closing the main window ends the program.
    const auto window = std::make_unique<TF_Atualizador>();
    window->show();
    return app::runMainLoop([&application] { return application.exec(); });
}
