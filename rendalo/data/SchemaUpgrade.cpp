#include "rendalo/data/SchemaUpgrade.h"

#include "rendalo/data/Database.h"

namespace {

const QString kTable = QStringLiteral("TB_INSTITUICAO");
const QString kColumn = QStringLiteral("DATA_ABERTURA");

// Whether the table exists and whether it has the column.
struct Presence {
    bool table = false;
    bool column = false;
};

Presence presence(Database& db) {
    Presence p;
    QSqlQuery info = db.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(kTable));
    while (info.next()) {
        p.table = true;
        if (info.value(1).toString().compare(kColumn, Qt::CaseInsensitive) == 0)
            p.column = true;
    }
    return p;
}

} // namespace

QStringList upgradeDatabase(Database& db) {
    // Read without the write lock first: an up-to-date database is only read.
    Presence p = presence(db);
    if (!p.table || p.column)
        return {};
    Transaction tx(db);
    // Another program may have added it while this one waited for the lock.
    p = presence(db);
    if (!p.table || p.column)
        return {};
    db.exec(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2 DATETIME").arg(kTable, kColumn));
    tx.commit();
    return {kTable + QLatin1Char('.') + kColumn};
}
