#include "rendalo/data/Database.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

namespace {
QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("rendalo-%1").arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

Database::Database() : connectionName_(nextConnectionName()) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
}

Database::~Database() {
    close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

void Database::open(const QString& file) {
    close();
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("Não foi possível encontrar o arquivo \"%1\".").arg(file));
    // mode=rw: the engine never creates a file here.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db_.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db_.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db_.open()) {
        const QString message = db_.lastError().text();
        db_.close();
        throw DbError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                          .arg(file, message));
    }
    file_ = file;
    try {
        // Reading the header also tells a database from any other file.
        exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        exec(QStringLiteral("PRAGMA synchronous = FULL"));
        exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DbError& e) {
        close();
        throw DbError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                          .arg(file, e.message()));
    }
}

void Database::openInMemory() {
    close();
    db_.setDatabaseName(QStringLiteral(":memory:"));
    db_.setConnectOptions({});
    if (!db_.open())
        throw DbError(db_.lastError().text());
    file_ = QStringLiteral(":memory:");
}

void Database::close() {
    if (db_.isOpen())
        db_.close();
    file_.clear();
}

bool Database::isOpen() const {
    return db_.isOpen();
}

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
            i = j - 1;
        }
    }
    return names;
}

QSqlQuery Database::exec(const QString& sql, const QVariantMap& params) {
    if (!db_.isOpen())
        throw DbError(QStringLiteral("Não há conexão com o banco de dados."), sql);
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(query.lastError().text(), sql);
    const QStringList names = parameterNames(sql);
    for (const QString& name : names) {
        QVariant value;
        bool found = false;
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                value = it.value();
                found = true;
                break;
            }
        }
        if (!found)
            throw DbError(QStringLiteral("Parâmetro \"%1\" sem valor.").arg(name), sql);
        query.bindValue(QLatin1Char(':') + name, value);
    }
    if (!query.exec())
        throw DbError(query.lastError().text(), sql);
    return query;
}

QVariant Database::scalar(const QString& sql, const QVariantMap& params) {
    QSqlQuery query = exec(sql, params);
    if (!query.next())
        return {};
    return query.value(0);
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (done_)
        return;
    try {
        db_.exec(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        // The engine already rolled back (for example after a failed commit).
    }
}

void Transaction::commit() {
    db_.exec(QStringLiteral("COMMIT"));
    done_ = true;
}
