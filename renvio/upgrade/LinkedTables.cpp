/*
 * Reports which tables of a SQLite database are linked, by reading sqlite_master through a
 * read-only SqliteFile. The BaseServ.ini found one folder above the database's folder picks the
 * mode. A non-workstation gets each table and view marked LOCAL or VINCULADA. A workstation gets
 * the names from the database and from the shared database named by acesso/banco merged
 * case-insensitively, and every one is marked VINCULADA. sharedDatabase turns that ini entry into
 * a file path.
 */
#include "renvio/upgrade/LinkedTables.h"

#include "platform/Error.h"
#include "platform/IniFile.h"
#include "renvio/upgrade/SqliteFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace {

struct Table {
    QString name;
    bool linked = false;
};

QList<Table> tablesOf(const QString& database) {
    SqliteFile db(database, SqliteFile::Mode::ReadOnly);
    // The ESCAPE clause makes the underscore literal: without it "sqlite_%" would also drop a user
    // table named, say, "sqliteX". ORDER BY name gives the non-workstation report its alphabetical
    // order.
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view') "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QList<Table> tables;
    while (query.next()) {
        const QString type = query.value(1).toString();
        // simplified() collapses runs of whitespace, so "CREATE   VIRTUAL\nTABLE" still matches
        // the prefix test below.
        const QString sql = query.value(2).toString().simplified();
        const bool virtualTable =
            sql.startsWith(QStringLiteral("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive);
        // A row counts as linked when it is a view or a virtual table. Every other table counts as
        // local.
        tables << Table{query.value(0).toString(), type == QStringLiteral("view") || virtualTable};
    }
    return tables;
}

// The shared database a workstation's BaseServ.ini names: a folder stands for its Base/BD.mdb.
QString sharedDatabase(const QString& banco) {
    const QString path = QDir::fromNativeSeparators(banco.trimmed());
    if (path.isEmpty())
        return {};
    // A trailing slash or an existing folder gets the fixed relative file appended. For example,
    // "//srv/prog/" becomes "//srv/prog/Base/BD.mdb". Any other text is taken as the file itself,
    // and an empty entry gives an empty path.
    if (path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir())
        return QDir(path).filePath(QStringLiteral("Base/BD.mdb"));
    return path;
}

} // namespace

QStringList CheckLinkedTables(const QString& database) {
    // cdUp moves from the database's folder to its parent. For example, "/p/Base/BD.mdb" makes the
    // program folder "/p" and the ini "/p/BaseServ.ini".
    QDir programFolder = QFileInfo(database).absoluteDir();
    programFolder.cdUp();
    const IniFile baseServ(programFolder.filePath(QStringLiteral("BaseServ.ini")));
    // The comparison is exact and case-sensitive, so "Estação" does not select workstation mode.
    const bool workstation =
        baseServ.readString(QStringLiteral("Conexao"), QStringLiteral("Modo")) ==
        QStringLiteral("estação");
    QStringList lines;
    // In this mode a failure to read the database is not caught and propagates to the caller as
    // Error.
    if (!workstation) {
        for (const Table& t : tablesOf(database))
            lines << (t.linked ? QStringLiteral("VINCULADA: ") : QStringLiteral("LOCAL: ")) +
                         t.name;
        return lines;
    }

    QStringList files{database};
    const QString shared =
        sharedDatabase(baseServ.readString(QStringLiteral("acesso"), QStringLiteral("banco")));
    // Paths are compared after making them absolute, so a banco entry that names the same file
    // does not get read twice.
    if (!shared.isEmpty() &&
        QFileInfo(shared).absoluteFilePath() != QFileInfo(database).absoluteFilePath())
        files << shared;
    // QMap iterates in key order, which gives the alphabetical listing. When both files hold a
    // name, the spelling from the file read later replaces the earlier one.
    QMap<QString, QString> names; // by lower-case name, for the order and without repetitions
    QStringList failures;
    bool read = false;
    for (const QString& file : files) {
        try {
            for (const Table& t : tablesOf(file))
                names.insert(t.name.toLower(), t.name);
            read = true;
        } catch (const Error& e) {
            failures << e.message();
        }
    }
    // Throws only when every file failed. The message holds one line per failed file, in file
    // order.
    if (!read)
        throw Error(failures.join(QLatin1Char('\n')));
    lines << QStringLiteral("Estação de trabalho: o banco de dados fica no servidor.");
    for (const QString& name : names)
        lines << QStringLiteral("VINCULADA: ") + name;
    return lines;
}
