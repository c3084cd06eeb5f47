#pragma once

// What every test needs, with or without windows: a fresh application folder with its database,
// scripted messages, files that really refuse writing, another program's lock. It needs only the
// program's core library, so that suites of the core link nothing else.

#include "platform/Messages.h"

#include <QFileDevice>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <thread>

class TDM;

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
// flag and clock. Everything is put back when it goes.
class CoreTestApp {
public:
    explicit CoreTestApp(bool withDatabase = true);
    virtual ~CoreTestApp();
    CoreTestApp(const CoreTestApp&) = delete;
    CoreTestApp& operator=(const CoreTestApp&) = delete;

    QString folder() const; // with trailing separator
    QString path(const QString& relative) const;
    QString databasePath() const { return path(QStringLiteral("Base/BD.mdb")); }
    ScriptedMessages& messages() { return *messages_; }

    // Writes BaseServ.ini with the given mode (and acesso/banco = the folder).
    void writeBaseServ(const QString& modo) const;
    // Runs SQL on the test database through a connection of its own.
    void sql(const QString& statement) const;
    QVariant scalar(const QString& statement) const;
    // The first row a query gives, its columns by name; empty when it gives none.
    QVariantMap row(const QString& statement, const QVariantMap& params = {}) const;
    static QString readFile(const QString& path);

private:
    QTemporaryDir dir_;
    ScriptedMessages* messages_;
    std::unique_ptr<Messages> previous_;
};

// Writes the bytes to the file, making its folder; fails the running test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes; an empty array when it cannot be read.
QByteArray readBytes(const QString& path);

// The cases of the invoice register's search by number, as a QTest data table: the text searched
// ("text") and the numbers found ("found", in any order), among invoices numbered 12, 21, 112,
// A12-3 and 1-2. A search by a text that is not empty finds the numbers that contain it.
void invoiceNumberSearches();

// The program's data module connected to the test folder's database as a server ("servidor" in
// BaseServ.ini), without any window. Fails the test when the database does not connect.
void connectDataModule(CoreTestApp& app, std::unique_ptr<TDM>& dm);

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
