/*
 * Implements the shared test helpers. ScriptedMessages appends every message to shown and answers
 * questions from its queue. CoreTestApp installs scripted messages, points the program at a
 * temporary folder, clears termination and clock, and puts these back in its destructor.
 * OrdinaryUserFiles narrows permissions and, on Linux as root, moves the thread's file-system ids
 * to an ordinary user; its destructor undoes both, ids first. ExclusiveLockHolder keeps a database
 * file in an exclusive transaction from a thread of its own. The database helpers each open a
 * connection of their own for every call.
 */
#include "tests/support/CoreTestSupport.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Database.h"
#include "rendalo/data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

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
    // With the queue empty the question is kept in unansweredQuestions and answered No.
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
    // root_ is only set on Linux; elsewhere it stays false and begin() does nothing.
    root_ = ::geteuid() == 0;
#endif
}

OrdinaryUserFiles::~OrdinaryUserFiles() {
#ifdef Q_OS_LINUX
    // The ids go back to root before the permissions are restored, since an ordinary user may not
    // change the mode of files it does not own.
    if (switched_) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
#endif
    // Restored newest first, so a path set more than once ends with the permissions saved the
    // first time, its original ones.
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it)
        QFile::setPermissions(it->first, it->second);
}

void OrdinaryUserFiles::begin() {
#ifdef Q_OS_LINUX
    // begin() switches at most once per object.
    if (!root_ || switched_)
        return;
    // The group id is switched first, while the file-system uid is still root.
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
    // The permissions in force are saved before every change, including repeated changes of one
    // path.
    saved_.append({path, QFile::permissions(path)});
    using P = QFileDevice;
    // The mode is built from nothing: read for everyone, search for a folder, write only when
    // allowed. A refused folder ends with r-x for all, and every other bit is cleared.
    QFileDevice::Permissions mode = P::ReadOwner | P::ReadUser | P::ReadGroup | P::ReadOther;
    if (info.isDir())
        mode |= P::ExeOwner | P::ExeUser | P::ExeGroup | P::ExeOther;
    if (writable)
        mode |= P::WriteOwner | P::WriteUser | P::WriteGroup | P::WriteOther;
    QFile::setPermissions(path, mode);
}

void createDatabase(const QString& path) {
    // The parent folder, such as Base in a fresh temporary folder, is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Schema::instance().createDatabaseFile(path);
}

// With holdMs 0 no thread starts and ready() is true at once; otherwise it turns true only once
// BEGIN EXCLUSIVE has returned in the thread.
ExclusiveLockHolder::ExclusiveLockHolder(const QString& file, int holdMs) : ready_(holdMs == 0) {
    if (holdMs == 0)
        return;
    // The thread uses this, and the destructor joins it, so the holder outlives the thread.
    thread_ = std::thread([this, file, holdMs] {
        Database db;
        db.open(file);
        db.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        ready_ = true;
        // A negative hold polls over_ every 10 ms; a positive hold sleeps its whole time without
        // looking at over_, so the destructor waits out the rest.
        if (holdMs < 0) {
            while (!over_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        }
        // ROLLBACK ends the transaction and releases the lock without writing anything.
        db.exec(QStringLiteral("ROLLBACK"));
    });
}

ExclusiveLockHolder::~ExclusiveLockHolder() {
    // Set before the join so that an unbounded hold ends.
    over_ = true;
    if (thread_.joinable())
        thread_.join();
}

CoreTestApp::CoreTestApp(bool withDatabase) {
    auto scripted = std::make_unique<ScriptedMessages>();
    // The raw pointer is taken before ownership moves to Messages::install, which hands back the
    // handler in place, kept to be reinstalled.
    messages_ = scripted.get();
    previous_ = Messages::install(std::move(scripted));
    // Set before createDatabase, because databasePath resolves through app::path.
    app::setFolder(dir_.path());
    app::resetTermination();
    Clock::setFixed({});
    if (withDatabase)
        createDatabase(databasePath());
}

CoreTestApp::~CoreTestApp() {
    // The temporary folder itself goes when dir_ is destroyed, after this body.
    Messages::install(std::move(previous_));
    app::setFolder({});
    app::resetTermination();
    Clock::setFixed({});
}

QString CoreTestApp::folder() const {
    return app::folder();
}

QString CoreTestApp::path(const QString& relative) const {
    return app::path(relative);
}

void CoreTestApp::writeBaseServ(const QString& modo) const {
    IniFile ini(path(QStringLiteral("BaseServ.ini")));
    ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), folder());
    ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"), modo);
}

void CoreTestApp::sql(const QString& statement) const {
    Database db;
    db.open(databasePath());
    db.exec(statement);
}

QVariant CoreTestApp::scalar(const QString& statement) const {
    Database db;
    db.open(databasePath());
    return db.scalar(statement);
}

QVariantMap CoreTestApp::row(const QString& statement, const QVariantMap& params) const {
    Database db;
    db.open(databasePath());
    QSqlQuery query = db.exec(statement, params);
    QVariantMap columns;
    // Only the first row is read; a query with no rows gives an empty map.
    if (query.next())
        for (int i = 0; i < query.record().count(); ++i)
            columns.insert(query.record().fieldName(i), query.value(i));
    return columns;
}

QString CoreTestApp::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure QVERIFY2 only returns from this function; the caller's test goes on unless it
    // checks QTest::currentTestFailed().
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void invoiceNumberSearches() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("contained anywhere")
        << QStringLiteral("12")
        << QStringList{QStringLiteral("12"), QStringLiteral("112"), QStringLiteral("A12-3")};
    QTest::newRow("letters ignore case")
        << QStringLiteral("a12") << QStringList{QStringLiteral("A12-3")};
    QTest::newRow("nothing") << QStringLiteral("999") << QStringList{};
    // A quote is matched as a character: no number contains "1'2", so nothing is found.
    QTest::newRow("a quote is only text") << QStringLiteral("1'2") << QStringList{};
}

void connectDataModule(CoreTestApp& app, std::unique_ptr<TDM>& dm) {
    // BaseServ.ini is written before the data module is built, so it finds the server mode.
    app.writeBaseServ(QStringLiteral("servidor"));
    dm = std::make_unique<TDM>();
    // The failure text joins the messages shown, which carry why the connection failed.
    QVERIFY2(dm->Con.isOpen(), qPrintable(app.messages().texts().join(QLatin1Char('\n'))));
}
