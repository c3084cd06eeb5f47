#pragma once

#include "platform/ProgramWide.h"

#include "platform/FocusHighlight.h"
#include "rendalo/data/DBEdit.h"
#include "rendalo/data/DBGrid.h"
#include "rendalo/revenue/LimitPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

class Dataset;

class TF_LancamentosReceitas;
// The one TF_LancamentosReceitas while it exists.
extern TF_LancamentosReceitas* F_LancamentosReceitas;

// The month's revenue: new entries by activity, cash-register style, the month's lists with
// their totals, corrections and deletions.
class TF_LancamentosReceitas : public QDialog {
    Q_OBJECT
public:
    explicit TF_LancamentosReceitas(QWidget* parent = nullptr);

    // Header.
    DBEdit* DBEcnpj;
    DBEdit* DBEnome;
    QLabel* LBnum;
    QCheckBox* ChecMes;
    QComboBox* ComboPeriodo;
    QCheckBox* ChecAno;
    QComboBox* ComboAno;
    // Buttons.
    QPushButton* BTnovo;
    QPushButton* BTsalvar;
    QPushButton* BTaltera;
    QPushButton* BTCancela;
    QPushButton* BTexclui;
    QPushButton* BTsair;
    QPushButton* BTimprime;
    QPushButton* BTexporta;
    // Pages.
    QTabWidget* PGC;
    QWidget* TabReceitas;
    QWidget* TabVendaMerc;
    QWidget* TabVendaProIndust;
    QWidget* TabPrestServ;
    // Lists and totals.
    DBGrid* DBGcom;
    DBGrid* DBGind;
    DBGrid* DBGserv;
    QLabel* LBcom;
    QLabel* LBind;
    QLabel* LBserv;
    QLabel* LBlimiteMEI;
    QLabel* LBlanc;
    QLabel* LBsomaLim;
    // The year's revenue against the MEI's annual limit, beside the year's total.
    LimitPanel* GBlimite;
    // Entry lines.
    QLabel* LBsNFE_CO;
    QLabel* LBcNFE_CO;
    QLabel* LBsNFE_IN;
    QLabel* LBcNFE_IN;
    QLabel* LBsNFE_SERV;
    QLabel* LBcNFE_SERV;
    QLineEdit* EDTcom1;
    QLineEdit* EDTcom2;
    QLineEdit* EDTcom3;
    QLineEdit* EDTind1;
    QLineEdit* EDTind2;
    QLineEdit* EDTind3;
    QLineEdit* EDTserv1;
    QLineEdit* EDTserv2;
    QLineEdit* EDTserv3;

    QString pNumeroNFcompra;
    QString pSomaLimite;
    QString pLocalData;
    FocusHighlight* ProCode;
    QWidget* ComponentePro() const { return ProCode->highlighted(); }

    void FormCreate();
    void FormActivate();
    void FormClose();
    void BTnovoClick();
    void BTsalvarClick();
    void BTalteraClick();
    void BTCancelaClick();
    void BTexcluiClick();
    void BTimprimeClick();
    // The month's postings as a CSV file for the accountant.
    void BTexportaClick();
    void BTsairClick();
    void gridCellClick(DBGrid* grid);
    void atualizaReceitas();

    // The page of an activity (1 commerce, 2 industry, 3 services) and its entry fields.
    QWidget* activityPage(int activity) const;
    QLineEdit* field1(int activity) const;
    QLineEdit* field2(int activity) const;
    QLineEdit* totalField(int activity) const;
    // Shows the one activity page (0: the lists) and hides the others.
    void showOnlyPage(int page);
    void setButtons(bool novo, bool salvar, bool altera, bool exclui);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHeader(QWidget* header);
    QWidget* buildListsPage();
    QWidget* buildActivityPage(int activity, const QString& heading, const QString& withoutText,
                               const QString& withText, const QString& totalText);
    DBGrid* buildGrid(const QString& name, Dataset* dataset, const QString& withTitle,
                      const QString& withoutTitle, bool invoiceColumn);
    void postEntry(int activity);
    // Warns once the year's revenue, `before` ahead of a posting, passed a mark of the limit.
    void warnOfLimit(int year, const Money& before);
    void finalSteps();
    void setGridsWritable(bool writable, DBGrid* grid = nullptr);
    void recomputeRowTotal(DBGrid* grid);

private:
    ProgramWide<TF_LancamentosReceitas> programWide_{F_LancamentosReceitas, this};
};
