#pragma once

#include "platform/Error.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// A database error: the engine's message and the statement that failed.
class DbError : public Error {
public:
    DbError(const QString& message, const QString& sql = {})
        : Error(sql.isEmpty() ? message : message + QStringLiteral("\nSQL: ") + sql), sql_(sql) {}
    const QString& sql() const { return sql_; }
    QString className() const override { return QStringLiteral("EDatabaseError"); }

private:
    QString sql_;
};

// The one connection to a database file. It opens only a file that exists (a missing file is an
// error, never a new empty database), waits for other programs that hold the file, keeps the
// rollback journal (the file may lie on a network share) and syncs fully so that a committed
// write survives a power cut. Parameters are bound by name, matching without regard to case.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The file the connection opens (what a connection string names).
    void setFileName(const QString& file) { fileName_ = file; }
    const QString& fileName() const { return fileName_; }
    // Opens the file named by setFileName.
    void open() { open(fileName_); }
    // Opens the file; throws DbError. An open connection is closed first.
    void open(const QString& file);
    // Opens a private database in memory (schema descriptions, tests).
    void openInMemory();
    void close();
    bool isOpen() const;
    const QString& file() const { return file_; }

    // Runs a statement with named parameters (":pAno" bound from "pAno" or "PANO"); the query
    // is positioned before its first row. Throws DbError with the statement's text.
    QSqlQuery exec(const QString& sql, const QVariantMap& params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});

    QSqlDatabase& handle() { return db_; }

    // Names of the parameters in a statement, in order of appearance, without their colon.
    static QStringList parameterNames(const QString& sql);

    // Busy timeout of every connection, in milliseconds.
    static constexpr int BusyTimeoutMs = 15000;

private:
    QString connectionName_;
    QString fileName_;
    QString file_;
    QSqlDatabase db_;
};

// A write transaction: begun immediately (so it holds the write lock from its first statement),
// rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};
