#include "tests/support/TestSupport.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/KeyFilter.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Database.h"
#include "rendalo/data/Schema.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/shell/Startup.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/update/UpdateHooks.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#include <unistd.h>
#endif

void ScriptedMessages::information(const QString& text, const QString& caption,
                                   const QString& detail) {
    shown << ShownMessage{QStringLiteral("information"), caption, text, detail};
}
void ScriptedMessages::warning(const QString& text, const QString& caption, const QString& detail) {
    shown << ShownMessage{QStringLiteral("warning"), caption, text, detail};
}
void ScriptedMessages::error(const QString& text, const QString& caption, const QString& detail) {
    shown << ShownMessage{QStringLiteral("error"), caption, text, detail};
}
bool ScriptedMessages::question(const QString& text, const QString& caption) {
    shown << ShownMessage{QStringLiteral("question"), caption, text, {}};
    if (answers.isEmpty()) {
        unansweredQuestions << text;
        return false;
    }
    return answers.dequeue();
}

QStringList ScriptedMessages::texts() const {
    QStringList result;
    for (const ShownMessage& m : shown)
        result << m.text;
    return result;
}

OrdinaryUserFiles::OrdinaryUserFiles() {
#ifdef Q_OS_LINUX
    root_ = ::geteuid() == 0;
#endif
}

OrdinaryUserFiles::~OrdinaryUserFiles() {
#ifdef Q_OS_LINUX
    if (switched_) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
#endif
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it)
        QFile::setPermissions(it->first, it->second);
}

void OrdinaryUserFiles::begin() {
#ifdef Q_OS_LINUX
    if (!root_ || switched_)
        return;
    constexpr unsigned nobody = 65534;
    ::setfsgid(nobody);
    ::setfsuid(nobody);
    switched_ = true;
    // setfsuid answers with the previous id and never fails loudly: ask again to know.
    ready_ = ::setfsuid(nobody) == static_cast<int>(nobody);
#endif
}

void OrdinaryUserFiles::allow(const QString& path) {
    set(path, true);
}

void OrdinaryUserFiles::refuse(const QString& path) {
    set(path, false);
}

void OrdinaryUserFiles::set(const QString& path, bool writable) {
    const QFileInfo info(path);
    if (!info.exists()) {
        qWarning("OrdinaryUserFiles: %s not found", qUtf8Printable(path));
        return;
    }
    saved_.append({path, QFile::permissions(path)});
    using P = QFileDevice;
    QFileDevice::Permissions mode = P::ReadOwner | P::ReadUser | P::ReadGroup | P::ReadOther;
    if (info.isDir())
        mode |= P::ExeOwner | P::ExeUser | P::ExeGroup | P::ExeOther;
    if (writable)
        mode |= P::WriteOwner | P::WriteUser | P::WriteGroup | P::WriteOther;
    QFile::setPermissions(path, mode);
}

void createDatabase(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    Schema::instance().createDatabaseFile(path);
}

ExclusiveLockHolder::ExclusiveLockHolder(const QString& file, int holdMs) : ready_(holdMs == 0) {
    if (holdMs == 0)
        return;
    thread_ = std::thread([this, file, holdMs] {
        Database db;
        db.open(file);
        db.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        ready_ = true;
        if (holdMs < 0) {
            while (!over_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        }
        db.exec(QStringLiteral("ROLLBACK"));
    });
}

ExclusiveLockHolder::~ExclusiveLockHolder() {
    over_ = true;
    if (thread_.joinable())
        thread_.join();
}

TestApp::TestApp(bool withDatabase) {
    auto scripted = std::make_unique<ScriptedMessages>();
    messages_ = scripted.get();
    previous_ = Messages::install(std::move(scripted));
    app::setFolder(dir_.path());
    app::resetTermination();
    Clock::setFixed({});
    update::setStartupCheck({});
    update::setVersionRefresh({});
    // The program's start-up installs these; every window counts on them.
    installEnterPressesButtons(qApp);
    installWindowServices();
    if (withDatabase)
        createDatabase(databasePath());
}

TestApp::~TestApp() {
    verifyPendingModals();
    closeLeftoverModals();
    Messages::install(std::move(previous_));
    app::setFolder({});
    app::resetTermination();
    Clock::setFixed({});
    update::setStartupCheck({});
    update::setVersionRefresh({});
}

QString TestApp::folder() const {
    return app::folder();
}

QString TestApp::path(const QString& relative) const {
    return app::path(relative);
}

bool TestApp::writeLogo() const {
    QDir().mkpath(path(QStringLiteral("LOGO")));
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    return logo.save(path(QStringLiteral("LOGO/LogoVion6.jpg")), "JPG");
}

void TestApp::writeBaseServ(const QString& modo) const {
    IniFile ini(path(QStringLiteral("BaseServ.ini")));
    ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), folder());
    ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"), modo);
}

void TestApp::sql(const QString& statement) const {
    Database db;
    db.open(databasePath());
    db.exec(statement);
}

QVariant TestApp::scalar(const QString& statement) const {
    Database db;
    db.open(databasePath());
    return db.scalar(statement);
}

QString TestApp::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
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
    dm = std::make_unique<TDM>();
    QVERIFY(DM->Con.isOpen());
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
