#include "rendalo/shell/Startup.h"

#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/KeyFilter.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/shell/TF_Splash.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <memory>

void prepareApplication(QApplication& application) {
    application.setApplicationName(QStringLiteral("Orvel"));
    QLocale::setDefault(br::locale());
    installEnterPressesButtons(&application);
    // Once per application object, however often start-up runs in it.
    const QString translatorName = QStringLiteral("qtbase_pt_BR");
    if (application.findChild<QTranslator*>(translatorName, Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new QTranslator(&application);
    translator->setObjectName(translatorName);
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
    {
        // Shown even when termination was requested: its activation runs, and then the modal
        // display ends without the close handler.
        TF_Splash splash;
        splash.exec();
    }
    if (app::terminated())
        return 0;
    // Queued before the window shows, so that it runs once the window is up and before the
    // window's own activation (which opens the login).
    if (onShown)
        QTimer::singleShot(0, mainWindow.get(), [&] { onShown(mainWindow.get()); });
    mainWindow->showMaximized();
    const int code = app::runMainLoop([&application] { return application.exec(); });
    mainWindow.reset();
    return code;
}
