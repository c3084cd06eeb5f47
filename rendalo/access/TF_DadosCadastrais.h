#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"
#include "rendalo/access/DBImage.h"
#include "rendalo/data/DBEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

class TF_DadosCadastrais;
// The one TF_DadosCadastrais while it exists.
extern TF_DadosCadastrais* F_DadosCadastrais;

// The company data: the single row of TB_INSTITUICAO with its logo, and the update-check switch
// of Vizora.ini.
class TF_DadosCadastrais : public QDialog {
    Q_OBJECT
public:
    explicit TF_DadosCadastrais(QWidget* owner);
    ~TF_DadosCadastrais() override;

    QLabel* PNtitulo;
    QPushButton* BTaltera;
    QPushButton* BTsalvar;
    QPushButton* BTCancela;
    QPushButton* BTsair;
    QTabWidget* PGC;
    QWidget* TabDados;
    DBEdit* DBEdit1;
    DBEdit* DBEdit2;
    DBEdit* DBEdit3;
    DBEdit* DBEdit4;
    DBEdit* DBEdit5;
    DBEdit* DBEdit6;
    DBEdit* DBEdit7;
    DBEdit* DBEdit8;
    DBEdit* DBEdit9;
    DBEdit* DBEdit10;
    DBEdit* DBEdit11;
    DBEdit* DBEdit12;
    DBEdit* DBEdit13;
    DBEdit* DBEdit14;
    DBEdit* DBEdit15;
    DBEdit* DBEdit16;
    DBEdit* DBEdit17;
    DBEdit* DBEdit18;
    DBEdit* DBEdit19;
    DBEdit* DBEdit20;
    DBEdit* DBEdit21;
    // The date the business opened (DATA_ABERTURA).
    DBEdit* DBEdit22;
    DBImage* DBimage1;
    QGroupBox* GroupBox1;
    QCheckBox* ChecRenvio;
    QStatusBar* StatusBar1;
    FocusHighlight* ProCode;

    // The edits in the order of the table's columns (DBEdit1 first).
    QList<DBEdit*> edits() const;

    void FormCreate();
    void FormActivate();
    void BTalteraClick();
    void BTsalvarClick();
    void BTCancelaClick();
    void BTsairClick();
    void DBEdit7Change();
    void DBEdit9Change();
    void DBEdit10Change();
    void DBEdit11Change();
    void DBEdit13Change();
    void DBEdit14Change();
    void DBEdit22Change();
    void DBEdit2KeyPress();
    void DBImage1Click();
    // Starts the import of the chosen picture as a task of the thread pool and returns at once.
    void TratarESalvarFoto(const QString& arquivo);

    // The input masks of the edits that have one ("9" a digit).
    static const QString MascaraCEP;
    static const QString MascaraCPF;
    static const QString MascaraCNPJ;
    static const QString MascaraINCR;
    static const QString MascaraTEL;
    static const QString MascaraCEL;
    static const QString MascaraData;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyMask(DBEdit* edit, const QString& mask);
    void setButtons(bool altera, bool salvar);

private:
    ProgramWide<TF_DadosCadastrais> programWide_{F_DadosCadastrais, this};
};
