#include "tests/support/TestSupport.h"

#include "platform/Application.h"
#include "platform/KeyFilter.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/shell/Startup.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/update/TF_Atualizar.h"
#include "rendalo/update/UpdateHooks.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPointer>

TestApp::TestApp(bool withDatabase) : CoreTestApp(withDatabase) {
    update::setStartupCheck({});
    update::setVersionRefresh({});
    // No test reaches the maker's servers: the version-file refresh of a start-up finds no
    // internet connection unless the test says otherwise.
    update::setInternetCheck([] { return false; });
    // The program's start-up installs these; every window counts on them.
    installEnterPressesButtons(qApp);
    installWindowServices();
}

TestApp::~TestApp() {
    verifyPendingModals();
    closeLeftoverModals();
    update::setStartupCheck({});
    update::setVersionRefresh({});
    update::setInternetCheck([] { return false; });
}

bool TestApp::writeLogo() const {
    QDir().mkpath(path(QStringLiteral("LOGO")));
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    return logo.save(path(QStringLiteral("LOGO/LogoVion6.jpg")), "JPG");
}

void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

namespace {
// One whenModal waiting for its window: polls for it, knows what it waits for and who asked.
class ModalWait : public QTimer {
public:
    ModalWait(const QMetaObject& meta, std::function<void(QWidget*)> action, int timeoutMs,
              const std::source_location& where)
        : QTimer(qApp), meta_(meta), action_(std::move(action)), timeoutMs_(timeoutMs),
          file_(where.file_name()), line_(static_cast<int>(where.line())) {
        setObjectName(QStringLiteral("whenModal"));
        setInterval(5);
        connect(this, &QTimer::timeout, this, &ModalWait::poll);
        clock_.start();
        start();
    }

    // Fails the running test with what was awaited and why it is missing.
    void fail(const QString& why) const {
        if (!QTest::runningTest() || QTest::currentTestFailed())
            return;
        const QWidget* modal = QApplication::activeModalWidget();
        const QString blocking =
            modal ? QString::fromLatin1(modal->metaObject()->className()) : QStringLiteral("none");
        QTest::qFail(qPrintable(QStringLiteral("no modal window %1 %2 (the active modal window: "
                                               "%3)")
                                    .arg(QString::fromLatin1(meta_.className()), why, blocking)),
                     file_, line_);
    }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && meta_.cast(modal)) {
            stop();
            // The action's own loops may delete this object before it returns: it runs from here.
            deleteLater();
            const auto action = std::move(action_);
            const QPointer<QWidget> window = modal;
            action(modal);
            // A check that failed in the action may have left the window open: the test must
            // not wait on it.
            if (QTest::currentTestFailed())
                closeModalsUpTo(window);
            return;
        }
        if (clock_.elapsed() > timeoutMs_) {
            stop();
            deleteLater();
            fail(QStringLiteral("showed within %1 ms").arg(timeoutMs_));
            // Another window may hold the test in its loop.
            closeLeftoverModals();
        }
    }

    static void closeModalsUpTo(const QPointer<QWidget>& window) {
        for (int i = 0; i < 10 && window && window->isVisible(); ++i) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                modal = window;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
            QCoreApplication::processEvents();
        }
    }

    const QMetaObject& meta_;
    std::function<void(QWidget*)> action_;
    int timeoutMs_;
    const char* file_;
    int line_;
    QElapsedTimer clock_;
};
} // namespace

void waitForModal(const QMetaObject& meta, std::function<void(QWidget*)> action, int timeoutMs,
                  const std::source_location& where) {
    // Owned by the application, so that verifyPendingModals() finds every one still waiting.
    new ModalWait(meta, std::move(action), timeoutMs, where);
}

void verifyPendingModals() {
    for (QTimer* timer :
         qApp->findChildren<QTimer*>(QStringLiteral("whenModal"), Qt::FindDirectChildrenOnly)) {
        // One that has acted or expired is only waiting for its deferred deletion.
        auto* wait = dynamic_cast<ModalWait*>(timer);
        if (wait && wait->isActive())
            wait->fail(QStringLiteral("showed before the test ended"));
        delete timer;
    }
}

void closeLeftoverModals() {
    for (int i = 0; i < 10; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        QCoreApplication::processEvents();
    }
}

void startProgram(TestApp& app, std::unique_ptr<TF_Iniciar>& main, std::unique_ptr<TDM>& dm,
                  bool loggedIn) {
    app.writeBaseServ(QStringLiteral("servidor"));
    QVERIFY(app.writeLogo());
    main = std::make_unique<TF_Iniciar>();
    if (loggedIn)
        main->Login = QStringLiteral("S");
    dm = openDataModule();
    QVERIFY(DM->Con.isOpen());
}

bool runProgramUntilShown(const std::function<void(TF_Iniciar*)>& onShown, int timeoutMs) {
    app::resetTermination();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        closeLeftoverModals();
        QCoreApplication::quit();
    });
    guard.start(timeoutMs);
    bool shown = false;
    runRendalo(*qobject_cast<QApplication*>(qApp), [&](TF_Iniciar* window) {
        shown = true;
        if (onShown)
            onShown(window);
        QCoreApplication::quit();
    });
    return shown;
}

TF_LancamentosReceitas* openEntryWindow(QWidget* owner, const QString& month, const QString& year) {
    auto* w = new TF_LancamentosReceitas(owner);
    w->ComboPeriodo->setCurrentIndex(w->ComboPeriodo->findText(month));
    w->ComboAno->setCurrentIndex(w->ComboAno->findText(year));
    w->show();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("entry window not active");
    w->atualizaReceitas();
    return w;
}

namespace QTest {
template <> char* toString(const Buttons& b) {
    return qstrdup(QStringLiteral("Novo %1 Salvar %2 Alterar %3 Cancelar %4 Excluir %5")
                       .arg(b.novo)
                       .arg(b.salvar)
                       .arg(b.altera)
                       .arg(b.cancela)
                       .arg(b.exclui)
                       .toUtf8()
                       .constData());
}
} // namespace QTest
