/*
 * Builds the program's shared tables and queries, each with its data source, and connects them to
 * one database file chosen through BaseServ.ini. The constructor creates every dataset, declares
 * the money sums of the aggregate queries and only then runs DataModuleCreate. DataModuleCreate
 * reads the mode and either connects through conectaSEVIDOR or reports that setup is needed.
 * conectaSEVIDOR writes the settings back, reopens the connection and opens each table from
 * tables(), gathering every failure in a ConnectionOutcome. tellConnectionOutcome turns that
 * outcome into messages for the user, and it is the only place that ends the program when
 * connecting fails.
 */
#include "rendalo/data/DataModule.h"

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "rendalo/data/SchemaUpgrade.h"

#include <QDir>
#include <QFileInfo>

// Set by the constructor and cleared by the destructor of the module it points to.
TDM* DM = nullptr;

namespace {
// Compared with the whole text of Conexao/Modo, so case and accents must match exactly.
const QString kServidor = QStringLiteral("servidor");
const QString kEstacao = QStringLiteral("estação");
} // namespace

// The dataset and its model are both children of the module and are deleted with it; the model is
// returned through source so that each member pair can be set in one call.
Dataset* TDM::table(const QString& name, const QString& tableName, DatasetModel*& source,
                    const QString& sourceName) {
    auto* dataset = new Dataset(Con, name, this);
    dataset->setTableName(tableName);
    source = new DatasetModel(dataset, sourceName, this);
    return dataset;
}

Dataset* TDM::query(const QString& name, const QString& sql, DatasetModel*& source,
                    const QString& sourceName) {
    auto* dataset = new Dataset(Con, name, this);
    dataset->setSql(sql);
    source = new DatasetModel(dataset, sourceName, this);
    return dataset;
}

// Both statements use :pAno; only the monthly one also uses :pPeriodo. Database::exec refuses a
// statement whose named parameter has no value.
QString TDM::revenueListSql(bool byMonth) {
    const QString select = QStringLiteral(
        "SELECT "
        "Sum(TB_MEI_RECEITAS.COM_TOTAL+TB_MEI_RECEITAS.IND_TOTAL+TB_MEI_RECEITAS.SERV_TOTAL) "
        "AS somaDeReceitas, TB_MEI_RECEITAS.ANO, TB_MEI_RECEITAS.EMPRESA_NOME, "
        "TB_MEI_RECEITAS.PERIODO, Sum(TB_MEI_RECEITAS.COM_TOTAL) AS SomaDeCOM_TOTAL, "
        "Sum(TB_MEI_RECEITAS.IND_TOTAL) AS SomaDeIND_TOTAL, Sum(TB_MEI_RECEITAS.SERV_TOTAL) AS "
        "SomaDeSERV_TOTAL  FROM TB_MEI_RECEITAS  GROUP BY TB_MEI_RECEITAS.ANO, "
        "TB_MEI_RECEITAS.EMPRESA_NOME, TB_MEI_RECEITAS.PERIODO  ");
    return select + (byMonth ? QStringLiteral("HAVING (((TB_MEI_RECEITAS.ANO)=:pAno) AND "
                                              "((TB_MEI_RECEITAS.PERIODO)=:pPeriodo))")
                             : QStringLiteral("HAVING (((TB_MEI_RECEITAS.ANO)=:pAno))"));
}

QString TDM::monthlyReportSql() {
    return QStringLiteral(
        "SELECT TB_MEI_RECEITAS.PERIODO, TB_MEI_RECEITAS.ANO, Sum(TB_MEI_RECEITAS.COM_VAL_CNF) AS "
        "SomaDeCOM_VAL_CNF, Sum(TB_MEI_RECEITAS.COM_VAL_SNF) AS SomaDeCOM_VAL_SNF, "
        "Sum(TB_MEI_RECEITAS.IND_VAL_CNF) AS SomaDeIND_VAL_CNF, Sum(TB_MEI_RECEITAS.IND_VAL_SNF) "
        "AS "
        "SomaDeIND_VAL_SNF, Sum(TB_MEI_RECEITAS.SER_VAL_CNF) AS SomaDeSER_VAL_CNF, "
        "Sum(TB_MEI_RECEITAS.SER_VAL_SNF) AS SomaDeSER_VAL_SNF, Sum(TB_MEI_RECEITAS.COM_TOTAL) AS "
        "SomaDeCOM_TOTAL, Sum(TB_MEI_RECEITAS.IND_TOTAL) AS SomaDeIND_TOTAL, "
        "Sum(TB_MEI_RECEITAS.SERV_TOTAL) AS SomaDeSERV_TOTAL, TB_MEI_RECEITAS.EMPRESA_NOME, "
        "TB_MEI_RECEITAS.CNPJ, Sum(TB_MEI_RECEITAS.RECEITAS_TOTAL) AS SomaDeRECEITAS_TOTAL FROM "
        "TB_MEI_RECEITAS  GROUP BY TB_MEI_RECEITAS.PERIODO, TB_MEI_RECEITAS.ANO, "
        "TB_MEI_RECEITAS.EMPRESA_NOME, TB_MEI_RECEITAS.CNPJ  HAVING "
        "(((TB_MEI_RECEITAS.PERIODO)=:pPeriodo) AND ((TB_MEI_RECEITAS.ANO)=:pAno))");
}

QString TDM::annualSumsSql() {
    return QStringLiteral(
        "SELECT Sum(TB_MEI_RECEITAS.COM_TOTAL+TB_MEI_RECEITAS.IND_TOTAL) AS SomaDeCOM_IND, "
        "Sum(TB_MEI_RECEITAS.COM_TOTAL) AS SomaDeCOM_TOTAL, Sum(TB_MEI_RECEITAS.IND_TOTAL) AS "
        "SomaDeIND_TOTAL, Sum(TB_MEI_RECEITAS.SERV_TOTAL) AS SomaDeSERV_TOTAL, "
        "Sum(TB_MEI_RECEITAS.RECEITAS_TOTAL) AS SomaDeRECEITAS_TOTAL  FROM TB_MEI_RECEITAS  WHERE "
        "(((TB_MEI_RECEITAS.ANO)=:pAno))");
}

// DM is set first, so code that runs while the datasets are created already finds the module.
TDM::TDM(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DM"));
    DM = this;
    TB_Instituicao = table(QStringLiteral("TB_Instituicao"), QStringLiteral("TB_INSTITUICAO"),
                           DSTBinstituicao, QStringLiteral("DSTBinstituicao"));
    TB_usuario = table(QStringLiteral("TB_usuario"), QStringLiteral("TB_USUARIO"), DSTBusuario,
                       QStringLiteral("DSTBusuario"));
    GLOBAL = query(QStringLiteral("GLOBAL"), {}, DSCLOBAL, QStringLiteral("DSCLOBAL"));
    QRusuario = query(QStringLiteral("QRusuario"), QStringLiteral("select * from TB_usuario"),
                      DSQRusu, QStringLiteral("DSQRusu"));
    QR_usuario = query(QStringLiteral("QR_usuario"), QStringLiteral("select * from TB_usuario"),
                       DSQRusuario, QStringLiteral("DSQRusuario"));
    TBcomercio = table(QStringLiteral("TBcomercio"), QStringLiteral("TB_MEI_COMERCIO"),
                       DSTBcomercio, QStringLiteral("DSTBcomercio"));
    TBindustria = table(QStringLiteral("TBindustria"), QStringLiteral("TB_MEI_INDUSTRIA"),
                        DSTBindustria, QStringLiteral("DSTBindustria"));
    TBservico = table(QStringLiteral("TBservico"), QStringLiteral("TB_MEI_SERVICO"), DSTBservico,
                      QStringLiteral("DSTBservico"));
    QRsomaSubRece =
        query(QStringLiteral("QRsomaSubRece"), QStringLiteral("select * from TB_mei_comercio"),
              DSTBsomaSubRec, QStringLiteral("DSTBsomaSubRec"));
    QRcomercio =
        query(QStringLiteral("QRcomercio"), QStringLiteral("select * from TB_MEI_COMERCIO"),
              DSQRcomercio, QStringLiteral("DSQRcomercio"));
    QRindustria =
        query(QStringLiteral("QRindustria"), QStringLiteral("select * from TB_MEI_INDUSTRIA"),
              DSQRindustria, QStringLiteral("DSQRindustria"));
    QRservico = query(QStringLiteral("QRservico"), QStringLiteral("select * from TB_MEI_SERVICO"),
                      DSQRservico, QStringLiteral("DSQRservico"));
    TBmeiReceitas = table(QStringLiteral("TBmeiReceitas"), QStringLiteral("TB_MEI_RECEITAS"),
                          DSTBmeiReceitas, QStringLiteral("DSTBmeiReceitas"));
    QRmeiReceitas = query(QStringLiteral("QRmeiReceitas"), revenueListSql(true), DSQRmeiReceitas,
                          QStringLiteral("DSQRmeiReceitas"));
    QRrelatorioMensal = query(QStringLiteral("QRrelatorioMensal"), monthlyReportSql(),
                              DSQRrelatorioMensal, QStringLiteral("DSQRrelatorioMensal"));
    TBrelatorio = table(QStringLiteral("TBrelatorio"), QStringLiteral("TB_MEI_RELATORIO"),
                        DSTBrelatorio, QStringLiteral("DSTBrelatorio"));
    QRrelatorioMen =
        query(QStringLiteral("QRrelatorioMen"), QStringLiteral("select * from TB_MEI_RELATORIO"),
              DSQRrelatorioMen, QStringLiteral("DSQRrelatorioMen"));
    QRdeclarAnual = query(QStringLiteral("QRdeclarAnual"), annualSumsSql(), DSQRdeclarAnual,
                          QStringLiteral("DSQRdeclarAnual"));
    QRlocate = query(QStringLiteral("QRlocate"), QStringLiteral("select * from TB_MEI_RECEITAS"),
                     DSQRlocate, QStringLiteral("DSQRlocate"));
    TBcompras = table(QStringLiteral("TBcompras"), QStringLiteral("TB_MEI_NFS"), DSTBcompras,
                      QStringLiteral("DSTBcompras"));
    QRcompras = query(QStringLiteral("QRcompras"), QStringLiteral("select * from TB_MEI_NFS"),
                      DSQRcompras, QStringLiteral("DSQRcompras"));

    // Sums of money columns are money.
    for (const char* name :
         {"somaDeReceitas", "SomaDeCOM_TOTAL", "SomaDeIND_TOTAL", "SomaDeSERV_TOTAL"})
        QRmeiReceitas->declareField(QString::fromLatin1(name), FieldKind::Money);
    for (const char* name :
         {"SomaDeCOM_VAL_CNF", "SomaDeCOM_VAL_SNF", "SomaDeIND_VAL_CNF", "SomaDeIND_VAL_SNF",
          "SomaDeSER_VAL_CNF", "SomaDeSER_VAL_SNF", "SomaDeCOM_TOTAL", "SomaDeIND_TOTAL",
          "SomaDeSERV_TOTAL", "SomaDeRECEITAS_TOTAL"})
        QRrelatorioMensal->declareField(QString::fromLatin1(name), FieldKind::Money);
    for (const char* name : {"SomaDeCOM_IND", "SomaDeCOM_TOTAL", "SomaDeIND_TOTAL",
                             "SomaDeSERV_TOTAL", "SomaDeRECEITAS_TOTAL"})
        QRdeclarAnual->declareField(QString::fromLatin1(name), FieldKind::Money);
    // Both parameters of the monthly revenue list get a value, even though the value is empty
    // until a window sets it.
    QRmeiReceitas->setParam(QStringLiteral("pAno"), QString());
    QRmeiReceitas->setParam(QStringLiteral("pPeriodo"), QString());
    QRrelatorioMensal->setParam(QStringLiteral("pPeriodo"), QStringLiteral("JANEIRO"));
    QRrelatorioMensal->setParam(QStringLiteral("pAno"), QString());

    // Runs last because connecting opens every dataset in tables(), and all of them must exist by
    // then.
    DataModuleCreate();
}

TDM::~TDM() {
    // Checked so that destroying a module that is no longer the current one leaves DM alone.
    if (DM == this)
        DM = nullptr;
}

QString TDM::baseServPath() {
    return app::path(QStringLiteral("BaseServ.ini"));
}

QString TDM::programDatabase() {
    return app::path(QStringLiteral("Base/BD.mdb"));
}

// Example: "C:\Prog\" becomes "C:/Prog/", which ends in a separator and gives
// "C:/Prog/Base/BD.mdb". A path to a file comes back unchanged, as it was given.
QString TDM::databaseAt(const QString& location) {
    const QString path = QDir::fromNativeSeparators(location);
    if (path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir())
        return QDir(path).filePath(QStringLiteral("Base/BD.mdb"));
    return location;
}

// Only tables are listed; queries are not opened or closed by connecting.
QList<Dataset*> TDM::tables() const {
    return {TB_Instituicao, TB_usuario,    TBcomercio,  TBindustria,
            TBservico,      TBmeiReceitas, TBrelatorio, TBcompras};
}

ConnectionOutcome TDM::DataModuleCreate() {
    // A server stores its own folder as acesso/banco through conectaSEVIDOR; a workstation reads
    // it back and passes it through databaseAt.
    vSource = app::folder();
    const IniFile ini(baseServPath());
    // With no file, pConexao keeps the value it already has, which is empty on the first start.
    if (ini.exists())
        pConexao = ini.readString(QStringLiteral("Conexao"), QStringLiteral("Modo"));
    if (pConexao == kServidor) {
        vSource = app::folder();
        Con.setFileName(programDatabase());
        return conectaSEVIDOR();
    }
    if (pConexao == kEstacao) {
        // A workstation works on the shared file it was set up with: SQLite has no linked
        // tables, so a database of its own would silently split the books between computers.
        vSource = ini.readString(QStringLiteral("acesso"), QStringLiteral("banco"));
        Con.setFileName(databaseAt(vSource));
        return conectaSEVIDOR();
    }
    // Only an empty mode leads to setup; any other text that is neither name gives OtherMode, and
    // no connection is tried.
    if (pConexao.isEmpty()) {
        // The first start: its setup decides.
        Con.setFileName(programDatabase());
        connection_ = {ConnectionOutcome::State::NeedsSetup, {}, {}};
    } else {
        connection_ = {ConnectionOutcome::State::OtherMode, {}, {}};
    }
    return connection_;
}

ConnectionOutcome TDM::conectaSEVIDOR() {
    // Starts as Connected; only a failure below changes the state, while settingsFailure alone
    // leaves it connected.
    ConnectionOutcome outcome;
    // The settings are written before connecting; a file that cannot be written does not keep
    // the program from working with a database that opens, but the user learns of it.
    try {
        IniFile ini(baseServPath());
        ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), vSource);
        ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"), pConexao);
    } catch (const std::exception& e) {
        outcome.settingsFailure = errorText(e);
        qWarning("conectaSEVIDOR: %s", qUtf8Printable(outcome.settingsFailure));
    }
    QString cause;
    try {
        // The tables are closed before the connection they read through is closed.
        for (Dataset* t : tables())
            t->close();
        Con.close();
        Con.open();
        // A database of an earlier version gets the opening date of the business.
        upgradeDatabase(Con);
    } catch (const std::exception& e) {
        cause = errorText(e);
    }
    // Opening the tables is tried only when the connection and the upgrade succeeded.
    if (cause.isEmpty()) {
        // The revenue tables grow with every posting and are only appended to: their rows are
        // not read at each start. The others are read now, as the windows show them.
        const QList<Dataset*> appendedTo = {TBcomercio, TBindustria, TBservico, TBmeiReceitas};
        for (Dataset* t : tables()) {
            try {
                if (appendedTo.contains(t))
                    t->openForAppending();
                else
                    t->open();
            } catch (const std::exception& e) {
                cause = QStringLiteral("O banco de dados \"%1\" não serve a este programa: %2")
                            .arg(Con.fileName(), errorText(e));
                // The first table that fails stops the loop, so the tables after it stay closed.
                break;
            }
        }
    }
    if (!cause.isEmpty()) {
        qWarning("conectaSEVIDOR: %s", qUtf8Printable(cause));
        outcome.state = ConnectionOutcome::State::Failed;
        outcome.cause = cause;
    }
    // Stored whatever the result, so connection() always reports the last attempt.
    connection_ = outcome;
    return outcome;
}

// Failed shows the cause, then any settings failure, as one error and ends the program. Connected
// with a settings failure shows a warning. Every other case shows nothing, and the function
// returns connected() either way.
bool tellConnectionOutcome(const ConnectionOutcome& outcome) {
    if (outcome.state == ConnectionOutcome::State::Failed) {
        QString detail = outcome.cause;
        if (!outcome.settingsFailure.isEmpty())
            detail += QStringLiteral("\n\n") + outcome.settingsFailure;
        Messages::instance().error(QStringLiteral("Houve Problemas ao conectar a base de dados!"),
                                   QStringLiteral("CONEXÃO FALHOU"), detail);
        app::terminate();
        return false;
    }
    if (outcome.state == ConnectionOutcome::State::Connected && !outcome.settingsFailure.isEmpty())
        Messages::instance().warning(
            QStringLiteral("Não foi possível gravar as configurações de conexão (BaseServ.ini). "
                           "O banco de dados foi aberto e o trabalho pode continuar."),
            {}, outcome.settingsFailure);
    return outcome.connected();
}
