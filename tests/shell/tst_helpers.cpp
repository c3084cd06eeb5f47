// The helpers that need the main window: posting numbers and the version text it shows.
#include "platform/VersionInfo.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/Helpers.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void retornaAutoINC();
    void getBuildInfoOfTheRunningProgram();
};

void TestHelpers::retornaAutoINC() {
    TestApp app;
    app.writeBaseServ(QStringLiteral("servidor"));
    TF_Iniciar mainWindow;
    TDM dm;
    QVERIFY(DM->Con.isOpen());

    // Empty table: the NULL maximum counts as 0.
    QCOMPARE(
        mainWindow.RetornaAutoINC(QStringLiteral("TB_MEI_RECEITAS"), QStringLiteral("ID_TRANS"), 1),
        QVariant(qlonglong(1)));
    // Gaps do not matter: the largest number plus the increment.
    for (int n : {1, 2, 7})
        app.sql(QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS) VALUES (%1)").arg(n));
    QCOMPARE(
        mainWindow.RetornaAutoINC(QStringLiteral("TB_MEI_RECEITAS"), QStringLiteral("ID_TRANS"), 1),
        QVariant(qlonglong(8)));
    QCOMPARE(
        mainWindow.RetornaAutoINC(QStringLiteral("tb_mei_receitas"), QStringLiteral("id_trans"), 5),
        QVariant(qlonglong(12)));
    // A money column gives money; a text column gives nothing.
    app.sql(QStringLiteral("INSERT INTO TB_MEI_NFS (VALOR) VALUES (15000)"));
    QCOMPARE(mainWindow.RetornaAutoINC(QStringLiteral("TB_MEI_NFS"), QStringLiteral("VALOR"), 1)
                 .value<Money>(),
             Money::fromUnits(25000));
    QVERIFY(!mainWindow.RetornaAutoINC(QStringLiteral("TB_MEI_NFS"), QStringLiteral("NUMERO_NF"), 1)
                 .isValid());
    QVERIFY(!DM->GLOBAL->isActive());
}

void TestHelpers::getBuildInfoOfTheRunningProgram() {
    // This test program carries the block like every executable of ours.
    TestApp app(false);
    TF_Iniciar mainWindow;
    QCOMPARE(mainWindow.GetBuildInfo(), buildInfoText(builtVersion()));
    QVERIFY(!mainWindow.GetBuildInfo().isEmpty());
    // A file without a block gives an empty text.
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write(QByteArray(100, 'x'));
    plain.close();
    QCOMPARE(::getBuildInfo(plain.fileName()), QString());
    QCOMPARE(::getBuildInfo(dir.filePath(QStringLiteral("missing"))), QString());
}

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
