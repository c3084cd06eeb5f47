#pragma once

#include "platform/FocusHighlight.h"
#include "platform/StatusPanels.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QVariant>

// The main window: the hub every feature window opens from, and the owner of the helpers the
// other windows share.
class TF_Iniciar : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_Iniciar(QWidget* parent = nullptr);
    ~TF_Iniciar() override;

    QTabWidget* PGCprincipal;
    QWidget* TabIniciar;
    QWidget* TabHistorico;
    QLabel* IMGlogo;
    QComboBox* ComboPeriodo;
    StatusPanels* STbarra;

    QString Versao;
    QString Login = QStringLiteral("N");
    bool pValidaEntradaSistema = false;
    QString pTipoPermisao;
    QString pModo;
    int pNum = 0;
    QString pAno;
    int pClick = 0;
    int contValidaSis = 0;
    int OrigemDesti = 0;

    // The control carrying the focus highlight (ComponentePro).
    QWidget* ComponentePro() const;
    FocusHighlight* ProCode;

    void FormCreate();

    // Shared helpers.
    QString FormatarMoeda(const QString& valor) const;
    QString ponto(const QString& campo) const;
    QString NomeDoMes(const QDate& data) const;
    QVariant RetornaAutoINC(const QString& cTabela, const QString& cCampoAI,
                            const QVariant& vAtribui) const;
    QString GetBuildInfo() const;

private:
    void loadLogo(const QString& file);
};

// The program's main window while it exists.
extern TF_Iniciar* F_Iniciar;
