#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"
#include "platform/StatusPanels.h"
#include "rendalo/data/DBGrid.h"
#include "rendalo/data/PickerTarget.h"
#include "rendalo/revenue/LimitPanel.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>

// A dashboard picture that acts as a button: a click opens its window; hovering draws the
// picture centred and scaled to the tile, leaving draws it at its own size from the top left.
class TileImage : public QLabel {
    Q_OBJECT
public:
    TileImage(const QPixmap& picture, const QString& purpose, QWidget* parent = nullptr);
    // Centred and proportional drawing, as while hovered.
    bool stretched() const { return stretched_; }
    void setStretched(bool on);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    bool stretched_ = false;
};

class TF_Iniciar;
// The program's main window while it exists.
extern TF_Iniciar* F_Iniciar;

// The main window: the dashboard, the sliding menu, the revenue list, the login rule, and the
// helpers the other windows share.
class TF_Iniciar : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_Iniciar(QWidget* parent = nullptr);

    // Top band.
    QPushButton* BTmenu;
    QPushButton* BTsair;
    QLabel* LBusu;
    QLabel* LBapermissao;
    QLabel* LBhs;
    TileImage* Image9;
    // Pages.
    QTabWidget* PGCprincipal;
    QWidget* TabIniciar;
    QWidget* TabHistorico;
    QFrame* Panel3;
    QFrame* GridPanel4;
    QFrame* GridPanel2;
    QFrame* Panel5;
    TileImage* Image3;
    TileImage* Image2;
    TileImage* Image1;
    TileImage* Image4;
    QLabel* LBcontMensal;
    QLabel* LBcontAnual;
    QLabel* LBcontLanc;
    QLabel* LBcontNF;
    QLabel* IMGlogo;
    QComboBox* ComboPeriodo;
    QComboBox* ComboAno;
    QPushButton* BTatualiza;
    QLabel* LBcom;
    // The revenue of the year in ComboAno against the MEI's annual limit.
    LimitPanel* GBlimite;
    DBGrid* DBGcom;
    // Menu.
    QFrame* PNmenu;
    QPushButton* BTdadosEmp;
    QPushButton* BTusu;
    QPushButton* BTrelMens;
    QPushButton* BTdeclaraAno;
    QPushButton* BTverPDF;
    QPushButton* BTsobre; // the about window, as Image9
    // The backup copies (administrators and the default user).
    QPushButton* BTcopias;
    StatusPanels* STbarra;
    QTimer* Timer1;
    QTimer* TimerValidaEntrada;
    QAction* MudarLogo;

    QString Versao;
    QString Login = QStringLiteral("N");
    bool pValidaEntradaSistema = false;
    QString pTipoPermisao;
    QString pModo;
    int pNum = 0;
    QString pAno;
    // Vizora.ini RENVIO: "s" while the start-up update check is on, else "n".
    QString pRenvio;
    int pClick = 0;
    int contValidaSis = 0;
    int& OrigemDesti = folderPickerTarget();

    // The control carrying the focus highlight (ComponentePro).
    QWidget* ComponentePro() const;
    FocusHighlight* ProCode;

    // Pause between two widths of the menu's slide, in milliseconds.
    static int menuStepMs;
    // The menu's grey band and the text of an entry the user's level does not allow.
    static const QColor menuBand;
    static const QColor menuDisabledText;

    void FormCreate();
    void FormActivate();
    void FormClose();
    void AtualizaContadoresADO();
    void PERMISSAO();
    void atualizaReceitas();
    // Shows the limit figures of the year in ComboAno; without a whole number there, or when they
    // cannot be read, none. A failure is shown only when asked.
    void atualizaLimite(bool showFailure);
    void BTmenuClick();
    void fechaMenu();
    void BTdadosEmpClick();
    void BTusuClick();
    void BTrelMensClick();
    void BTdeclaraAnoClick();
    void BTverPDFClick();
    void BTcopiasClick();
    // Status-bar panel 4: the last backup copy, or the failure of the last attempt.
    void mostraCopias();
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image9Click();
    void BTsairClick();
    void MudarLogoExecute();
    void IMGlogoClick();
    void Timer1Timer();
    void TimerValidaEntradaTimer();

    // Shared helpers.
    QString FormatarMoeda(const QString& valor) const;
    QString ponto(const QString& campo) const;
    QString NomeDoMes(const QDate& data) const;
    QVariant RetornaAutoINC(const QString& cTabela, const QString& cCampoAI,
                            const QVariant& vAtribui) const;
    QString GetBuildInfo() const;
    // The running executable's version as "%d.%d.%d.%d" (the start-up update check compares it).
    QString ObterVersaoSistema() const;
    // Starts the updater and ends the program; returns only when the updater could not start.
    void VerificarAtualizacao();
    QString FormataCampo(const QString& texto, const QString& mascara) const;

    // The default user's password, before scrambling.
    static const QString DefaultPassword;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopBand(QWidget* band);
    void buildHomePage();
    void buildRevenuePage();
    void buildMenu();
    void loadLogo(const QString& file);
    void bindRevenueGrid();
    void activationGuarded();
    void setMenuWidth(int width);
    void openFirstUseAssistant();
    template <typename Window> void openFeature();

    // Set when this activation's login window closed with a login.
    bool loggedInNow_ = false;

private:
    ProgramWide<TF_Iniciar> programWide_{F_Iniciar, this};
};
