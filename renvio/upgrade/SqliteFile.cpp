/*
 * Wraps one Qt SQLite connection per object. The constructor registers a uniquely named connection
 * and opens the file through a URI in mode ro or rw, so the engine never creates a missing file.
 * The destructor closes and unregisters that connection. exec prepares a statement and binds its
 * parameters by position; column and sound build on exec. Every failure becomes an Error that
 * carries the path, and the SQL when a statement failed.
 */
#include "renvio/upgrade/SqliteFile.h"

#include "platform/Error.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

namespace {

QString nextName() {
    // Qt keeps its connections in a registry keyed by name, so each object needs a name of its own
    // ("renvio-0", "renvio-1", ...). The counter is static and atomic, so names stay distinct
    // across threads.
    static QAtomicInt counter;
    return QStringLiteral("renvio-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString asciiLower(const QString& text) {
    // Folds only A–Z, so "Ç" stays as it is: "AÇÃO" and "ação" therefore do not match, in line
    // with SQLite's ASCII-only case folding of identifiers.
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return result;
}

} // namespace

SqliteFile::SqliteFile(const QString& path, Mode mode) : path_(path), name_(nextName()) {
    const QFileInfo info(path);
    // A missing path is refused here with the file's own message, before any connection is
    // registered.
    if (!info.isFile())
        throw Error(QStringLiteral("Banco de dados não encontrado: %1").arg(path));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    // The path is made absolute and percent-encoded, so spaces or "#" in a folder name survive
    // inside the URI.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // "rw" (unlike "rwc") makes SQLite fail on a missing file instead of creating an empty one.
    url.setQuery(mode == Mode::ReadOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    db_.setDatabaseName(url.toString(QUrl::FullyEncoded));
    // QSQLITE_OPEN_URI is what makes the driver honour the mode query. The busy timeout makes a
    // locked file wait up to 15000 ms before an error is raised.
    db_.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=15000") +
        (mode == Mode::ReadOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    if (!db_.open()) {
        const QString reason = db_.lastError().text();
        // The member handle is dropped before removeDatabase; otherwise Qt would still see the
        // connection as in use when removing it.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw Error(
            QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(path, reason));
    }
}

// Same order as in the failure path of the constructor: close, drop the handle, then unregister
// the name.
SqliteFile::~SqliteFile() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

QSqlQuery SqliteFile::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    // Preparing and executing are checked separately, so a syntax error and a runtime error such
    // as a constraint failure both report the path, the engine's text and the SQL.
    if (!query.prepare(sql))
        throw Error(QStringLiteral("%1: %2\nSQL: %3").arg(path_, query.lastError().text(), sql));
    for (const QVariant& value : params)
        query.addBindValue(value);
    if (!query.exec())
        throw Error(QStringLiteral("%1: %2\nSQL: %3").arg(path_, query.lastError().text(), sql));
    return query;
}

QStringList SqliteFile::column(const QString& sql, const QVariantList& params) {
    QSqlQuery query = exec(sql, params);
    QStringList values;
    // Only column 0 is read. A NULL value becomes an empty string in the list.
    while (query.next())
        values << query.value(0).toString();
    return values;
}

bool SqliteFile::sound(QString* problems) {
    QStringList found;
    try {
        found = column(QStringLiteral("PRAGMA integrity_check"));
    } catch (const Error& e) {
        // A failure to run the check becomes the only entry found, so ok is false and problems
        // receives the error text.
        found = QStringList{e.message()};
    }
    // Only the exact single-row list ["ok"] passes. An empty result or any extra row fails.
    const bool ok = found == QStringList{QStringLiteral("ok")};
    if (!ok && problems)
        *problems = found.isEmpty() ? QStringLiteral("a verificação não deu resposta")
                                    : found.join(QLatin1Char('\n'));
    return ok;
}

bool sameSqlName(const QString& a, const QString& b) {
    return asciiLower(a) == asciiLower(b);
}

QString quotedName(const QString& name) {
    QString inner = name;
    // Embedded double quotes are doubled. For example, a"b becomes "a""b", which the engine reads
    // back as the name a"b.
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
