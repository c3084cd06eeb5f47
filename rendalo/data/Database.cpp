/*
 * Wraps one Qt SQLite connection per Database object with a tiered busy wait, readable error
 * causes and named-parameter binding. open refuses a missing file, registers the file's use, opens
 * it in read-write mode without creating it, then proves it can be read and written. If the first
 * check finds the file locked, a wait notice is shown while the rest of the timeout runs. exec
 * prepares each statement, binds every :name it finds outside quotes, and turns engine failures
 * into DbError. Transaction takes the write lock when created and rolls back when destroyed unless
 * it was committed. The timeout and the wait notice are shared by all connections.
 */
#include "rendalo/data/Database.h"

#include "platform/FileUse.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include <algorithm>

namespace {
// Each Database gets its own name in Qt's connection registry, so several can be open at once; the
// atomic counter keeps names unique across threads.
QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("rendalo-%1").arg(counter.fetchAndAddRelaxed(1));
}

std::chrono::milliseconds& timeoutSetting() {
    // A function-local static, shared by every connection and created on first use.
    static std::chrono::milliseconds timeout{Database::BusyTimeoutMs};
    return timeout;
}

Database::WaitNotice& waitNotice() {
    static Database::WaitNotice notice;
    return notice;
}

// Engine result codes the program explains.
constexpr int kPerm = 3;
constexpr int kBusy = DbError::Busy;
constexpr int kReadOnly = 8;
constexpr int kIoErr = 10;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCantOpen = 14;
constexpr int kAuth = 23;
constexpr int kNotADb = 26;

// Keeps only the low byte of the native code, which holds SQLite's primary result code; a code
// that is not a number gives 0.
int primaryCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

// The reason behind an engine error in words a user can act on, followed by the engine's own
// text for a technician.
QString reasonOf(const QString& engineText, int code) {
    QString reason;
    switch (code) {
    case kBusy:
        reason = QStringLiteral("o arquivo está bloqueado por outro programa, que não o liberou a "
                                "tempo");
        break;
    case kReadOnly:
        reason = QStringLiteral("o banco de dados só pode ser lido: falta permissão de gravação "
                                "no arquivo ou na pasta dele");
        break;
    case kCantOpen:
        reason = QStringLiteral("não foi possível abrir o arquivo ou criar, na pasta dele, o "
                                "arquivo de controle das gravações: falta permissão de gravação "
                                "na pasta");
        break;
    case kNotADb:
        reason = QStringLiteral("o arquivo não é um banco de dados");
        break;
    case kCorrupt:
        reason = QStringLiteral("o banco de dados está danificado");
        break;
    case kFull:
        reason = QStringLiteral("o disco está cheio");
        break;
    case kIoErr:
        reason = QStringLiteral("erro de leitura ou gravação no disco");
        break;
    case kPerm:
    case kAuth:
        reason = QStringLiteral("falta permissão de acesso ao arquivo");
        break;
    default:
        // For codes not listed here, the engine's text is returned alone.
        return engineText;
    }
    return engineText.trimmed().isEmpty()
               ? reason
               : reason + QStringLiteral(" (") + engineText.trimmed() + QLatin1Char(')');
}

QString reasonOf(const DbError& e) {
    if (!e.engineText().isEmpty())
        return reasonOf(e.engineText(), e.code());
    // Errors raised by this program carry no engine text, so their own message is used.
    return e.message();
}

DbError engineError(const QSqlError& error, const QString& sql) {
    return DbError(error.text(), sql, primaryCode(error), error.databaseText());
}

// Ends the wait notice when the wait is over, however it ends.
class WaitShown {
public:
    explicit WaitShown(const QString& file) {
        // Either callback may be left unset; only the ones that are set are called.
        if (waitNotice().begin)
            waitNotice().begin(file);
    }
    ~WaitShown() {
        if (waitNotice().end)
            waitNotice().end();
    }
    WaitShown(const WaitShown&) = delete;
    WaitShown& operator=(const WaitShown&) = delete;
};
} // namespace

void Database::setBusyTimeout(std::chrono::milliseconds timeout) {
    // A zero or negative timeout restores the default instead of turning off the wait.
    timeoutSetting() =
        timeout.count() > 0 ? timeout : std::chrono::milliseconds(Database::BusyTimeoutMs);
}

std::chrono::milliseconds Database::busyTimeout() {
    return timeoutSetting();
}

void Database::setWaitNotice(WaitNotice notice) {
    waitNotice() = std::move(notice);
}

Database::Database() : connectionName_(nextConnectionName()) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
}

Database::~Database() {
    close();
    // Qt's removeDatabase needs every handle to the connection released first, so db_ is replaced
    // before it is called.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

void Database::open(const QString& file) {
    close();
    if (file.trimmed().isEmpty())
        throw DbError(QStringLiteral("O local do banco de dados não foi informado."));
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("Não foi possível encontrar o arquivo \"%1\".").arg(file));
    // A short first wait: a brief write of another program passes unnoticed; a longer hold is
    // announced before the rest of the wait.
    const std::chrono::milliseconds total = busyTimeout();
    // Example: a 5000 ms timeout gives 250 ms of grace, then 4750 ms after the notice; a 300 ms
    // timeout gives 150 ms of grace.
    const std::chrono::milliseconds grace = std::min(std::chrono::milliseconds(250), total / 2);
    // Announced before the engine opens the file; a program that is replacing the file (a
    // restore) keeps the others out for the short while it takes.
    use_ = std::make_unique<FileUse>(info.absoluteFilePath(), static_cast<int>(total.count()));
    // The use is released before throwing so that a failed open leaves no registration behind.
    if (use_->keptOut()) {
        use_.reset();
        throw DbError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                          .arg(file, QStringLiteral("outro programa está restaurando uma cópia "
                                                    "de segurança sobre ele")),
                      {}, kBusy);
    }
    // mode=rw: the engine never creates a file here.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db_.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db_.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(grace.count()));
    if (!db_.open()) {
        const QSqlError error = db_.lastError();
        db_.close();
        use_.reset();
        throw DbError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                          .arg(file, reasonOf(error.databaseText(), primaryCode(error))),
                      {}, primaryCode(error), error.databaseText());
    }
    file_ = file;
    try {
        try {
            checkReadWrite();
        } catch (const DbError& e) {
            // Only a locked file is worth waiting for; any other failure is reported at once.
            if (e.code() != kBusy)
                throw;
            // The notice lasts exactly as long as the second check, and ends even if that check
            // throws.
            const WaitShown waiting(file);
            setTimeout(total - grace);
            checkReadWrite();
        }
        // Once open, every statement waits the whole timeout, not just the grace period.
        setTimeout(total);
    } catch (const DbError&) {
        // Closing also releases the file use, so a file that fails the checks is not held.
        close();
        throw;
    }
}

void Database::setTimeout(std::chrono::milliseconds timeout) {
    exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(timeout.count()));
}

void Database::checkReadWrite() {
    const auto failed = [this](const DbError& e, const QString& wording) {
        return DbError(wording.arg(file_, reasonOf(e)), {}, e.code(), e.engineText());
    };
    try {
        // Reading the header also tells a database from any other file.
        exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        exec(QStringLiteral("PRAGMA synchronous = FULL"));
    } catch (const DbError& e) {
        throw failed(e, QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2"));
    }
    try {
        // A write that is rolled back: it needs what every posting needs (write permission on
        // the file, a journal beside it, the write lock) and leaves the file as it was.
        const qint64 version = scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
        // probe is never committed; its destructor rolls the write back.
        Transaction probe(*this);
        exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    } catch (const DbError& e) {
        throw failed(e, QStringLiteral("O banco de dados \"%1\" não pode ser gravado: %2"));
    }
}

// In-memory and read-only opens register no file use and run none of the read and write checks.
void Database::openInMemory() {
    close();
    db_.setDatabaseName(QStringLiteral(":memory:"));
    db_.setConnectOptions({});
    if (!db_.open())
        throw DbError(db_.lastError().text());
    file_ = QStringLiteral(":memory:");
}

void Database::openReadOnly(const QString& file) {
    close();
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro"));
    db_.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    if (!db_.open()) {
        const QSqlError error = db_.lastError();
        db_.close();
        throw DbError(error.text(), {}, primaryCode(error), error.databaseText());
    }
    file_ = file;
}

void Database::close() {
    if (db_.isOpen())
        db_.close();
    file_.clear();
    // Releasing the use after the engine closes lets others know the file is free only once this
    // connection no longer holds it.
    use_.reset();
}

bool Database::isOpen() const {
    return db_.isOpen();
}

// Example: "WHERE ANO=:pAno AND X=':y'" gives only "pAno", because ':y' is quoted. A name used
// twice is listed twice, and "::" is skipped because a name must start with a letter or
// underscore.
QStringList Database::parameterNames(const QString& sql) {
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() &&
            (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            names << sql.mid(i + 1, j - i - 1);
            // Continues right after the name, so its letters are not scanned again.
            i = j - 1;
        }
    }
    return names;
}

QSqlQuery Database::exec(const QString& sql, const QVariantMap& params) {
    if (!db_.isOpen())
        throw DbError(QStringLiteral("Não há conexão com o banco de dados."), sql);
    QSqlQuery query(db_);
    // A forward-only query does not keep earlier rows, so results can be read only once, in order.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw engineError(query.lastError(), sql);
    const QStringList names = parameterNames(sql);
    for (const QString& name : names) {
        QVariant value;
        bool found = false;
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            // Names are matched without regard to case, so :pano finds a value stored as pAno.
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                value = it.value();
                found = true;
                break;
            }
        }
        // A missing value fails before anything runs, instead of the statement being run with
        // NULL.
        if (!found)
            throw DbError(QStringLiteral("Parâmetro \"%1\" sem valor.").arg(name), sql);
        query.bindValue(QLatin1Char(':') + name, value);
    }
    if (!query.exec())
        throw engineError(query.lastError(), sql);
    return query;
}

QVariant Database::scalar(const QString& sql, const QVariantMap& params) {
    QSqlQuery query = exec(sql, params);
    // A statement that returns no row gives a null QVariant.
    if (!query.next())
        return {};
    return query.value(0);
}

Transaction::Transaction(Database& db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so a locked file fails here under the busy timeout
    // and not at the first write.
    db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (done_)
        return;
    try {
        // Any failure of the rollback is swallowed, because a destructor must not throw.
        db_.exec(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        // The engine already rolled back (for example after a failed commit).
    }
}

void Transaction::commit() {
    db_.exec(QStringLiteral("COMMIT"));
    // done_ is set only after COMMIT succeeds, so a failed commit still leads to the rollback
    // attempt in the destructor.
    done_ = true;
}
