#pragma once

#include "platform/Error.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>

class FileUse;

// A database error: the message, the statement that failed and, when the engine raised it, the
// engine's result code and its own text.
class DbError : public Error {
public:
    DbError(const QString& message, const QString& sql = {}, int code = 0,
            const QString& engineText = {})
        : Error(sql.isEmpty() ? message : message + QStringLiteral("\nSQL: ") + sql), sql_(sql),
          code_(code), engineText_(engineText) {}
    const QString& sql() const { return sql_; }
    // The engine's primary result code (Busy: the file is held by another program); 0 otherwise.
    int code() const { return code_; }
    static constexpr int Busy = 5;
    const QString& engineText() const { return engineText_; }
    QString className() const override { return QStringLiteral("EDatabaseError"); }

private:
    QString sql_;
    int code_;
    QString engineText_;
};

// The one connection to a database file. It opens only a file that exists (a missing file is an
// error, never a new empty database) and that this program can write (a file it could only read
// would fail at the first posting), waits for other programs that hold the file, keeps the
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
    // Opens the file and checks that it can be written, without changing it; throws DbError with
    // the file's name and the reason. An open connection is closed first.
    void open(const QString& file);
    // Opens a private database in memory (schema descriptions, tests).
    void openInMemory();
    // Opens an existing file for reading only, unannounced to other programs: nothing is written
    // into it or beside it (a backup copy being looked at). Throws DbError with the engine's text.
    void openReadOnly(const QString& file);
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
    // How long a connection waits for a file that another program holds (tests shorten it);
    // zero or less puts back BusyTimeoutMs.
    static void setBusyTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds busyTimeout();

    // What the program shows while an open waits for a file that another program holds:
    // begin(file) when the wait begins (after a short grace, so that a brief write of another
    // workstation shows nothing), end() when it is over, opened or not.
    struct WaitNotice {
        std::function<void(const QString& file)> begin;
        std::function<void()> end;
    };
    static void setWaitNotice(WaitNotice notice);

private:
    // Reads the file's header and tries a write that is rolled back.
    void checkReadWrite();
    void setTimeout(std::chrono::milliseconds timeout);

    QString connectionName_;
    QString fileName_;
    QString file_;
    QSqlDatabase db_;
    // This program's use of the open file, announced to the others (see FileUse).
    std::unique_ptr<FileUse> use_;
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
