#pragma once

#include <QStringList>

class Database;

// Brings a database made by an earlier version of the program up to what this one reads: adds,
// in one transaction, TB_INSTITUICAO.DATA_ABERTURA (the date the business opened), the one
// column the program adds by itself; every other table and column is the updater's. A database
// that has it, or that lacks the table (connecting then refuses it), is left as it is. Returns
// the columns added ("TB_INSTITUICAO.DATA_ABERTURA"). Throws DbError, having changed nothing.
QStringList upgradeDatabase(Database& db);
