#pragma once

#include "rendalo/data/Database.h"
#include "rendalo/data/Dataset.h"
#include "rendalo/data/DatasetModel.h"

#include <QList>
#include <QObject>
#include <QString>

// What connecting came to. The data module shows nothing itself: whoever connects shows the
// setup window or the messages (see ConnectionReport in the windows).
struct ConnectionOutcome {
    enum class State {
        Connected,  // the database is open and every table read
        NeedsSetup, // BaseServ.ini gives no mode: the first start's setup decides
        Failed,     // the database did not open or does not serve this program: see cause
        OtherMode,  // BaseServ.ini names a mode other than "servidor" and "estação" (spelled
                    // exactly so): nothing is connected and no setup is offered
    };
    State state = State::Connected;
    // Why connecting failed, for the user, with the engine's own text.
    QString cause;
    // BaseServ.ini could not be written; the connection itself may have succeeded.
    QString settingsFailure;

    bool connected() const { return state == State::Connected; }
};

// The data module: the program's one database connection and the tables and queries the windows
// share, each with its data source for grids and bound controls.
class TDM : public QObject {
    Q_OBJECT
public:
    // Creating the module runs DataModuleCreate: it reads BaseServ.ini and connects (a server to
    // the database under the program folder, a workstation to the shared file stored there);
    // connection() says what came of it.
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    ConnectionOutcome DataModuleCreate();
    // Rewrites BaseServ.ini, reconnects Con to the file set by the caller and opens every table.
    // A BaseServ.ini that cannot be written does not stop the connection.
    ConnectionOutcome conectaSEVIDOR();
    // What the last connection attempt came to.
    const ConnectionOutcome& connection() const { return connection_; }

    // The tables opened when connecting, in the order they are opened.
    QList<Dataset*> tables() const;

    static QString baseServPath();
    // The database under the program folder.
    static QString programDatabase();
    // The database file a stored location names: the file itself, or, for a program folder (a
    // folder, or a text ending in a separator), the database under it, as a server keeps it.
    static QString databaseAt(const QString& location);

    Database Con;
    QString pConexao;
    QString vSource;
    QString vBanco;

    Dataset* TB_Instituicao;
    Dataset* TB_usuario;
    Dataset* GLOBAL;
    Dataset* QRusuario;
    Dataset* QR_usuario;
    Dataset* TBcomercio;
    Dataset* TBindustria;
    Dataset* TBservico;
    Dataset* QRsomaSubRece;
    Dataset* QRcomercio;
    Dataset* QRindustria;
    Dataset* QRservico;
    Dataset* TBmeiReceitas;
    Dataset* QRmeiReceitas;
    Dataset* QRrelatorioMensal;
    Dataset* TBrelatorio;
    Dataset* QRrelatorioMen;
    Dataset* QRdeclarAnual;
    Dataset* QRlocate;
    Dataset* TBcompras;
    Dataset* QRcompras;

    DatasetModel* DSTBinstituicao;
    DatasetModel* DSTBusuario;
    DatasetModel* DSCLOBAL;
    DatasetModel* DSQRusu;
    DatasetModel* DSQRusuario;
    DatasetModel* DSTBcomercio;
    DatasetModel* DSTBindustria;
    DatasetModel* DSTBservico;
    DatasetModel* DSTBsomaSubRec;
    DatasetModel* DSQRcomercio;
    DatasetModel* DSQRindustria;
    DatasetModel* DSQRservico;
    DatasetModel* DSTBmeiReceitas;
    DatasetModel* DSQRmeiReceitas;
    DatasetModel* DSQRrelatorioMensal;
    DatasetModel* DSTBrelatorio;
    DatasetModel* DSQRrelatorioMen;
    DatasetModel* DSQRdeclarAnual;
    DatasetModel* DSQRlocate;
    DatasetModel* DSTBcompras;
    DatasetModel* DSQRcompras;

    // The revenue list statements of the main window (by month and for a whole year).
    static QString revenueListSql(bool byMonth);
    // The month aggregate the monthly report prints.
    static QString monthlyReportSql();
    // The year's sums of the annual summary.
    static QString annualSumsSql();

private:
    ConnectionOutcome connection_;
    Dataset* table(const QString& name, const QString& table, DatasetModel*& source,
                   const QString& sourceName);
    Dataset* query(const QString& name, const QString& sql, DatasetModel*& source,
                   const QString& sourceName);
};

// Tells the user, through Messages, what a connection came to: a failure ("Houve Problemas ao
// conectar a base de dados!" with the cause), after which the program ends, or settings that
// could not be written. Says nothing otherwise: the first start's setup is for the windows to
// show (reportConnection). Returns whether the database is connected.
bool tellConnectionOutcome(const ConnectionOutcome& outcome);

// The program's data module while it exists.
extern TDM* DM;
