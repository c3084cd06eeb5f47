#pragma once

#include "platform/ProgramWide.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

class FormActivation;
class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

class TF_Atualizador;
extern TF_Atualizador* F_Atualizador;

// The updater's one window. Once shown it runs, without asking anything: the linked-database
// probe, the product's identification, the settings template and reference database (step 1),
// the version comparison and, for a newer version, the installation (step 2), then the database
// upgrade (step 3); it closes itself at the end, which ends the program. The log shows each
// step; F4 makes it selectable.
class TF_Atualizador : public QWidget {
    Q_OBJECT
public:
    explicit TF_Atualizador(QWidget* parent = nullptr);
    ~TF_Atualizador() override;

    // The pauses between the steps and the intervals of the two timers that start them, as a
    // percentage of their stated lengths (100 unless set; windows made afterwards).
    static void setPausePercent(int percent);

    void Log(const QString& message);
    QString LocalizarExeNoDiretorio();
    QString ObterDiretorioFTP(const QString& executable);
    QString ObterVersaoExecutavel(const QString& path);
    QString GetFileVersion(const QString& file);
    QString ObterVersaoFTP();
    bool VersaoMaior(const QString& servidor, const QString& local);
    void AtualizarSistema();
    void CriarBackup();
    // Whether the package was unpacked whole: only then are its files installed.
    bool DescompactarAtualizacao();
    void SubstituirExecutavel();
    void VerificarBanco();
    void ProcessarLinha(const QString& line);

    void TimeChecTimer();
    void Timer1Timer();
    void BTatuINIbaseClick();
    void BTAtualizarClick();
    void BTsincroClick();
    void BTsairClick();
    void BTcopiaClick();
    void editMemoExecute();

    QString NomeExecutavel;
    QString ExecutavelChamador;
    QString DiretorioFTP;

    QLabel* PNtop = nullptr;
    QTabWidget* PageControl = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QComboBox* ComboBancoOrig = nullptr;
    QComboBox* ComboBancoDest = nullptr;
    QLabel* LBitem = nullptr;
    QProgressBar* Gauge2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPushButton* BTatuINIbase = nullptr;
    QPushButton* BTAtualizar = nullptr;
    QPushButton* BTsincro = nullptr;
    QPushButton* BTsair = nullptr;
    QPushButton* BTcopia = nullptr;
    QTimer* TimeChec = nullptr;
    QTimer* Timer1 = nullptr;
    QAction* editMemo = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormActivate();
    void selectOrigin(int index);
    void pause(std::chrono::milliseconds nominal);
    void endApplication();
    FormActivation* activation_ = nullptr;
    ProgramWide<TF_Atualizador> programWide_{F_Atualizador, this};
};
