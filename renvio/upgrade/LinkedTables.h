#pragma once

#include <QString>
#include <QStringList>

// The linked-table probe of the updater. A table is linked when the database file does not hold
// its rows itself: in SQLite a view standing for a table (its rows are another table's or
// another query's) or a virtual table (its rows come from a module, possibly from outside the
// file) is reported "VINCULADA: <name>"; an ordinary table is "LOCAL: <name>". The engine's own
// tables are left out.
//
// A workstation (BaseServ.ini of the program folder, the folder that holds the database's folder,
// says Conexao/Modo "estação") works on the server's database, so the updater must change nothing
// there: every table of the database, and of the shared database that BaseServ.ini names
// (acesso/banco), is reported linked. On a workstation either file may be missing, not both.
//
// Returns the report lines, names in alphabetical order. Throws Error when the database cannot be
// read.
QStringList CheckLinkedTables(const QString& database);
