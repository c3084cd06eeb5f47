#include "rendalo/data/Schema.h"

#include "rendalo/data/Database.h"

#include <QFile>
#include <QSqlRecord>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a plain function here; sqlText
// calls it before each read.
static void initSchemaResource() {
    Q_INIT_RESOURCE(rendalo);
}

namespace {
bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QList<Schema::Table> tablesOf(Database& db) {
    QList<Schema::Table> tables;
    QSqlQuery names = db.exec(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY rowid"));
    QStringList tableNames;
    while (names.next())
        tableNames << names.value(0).toString();
    names.finish();
    for (const QString& name : tableNames) {
        Schema::Table table{name, {}};
        QSqlQuery info = db.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name));
        while (info.next()) {
            Schema::Column column;
            column.name = info.value(1).toString();
            column.kind = fieldKindOfDeclaredType(info.value(2).toString());
            column.autoNumber = info.value(5).toInt() > 0 && column.kind == FieldKind::Integer;
            table.columns << column;
        }
        tables << table;
    }
    return tables;
}
} // namespace

FieldKind fieldKindOfDeclaredType(const QString& declaredType) {
    // The order of the checks decides mixed names: "DATETIME" is a date, "BIGINT" an integer,
    // "VARCHAR(60)" text, and "NUMERIC", matching none, Unknown.
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("MONEY")) || t.contains(QLatin1String("CURRENCY")))
        return FieldKind::Money;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return FieldKind::Date;
    if (t.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
        t.contains(QLatin1String("CLOB")))
        return FieldKind::Text;
    if (t.contains(QLatin1String("BLOB")))
        return FieldKind::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")))
        return FieldKind::Float;
    return FieldKind::Unknown;
}

const Schema::Column* Schema::Table::column(const QString& n) const {
    for (const Column& c : columns)
        if (same(c.name, n))
            return &c;
    return nullptr;
}

QString Schema::Table::key() const {
    for (const Column& c : columns)
        if (c.autoNumber)
            return c.name;
    return {};
}

QString Schema::sqlText() {
    initSchemaResource();
    QFile file(QStringLiteral(":/rendalo/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Splits on semicolons outside quotes and drops "--" comments up to the line's end: "INSERT INTO T
// VALUES ('a;b'); -- x" gives one statement that keeps its inner semicolon. Pieces are trimmed,
// and empty ones (";;") are dropped.
QStringList Schema::statements(const QString& sql) {
    QStringList result;
    QString current;
    QChar quote;
    bool lineComment = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (lineComment) {
            if (c == QLatin1Char('\n'))
                lineComment = false;
            continue;
        }
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        // Checked after the quote state, so "--" inside a string stays part of it.
        if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            lineComment = true;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                result << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

Schema::Schema() {
    // Read the tables back from an in-memory database built from the script, so that the
    // description is exactly what the script creates.
    Database db;
    db.openInMemory();
    for (const QString& statement : statements(sqlText()))
        db.exec(statement);
    tables_ = tablesOf(db);
}

const Schema& Schema::instance() {
    static const Schema schema;
    return schema;
}

const Schema::Table* Schema::table(const QString& name) const {
    for (const Table& t : tables_)
        if (same(t.name, name))
            return &t;
    return nullptr;
}

void Schema::createIn(Database& db) const {
    // Every statement runs inside one transaction, which is committed only after the last one ran.
    Transaction tx(db);
    for (const QString& statement : statements(sqlText()))
        db.exec(statement);
    tx.commit();
}

void Schema::createDatabaseFile(const QString& path) const {
    {
        QFile file(path);
        // The file is created empty and closed at the end of this block, before the database opens
        // it; an existing file is refused rather than overwritten.
        if (file.exists() || !file.open(QIODevice::WriteOnly))
            throw Error(
                QStringLiteral("Não foi possível criar o banco de dados \"%1\".").arg(path));
    }
    Database db;
    db.open(path);
    createIn(db);
}

// Only what the script wants is checked: extra tables or columns are not reported, and a missing
// table's columns are not listed.
QStringList Schema::missingIn(Database& db) const {
    QStringList missing;
    const QList<Table> present = tablesOf(db);
    for (const Table& wanted : tables_) {
        const auto found = std::find_if(present.begin(), present.end(),
                                        [&](const Table& t) { return same(t.name, wanted.name); });
        if (found == present.end()) {
            missing << wanted.name;
            continue;
        }
        for (const Column& c : wanted.columns)
            if (!found->column(c.name))
                missing << wanted.name + QLatin1Char('.') + c.name;
    }
    return missing;
}
