/*
 * Decides once per installation whether the first-use assistant is due, keeping the answer in
 * Vizora.ini section ASSISTENTE, and checks the database for data of its own.
 */
#include "rendalo/shell/FirstUse.h"

#include "rendalo/access/Login.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/Settings.h"

namespace firstuse {
namespace {
const QString kSection = QStringLiteral("ASSISTENTE");
const QString kDone = QStringLiteral("s");
} // namespace

bool databaseInUse(TDM& dm) {
    Dataset query(dm.Con, QStringLiteral("QRprimeiroUso"));
    // A single sum of four counts, so any non-zero part makes it positive; a user with no name
    // compares as an empty text against the default name.
    query.setSql(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM TB_USUARIO WHERE COALESCE(NOME, '') <> :pNome) + "
        "(SELECT COUNT(*) FROM TB_INSTITUICAO) + (SELECT COUNT(*) FROM TB_MEI_RECEITAS) + "
        "(SELECT COUNT(*) FROM TB_MEI_NFS) AS Total"));
    query.setParam(QStringLiteral("pNome"), defaultUserName());
    query.open();
    return query.asInteger(QStringLiteral("Total")) > 0;
}

bool claim(TDM& dm) {
    // Once marked, the database is not read at all.
    if (settings::readVizora(kSection) == kDone)
        return false;
    const bool due = !databaseInUse(dm);
    // Comes after the database check, so when that read throws the key is not written.
    markDone();
    return due;
}

void markDone() {
    settings::writeVizora(kSection, kDone);
}

} // namespace firstuse
