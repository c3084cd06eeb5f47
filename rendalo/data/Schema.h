#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// How the program reads a column's stored value.
enum class FieldKind { Unknown, Integer, Float, Text, Money, Date, Blob };

// The tables and columns of schema.sql, the one description of the database the program needs.
class Schema {
public:
    struct Column {
        QString name;
        FieldKind kind = FieldKind::Unknown;
        bool autoNumber = false;
    };
    struct Table {
        QString name;
        QList<Column> columns;
        const Column* column(const QString& name) const;
        // The auto-number key column, or an empty text.
        QString key() const;
    };

    static const Schema& instance();

    // The text of schema.sql and its statements, one by one.
    static QString sqlText();
    static QStringList statements(const QString& sql);

    const QList<Table>& tables() const { return tables_; }
    const Table* table(const QString& name) const;

    // Creates every table in an empty database (the build's application folder and tests).
    void createIn(Database& db) const;
    // Makes a new database file with every table; an existing file is an error.
    void createDatabaseFile(const QString& path) const;
    // What the database lacks: "TB_X" for a missing table, "TB_X.COLUMN" for a missing column.
    QStringList missingIn(Database& db) const;

private:
    Schema();
    QList<Table> tables_;
};

FieldKind fieldKindOfDeclaredType(const QString& declaredType);
