#pragma once

#include <QString>

#include <functional>

// The database upgrade of the updater: the product database receives every table and every
// column that the reference database has and it lacks, with the reference's declared types,
// defaults and NOT NULL, a new table also with the reference's indexes. Nothing else changes:
// no data is copied, nothing is removed, tables and columns only the product has stay. Names
// match as the engine matches them (ASCII letters without regard to case).
//
// All of it is one transaction: either every table and column is added or, when one cannot be
// (a column the engine cannot add to a table that has rows, a busy file, a full disk), none is.
// A reference database that is missing, is no database, fails the engine's integrity check or
// holds no table is refused before the product database is opened.
//
// Report lines, in order: "Analisando tabela: <tabela>" for each table of the reference; then,
// only after the changes were committed, "Tabela criada: <tabela>" and "Campo adicionado:
// <tabela>.<campo>" for each; a closing line. A failure is reported as an error line beginning
// "Erro: ".
namespace upgrade {

enum Result {
    Done = 0,               // committed, or nothing to add
    Failed = 1,             // rolled back: the product database is as it was
    ReferenceRefused = 3,   // the reference database was refused; the product was not opened
    ProductUnavailable = 4, // the product database could not be opened
};

using Report = std::function<void(const QString& line, bool error)>;

Result AtualizarCampos(const QString& referencia, const QString& produto, const Report& report);

} // namespace upgrade
