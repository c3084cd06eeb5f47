// The updater run as a person meets it: its window in the product's folder, the maker's server on
// the loopback interface (HTTPS with a certificate of the test's own), the real helper programs
// and the real 7-Zip beside it, and the built program where the behaviour is the process's.
#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/VersionInfo.h"
#include "renvio/TF_Atualizador.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QFileDevice::Permissions kExecutable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// Stands for a product executable: some bytes and the version block the updater reads.
QByteArray programBytes(const FileVersion& version, const QByteArray& mark) {
    return QByteArrayLiteral("\x7f"
                             "ELF programa ") +
           mark + QByteArray(64, '\0') + versionBlockBytes(version) + QByteArray(32, '\0');
}

void copyExecutable(const QString& from, const QString& to) {
    QFile::remove(to);
    QVERIFY2(QFile::copy(from, to), qPrintable(from));
    QVERIFY(QFile::setPermissions(to, kExecutable));
}

// Runs a command line tool in a folder; fails the test when it does not end well.
void run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(60000), qPrintable(program));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(program + QStringLiteral(": ") + QString::fromUtf8(process.readAll())));
}

// A 7z archive of the folder's content (7-Zip tells formats by their content, whatever the name).
void packFolder(const QString& folder, const QString& archive) {
    QFile::remove(archive);
    run(QStringLiteral(SEVEN_ZIP),
        {QStringLiteral("a"), QStringLiteral("-bd"), archive, QStringLiteral(".")}, folder);
}

QStringList tables(const QString& database) {
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("tst_renvio_tables"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (q.next())
                names << q.value(0).toString();
            q.exec(QStringLiteral("SELECT name FROM pragma_table_info('TB_USUARIO')"));
            while (q.next())
                names << QStringLiteral("TB_USUARIO.") + q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_renvio_tables"));
    return names;
}

QString sqlOn(const QString& database, const QString& statement) {
    QString error;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_renvio_sql"));
        db.setDatabaseName(database);
        if (!db.open())
            error = QStringLiteral("open");
        QSqlQuery q(db);
        if (error.isEmpty() && !q.exec(statement))
            error = statement;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_renvio_sql"));
    return error;
}

// The log's messages without their time stamps; fails the test on a line without one.
QStringList logMessages(const QPlainTextEdit* memo) {
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d - "));
    QStringList messages;
    for (const QString& line : memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!stamp.match(line).hasMatch())
            QTest::qFail(qPrintable(QStringLiteral("log line without its time: ") + line), __FILE__,
                         __LINE__);
        messages << line.mid(11);
    }
    return messages;
}

bool containsStarting(const QStringList& lines, const QString& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& l) { return l.startsWith(start); });
}

} // namespace

class TestRenvio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void equalVersionsInstallNothing();
    void newerVersionIsInstalled();
    void packagesThatInstallNothing_data();
    void packagesThatInstallNothing();
    void failedDownloads_data();
    void failedDownloads();
    void linkedDatabaseChangesNothing();
    void firstProductOfTheTableWins();
    void folderWithoutProduct();
    void upgradeReportReadByLines();
    void executableVersions();
    void builtUpdaterInstallsAndEnds();

private:
    // The product folder (the updater's own): Rendalo at version 1.0.0.0, its database, the two
    // helper programs and 7z.
    void layFolder(TestApp& app, const QString& product = QStringLiteral("Rendalo"));
    // What the server publishes for Rendalo: version, template, reference database and a package
    // made of the staging folder.
    void publish(const QString& version, const QString& staging = {},
                 const QString& folder = QStringLiteral("AtualizacaoMEI"));
    // The staging folder of a package delivering Rendalo_Atu at that version (or not).
    QString stagePackage(const FileVersion& version, bool withExecutable = true);
    // Shows the updater's window and runs the program's loop until it ends by itself or, when
    // given, until stopWhen holds (the window stays open then). Returns whether it ended by
    // itself.
    bool runUpdater(TF_Atualizador& window, const std::function<bool()>& stopWhen = {});

    QTemporaryDir dir_;
    QString served_;
    QString cert_;
    QString key_;
    std::unique_ptr<LoopbackServer> server_;
    QByteArray oldProgram_;
};

void TestRenvio::initTestCase() {
    served_ = dir_.filePath(QStringLiteral("served"));
    QVERIFY(makeLoopbackCertificate(dir_.path(), cert_, key_));
    server_ = std::make_unique<LoopbackServer>(
        QStringList{QStringLiteral("https"), served_, cert_, key_});
    QVERIFY(server_->port() > 0);
    qputenv("RENVIO_BASE_URL", "https://127.0.0.1:" + QByteArray::number(server_->port()));
    qputenv("RENVIO_CA_FILE", cert_.toLocal8Bit());
    TF_Atualizador::setPausePercent(0);
    oldProgram_ = programBytes({1, 0, 0, 0}, "antigo");
}

void TestRenvio::init() {
    QDir(served_).removeRecursively();
    QVERIFY(QDir().mkpath(served_));
}

void TestRenvio::cleanup() {
    closeLeftoverModals();
}

void TestRenvio::layFolder(TestApp& app, const QString& product) {
    writeFile(app.path(app::executableName(product)), oldProgram_);
    QVERIFY(QFile::setPermissions(app.path(app::executableName(product)), kExecutable));
    copyExecutable(QStringLiteral(CHECK_LINKED_TABLES),
                   app.path(app::executableName(QStringLiteral("CheckLinkedTables"))));
    copyExecutable(QStringLiteral(ATUALIZAR_CAMPOS),
                   app.path(app::executableName(QStringLiteral("AtualizarCampos"))));
    copyExecutable(QStringLiteral(SEVEN_ZIP), app.path(app::executableName(QStringLiteral("7z"))));
    app.writeBaseServ(QStringLiteral("servidor"));
    IniFile(app.path(QStringLiteral("Vizora.ini")))
        .writeString(QStringLiteral("RENVIO"), QStringLiteral("TEXTO"), QStringLiteral("n"));
}

QString TestRenvio::stagePackage(const FileVersion& version, bool withExecutable) {
    const QString staging = dir_.filePath(QStringLiteral("staging"));
    QDir(staging).removeRecursively();
    writeFile(staging + QStringLiteral("/Atualizacao/LEIAME.txt"), "novidades da versão\n");
    writeFile(staging + QStringLiteral("/Atualizacao/Modelos/recibo.txt"), "modelo\n");
    writeFile(staging + QStringLiteral("/raiz.txt"), "na raiz\n");
    if (withExecutable)
        writeFile(staging + QStringLiteral("/Atualizacao/") +
                      app::executableName(QStringLiteral("Rendalo_Atu")),
                  programBytes(version, "novo"));
    return staging;
}

void TestRenvio::publish(const QString& version, const QString& staging, const QString& folder) {
    const QString root = served_ + QLatin1Char('/') + folder + QLatin1Char('/');
    const QString suffix = folder == QStringLiteral("AtualizacaoORDIX") ? QStringLiteral("ORDIX")
                                                                        : QStringLiteral("MEI");
    writeFile(root + QStringLiteral("VersaoFTP.ini"),
              QStringLiteral("[VersaoID]\r\nNumero=%1\r\n").arg(version).toUtf8());
    writeFile(root + QStringLiteral("Vizora_%1.ini").arg(suffix),
              "[RENVIO]\r\nTEXTO=s\r\n[SISTEMA]\r\nVERSAO=2.0.0.0\r\n");
    // The reference database: the program's tables, one table more and one column more.
    const QString reference = root + QStringLiteral("BaseOrigem%1.mdb").arg(suffix);
    createDatabase(reference);
    QCOMPARE(sqlOn(reference, QStringLiteral("CREATE TABLE TB_AGENDA (ID INTEGER PRIMARY KEY, "
                                             "DESCRICAO TEXT)")),
             QString());
    QCOMPARE(sqlOn(reference, QStringLiteral("ALTER TABLE TB_USUARIO ADD COLUMN EMAIL TEXT")),
             QString());
    if (!staging.isEmpty())
        packFolder(staging, root + QStringLiteral("Atualizacao.rar"));
}

bool TestRenvio::runUpdater(TF_Atualizador& window, const std::function<bool()>& stopWhen) {
    bool stopped = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, &window, [&] {
        if (stopWhen && stopWhen()) {
            stopped = true;
            app::terminate();
        }
    });
    watch.start();
    bool timedOut = false;
    QTimer::singleShot(40000, &window, [&] {
        timedOut = true;
        app::terminate();
    });
    window.show();
    app::runMainLoop();
    if (timedOut)
        QTest::qFail("the updater neither ended nor reached the expected state", __FILE__,
                     __LINE__);
    return !stopped && !timedOut;
}

// The server publishes the version installed: the settings template and the reference database
// still arrive, nothing is installed, and the window closes itself, which ends the program.
void TestRenvio::equalVersionsInstallNothing() {
    TestApp app;
    layFolder(app);
    publish(QStringLiteral("1.0.0.0"), stagePackage({1, 0, 0, 0}));

    TF_Atualizador window;
    QVERIFY(runUpdater(window));
    const QStringList log = logMessages(window.MemoLog);
    const QString address =
        QString::fromLocal8Bit(qgetenv("RENVIO_BASE_URL")) + QStringLiteral("/AtualizacaoMEI");
    // Every step in its order.
    const QStringList expected = {
        QStringLiteral("Verificando se é tabela vinculada..."),
        QStringLiteral("Tabelas são Locais..."),
        QStringLiteral("Verificando tipo de sistema.."),
        QStringLiteral("Diretório FTP: ") + address,
        QStringLiteral("Criou RENVIO\\TEXTO = s"),
        QStringLiteral("Criou SISTEMA\\VERSAO = 2.0.0.0"),
        QStringLiteral("Arquivo Vizora atualizado."),
        QStringLiteral("Diretório FTP: ") + address,
        QStringLiteral("Versão atual do sistema: 1.0.0.0"),
        QStringLiteral("Versão disponível no servidor: 1.0.0.0"),
        QStringLiteral("Nenhuma atualização necessária."),
    };
    // The template's TEXTO "s" is greater than the folder's "n" as text.
    QCOMPARE(log.mid(0, 4) + log.mid(5), QStringList(expected.mid(0, 4) + expected.mid(5)));
    QCOMPARE(log.value(4), QStringLiteral("Atualizou txt RENVIO\\TEXTO: n -> s"));
    QCOMPARE(window.PNtop->text(), QStringLiteral("Atualizado"));
    QVERIFY(window.isHidden());
    QVERIFY(window.Gauge1->isHidden());
    QCOMPARE(window.ComboBancoOrig->currentText(), QStringLiteral("BaseOrigemMEI.mdb"));
    QCOMPARE(window.ComboBancoDest->currentText(), QStringLiteral("BD.mdb"));
    QCOMPARE(app.messages().texts(), QStringList());

    QCOMPARE(readBytes(app.path(QStringLiteral("Rendalo"))), oldProgram_);
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("BKP_Cliente"))));
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Atualizacao.rar"))));
    QVERIFY(!tables(app.databasePath()).contains(QStringLiteral("TB_AGENDA")));
    QVERIFY(tables(app.path(QStringLiteral("Base/BaseOrigemMEI.mdb")))
                .contains(QStringLiteral("TB_AGENDA")));
    const IniFile vizora(app.path(QStringLiteral("Vizora.ini")));
    QCOMPARE(vizora.readString(QStringLiteral("RENVIO"), QStringLiteral("TEXTO")),
             QStringLiteral("s"));
    QCOMPARE(vizora.readString(QStringLiteral("SISTEMA"), QStringLiteral("VERSAO")),
             QStringLiteral("2.0.0.0"));
}

// A newer version: backups, the package unpacked and its files copied up, the executable
// replaced, the database upgraded with the report in the three lists, and the program ends.
void TestRenvio::newerVersionIsInstalled() {
    TestApp app;
    layFolder(app);
    QCOMPARE(
        sqlOn(app.databasePath(), QStringLiteral("INSERT INTO TB_USUARIO (NOME) VALUES ('MARIA')")),
        QString());
    // The files of an earlier update that this one replaces.
    writeFile(app.path(QStringLiteral("BKP_Cliente/Rendalo_Backup")), "geração anterior");
    writeFile(app.path(QStringLiteral("LEIAME.txt")), "versão anterior\n");
    publish(QStringLiteral("1.2.0.0"), stagePackage({1, 2, 0, 0}));

    TF_Atualizador window;
    QVERIFY(runUpdater(window));
    const QStringList log = logMessages(window.MemoLog);
    const QString folder = QDir::toNativeSeparators(app.folder());
    QStringList installation;
    for (const QString& line : log)
        if (log.indexOf(line) >= log.indexOf(QStringLiteral("Nova versão disponível: 1.2.0.0")))
            installation << line;
    QCOMPARE(installation,
             (QStringList{
                 QStringLiteral("Nova versão disponível: 1.2.0.0"),
                 QStringLiteral("Criando backup..."),
                 QStringLiteral("Backup concluído!"),
                 QStringLiteral("Descompactando atualização com 7-Zip..."),
                 QStringLiteral("Atualização descompactada com sucesso em: ") + folder,
                 QStringLiteral("Arquivos copiados com sucesso!"),
                 QStringLiteral("Descompactação concluída.."),
                 QStringLiteral("Substituindo executável.."),
                 QStringLiteral("Atualizando Banco de dados.."),
                 QStringLiteral("Atualização concluída!"),
             }));
    QCOMPARE(app.messages().texts(), QStringList());
    QVERIFY(window.isHidden());

    // One generation of backups: this run's.
    QCOMPARE(readBytes(app.path(QStringLiteral("BKP_Cliente/Rendalo_Backup"))), oldProgram_);
    QCOMPARE(sqlOn(app.path(QStringLiteral("BKP_Cliente/BD_Backup.mdb")),
                   QStringLiteral("SELECT 1 FROM TB_USUARIO WHERE NOME = 'MARIA'")),
             QString());
    QVERIFY(!tables(app.path(QStringLiteral("BKP_Cliente/BD_Backup.mdb")))
                 .contains(QStringLiteral("TB_AGENDA")));

    // The new executable in the old one's place, executable, its version read back.
    const QString program = app.path(app::executableName(QStringLiteral("Rendalo")));
    QCOMPARE(readFileVersion(program), std::optional<FileVersion>(FileVersion{1, 2, 0, 0}));
    QVERIFY(QFileInfo(program).isExecutable());
    QVERIFY(!QFileInfo::exists(app.path(app::executableName(QStringLiteral("Rendalo_Atu")))) ||
            QFileInfo::exists(app.path(QStringLiteral("Atualizacao/") +
                                       app::executableName(QStringLiteral("Rendalo_Atu")))));
    QCOMPARE(window.ObterVersaoExecutavel(program), QStringLiteral("1.2.0.0"));

    // Files of Atualizacao/ copied up, its sub-folders not; files at the root unpacked there.
    QCOMPARE(readBytes(app.path(QStringLiteral("LEIAME.txt"))),
             QByteArray("novidades da versão\n"));
    QVERIFY(QFileInfo::exists(app.path(QStringLiteral("Atualizacao/LEIAME.txt"))));
    QVERIFY(QFileInfo::exists(app.path(QStringLiteral("Atualizacao/Modelos/recibo.txt"))));
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Modelos"))));
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("recibo.txt"))));
    QVERIFY(QFileInfo::exists(app.path(QStringLiteral("raiz.txt"))));

    // The database has what the reference has, and keeps its rows.
    const QStringList now = tables(app.databasePath());
    QVERIFY(now.contains(QStringLiteral("TB_AGENDA")));
    QVERIFY(now.contains(QStringLiteral("TB_USUARIO.EMAIL")));
    QCOMPARE(
        sqlOn(app.databasePath(), QStringLiteral("SELECT 1 FROM TB_USUARIO WHERE NOME = 'MARIA'")),
        QString());
    QCOMPARE(window.Memo2->toPlainText(), QStringLiteral("Tabela criada: TB_AGENDA"));
    QCOMPARE(window.Memo3->toPlainText(), QStringLiteral("Campo adicionado: TB_USUARIO.EMAIL"));
    QVERIFY(window.Memo1->toPlainText().contains(QStringLiteral("Analisando tabela: TB_USUARIO")));
    QVERIFY(!window.Memo1->toPlainText().contains(QStringLiteral("Tabela criada")));
    QVERIFY(!window.LBitem->text().isEmpty());
    QVERIFY(window.Gauge2->isHidden());
    QCOMPARE(window.Gauge2->value(), window.Gauge2->maximum());
}

// Packages that must not reach the executable: the old one stays, whatever the package lacked.
void TestRenvio::packagesThatInstallNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");  // a log line that must show (its beginning)
    QTest::addColumn<QString>("message"); // an error box that must show, or empty
    QTest::newRow("no new executable")
        << QStringLiteral("withoutExecutable")
        << QStringLiteral("Atualização descompactada com sucesso em: ")
        << QStringLiteral("O arquivo %1 não foi encontrado.");
    QTest::newRow("corrupt package")
        << QStringLiteral("corrupt") << QStringLiteral("Erro ao descompactar atualização: ")
        << QString();
    QTest::newRow("entry leaving the folder")
        << QStringLiteral("hostile")
        << QStringLiteral("Erro ao descompactar atualização: o pacote foi recusado") << QString();
}

void TestRenvio::packagesThatInstallNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    QFETCH(QString, message);
    TestApp app;
    layFolder(app);
    const QString package = served_ + QStringLiteral("/AtualizacaoMEI/Atualizacao.rar");
    if (kind == QStringLiteral("withoutExecutable")) {
        publish(QStringLiteral("1.2.0.0"), stagePackage({1, 2, 0, 0}, false));
    } else if (kind == QStringLiteral("corrupt")) {
        // A whole package cut short, as a broken transfer on the maker's side leaves it.
        publish(QStringLiteral("1.2.0.0"), stagePackage({1, 2, 0, 0}));
        QByteArray bytes = readBytes(package);
        bytes.truncate(bytes.size() * 2 / 3);
        writeFile(package, bytes);
    } else {
        publish(QStringLiteral("1.2.0.0"));
        // A zip whose second entry climbs out of the folder.
        run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import zipfile,sys\n"
                            "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                            "z.writestr('Atualizacao/Rendalo_Atu','novo')\n"
                            "z.writestr('../fora.txt','fora')\n"
                            "z.close()"),
             package});
    }

    TF_Atualizador window;
    QVERIFY(runUpdater(window));
    const QStringList log = logMessages(window.MemoLog);
    QVERIFY2(containsStarting(log, logged), qPrintable(log.join(QLatin1Char('\n'))));
    if (kind != QStringLiteral("withoutExecutable"))
        QVERIFY(!containsStarting(log, QStringLiteral("Atualização descompactada com sucesso")));
    QCOMPARE(readBytes(app.path(QStringLiteral("Rendalo"))), oldProgram_);
    QCOMPARE(readBytes(app.path(QStringLiteral("BKP_Cliente/Rendalo_Backup"))), oldProgram_);
    QStringList boxes;
    for (const ShownMessage& shown : app.messages().shown)
        boxes << shown.caption + QStringLiteral(": ") + shown.text;
    QCOMPARE(boxes, message.isEmpty()
                        ? QStringList()
                        : QStringList{QStringLiteral("Erro: ") +
                                      message.arg(QDir::toNativeSeparators(app.path(
                                          app::executableName(QStringLiteral("Rendalo_Atu")))))});
    if (kind == QStringLiteral("hostile")) {
        QVERIFY(
            !QFileInfo::exists(QDir(app.folder()).absoluteFilePath(QStringLiteral("../fora.txt"))));
        QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("fora.txt"))));
        QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Atualizacao"))));
    }
    // The database upgrade still runs, and the program ends.
    QVERIFY(tables(app.databasePath()).contains(QStringLiteral("TB_AGENDA")));
}

// A failed download of each of the four files: the settings step ends the program, the version
// step keeps the window open with the cause in the log; the files already there stay as they
// were.
void TestRenvio::failedDownloads_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ends");
    QTest::newRow("settings template")
        << QStringLiteral("Vizora_MEI.ini") << QStringLiteral("Erro ao atualizar INI: ") << true;
    QTest::newRow("reference database")
        << QStringLiteral("BaseOrigemMEI.mdb") << QStringLiteral("Erro ao atualizar INI: ") << true;
    // The installation's Base folder is gone: the reference database has nowhere to go.
    QTest::newRow("Base folder") << QStringLiteral("Base")
                                 << QStringLiteral("Erro ao atualizar INI: ") << true;
    QTest::newRow("version file") << QStringLiteral("VersaoFTP.ini")
                                  << QStringLiteral(
                                         "Ocorreu um erro durante a atualização. Verifique o LOG.")
                                  << false;
    QTest::newRow("package") << QStringLiteral("Atualizacao.rar")
                             << QStringLiteral("Ocorreu um erro durante a atualização. Verifique "
                                               "o LOG.")
                             << false;
}

void TestRenvio::failedDownloads() {
    QFETCH(QString, missing);
    QFETCH(QString, message);
    QFETCH(bool, ends);
    TestApp app;
    layFolder(app);
    publish(QStringLiteral("1.2.0.0"), stagePackage({1, 2, 0, 0}));
    if (missing == QStringLiteral("Base"))
        QVERIFY(QDir(app.path(QStringLiteral("Base"))).removeRecursively());
    else
        QVERIFY(QFile::remove(served_ + QStringLiteral("/AtualizacaoMEI/") + missing));
    const QByteArray vizora = readBytes(app.path(QStringLiteral("Vizora.ini")));
    writeFile(app.path(QStringLiteral("VersaoFTP.ini")), "[VersaoID]\r\nNumero=1.1.0.0\r\n");

    TF_Atualizador window;
    const bool ended = runUpdater(window, [&] { return !app.messages().shown.isEmpty(); });
    QCOMPARE(ended, ends);
    QCOMPARE(app.messages().texts().size(), 1);
    QVERIFY2(app.messages().texts().first().startsWith(message),
             qPrintable(app.messages().texts().first()));
    const QStringList log = logMessages(window.MemoLog);
    if (ends) {
        QVERIFY(app.messages().texts().first().contains(missing));
        QVERIFY(!containsStarting(log, QStringLiteral("Versão atual do sistema")));
        QCOMPARE(readBytes(app.path(QStringLiteral("VersaoFTP.ini"))),
                 QByteArray("[VersaoID]\r\nNumero=1.1.0.0\r\n"));
    } else {
        QVERIFY2(
            containsStarting(log, QStringLiteral("Erro ao atualizar o sistema: DownloadError - "
                                                 "O servidor respondeu 404 para ")),
            qPrintable(log.join(QLatin1Char('\n'))));
        QVERIFY(log.last().contains(missing));
        QVERIFY(!window.isHidden());
        // The window stays open; F4 lets the log be selected and scrolled.
        QVERIFY(!window.MemoLog->isEnabled());
        QTest::keyClick(&window, Qt::Key_F4);
        QVERIFY(window.MemoLog->isEnabled());
    }
    if (missing == QStringLiteral("VersaoFTP.ini"))
        QCOMPARE(readBytes(app.path(QStringLiteral("VersaoFTP.ini"))),
                 QByteArray("[VersaoID]\r\nNumero=1.1.0.0\r\n"));
    if (missing == QStringLiteral("Vizora_MEI.ini"))
        QCOMPARE(readBytes(app.path(QStringLiteral("Vizora.ini"))), vizora);
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Atualizacao.rar"))));
    QCOMPARE(readBytes(app.path(QStringLiteral("Rendalo"))), oldProgram_);
    if (missing != QStringLiteral("Base"))
        QVERIFY(!tables(app.databasePath()).contains(QStringLiteral("TB_AGENDA")));
}

// A workstation's database lives on the server: the updater says so and ends before anything
// is downloaded or changed.
void TestRenvio::linkedDatabaseChangesNothing() {
    TestApp app;
    layFolder(app);
    QTemporaryDir server;
    const QString shared = server.filePath(QStringLiteral("BD.mdb"));
    createDatabase(shared);
    app.writeBaseServ(QStringLiteral("estação"));
    IniFile(app.path(QStringLiteral("BaseServ.ini")))
        .writeString(QStringLiteral("acesso"), QStringLiteral("banco"), shared);
    publish(QStringLiteral("1.2.0.0"), stagePackage({1, 2, 0, 0}));
    const QByteArray vizora = readBytes(app.path(QStringLiteral("Vizora.ini")));

    TF_Atualizador window;
    QVERIFY(runUpdater(window));
    QCOMPARE(app.messages().texts(),
             QStringList{QStringLiteral("Este banco de dados é vinculado! Não é permitido "
                                        "Alterações!")});
    QCOMPARE(logMessages(window.MemoLog),
             (QStringList{QStringLiteral("Verificando se é tabela vinculada..."),
                          QStringLiteral("Este banco de dados é vinculado! Não é permitido "
                                         "Alterações!")}));
    QCOMPARE(window.Gauge1->value(), 100);
    QCOMPARE(readBytes(app.path(QStringLiteral("Vizora.ini"))), vizora);
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Vizora_MEI.ini"))));
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Base/BaseOrigemMEI.mdb"))));
    QVERIFY(!tables(shared).contains(QStringLiteral("TB_AGENDA")));
}

// A folder holding Ordix and Rendalo is Ordix's: its databases, its server folder.
void TestRenvio::firstProductOfTheTableWins() {
    TestApp app;
    layFolder(app);
    layFolder(app, QStringLiteral("Ordix"));
    QVERIFY(QFile::copy(app.databasePath(), app.path(QStringLiteral("Base/Base.mdb"))));
    publish(QStringLiteral("1.0.0.0"), {}, QStringLiteral("AtualizacaoORDIX"));

    TF_Atualizador window;
    QVERIFY(runUpdater(window));
    QCOMPARE(window.ComboBancoOrig->currentText(), QStringLiteral("BaseOrigemORDIX.mdb"));
    QCOMPARE(window.ComboBancoDest->currentText(), QStringLiteral("Base.mdb"));
    QCOMPARE(window.NomeExecutavel, app::executableName(QStringLiteral("Ordix")));
    QVERIFY(window.DiretorioFTP.endsWith(QStringLiteral("/AtualizacaoORDIX")));
    QVERIFY(
        logMessages(window.MemoLog).contains(QStringLiteral("Nenhuma atualização necessária.")));
    QVERIFY(QFileInfo::exists(app.path(QStringLiteral("Vizora_ORDIX.ini"))));
    QVERIFY(QFileInfo::exists(app.path(QStringLiteral("Base/BaseOrigemORDIX.mdb"))));
}

// Nothing to update: the user is told, and the program ends without a download.
void TestRenvio::folderWithoutProduct() {
    TestApp app;
    layFolder(app);
    QVERIFY(QFile::remove(app.path(app::executableName(QStringLiteral("Rendalo")))));
    publish(QStringLiteral("1.2.0.0"));

    TF_Atualizador window;
    QVERIFY(runUpdater(window));
    QCOMPARE(app.messages().texts(),
             (QStringList{QStringLiteral("Não foi possivel localizar o Produto, especifique a "
                                         "aplicação"),
                          QStringLiteral("Nenhum dos executáveis foi encontrado no diretório da "
                                         "aplicação.")}));
    QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("Vizora_MEI.ini"))));
}

// The upgrade's report is filed line by line, however the program cuts its writes: two lines in
// one write are two reports, a line written in two pieces is one.
void TestRenvio::upgradeReportReadByLines() {
    TestApp app;
    layFolder(app);
    const QString upgrade = app.path(app::executableName(QStringLiteral("AtualizarCampos")));
    QFile::remove(upgrade);
    writeFile(upgrade, "#!/bin/sh\n"
                       "printf 'Analisando tabela: TB_A\\nTabela criada: TB_NOVA\\n"
                       "Campo adicionado: TB_A.X\\n'\n"
                       "sleep 0.2\nprintf 'Analisando'\nsleep 0.2\n"
                       "printf ' tabela: TB_B\\r\\n\\n'\n"
                       "printf 'Campo adicionado: TB_B.Y' >&2\n");
    QVERIFY(QFile::setPermissions(upgrade, kExecutable));

    // The step alone, as the installation calls it (the window not shown: its start-up sequence
    // does not run).
    TF_Atualizador window;
    window.ComboBancoOrig->setCurrentIndex(3);
    window.ComboBancoDest->setCurrentIndex(1);
    window.BTsincroClick();
    QCOMPARE(window.Memo1->toPlainText(),
             QStringLiteral("Analisando tabela: TB_A\nAnalisando tabela: TB_B"));
    QCOMPARE(window.Memo2->toPlainText(), QStringLiteral("Tabela criada: TB_NOVA"));
    QCOMPARE(window.Memo3->toPlainText(),
             QStringLiteral("Campo adicionado: TB_A.X\nCampo adicionado: TB_B.Y"));
    QCOMPARE(window.LBitem->text(), QStringLiteral("Campo adicionado: TB_B.Y"));
    QCOMPARE(logMessages(window.MemoLog), QStringList{QStringLiteral("Atualização concluída!")});
    // It closed the window, which ends the program.
    QVERIFY(app::terminated());
    app::resetTermination();

    // Without the upgrade program the step fails, for the installation's guard to report.
    QVERIFY(QFile::remove(upgrade));
    TF_Atualizador again;
    QVERIFY_THROWS_EXCEPTION(Error, again.BTsincroClick());
    QVERIFY(!app::terminated());
}

// The installed version as the updater reads it: from the executable's version block; one without
// a block, or no name at all, counts as the lowest version, so that any published one installs.
void TestRenvio::executableVersions() {
    TestApp app;
    writeFile(app.path(QStringLiteral("Rendalo")), programBytes({2, 10, 0, 7}, "x"));
    writeFile(app.path(QStringLiteral("Ordix")), "sem bloco de versão");
    TF_Atualizador window;
    QCOMPARE(window.ObterVersaoExecutavel(app.path(QStringLiteral("Rendalo"))),
             QStringLiteral("2.10.0.7"));
    QCOMPARE(window.NomeExecutavel, QStringLiteral("Rendalo"));
    QCOMPARE(window.ObterVersaoExecutavel(app.path(QStringLiteral("Ordix"))),
             QStringLiteral("0.0.0.0"));
    QCOMPARE(window.ObterVersaoExecutavel(app.path(QStringLiteral("Aulendra"))),
             QStringLiteral("0.0.0.0"));
    QCOMPARE(logMessages(window.MemoLog), QStringList());
    QCOMPARE(window.ObterVersaoExecutavel(QString()), QStringLiteral("0.0.0.0"));
    QCOMPARE(logMessages(window.MemoLog),
             QStringList{QStringLiteral("Erro: Nome do executável não informado.")});
    QVERIFY(window.VersaoMaior(QStringLiteral("0.0.0.1"), QStringLiteral("0.0.0.0")));
}

// The built updater in an installed folder: started as the program starts it, it installs the
// newer version and ends by itself; the program it updated is not started again.
void TestRenvio::builtUpdaterInstallsAndEnds() {
    TestApp app;
    layFolder(app);
    copyExecutable(QStringLiteral(RENVIO_PROGRAM),
                   app.path(app::executableName(QStringLiteral("Renvio"))));
    publish(QStringLiteral("1.2.0.0"), stagePackage({1, 2, 0, 0}));

    QProcess renvio;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("RENVIO_PAUSE_PERCENT"), QStringLiteral("0"));
    renvio.setProcessEnvironment(environment);
    renvio.setWorkingDirectory(QDir::tempPath());
    renvio.setProcessChannelMode(QProcess::ForwardedChannels);
    renvio.start(app.path(app::executableName(QStringLiteral("Renvio"))),
                 {app.path(app::executableName(QStringLiteral("Rendalo")))});
    QVERIFY2(renvio.waitForFinished(40000), "the updater went on running");
    QCOMPARE(renvio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(renvio.exitCode(), 0);
    QCOMPARE(readFileVersion(app.path(app::executableName(QStringLiteral("Rendalo")))),
             std::optional<FileVersion>(FileVersion{1, 2, 0, 0}));
    QCOMPARE(readBytes(app.path(QStringLiteral("BKP_Cliente/Rendalo_Backup"))), oldProgram_);
    QVERIFY(tables(app.databasePath()).contains(QStringLiteral("TB_USUARIO.EMAIL")));
}

QTEST_MAIN(TestRenvio)
#include "tst_renvio.moc"
