#pragma once

#include "rendalo/data/Money.h"
#include "rendalo/data/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class Database;
class QSqlRecord;

// An amount column's stored value: whole ten-thousandths, or what a database of an older version
// may hold instead (a floating-point number of reais, a text); zero for none.
Money storedMoney(const QVariant& raw);

// A table or a query of the database as the windows use it: a snapshot of rows taken when it
// opens (so that counting and reading rows later never waits for, or fails on, the database), a
// current row, and a state. Fields are read and written by name without regard to case;
// money fields read as Money, date fields as QDateTime. A table dataset, and a query that selects
// from a single table including its key, can be edited, appended to and deleted from; every post
// writes to the database at once.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    Dataset(Database& db, const QString& name, QObject* parent = nullptr);

    // A table dataset reads the whole table, in key order.
    void setTableName(const QString& table);
    const QString& tableName() const { return table_; }
    // A query dataset runs its statement; replacing the statement closes the dataset.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void clearSql() { setSql({}); }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;

    // How a result column is read when the tables do not say it (aliases of sums, for example).
    void declareField(const QString& field, FieldKind kind);
    void setDisplayFormat(const QString& field, const QString& format);
    QString displayFormat(const QString& field) const;

    // Runs the statement and reads the snapshot; a failure to read throws DbError here.
    void open();
    // A table opened to add rows to: its fields are checked and read now, its rows only the first
    // time they are looked at through the dataset (a large table is appended to without reading
    // it). Until then a data source shows no rows and never reads them. A query opens as open().
    void openForAppending();
    void close();
    // Runs the statement (an UPDATE, INSERT or DELETE) with the dataset's parameters; returns
    // the number of rows it changed.
    int execSql();
    // Closes and opens again the way it was opened, staying on the row with the same number
    // where it still exists.
    void refresh();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    // Editing or inserting a row that is not posted yet.
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // Whether the snapshot's rows are in memory: always after open(), after openForAppending()
    // only once they were looked at. What data sources and bound controls check before reading.
    bool rowsRead() const noexcept { return isActive() && fetched_; }

    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    // Current row, counted from 0; -1 when there is none.
    int recNo() const;
    bool eof() const;
    bool bof() const;
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);

    QStringList fieldNames() const;
    bool hasField(const QString& field) const;
    FieldKind fieldKind(const QString& field) const;
    // Whether the field is the auto-number key of the table the dataset writes to.
    bool isKeyField(const QString& field) const;

    // The current row's value: Money for money fields, QDateTime for dates, null when empty.
    QVariant value(const QString& field) const;
    // Value of another row of the snapshot, without moving.
    QVariant valueAt(int row, const QString& field) const;
    bool isNull(const QString& field) const;
    QString asString(const QString& field) const;
    qint64 asInteger(const QString& field) const;
    Money asMoney(const QString& field) const;
    QDate asDate(const QString& field) const;
    // The text a data-aware control shows, with the field's display format.
    QString displayText(const QString& field) const;
    QString displayTextAt(int row, const QString& field) const;

    // Converts the value to the field's kind (Brazilian notation for texts given to money, date
    // and number fields); throws Error when it does not convert or the dataset is not editing.
    void setValue(const QString& field, const QVariant& value);

    void edit();
    void append();
    void post();
    void cancel();
    void deleteCurrent();
    // Moves to the first row whose field equals the value; false (and no move) when none does.
    bool locate(const QString& field, const QVariant& value,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);

signals:
    // Before a post: bound controls hand over what they still hold.
    void updatingRecord();
    void reset();
    void rowChanged(int row);
    // A field of the current row was given a value.
    void fieldChanged(const QString& field);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged(Dataset::State state);

private:
    void openRows(bool readRows);
    void readSnapshot(bool readRows);
    void ensureFetched() const;
    void fetch() const;
    void readColumns(const QSqlRecord& record) const;
    int columnIndex(const QString& field) const;
    int requireColumn(const QString& field) const;
    QVariant typed(const QVariant& raw, FieldKind kind) const;
    QString textOf(const QVariant& raw, int column) const;
    QVariant storageValue(const QVariant& value, int column) const;
    QString updateTable() const;
    QString keyColumn() const;
    void requireBrowse(const char* action) const;
    void setState(State s);
    const QVariantList& currentRow() const;
    QString describe() const;

    Database& db_;
    QString table_;
    QString sql_;
    QVariantMap params_;
    QHash<QString, FieldKind> declared_;
    QHash<QString, QString> formats_;

    State state_ = State::Inactive;
    bool forAppending_ = false;
    mutable bool fetched_ = false;
    mutable QStringList columns_;
    mutable QList<FieldKind> kinds_;
    mutable QList<QVariantList> rows_;
    mutable int current_ = -1;
    mutable bool eof_ = true;
    mutable bool bof_ = true;
    QVariantList buffer_;
    QSet<int> modified_;
};
