#include "rendalo/shell/Startup.h"

#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/Clock.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/ScreenMessages.h"
#include "rendalo/data/Backup.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Database.h"
#include "rendalo/data/TF_Conecta.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/shell/TF_Splash.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {
// While start-up connects, a database file that another program holds would leave the screen
// empty for the whole wait: a small window says what the program waits for, under the busy
// cursor, until the wait is over.
class DatabaseWaitNotice {
public:
    DatabaseWaitNotice() {
        Database::setWaitNotice({[this](const QString& file) { begin(file); }, [this] { end(); }});
    }
    ~DatabaseWaitNotice() {
        Database::setWaitNotice({});
        end();
    }
    DatabaseWaitNotice(const DatabaseWaitNotice&) = delete;
    DatabaseWaitNotice& operator=(const DatabaseWaitNotice&) = delete;

private:
    void begin(const QString& file) {
        end();
        window_ = std::make_unique<QLabel>(
            QStringLiteral("Aguardando o banco de dados…\n%1\nO arquivo está em uso por outro "
                           "programa.")
                .arg(QDir::toNativeSeparators(file)));
        window_->setObjectName(QStringLiteral("AguardandoBanco"));
        window_->setWindowTitle(QApplication::applicationName());
        window_->setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
        window_->setFrameStyle(QFrame::Box | QFrame::Plain);
        window_->setMargin(16);
        window_->setAlignment(Qt::AlignCenter);
        window_->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window_->move(screen->availableGeometry().center() - window_->rect().center());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor_ = true;
        window_->show();
        // Painted now: the wait that follows holds this thread.
        window_->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    void end() {
        if (busyCursor_)
            QApplication::restoreOverrideCursor();
        busyCursor_ = false;
        window_.reset();
    }

    std::unique_ptr<QLabel> window_;
    bool busyCursor_ = false;
};
} // namespace

void installWindowServices() {
    Messages::setFallback(std::make_unique<ScreenMessages>());
}

std::unique_ptr<TDM> openDataModule() {
    // The setup window connects too: the notice stays ready until it is over.
    const DatabaseWaitNotice waiting;
    auto dataModule = std::make_unique<TDM>();
    reportConnection(dataModule->connection());
    return dataModule;
}

void prepareApplication(QApplication& application) {
    installWindowServices();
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
        dataModule = openDataModule();
    // The computer that holds the database copies it at the day's first start.
    if (!app::terminated() && dataModule && backup::holdsDatabase(*dataModule))
        backup::dailyCopy(dataModule->Con, Clock::now());
    // Shown even when termination was requested: its activation runs, and then the modal display
    // ends without the close handler.
    execModal(new TF_Splash);
    if (app::terminated())
        return 0;
    // Queued before the window shows, so that it runs once the window is up and before the
    // window's own activation (which opens the login).
    if (onShown)
        QTimer::singleShot(0, mainWindow.get(), [&] { onShown(mainWindow.get()); });
    // Where no window manager maximises it, the window covers the screen's work area itself.
    if (const QScreen* screen = mainWindow->screen())
        mainWindow->setGeometry(screen->availableGeometry());
    mainWindow->mostraCopias();
    mainWindow->showMaximized();
    const int code = app::runMainLoop([&application] { return application.exec(); });
    // And again as it ends, with the day's work in it.
    if (dataModule && backup::holdsDatabase(*dataModule))
        backup::copyNow(dataModule->Con, Clock::now());
    mainWindow.reset();
    return code;
}
