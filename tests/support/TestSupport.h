#pragma once

#include "platform/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDevice>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <source_location>
#include <thread>

// A message shown to the user.
struct ShownMessage {
    QString kind; // "information", "warning", "error", "question"
    QString caption;
    QString text;
    QString detail; // the cause behind the message, when one was given
};

// Records every message and answers questions from a queue (Yes = true). A question with no
// answer queued is recorded in unansweredQuestions and answered No.
class ScriptedMessages : public Messages {
public:
    void information(const QString& text, const QString& caption, const QString& detail) override;
    void warning(const QString& text, const QString& caption, const QString& detail) override;
    void error(const QString& text, const QString& caption, const QString& detail) override;
    bool question(const QString& text, const QString& caption) override;

    QStringList texts() const;
    QList<ShownMessage> shown;
    QQueue<bool> answers;
    QStringList unansweredQuestions;
};

// A fresh application folder for one test: a temporary folder set as the program's folder, with
// Base/BD.mdb made from schema.sql unless told otherwise; scripted messages; a clean termination
// flag, clock and update steps. Everything is put back when it goes.
class TestApp {
public:
    explicit TestApp(bool withDatabase = true);
    ~TestApp();

    QString folder() const; // with trailing separator
    QString path(const QString& relative) const;
    QString databasePath() const { return path(QStringLiteral("Base/BD.mdb")); }
    ScriptedMessages& messages() { return *messages_; }

    // Puts a small picture where the main window looks for the default logo.
    bool writeLogo() const;
    // Writes BaseServ.ini with the given mode (and acesso/banco = the folder).
    void writeBaseServ(const QString& modo) const;
    // Runs SQL on the test database through a connection of its own.
    void sql(const QString& statement) const;
    QVariant scalar(const QString& statement) const;
    static QString readFile(const QString& path);

private:
    QTemporaryDir dir_;
    ScriptedMessages* messages_;
    std::unique_ptr<Messages> previous_;
};

class TF_Iniciar;
class TDM;
class TF_LancamentosReceitas;

// The program as a person meets it after start-up, in the test's folder: BaseServ.ini
// ("servidor"), the default logo, the main window (logged in or not) and the connected data
// module. Fails the test when the database does not connect.
void startProgram(TestApp& app, std::unique_ptr<TF_Iniciar>& main, std::unique_ptr<TDM>& dm,
                  bool loggedIn = true);

// The revenue entry window on a month and a year, shown and refreshed, as the period dialog
// leaves it.
TF_LancamentosReceitas* openEntryWindow(QWidget* owner, const QString& month, const QString& year);

// Which of a data window's buttons Novo, Salvar, Alterar, Cancelar and Excluír are enabled.
struct Buttons {
    bool novo, salvar, altera, cancela, exclui;
    bool operator==(const Buttons&) const = default;
};

template <typename Window> Buttons buttonsOf(const Window* w) {
    return {w->BTnovo->isEnabled(), w->BTsalvar->isEnabled(), w->BTaltera->isEnabled(),
            w->BTCancela->isEnabled(), w->BTexclui->isEnabled()};
}

namespace QTest {
template <> char* toString(const Buttons& b);
}

// File permissions that really refuse, even when the tests run as root (whom permission bits do
// not stop): while this lives, this thread's file accesses are checked as those of an ordinary
// user, and a path given by refuse() keeps only read and search permission. What the program
// must still reach is opened to everybody (allow()). Permissions are put back at the end.
class OrdinaryUserFiles {
public:
    OrdinaryUserFiles();
    ~OrdinaryUserFiles();
    OrdinaryUserFiles(const OrdinaryUserFiles&) = delete;
    OrdinaryUserFiles& operator=(const OrdinaryUserFiles&) = delete;

    // False when running as root and the switch to an ordinary user was refused.
    bool ready() const { return ready_; }
    // Read and write (and search, for a folder) for everybody.
    void allow(const QString& path);
    // Read (and search, for a folder) only.
    void refuse(const QString& path);
    // Takes the thread's file accesses to the ordinary user (when running as root).
    void begin();

private:
    void set(const QString& path, bool writable);
    QList<QPair<QString, QFileDevice::Permissions>> saved_;
    bool root_ = false;
    bool ready_ = true;
    bool switched_ = false;
};

// Makes a database file with every table at the path.
void createDatabase(const QString& path);

// Another program holding a database file exclusively, from a thread of its own: for holdMs
// milliseconds, or (holdMs < 0) until the holder goes. holdMs == 0 takes no lock at all.
class ExclusiveLockHolder {
public:
    ExclusiveLockHolder(const QString& file, int holdMs);
    ~ExclusiveLockHolder();
    ExclusiveLockHolder(const ExclusiveLockHolder&) = delete;
    ExclusiveLockHolder& operator=(const ExclusiveLockHolder&) = delete;

    // Whether the lock is held (or none was asked for); a test waits for it before going on.
    bool ready() const { return ready_; }

private:
    std::atomic<bool> ready_;
    std::atomic<bool> over_ = false;
    std::thread thread_;
};

// A child by objectName. When it is missing, the running test fails with the names that exist
// (at the caller's line) and the answer is nullptr: use CHILD_OR_RETURN where the test cannot go
// on without it.
template <typename T>
T* child(QObject* parent, const QString& name,
         std::source_location where = std::source_location::current()) {
    if (T* found = parent->findChild<T*>(name))
        return found;
    QStringList names;
    for (QObject* o : parent->findChildren<QObject*>())
        if (!o->objectName().isEmpty())
            names << o->objectName();
    QTest::qFail(qPrintable(QStringLiteral("no child \"%1\" of class %2 in %3; there are: %4")
                                .arg(name, QString::fromLatin1(T::staticMetaObject.className()),
                                     QString::fromLatin1(parent->metaObject()->className()),
                                     names.join(QLatin1String(", ")))),
                 where.file_name(), static_cast<int>(where.line()));
    return nullptr;
}

// Declares var as child<T>(parent, name) and, when it is missing (the test has failed then),
// returns from the test function or from the lambda it is written in.
#define CHILD_OR_RETURN(var, T, parent, name)                                                      \
    T* var = child<T>((parent), (name));                                                           \
    if (!var)                                                                                      \
    return

// Waits for a modal window of the class given by meta and runs action on it; see whenModal.
void waitForModal(const QMetaObject& meta, std::function<void(QWidget*)> action, int timeoutMs,
                  const std::source_location& where);

// Acts on the next modal window of class T as soon as it is shown. The window is expected: when
// none has shown within timeoutMs, or when the test ends first (TestApp's end, or
// verifyPendingModals()), the running test fails at the caller's line, and whatever modal
// window stands in the way is closed. When the action fails the test, the window it was given is
// closed too, so that a failed check never leaves the test waiting on a dialog.
template <typename T>
void whenModal(std::function<void(T*)> action, int timeoutMs = 5000,
               std::source_location where = std::source_location::current()) {
    waitForModal(
        T::staticMetaObject,
        [action = std::move(action)](QWidget* w) { action(static_cast<T*>(w)); }, timeoutMs, where);
}

// Types the text key by key; letters outside ASCII arrive as key events that carry only text,
// as from a keyboard layout that has them.
void typeText(QWidget* widget, const QString& text);

// Fails the running test for every whenModal whose window has not shown (unless the test has
// failed already: the missing window is then a consequence), and removes them all. TestApp's end
// does it too.
void verifyPendingModals();

// Closes any modal window a failed test left open.
void closeLeftoverModals();
