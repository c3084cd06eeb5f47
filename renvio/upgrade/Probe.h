#pragma once

#include <QString>

#include <functional>

// Asks the linked-table probe (the CheckLinkedTables program beside the updater) whether a
// table of the product database is linked, that is whether the database is a front-end whose
// data lives elsewhere. The probe writes its report into the output file; the table counts as
// linked when one whole line of it reads "VINCULADA: <table>". A probe that cannot be started or
// writes no report is logged and counts as not linked.
bool EhTabelaVinculadaViaVB(const QString& probe, const QString& database, const QString& output,
                            const QString& table, const std::function<void(const QString&)>& log);
