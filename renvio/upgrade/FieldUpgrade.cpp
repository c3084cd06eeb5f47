/*
 * Adds to a product SQLite database the tables and columns that a reference database has and it
 * lacks. The reference is opened read-only, checked with sound() and its table list read
 * completely before the product is opened. Then every creation and column addition runs inside one
 * BEGIN IMMEDIATE transaction that is committed only when all statements succeed, and is otherwise
 * rolled back by the Transaction destructor. Lines about what was created or added are reported
 * only after the commit, so they describe changes that were written.
 */
#include "renvio/upgrade/FieldUpgrade.h"

#include "platform/Error.h"
#include "renvio/upgrade/SqliteFile.h"

#include <QSqlQuery>

namespace upgrade {
namespace {

struct Column {
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue; // the default's SQL text; null for none
    bool key = false;
};

QList<Column> columnsOf(SqliteFile& db, const QString& table) {
    // notnull is quoted because it is also a keyword; ordering by cid keeps the declared order, so
    // missing columns are added in the reference's order.
    QSqlQuery query = db.exec(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                             "FROM pragma_table_info(?) ORDER BY cid"),
                              {table});
    QList<Column> columns;
    while (query.next())
        columns << Column{query.value(0).toString(), query.value(1).toString(),
                          query.value(2).toInt() != 0, query.value(3), query.value(4).toInt() != 0};
    return columns;
}

// The column as the reference declares it. The engine refuses what it cannot add to a table
// (a key, NOT NULL without a default, a default that is not constant), and the upgrade with it.
QString addColumn(const QString& table, const Column& c) {
    // Table Cli with a missing column Obs of type INTEGER and default 0 gives ALTER TABLE Cli ADD
    // COLUMN Obs INTEGER DEFAULT 0, with both names quoted by quotedName.
    QString sql =
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quotedName(table), quotedName(c.name));
    if (!c.type.isEmpty())
        sql += QLatin1Char(' ') + c.type;
    if (c.key)
        sql += QStringLiteral(" PRIMARY KEY");
    if (c.notNull)
        sql += QStringLiteral(" NOT NULL");
    if (!c.defaultValue.isNull())
        sql += QStringLiteral(" DEFAULT ") + c.defaultValue.toString();
    return sql;
}

// Rolls the transaction back unless it was committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at once, so another writer is met at the start rather than at
    // the first change.
    explicit Transaction(SqliteFile& db) : db_(db) { db_.exec(QStringLiteral("BEGIN IMMEDIATE")); }
    ~Transaction() {
        // Any exit without commit, an exception included, rolls back here.
        if (!done_) {
            try {
                db_.exec(QStringLiteral("ROLLBACK"));
            } catch (const Error&) {
                // The engine rolls back by itself when the connection closes.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        db_.exec(QStringLiteral("COMMIT"));
        // done_ is set only after COMMIT returned; a failing COMMIT throws, and the destructor
        // still rolls back.
        done_ = true;
    }

private:
    SqliteFile& db_;
    bool done_ = false;
};

// User tables only: the escaped "sqlite\_%" skips the engine's own tables (a bare "_" would match
// any character), and virtual tables are left out; ordering by name fixes the report order.
const QString kTables = QStringLiteral(
    "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
    "ESCAPE '\\' AND sql NOT LIKE 'CREATE VIRTUAL %' ORDER BY name");

} // namespace

Result AtualizarCampos(const QString& referencia, const QString& produto, const Report& report) {
    const auto say = [&report](const QString& line) { report(line, false); };
    const auto fail = [&report](QString line) {
        // Newlines are flattened so that each error stays one report line.
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        report(QStringLiteral("Erro: ") + line, true);
    };

    // The reference first, whole: a damaged download must not reach the product database.
    QList<QPair<QString, QString>> tables;
    std::unique_ptr<SqliteFile> reference;
    try {
        // Any error opening or reading the reference returns before the product is touched.
        reference = std::make_unique<SqliteFile>(referencia, SqliteFile::Mode::ReadOnly);
        QString problems;
        if (!reference->sound(&problems)) {
            fail(QStringLiteral("o banco de referência %1 está danificado: %2. O banco de dados "
                                "não foi alterado.")
                     .arg(referencia, problems));
            return ReferenceRefused;
        }
        QSqlQuery query = reference->exec(kTables);
        while (query.next())
            tables << qMakePair(query.value(0).toString(), query.value(1).toString());
    } catch (const Error& e) {
        fail(e.message() + QStringLiteral(" O banco de dados não foi alterado."));
        return ReferenceRefused;
    }
    if (tables.isEmpty()) {
        fail(QStringLiteral("o banco de referência %1 não tem tabelas. O banco de dados não foi "
                            "alterado.")
                 .arg(referencia));
        return ReferenceRefused;
    }

    std::unique_ptr<SqliteFile> product;
    try {
        product = std::make_unique<SqliteFile>(produto, SqliteFile::Mode::ReadWrite);
    } catch (const Error& e) {
        fail(e.message());
        return ProductUnavailable;
    }

    QStringList created;
    QStringList added;
    try {
        // Set before the transaction, so the commit is synced to disk before it is reported.
        product->exec(QStringLiteral("PRAGMA synchronous = FULL"));
        Transaction transaction(*product);
        // Views are included, so a view with a reference table's name counts as present and no
        // CREATE is tried for it.
        const QStringList existing = product->column(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"));
        for (const auto& [table, sql] : tables) {
            say(QStringLiteral("Analisando tabela: %1").arg(table));
            const bool present =
                std::any_of(existing.begin(), existing.end(),
                            [&](const QString& n) { return sameSqlName(n, table); });
            if (!present) {
                // A missing table is created from the reference's own statement, then its indexes
                // that have SQL text; automatic indexes have none and come with the table.
                product->exec(sql);
                for (const QString& index : reference->column(
                         QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                        "AND tbl_name = ? AND sql IS NOT NULL ORDER BY name"),
                         {table}))
                    product->exec(index);
                created << QStringLiteral("Tabela criada: %1").arg(table);
                continue;
            }
            const QList<Column> own = columnsOf(*product, table);
            // Only columns the product lacks are added; existing columns are not compared by type
            // or constraint.
            for (const Column& c : columnsOf(*reference, table)) {
                const bool has = std::any_of(own.begin(), own.end(), [&](const Column& o) {
                    return sameSqlName(o.name, c.name);
                });
                if (has)
                    continue;
                // A statement the engine refuses throws, which ends the loop and rolls everything
                // back.
                product->exec(addColumn(table, c));
                added << QStringLiteral("Campo adicionado: %1.%2").arg(table, c.name);
            }
        }
        transaction.commit();
    } catch (const Error& e) {
        fail(e.message() + QStringLiteral(" Nenhuma alteração foi gravada no banco de dados."));
        return Failed;
    }

    // Created tables are reported before added columns.
    for (const QString& line : created + added)
        say(line);
    if (created.isEmpty() && added.isEmpty())
        say(QStringLiteral("Nenhuma tabela ou campo a acrescentar."));
    else
        say(QStringLiteral("Banco de dados atualizado: %1 tabela(s) criada(s), %2 campo(s) "
                           "adicionado(s).")
                .arg(created.size())
                .arg(added.size()));
    return Done;
}

} // namespace upgrade
