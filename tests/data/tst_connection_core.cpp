// The connection the data module makes at every start, on real database files, without any
// window: the saved settings, files that are missing, broken, read-only or held by another
// program, and two programs on one file.

#include "platform/Application.h"
#include "platform/IniFile.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Database.h"
#include "tests/support/CoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

const QString kConnectionFailed = QStringLiteral("Houve Problemas ao conectar a base de dados!");
const QString kConnectionFailedCaption = QStringLiteral("CONEXÃO FALHOU");

QString iniValue(const QString& section, const QString& key) {
    return IniFile(TDM::baseServPath()).readString(section, key);
}

} // namespace

class TestConnectionCore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stationStoredAsFolder_data();
    void stationStoredAsFolder();
    void stationWithoutSharedFile_data();
    void stationWithoutSharedFile();
    void savedNamesInOtherCase();
    void brokenDatabase_data();
    void brokenDatabase();
    void unwritableDatabase_data();
    void unwritableDatabase();
    void lockedDatabase_data();
    void lockedDatabase();
    void programsShareOneFile();
    void firstStartWithoutWindows();

private:
    // Creates the data module and tells the outcome as start-up does; a first start's setup is
    // only recorded.
    void createDataModule();

    std::unique_ptr<CoreTestApp> app_;
    std::unique_ptr<TDM> dm_;
    bool setupShown_ = false;
};

void TestConnectionCore::init() {
    app_ = std::make_unique<CoreTestApp>();
    setupShown_ = false;
}

void TestConnectionCore::cleanup() {
    dm_.reset();
    app_.reset();
}

void TestConnectionCore::createDataModule() {
    dm_ = std::make_unique<TDM>();
    setupShown_ = dm_->connection().state == ConnectionOutcome::State::NeedsSetup;
    tellConnectionOutcome(dm_->connection());
}

void TestConnectionCore::stationStoredAsFolder_data() {
    // A location that names a program folder: the database under it, as a server keeps it.
    // Either the folder of a program run from the server's share, or, as earlier versions wrote
    // at every start, the workstation's own folder.
    QTest::addColumn<bool>("ownFolder");
    QTest::newRow("shared program folder") << false;
    QTest::newRow("own program folder") << true;
}

void TestConnectionCore::stationStoredAsFolder() {
    QFETCH(bool, ownFolder);
    QTemporaryDir shared;
    const QString folder =
        ownFolder ? app_->folder() : QDir::toNativeSeparators(shared.path()) + QDir::separator();
    const QString file =
        QDir(QDir::fromNativeSeparators(folder)).filePath(QStringLiteral("Base/BD.mdb"));
    if (!ownFolder)
        createDatabase(file);
    {
        IniFile ini(TDM::baseServPath());
        ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), folder);
        ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"),
                        QStringLiteral("estação"));
    }
    createDataModule();
    QVERIFY(!setupShown_);
    QVERIFY2(app_->messages().shown.isEmpty(),
             qPrintable(app_->messages().texts().join(QLatin1Char('\n'))));
    QVERIFY(DM->Con.isOpen());
    QCOMPARE(QDir::cleanPath(DM->Con.file()), QDir::cleanPath(file));
    QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), folder);
}

void TestConnectionCore::stationWithoutSharedFile_data() {
    QTest::addColumn<QString>("location"); // relative to a folder that is not there
    QTest::addColumn<QString>("detail");
    QTest::newRow("file not there")
        << QStringLiteral("servidor/Base/BD.mdb") << QStringLiteral("Não foi possível encontrar");
    QTest::newRow("no location") << QString() << QStringLiteral("não foi informado");
}

void TestConnectionCore::stationWithoutSharedFile() {
    QFETCH(QString, location);
    QFETCH(QString, detail);
    if (!location.isEmpty())
        location = QDir::toNativeSeparators(app_->path(location));
    {
        IniFile ini(TDM::baseServPath());
        ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), location);
        ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"),
                        QStringLiteral("estação"));
    }
    createDataModule();
    QVERIFY(!setupShown_);
    QCOMPARE(app_->messages().shown.size(), 1);
    const ShownMessage shown = app_->messages().shown.first();
    QCOMPARE(shown.kind, QStringLiteral("error"));
    QCOMPARE(shown.text, kConnectionFailed);
    QCOMPARE(shown.caption, kConnectionFailedCaption);
    QVERIFY2(shown.detail.contains(detail), qPrintable(shown.detail));
    QVERIFY2(shown.detail.contains(location), qPrintable(shown.detail));
    QVERIFY(app::terminated());
    // The workstation's own database is not a stand-in for the shared one.
    QVERIFY(!DM->Con.isOpen());
    QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), location);
}

void TestConnectionCore::savedNamesInOtherCase() {
    {
        QFile file(TDM::baseServPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ACESSO]\nBANCO=/outro/lugar/\n[CONEXAO]\nmodo=servidor\n");
    }
    createDataModule();
    QVERIFY(!setupShown_);
    QVERIFY(app_->messages().shown.isEmpty());
    QVERIFY(DM->Con.isOpen());
    QCOMPARE(DM->pConexao, QStringLiteral("servidor"));
    // The existing entries are rewritten, not repeated under another spelling.
    const IniFile ini(TDM::baseServPath());
    QCOMPARE(ini.sections().size(), 2);
    QCOMPARE(ini.keys(QStringLiteral("acesso")).size(), 1);
    QCOMPARE(ini.keys(QStringLiteral("conexao")).size(), 1);
    QCOMPARE(ini.readString(QStringLiteral("acesso"), QStringLiteral("banco")), app_->folder());
    QCOMPARE(ini.readString(QStringLiteral("Conexao"), QStringLiteral("Modo")),
             QStringLiteral("servidor"));
}

void TestConnectionCore::brokenDatabase_data() {
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("detail"); // the reason the detail text gives, beside the file
    QTest::newRow("missing file") << QStringLiteral("missing")
                                  << QStringLiteral("Não foi possível encontrar o arquivo");
    QTest::newRow("table missing") << QStringLiteral("DROP TABLE TB_MEI_RELATORIO")
                                   << QStringLiteral("Tabela \"TB_MEI_RELATORIO\" não encontrada");
    QTest::newRow("column missing")
        << QStringLiteral(
               "DROP TABLE TB_MEI_NFS; CREATE TABLE TB_MEI_NFS (ID INTEGER PRIMARY KEY "
               "AUTOINCREMENT, NUMERO_NF VARCHAR(40), FORNECEDOR VARCHAR(150), VALOR MONEY, DATA "
               "DATETIME, ANO INTEGER, NOME_ARQ VARCHAR(150), OBS VARCHAR(255), TIPO VARCHAR(10), "
               "VENDA_SERV VARCHAR(15))")
        << QStringLiteral("Tabela \"TB_MEI_NFS\": campo");
    QTest::newRow("not a database")
        << QStringLiteral("text") << QStringLiteral("o arquivo não é um banco de dados");
    QTest::newRow("empty file") << QStringLiteral("empty") << QStringLiteral("não encontrada");
}

void TestConnectionCore::brokenDatabase() {
    QFETCH(QString, breakage);
    QFETCH(QString, detail);
    const QString file = app_->databasePath();
    if (breakage == QLatin1String("missing")) {
        QVERIFY(QFile::remove(file));
    } else if (breakage == QLatin1String("text") || breakage == QLatin1String("empty")) {
        QVERIFY(QFile::remove(file));
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        if (breakage == QLatin1String("text"))
            text.write(QByteArray("Este arquivo não é um banco de dados.\n").repeated(200));
    } else {
        for (const QString& statement : breakage.split(QLatin1Char(';')))
            app_->sql(statement);
    }
    {
        IniFile ini(TDM::baseServPath());
        ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), QStringLiteral("x"));
        ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"),
                        QStringLiteral("servidor"));
    }
    createDataModule();
    QVERIFY(!setupShown_);
    QCOMPARE(app_->messages().shown.size(), 1);
    const ShownMessage shown = app_->messages().shown.first();
    QCOMPARE(shown.text, kConnectionFailed);
    QCOMPARE(shown.caption, kConnectionFailedCaption);
    // The detail tells a technician which file and why.
    QVERIFY2(shown.detail.contains(file), qPrintable(shown.detail));
    QVERIFY2(shown.detail.contains(detail), qPrintable(shown.detail));
    QVERIFY(app::terminated());
    // The settings are rewritten before the connection is tried.
    QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), app_->folder());
    // A missing file is never made into a new database.
    if (breakage == QLatin1String("missing"))
        QVERIFY(!QFile::exists(file));
}

void TestConnectionCore::unwritableDatabase_data() {
    // What refuses the write: the file itself, or its folder (where the journal of every write
    // is made).
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("detail");
    QTest::newRow("read-only file") << false << QStringLiteral("falta permissão de gravação");
    QTest::newRow("read-only folder") << true << QStringLiteral("falta permissão de gravação");
}

void TestConnectionCore::unwritableDatabase() {
    QFETCH(bool, folder);
    QFETCH(QString, detail);
    app_->writeBaseServ(QStringLiteral("servidor"));
    const QString file = app_->databasePath();
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(!before.isEmpty());

    OrdinaryUserFiles files;
    files.allow(app_->folder());
    files.allow(TDM::baseServPath());
    if (folder) {
        files.refuse(app_->path(QStringLiteral("Base")));
        files.allow(file);
    } else {
        files.allow(app_->path(QStringLiteral("Base")));
        files.refuse(file);
    }
    files.begin();
    if (!files.ready())
        QSKIP("running as root without the right to act as an ordinary user: file permissions "
              "cannot refuse a write here");
    createDataModule();

    QCOMPARE(app_->messages().shown.size(), 1);
    const ShownMessage shown = app_->messages().shown.first();
    QCOMPARE(shown.kind, QStringLiteral("error"));
    QCOMPARE(shown.text, kConnectionFailed);
    QCOMPARE(shown.caption, kConnectionFailedCaption);
    QVERIFY2(shown.detail.contains(file), qPrintable(shown.detail));
    QVERIFY2(shown.detail.contains(QStringLiteral("não pode ser gravado")),
             qPrintable(shown.detail));
    QVERIFY2(shown.detail.contains(detail), qPrintable(shown.detail));
    QVERIFY2(!shown.detail.contains(QStringLiteral("SQL")), qPrintable(shown.detail));
    QVERIFY(app::terminated());
    QVERIFY(!DM->Con.isOpen());
    // Finding out changed nothing.
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
}

void TestConnectionCore::lockedDatabase_data() {
    QTest::addColumn<int>("holdMs"); // how long the other program holds the file; -1: throughout
    QTest::addColumn<bool>("connects");
    QTest::newRow("held throughout") << -1 << false;
    QTest::newRow("released during the wait") << 400 << true;
}

void TestConnectionCore::lockedDatabase() {
    QFETCH(int, holdMs);
    QFETCH(bool, connects);
    using namespace std::chrono_literals;
    app_->writeBaseServ(QStringLiteral("servidor"));
    const QString file = app_->databasePath();
    Database::setBusyTimeout(holdMs < 0 ? 600ms : 20s);
    QStringList notices;
    Database::setWaitNotice(
        {[&](const QString& waitedFor) { notices << QStringLiteral("begin ") + waitedFor; },
         [&] { notices << QStringLiteral("end"); }});

    // Another program holds the file exclusively, on a thread of its own, for a while or until
    // this start-up is over.
    {
        ExclusiveLockHolder other(file, holdMs);
        QTRY_VERIFY(other.ready());
        createDataModule();
    }
    Database::setWaitNotice({});
    Database::setBusyTimeout(0ms);

    // The wait was announced once, before waiting, and ended.
    QCOMPARE(notices, (QStringList{QStringLiteral("begin ") + file, QStringLiteral("end")}));
    QCOMPARE(DM->Con.isOpen(), connects);
    QCOMPARE(app::terminated(), !connects);
    if (connects) {
        QVERIFY2(app_->messages().shown.isEmpty(),
                 qPrintable(app_->messages().texts().join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(app_->messages().shown.size(), 1);
        const ShownMessage shown = app_->messages().shown.first();
        QCOMPARE(shown.text, kConnectionFailed);
        QCOMPARE(shown.caption, kConnectionFailedCaption);
        QVERIFY2(shown.detail.contains(file), qPrintable(shown.detail));
        QVERIFY2(shown.detail.contains(QStringLiteral("bloqueado por outro programa")),
                 qPrintable(shown.detail));
    }
}

void TestConnectionCore::programsShareOneFile() {
    app_->writeBaseServ(QStringLiteral("servidor"));
    createDataModule();
    QVERIFY(DM->Con.isOpen());
    QCOMPARE(DM->TB_usuario->recordCount(), 0);

    // Another program on the same file, while this one holds it open.
    Database other;
    other.open(app_->databasePath());
    QVERIFY(other.isOpen());
    {
        Transaction t(other);
        other.exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME) VALUES (:nome)"),
                   {{QStringLiteral("nome"), QStringLiteral("Ana")}});
        // Readers go on while the other program is writing.
        QCOMPARE(DM->Con.scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO")).toInt(), 0);
        t.commit();
    }
    QCOMPARE(DM->Con.scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO")).toInt(), 1);
    // An open table keeps its snapshot until it is opened again.
    QCOMPARE(DM->TB_usuario->recordCount(), 0);
    DM->TB_usuario->close();
    DM->TB_usuario->open();
    QCOMPARE(DM->TB_usuario->recordCount(), 1);

    // And the other way round.
    DM->Con.exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME) VALUES ('Bia')"));
    QCOMPARE(other.scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO")).toInt(), 2);
}

void TestConnectionCore::firstStartWithoutWindows() {
    // The data module shows nothing itself: it says that the first start's setup is needed, and
    // a program without windows decides what to do about it.
    TDM dm;
    QCOMPARE(dm.connection().state, ConnectionOutcome::State::NeedsSetup);
    QVERIFY(!dm.Con.isOpen());
    QVERIFY(!app::terminated());
    QVERIFY(app_->messages().shown.isEmpty());
    QVERIFY(!QFile::exists(TDM::baseServPath()));
}

QTEST_GUILESS_MAIN(TestConnectionCore)
#include "tst_connection_core.moc"
