// The updater's installation steps on real files: the unpacking's refusals, the replacement of
// the executable, the backup of a database that another program is writing.
#include "platform/Application.h"
#include "renvio/package/Package.h"
#include "tests/support/CoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

// Each test works on a scratch application folder from CoreTestApp and calls the package functions
// directly; every _data slot feeds its rows to the test slot of the same name.
class TestRenvioPackage : public QObject {
    Q_OBJECT
private slots:
    void unpackingRefusals_data();
    void unpackingRefusals();
    void replacement_data();
    void replacement();
    void backupWhileAnotherProgramWrites();
};

// What the unpacking says when it cannot start, and that it then extracts nothing.
void TestRenvioPackage::unpackingRefusals_data() {
    // Per row: whether Atualizacao.rar is built beforehand, whether a 7z executable is put in the
    // application folder, which product executable is named, and the last line the unpacking must
    // log.
    QTest::addColumn<bool>("archive");
    QTest::addColumn<bool>("extractor");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("logged"); // {pasta}: the application folder, native separators
    QTest::newRow("no package") << false << true << QStringLiteral("Rendalo")
                                << QStringLiteral(
                                       "Erro: Arquivo não encontrado -> {pasta}Atualizacao.rar");
    // The expected line ends with the platform's 7z executable name right after the folder, so the
    // message names the full path that was looked for.
    QTest::newRow("no 7z") << true << false << QStringLiteral("Rendalo")
                           << QStringLiteral("Erro: 7z.exe não encontrado em {pasta}") +
                                  app::executableName(QStringLiteral("7z"));
    QTest::newRow("unknown product") << true << true << QStringLiteral("Outro")
                                     << QStringLiteral("Executável não identificado!");
    // Archive and extractor are both present here; the test body recognises this row by its tag
    // and writes plain text where the extractor should be.
    QTest::newRow("7z cannot run") << true << true << QStringLiteral("Rendalo")
                                   << QStringLiteral("Erro ao descompactar atualização: Falha ao "
                                                     "executar 7-Zip!");
}

void TestRenvioPackage::unpackingRefusals() {
    QFETCH(bool, archive);
    QFETCH(bool, extractor);
    QFETCH(QString, executable);
    QFETCH(QString, logged);
    CoreTestApp app(false);
    const QString folder = app.folder();
    // The archive is packed with the 7-Zip given by the SEVEN_ZIP build definition, from inside
    // staging with "." as source, so it holds Atualizacao/LEIAME.txt relative to its root; the
    // last check relies on that name.
    if (archive) {
        QProcess pack;
        writeFile(app.path(QStringLiteral("staging/Atualizacao/LEIAME.txt")), "novo");
        pack.setWorkingDirectory(app.path(QStringLiteral("staging")));
        pack.start(QStringLiteral(SEVEN_ZIP),
                   {QStringLiteral("a"), QStringLiteral("-bd"),
                    app.path(QStringLiteral("Atualizacao.rar")), QStringLiteral(".")});
        // A packing failure or a run longer than 30 seconds fails the row here, so the later
        // checks judge only the unpacking.
        QVERIFY(pack.waitForFinished(30000) && pack.exitCode() == 0);
    }
    const QString seven = app.path(app::executableName(QStringLiteral("7z")));
    // The tag is compared as a string, so renaming that row in unpackingRefusals_data would turn
    // this case into a real copy of 7-Zip.
    if (extractor && qstrcmp(QTest::currentDataTag(), "7z cannot run") == 0)
        writeFile(seven, "não é um programa"); // present, but not executable
    else if (extractor)
        QVERIFY(QFile::copy(QStringLiteral(SEVEN_ZIP), seven));

    QStringList lines;
    // Every logged line is collected, but only the last is compared, so progress lines before the
    // refusal may vary.
    const bool done = package::DescompactarAtualizacao(folder, app::executableName(executable),
                                                       [&](const QString& l) { lines << l; });
    QVERIFY(!done);
    // The placeholder sits right before the file name, so the folder text is expected to end with
    // its own separator; replace changes the fetched copy, not the row data.
    QCOMPARE(lines.last(),
             logged.replace(QStringLiteral("{pasta}"), QDir::toNativeSeparators(folder)));
    // Nothing from the archive may appear in the application folder after any of the refusals.
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Atualizacao/LEIAME.txt"))));
}

// The new executable takes the old one's place in one step, or the old one stays and the
// message says why.
void TestRenvioPackage::replacement_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message"); // {novo}: the new file, {alvo}: the target
    // A successful replacement carries an empty message.
    QTest::newRow("replaced") << QStringLiteral("Rendalo") << true << true
                              << int(package::Replacement::Replaced) << QString();
    QTest::newRow("not delivered")
        << QStringLiteral("Rendalo") << false << true << int(package::Replacement::NotDelivered)
        << QStringLiteral("O arquivo {novo} não foi encontrado.");
    // The body runs this row with the folder refused and both files allowed; the old file cannot
    // be removed and the message names the target.
    QTest::newRow("folder refuses")
        << QStringLiteral("Rendalo") << true << false << int(package::Replacement::CannotDelete)
        << QStringLiteral("Erro ao excluir {alvo}. Feche o programa e "
                          "tente novamente.");
    // Only Rendalo files exist, so naming Outro gives UnknownProduct with a fixed message that has
    // no placeholder.
    QTest::newRow("unknown product")
        << QStringLiteral("Outro") << true << true << int(package::Replacement::UnknownProduct)
        << QStringLiteral("Não foi possível localizar o Produto, especifique a aplicação");
}

void TestRenvioPackage::replacement() {
    QFETCH(QString, executable);
    QFETCH(bool, delivered);
    QFETCH(bool, folderWritable);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    CoreTestApp app(false);
    const QString target = app.path(app::executableName(QStringLiteral("Rendalo")));
    // The delivered file carries the _Atu suffix beside the target, e.g. Rendalo_Atu next to
    // Rendalo, each with the platform's executable suffix.
    const QString fresh = app.path(app::executableName(QStringLiteral("Rendalo_Atu")));
    // Different contents for old and new let the content check below tell which file ended up at
    // the target.
    writeFile(target, "antigo");
    if (delivered)
        writeFile(fresh, "novo"); // unpacked without the executable permission

    package::Replacement result;
    if (folderWritable) {
        result = package::SubstituirExecutavel(app.folder(), app::executableName(executable));
    } else {
        // The call runs while files is active; ready() must hold first, or the row would test
        // nothing.
        OrdinaryUserFiles files;
        files.allow(target);
        files.allow(fresh);
        files.refuse(app.folder());
        files.begin();
        QVERIFY(files.ready());
        result = package::SubstituirExecutavel(app.folder(), app::executableName(executable));
    }
    QCOMPARE(int(result.outcome), outcome);
    // message is copied before the replacements; each row's text holds at most the placeholders it
    // needs.
    QCOMPARE(result.message,
             QString(message)
                 .replace(QStringLiteral("{novo}"), QDir::toNativeSeparators(fresh))
                 .replace(QStringLiteral("{alvo}"), QDir::toNativeSeparators(target)));
    // The outcome column is an int, so it is compared against the enum value.
    const bool replaced = outcome == package::Replacement::Replaced;
    QCOMPARE(readBytes(target), replaced ? QByteArray("novo") : QByteArray("antigo"));
    // The delivered file stays whenever the replacement fails and is gone after success; e.g.
    // "folder refuses" (delivered, not replaced) expects it to exist, while "not delivered"
    // expects it absent.
    QCOMPARE(QFileInfo::exists(fresh), delivered && !replaced);
    // The new file was written without the executable permission, so this checks that the
    // replacement grants it.
    if (replaced)
        QVERIFY(QFileInfo(target).isExecutable());
}

// The database backup is one consistent state even while another program posts: every pair of
// rows written in one transaction is there whole or not at all.
void TestRenvioPackage::backupWhileAnotherProgramWrites() {
    CoreTestApp app;
    writeFile(app.path(app::executableName(QStringLiteral("Rendalo"))), "programa");
    // Each committed transaction adds the rows (1, n) and (2, n), so a consistent copy holds every
    // PAR value exactly twice.
    app.sql(QStringLiteral("CREATE TABLE PARES (LADO INTEGER, PAR INTEGER)"));
    // Both values are written by one thread and read by the other, hence atomics.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        {
            // A Qt connection may only be used in the thread that created it, so the writer opens
            // its own named connection; the inner block destroys db and q before removeDatabase,
            // which would otherwise find the connection still in use.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("escritor"));
            db.setDatabaseName(app.databasePath());
            // The writer waits up to five seconds on a lock the backup holds instead of failing at
            // once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (db.open()) {
                QSqlQuery q(db);
                // The 100000 cap ends the thread even if stop is never set.
                for (int par = 0; !stop && par < 100000; ++par) {
                    db.transaction();
                    q.exec(QStringLiteral("INSERT INTO PARES VALUES (1, %1)").arg(par));
                    q.exec(QStringLiteral("INSERT INTO PARES VALUES (2, %1)").arg(par));
                    // Only commits that succeed are counted.
                    if (db.commit())
                        ++written;
                    // A program posting as fast as a person can: a few a second at most.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("escritor"));
    });
    // At least 200 committed pairs, that is 400 rows, exist before the backup starts; the
    // row-count check below depends on this.
    while (written < 200)
        std::this_thread::yield();
    QStringList lines;
    package::CriarBackup(app.folder(), app::executableName(QStringLiteral("Rendalo")),
                         [&](const QString& l) { lines << l; });
    // The writer stops only after the backup returns, so it was posting throughout the copy.
    stop = true;
    writer.join();
    QCOMPARE(lines, (QStringList{QStringLiteral("Criando backup..."),
                                 QStringLiteral("Backup concluído!")}));
    // The executable is also copied into BKP_Cliente under the Rendalo_Backup name with its bytes
    // unchanged.
    QCOMPARE(readBytes(app.path(QStringLiteral("BKP_Cliente/") +
                                app::executableName(QStringLiteral("Rendalo_Backup")))),
             QByteArray("programa"));
    int rows = 0;
    int unpaired = -1;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copia"));
        db.setDatabaseName(app.path(QStringLiteral("BKP_Cliente/BD_Backup.mdb")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM PARES")) && q.next());
        rows = q.value(0).toInt();
        // Counts PAR values not present exactly twice; any half-copied transaction would show up
        // here.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM (SELECT PAR FROM PARES GROUP BY PAR "
                                      "HAVING COUNT(*) <> 2)")) &&
                q.next());
        unpaired = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copia"));
    QVERIFY(rows >= 400);
    QCOMPARE(rows % 2, 0);
    QCOMPARE(unpaired, 0);
    // BKP_Cliente holds just the two copies, the executable and the database.
    QVERIFY(QDir(app.path(QStringLiteral("BKP_Cliente"))).entryList(QDir::Files).size() == 2);
}

// The package steps need no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestRenvioPackage)
#include "tst_renvio_package.moc"
