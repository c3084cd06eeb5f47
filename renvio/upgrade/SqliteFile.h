#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A connection of a helper program to one database file. It opens only a file that exists (never
// makes a new empty one), read-only or for writing, and waits for another program holding the
// file. Every failure throws Error naming the file, and the statement when one failed.
class SqliteFile {
public:
    enum class Mode { ReadOnly, ReadWrite };
    SqliteFile(const QString& path, Mode mode);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    const QString& path() const { return path_; }
    // Runs a statement with positional parameters; the query stands before its first row.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // The first column of every row.
    QStringList column(const QString& sql, const QVariantList& params = {});

    // Whether the engine finds the file sound (PRAGMA integrity_check gives "ok"); problems holds
    // what it found otherwise, or why the check could not run.
    bool sound(QString* problems);

private:
    QString path_;
    QString name_;
    QSqlDatabase db_;
};

// Names as the engine compares them: ASCII letters without regard to case.
bool sameSqlName(const QString& a, const QString& b);
// A name quoted for a statement ("TB X" gives "\"TB X\"").
QString quotedName(const QString& name);
