/*
 * Checks logins and seeds the default user, both through query datasets of TDM on tb_usuario. The
 * typed password is scrambled with PasswordKey and matched in that form, the same form
 * ensureDefaultUser stores.
 */
#include "rendalo/access/Login.h"

#include "rendalo/access/Scramble.h"
#include "rendalo/data/DataModule.h"

LoginCheck checkLogin(TDM& dm, const QString& name, const QString& password) {
    // The same scrambling as the stored column, so the query compares scrambled values.
    const QString scrambled = EnDecryptString(password, PasswordKey);
    Dataset* users = dm.QR_usuario;
    users->close();
    users->setSql(QStringLiteral("select * from tb_usuario where Nome=:id1 and senha=:id2"));
    users->setParam(QStringLiteral("id1"), name);
    users->setParam(QStringLiteral("id2"), scrambled);
    users->open();
    // No matching row returns the default LoginCheck: Refused, with an empty level.
    if (users->isEmpty())
        return {};
    // The level is read before close, while the row is still current.
    LoginCheck check{LoginCheck::Outcome::Accepted, users->asString(QStringLiteral("AUTONOMIA"))};
    users->close();
    // The LOGADO update matches the same name and scrambled password as the select did.
    users->setSql(
        QStringLiteral("update tb_usuario set logado=:id1 where nome=:id2 and senha=:id3"));
    users->setParam(QStringLiteral("id1"), QStringLiteral("S"));
    users->setParam(QStringLiteral("id2"), name);
    users->setParam(QStringLiteral("id3"), scrambled);
    users->execSql();
    return check;
}

QString defaultUserName() {
    return QStringLiteral("ADMIN");
}

QString defaultUserPassword() {
    return QStringLiteral("RENDA");
}

void ensureDefaultUser(TDM& dm) {
    // This uses dm.QRusuario, not the QR_usuario dataset that checkLogin uses.
    Dataset* users = dm.QRusuario;
    users->close();
    users->setSql(QStringLiteral("select * from tb_usuario Where nome=:pNome"));
    users->setParam(QStringLiteral("pNome"), defaultUserName());
    users->open();
    // An existing default user, whatever its password or flags, is kept.
    if (!users->isEmpty())
        return;
    users->append();
    users->setValue(QStringLiteral("nome"), defaultUserName());
    users->setValue(QStringLiteral("SETOR"), QStringLiteral("ADMIN"));
    // Stored scrambled, the same way checkLogin scrambles a typed password.
    users->setValue(QStringLiteral("SENHA"), EnDecryptString(defaultUserPassword(), PasswordKey));
    users->setValue(QStringLiteral("LOGADO"), QStringLiteral("N"));
    users->post();
}
