#include "rendalo/shell/Startup.h"

#include "rendalo/data/DataModule.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/shell/TF_Splash.h"
#include "platform/Application.h"
#include "platform/BrFormat.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <memory>

void prepareApplication(QApplication& application) {
    application.setApplicationName(QStringLiteral("Orvel"));
    application.setApplicationDisplayName(QStringLiteral("Orvel"));
    QLocale::setDefault(br::locale());
    auto* translator = new QTranslator(&application);
    if (translator->load(br::locale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

int runRendalo(QApplication& application, const std::function<void(TF_Iniciar*)>& onShown) {
    prepareApplication(application);
    auto mainWindow = std::make_unique<TF_Iniciar>();
    std::unique_ptr<TDM> dataModule;
    if (!app::terminated())
        dataModule = std::make_unique<TDM>();
    if (!app::terminated()) {
        TF_Splash splash;
        splash.exec();
    }
    if (app::terminated())
        return 0;
    mainWindow->showMaximized();
    if (onShown)
        QTimer::singleShot(0, mainWindow.get(), [&] { onShown(mainWindow.get()); });
    const int code = application.exec();
    mainWindow.reset();
    return code;
}
