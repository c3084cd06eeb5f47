#include "renvio/Products.h"

#include "platform/Application.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The table every database of the family holds, which the linked-database probe asks about:
// the users table for three products, the other product's own for Ordix.
const QString kProbeTableA = QStringLiteral("TB_USUARIO");
const QString kProbeTableB = QStringLiteral("TB_USUARIOS");
} // namespace

const QList<Product>& productTable() {
    static const QList<Product> table = {
        {QStringLiteral("Sacrelo"), app::executableName(QStringLiteral("Sacrelo")),
         QStringLiteral("/AtualizacaoSACR"), QStringLiteral("Vizora_SACR.ini"),
         QStringLiteral("BaseOrigemSACR.mdb"), QStringLiteral("Base/BD.mdb"), kProbeTableA, 2},
        {QStringLiteral("Ordix"), app::executableName(QStringLiteral("Ordix")),
         QStringLiteral("/AtualizacaoORDIX"), QStringLiteral("Vizora_ORDIX.ini"),
         QStringLiteral("BaseOrigemORDIX.mdb"), QStringLiteral("Base/Base.mdb"), kProbeTableB, 0},
        {QStringLiteral("Aulendra"), app::executableName(QStringLiteral("Aulendra")),
         QStringLiteral("/AtualizacaoAULEN"), QStringLiteral("Vizora_AULEN.ini"),
         QStringLiteral("BaseOrigemAulen.mdb"), QStringLiteral("Base/BD.mdb"), kProbeTableA, 1},
        {QStringLiteral("Rendalo"), app::executableName(QStringLiteral("Rendalo")),
         QStringLiteral("/AtualizacaoMEI"), QStringLiteral("Vizora_MEI.ini"),
         QStringLiteral("BaseOrigemMEI.mdb"), QStringLiteral("Base/BD.mdb"), kProbeTableA, 3},
    };
    return table;
}

const Product* LocalizarExeNoDiretorio(const QString& folder) {
    const QDir dir(folder);
    for (const Product& product : productTable())
        if (QFileInfo(dir.filePath(product.executable)).isFile())
            return &product;
    return nullptr;
}

QString ObterDiretorioFTP(const QString& executable) {
    for (const Product& product : productTable())
        if (product.executable == executable)
            return product.serverFolder;
    return {};
}

QString updateBaseAddress() {
    QString address = app::deploymentValue("RENVIO_BASE_URL", QStringLiteral(RENVIO_BASE_URL));
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString updateCaFile() {
    return app::deploymentValue("RENVIO_CA_FILE", QStringLiteral(RENVIO_CA_FILE));
}
