// The month's revenue: posting entries cash-register style, the lists and totals that follow,
// corrections, deletions, the period and type dialogs, and posting from two programs at once.
#include "platform/Clock.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/TF_DeclaracaoAnual.h"
#include "rendalo/reports/TF_LocalData.h"
#include "rendalo/reports/TF_VisualizaPDF.h"
#include "rendalo/revenue/Posting.h"
#include "rendalo/revenue/TF_InfoNF.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/revenue/TF_NFcompras.h"
#include "rendalo/revenue/TF_RefLanc.h"
#include "rendalo/revenue/TF_TipoReceita.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QSqlQuery>

#include <tuple>

namespace {
// The message shown after each successful posting. Tests compare the shown texts with it.
const QString kPosted = QStringLiteral("LANÇAMENTO EFETUDO COM SUCESSO !");
const QString kCommerceWithout =
    QStringLiteral("I – Revenda de mercadorias com dispensa de emissão de documento fiscal ");
const QString kServicesWith =
    QStringLiteral("VIII – Receita com prestação de serviços com documento fiscal emitido");
// The error text shown when an amount is above a posting's maximum.
const QString kAboveLimit = QStringLiteral("O valor máximo de um lançamento é R$ 999.999.999,99.");

} // namespace

// Drives the entry window and its dialogs with mouse and keys, after starting the program on a
// TestApp database that holds one company row.
class TestRevenue : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typingFillsFromTheRight();
    void commerceWithoutDocumentOnly();
    void industryWithBoth();
    void servicesWithDocumentOnly();
    void bothZeroIsRefused();
    void postingNumbersAndReuse();
    void invoiceNumberCarriedOver();
    void enterInFieldTwo();
    void invoiceChosenReachesThePosting();
    void enterInAGridMovesTheColumn();
    void yearKeyFilter_data();
    void yearKeyFilter();
    void dashboardOpensTheWindows();
    void reportButtonOpensThePlaceAndDate();
    void monthTotalColourAtTheLimit_data();
    void monthTotalColourAtTheLimit();
    void monthWithCommerceOnly();
    void correctionFollowsEverywhere();
    void deletionAndItsTotals();
    void noCompanyRow();
    void buttonAndPageStates();
    void cancelLeavesZeroes();
    void periodDialog();
    void unknownYearGivesConversionError();
    void typeDialog_data();
    void typeDialog();
    void detailFailureStoresNothing();
    void salvarRefusesAnAmountAboveTheLimit_data();
    void salvarRefusesAnAmountAboveTheLimit();
    void gridCorrectionAboveTheLimit();

private:
    TF_LancamentosReceitas* openEntry(const QString& month, const QString& year);
    void post(TF_LancamentosReceitas* w, int activity, const QString& f1, const QString& f2);
    QVariant one(const QString& sql) const { return app_->scalar(sql); }
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

// The clock is fixed to 2 April 2024 at 9:30, and that date becomes the DATA of every detail row
// posted.
void TestRevenue::init() {
    app_ = std::make_unique<TestApp>();
    app_->sql(
        QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP, CNPJ) VALUES ('PADARIA BOM PÃO', "
                       "'12.345.678/0001-90')"));
    Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(9, 30)));
    startProgram(*app_, main_, dm_, true);
}

// Closes any dialog still open first, then frees the entry window before the data module it reads
// from, the main window and finally the app.
void TestRevenue::cleanup() {
    closeLeftoverModals();
    delete F_LancamentosReceitas;
    dm_.reset();
    main_.reset();
    app_.reset();
}

// Opens the entry window from the main window on the given month and year.
TF_LancamentosReceitas* TestRevenue::openEntry(const QString& month, const QString& year) {
    return openEntryWindow(main_.get(), month, year);
}

// Nova Receita, the activity in the type dialog, the two amounts typed, Salvar.
void TestRevenue::post(TF_LancamentosReceitas* w, int activity, const QString& f1,
                       const QString& f2) {
    // The handler is registered before the click, because BTnovo opens the type dialog modally and
    // the click returns only once the dialog closes. Combo item activity − 1 selects activity 1 to
    // 3.
    whenModal<TF_TipoReceita>([activity](TF_TipoReceita* d) {
        d->ComboTipo->setCurrentIndex(activity - 1);
        QTest::mouseClick(d->BTconfirma, Qt::LeftButton);
    });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    // The offscreen screen gives no window the focus back when a dialog closes.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The page index equals the activity: 0 is the lists, 1 commerce, 2 industry and 3 services.
    QCOMPARE(w->PGC->currentIndex(), activity);
    // field1 takes the amount without a document and field2 the amount with one, as the stored
    // columns show.
    typeText(w->field1(activity), f1);
    typeText(w->field2(activity), f2);
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
}

// The type dialog is confirmed on its default item, commerce, so EDTcom1 is the field typed into.
void TestRevenue::typingFillsFromTheRight() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    whenModal<TF_TipoReceita>(
        [](TF_TipoReceita* d) { QTest::mouseClick(d->BTconfirma, Qt::LeftButton); });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    QCOMPARE(w->EDTcom1->text(), QStringLiteral("0,00"));
    QStringList seen;
    for (const QString& digit : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5")}) {
        QTest::keyClicks(w->EDTcom1, digit);
        seen << w->EDTcom1->text();
    }
    // Each digit enters as the last centavo and shifts the others left. The caret stays at the
    // end; 6 is the length of 123,45.
    QCOMPARE(seen,
             QStringList({QStringLiteral("0,01"), QStringLiteral("0,12"), QStringLiteral("1,23"),
                          QStringLiteral("12,34"), QStringLiteral("123,45")}));
    QCOMPARE(w->EDTcom1->cursorPosition(), 6);
    QTest::keyClicks(w->EDTcom1, QStringLiteral("6789"));
    // Above 999,99 thousands separators appear.
    QCOMPARE(w->EDTcom1->text(), QStringLiteral("1.234.567,89"));
    // Backspace drops the last digit and shifts the rest right, so 1.234.567,89 becomes
    // 123.456,78.
    QTest::keyClick(w->EDTcom1, Qt::Key_Backspace);
    QCOMPARE(w->EDTcom1->text(), QStringLiteral("123.456,78"));
}

// 10000 typed is 100,00, which is stored as 1000000: the tables hold ten thousand units to the
// real.
void TestRevenue::commerceWithoutDocumentOnly() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    post(w, 1, QStringLiteral("10000"), QStringLiteral(""));
    QCOMPARE(app_->messages().texts(), QStringList({kPosted}));
    QSqlQuery row = [&] {
        // static keeps the connection open after the lambda returns, while the returned query is
        // still being read.
        static Database db;
        db.open(app_->databasePath());
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT ID_TRANS, COM_VAL_CNF, COM_VAL_SNF, COM_TOTAL, IND_TOTAL, "
            "SERV_TOTAL, RECEITAS_TOTAL, TIPO_LANC, PERIODO, ANO, EMPRESA_NOME, CNPJ, "
            "IND_VAL_CNF, SER_VAL_SNF FROM TB_MEI_RECEITAS"));
        q.next();
        return q;
    }();
    QCOMPARE(row.value(0).toInt(), 1);
    QCOMPARE(row.value(1).toLongLong(), 0LL);
    // The whole amount is in the without-document column SNF; the with-document column CNF holds
    // zero.
    QCOMPARE(row.value(2).toLongLong(), 1000000LL);
    QCOMPARE(row.value(3).toLongLong(), 1000000LL);
    QCOMPARE(row.value(4).toLongLong(), 0LL);
    QCOMPARE(row.value(5).toLongLong(), 0LL);
    QCOMPARE(row.value(6).toLongLong(), 1000000LL);
    QCOMPARE(row.value(7).toString(), kCommerceWithout);
    QCOMPARE(row.value(8).toString(), QStringLiteral("MARÇO"));
    QCOMPARE(row.value(9).toString(), QStringLiteral("2024"));
    QCOMPARE(row.value(10).toString(), QStringLiteral("PADARIA BOM PÃO"));
    QCOMPARE(row.value(11).toString(), QStringLiteral("12.345.678/0001-90"));
    QCOMPARE(row.value(12).toLongLong(), 0LL);
    QCOMPARE(row.value(13).toLongLong(), 0LL);
    // The detail row takes its date from the fixed clock, stores ANO as an integer and keeps the
    // caption as its description.
    QCOMPARE(
        one(QStringLiteral(
                "SELECT SEM_NF_VALOR || '/' || COM_NF_VALOR || '/' || TOTAL || '/' || ID_TRANS "
                "|| '/' || DATA || '/' || ANO || '/' || typeof(ANO) || '/' || DESCRICAO_SNF FROM "
                "TB_MEI_COMERCIO"))
            .toString(),
        QStringLiteral("1000000/0/1000000/1/2024-04-02/2024/integer/") + kCommerceWithout);
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_INDUSTRIA")).toInt(), 0);
    // The window follows: back on the lists, the row listed, totals and counters refreshed.
    QCOMPARE(w->PGC->currentIndex(), 0);
    QVERIFY(!w->PGC->isTabVisible(1));
    // LBnum and the main window's pNum hold the number just used.
    QCOMPARE(w->LBnum->text(), QStringLiteral("1"));
    QCOMPARE(main_->pNum, 1);
    QCOMPARE(w->DBGcom->model()->rowCount(), 1);
    QCOMPARE(w->LBcom->text(), QStringLiteral("100,00"));
    QCOMPARE(w->LBsomaLim->text(), QStringLiteral("R$ 100,00"));
    QCOMPARE(w->LBlanc->text(), QStringLiteral("100,00"));
    QCOMPARE(main_->LBcontMensal->text(), QStringLiteral("1"));
    // The amount fields are reset for the next entry, and the total field shows 0.
    QCOMPARE(w->EDTcom1->text(), QStringLiteral("0,00"));
    QCOMPARE(w->EDTcom3->text(), QStringLiteral("0"));
    // The monthly report query is refreshed too, with 100,00 in its sum of the without-document
    // column.
    QCOMPARE(DM->QRrelatorioMensal->asMoney(QStringLiteral("SomaDeCOM_VAL_SNF")),
             Money::fromCents(10000));
}

// Typed separators are dropped as digits fill from the right, so 150 becomes 1,50 and 1.234,56
// stays 1.234,56. 15000 + 12345600 = 12360600 units.
void TestRevenue::industryWithBoth() {
    auto* w = openEntry(QStringLiteral("JULHO"), QStringLiteral("2025"));
    post(w, 2, QStringLiteral("150"), QStringLiteral("1.234,56"));
    // With both parts filled, the posting type is the combined caption instead of one activity's
    // line.
    QCOMPARE(one(QStringLiteral("SELECT TIPO_LANC FROM TB_MEI_RECEITAS")).toString(),
             QStringLiteral("LANÇAMENTOS COM E SEM NF"));
    QCOMPARE(
        one(QStringLiteral(
                "SELECT IND_VAL_SNF || '/' || IND_VAL_CNF || '/' || IND_TOTAL || '/' || "
                "COM_TOTAL || '/' || SERV_TOTAL || '/' || RECEITAS_TOTAL FROM TB_MEI_RECEITAS"))
            .toString(),
        QStringLiteral("15000/12345600/12360600/0/0/12360600"));
    QCOMPARE(one(QStringLiteral("SELECT TOTAL FROM TB_MEI_INDUSTRIA")).toLongLong(), 12360600LL);
    QCOMPARE(w->LBind->text(), QStringLiteral("1.236,06"));
}

// 2500 typed is 25,00, or 250000 units, stored in the services with-document column.
void TestRevenue::servicesWithDocumentOnly() {
    auto* w = openEntry(QStringLiteral("MAIO"), QStringLiteral("2024"));
    post(w, 3, QStringLiteral(""), QStringLiteral("2500"));
    QCOMPARE(one(QStringLiteral("SELECT TIPO_LANC FROM TB_MEI_RECEITAS")).toString(),
             kServicesWith);
    QCOMPARE(one(QStringLiteral("SELECT SER_VAL_CNF FROM TB_MEI_RECEITAS")).toLongLong(), 250000LL);
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_SERVICO")).toInt(), 1);
}

// Saving with both amounts empty shows a message and stores nothing. The entry stays on the
// services page with Salvar enabled, and the focus goes back to its first field.
void TestRevenue::bothZeroIsRefused() {
    auto* w = openEntry(QStringLiteral("MAIO"), QStringLiteral("2024"));
    post(w, 3, QStringLiteral(""), QStringLiteral(""));
    QCOMPARE(app_->messages().texts(),
             QStringList({QStringLiteral(
                 "PARA PROSSEGUIR LANCE UM VALOR VÁLIDO PARA AO MENOS UM DOS CAMPOS")}));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 0);
    QCOMPARE(w->PGC->currentIndex(), 3);
    QVERIFY(w->BTsalvar->isEnabled());
    QTRY_VERIFY(w->EDTserv1->hasFocus());
}

// The commerce posting gets number 1 and the industry posting number 2. After 2 is deleted, the
// next posting, a service, is given 2 again.
void TestRevenue::postingNumbersAndReuse() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    post(w, 1, QStringLiteral("100"), QStringLiteral(""));
    post(w, 2, QStringLiteral("200"), QStringLiteral(""));
    QCOMPARE(one(QStringLiteral("SELECT group_concat(ID_TRANS) FROM TB_MEI_RECEITAS")).toString(),
             QStringLiteral("1,2"));
    // Delete the posting with the largest number: a click on its row, then Excluír.
    QTest::mouseClick(w->DBGind->viewport(), Qt::LeftButton, {},
                      w->DBGind->visualRect(w->DBGind->model()->index(0, 1)).center());
    // Excluír acts on the row clicked in DBGind, and the detail row is removed with it.
    QTest::mouseClick(w->BTexclui, Qt::LeftButton);
    QCOMPARE(app_->messages().texts().last(), QStringLiteral("REGISTRO EXCLUÍDO COM SUCESSO !"));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_INDUSTRIA")).toInt(), 0);
    post(w, 3, QStringLiteral("300"), QStringLiteral(""));
    QCOMPARE(one(QStringLiteral("SELECT group_concat(ID_TRANS) FROM TB_MEI_RECEITAS")).toString(),
             QStringLiteral("1,2"));
    QCOMPARE(one(QStringLiteral("SELECT ID_TRANS FROM TB_MEI_SERVICO")).toInt(), 2);
}

// A number set in pNumeroNFcompra is written into every later commerce posting.
void TestRevenue::invoiceNumberCarriedOver() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    post(w, 1, QStringLiteral("100"), QStringLiteral(""));
    QCOMPARE(one(QStringLiteral("SELECT NUMERO_NF FROM TB_MEI_COMERCIO")).toString(), QString());
    w->pNumeroNFcompra = QStringLiteral("4711");
    post(w, 1, QStringLiteral("200"), QStringLiteral(""));
    post(w, 1, QStringLiteral("300"), QStringLiteral(""));
    // The first number is an empty string, not NULL; coalesce would have shown a dash.
    QCOMPARE(one(QStringLiteral(
                     "SELECT group_concat(coalesce(NUMERO_NF, '-'), ',') FROM TB_MEI_COMERCIO"))
                 .toString(),
             QStringLiteral(",4711,4711"));
}

// Return in the first field moves the focus to the second.
void TestRevenue::enterInFieldTwo() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    whenModal<TF_TipoReceita>(
        [](TF_TipoReceita* d) { QTest::mouseClick(d->BTconfirma, Qt::LeftButton); });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    w->activateWindow();
    QTRY_VERIFY(w->EDTcom1->hasFocus());
    QTest::keyClicks(w->EDTcom1, QStringLiteral("500"));
    QTest::keyClick(w->EDTcom1, Qt::Key_Return);
    QTRY_VERIFY(w->EDTcom2->hasFocus());
    QTest::keyClicks(w->EDTcom2, QStringLiteral("250"));
    // Return in the second field, which holds an amount, asks for the invoice before anything is
    // stored. It then posts 5,00 + 2,50 = 7,50, which is 75000 units.
    bool invoiceDialog = false;
    whenModal<TF_InfoNF>([&](TF_InfoNF* d) {
        invoiceDialog = true;
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 0);
        d->accept();
    });
    QTest::keyClick(w->EDTcom2, Qt::Key_Return);
    QVERIFY(invoiceDialog);
    QCOMPARE(one(QStringLiteral("SELECT COM_TOTAL FROM TB_MEI_RECEITAS")).toLongLong(), 75000LL);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    // Industry and services post at once.
    whenModal<TF_TipoReceita>([](TF_TipoReceita* d) {
        d->ComboTipo->setCurrentIndex(1);
        QTest::mouseClick(d->BTconfirma, Qt::LeftButton);
    });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    QTest::keyClicks(w->EDTind2, QStringLiteral("100"));
    QTest::keyClick(w->EDTind2, Qt::Key_Enter);
    // Enter in the industry with-document field posts at once, and no dialog is left open
    // afterwards.
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_INDUSTRIA")).toInt(), 1);
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w);
}

// Adds three purchase invoices, two of them from ATACADÃO, so choosing that supplier narrows the
// number list to two.
void TestRevenue::invoiceChosenReachesThePosting() {
    for (const auto& [numero, fornecedor, units] :
         {std::tuple(QStringLiteral("881"), QStringLiteral("ATACADÃO"), 100000),
          std::tuple(QStringLiteral("882"), QStringLiteral("ATACADÃO"), 5000),
          std::tuple(QStringLiteral("990"), QStringLiteral("DISTRIBUIDORA"), 700)})
        fixtures::Invoice(numero)
            .supplier(fornecedor)
            .amount(Money::fromUnits(units))
            .kind(QStringLiteral("entrada"), QStringLiteral("venda"))
            .add(app_->databasePath());
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    whenModal<TF_TipoReceita>(
        [](TF_TipoReceita* d) { QTest::mouseClick(d->BTconfirma, Qt::LeftButton); });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    typeText(w->EDTcom2, QStringLiteral("300"));
    whenModal<TF_InfoNF>([](TF_InfoNF* d) {
        d->ComboForn->setCurrentIndex(d->ComboForn->findText(QStringLiteral("ATACADÃO")));
        QCOMPARE(d->ComboNF->count(), 2);
        d->ComboNF->setCurrentIndex(d->ComboNF->findText(QStringLiteral("882")));
        QTest::mouseClick(d->BTok, Qt::LeftButton);
    });
    // The number 882 chosen in TF_InfoNF reaches pNumeroNFcompra and the detail row, and the
    // posting message is the only message shown.
    QTest::keyClick(w->EDTcom2, Qt::Key_Return);
    QCOMPARE(w->pNumeroNFcompra, QStringLiteral("882"));
    QCOMPARE(one(QStringLiteral("SELECT NUMERO_NF FROM TB_MEI_COMERCIO")).toString(),
             QStringLiteral("882"));
    QCOMPARE(app_->messages().texts(), QStringList({kPosted}));
}

// Return moves the current cell one column to the right. From the last column it goes back to
// column 0 of the same row.
void TestRevenue::enterInAGridMovesTheColumn() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    post(w, 2, QStringLiteral("100"), QStringLiteral(""));
    DBGrid* grid = w->DBGind;
    const int last = grid->model()->columnCount() - 1;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, last - 1));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), last);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), 0);
    QCOMPARE(grid->currentIndex().row(), 0);
}

// Letters, spaces and other symbols are dropped, while digits, commas and full stops are kept as
// typed.
void TestRevenue::yearKeyFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letters after the year") << QStringLiteral("2024abc") << QStringLiteral("2024");
    QTest::newRow("letters and symbols between digits")
        << QStringLiteral("2x0-2ç3 R$") << QStringLiteral("2023");
    QTest::newRow("comma and full stop pass") << QStringLiteral("20,2.") << QStringLiteral("20,2.");
}

// The year list of the entry window takes digits, comma and full stop only; the keys reach the
// combo box itself, as the platform delivers them.
void TestRevenue::yearKeyFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    // On the box's square: the check box is wider than its caption.
    QTest::mouseClick(w->ChecAno, Qt::LeftButton, {}, QPoint(6, w->ChecAno->height() / 2));
    // Checking ChecAno enables the year list.
    QVERIFY(w->ComboAno->isEnabled());
    QTest::mouseClick(w->ComboAno->lineEdit(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->ComboAno));
    // End followed by four backspaces clears 2024, so the typed text replaces it.
    QTest::keyClick(w->ComboAno, Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(w->ComboAno, Qt::Key_Backspace);
    QCOMPARE(w->ComboAno->currentText(), QString());
    typeText(w->ComboAno, typed);
    QCOMPARE(w->ComboAno->currentText(), shown);
    // The main window's pAno follows the list's text.
    QCOMPARE(main_->pAno, shown);
}

// Each image or menu button of the main window opens its dialog modally. The handlers close each
// dialog so that the clicks return.
void TestRevenue::dashboardOpensTheWindows() {
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    bool period = false;
    whenModal<TF_RefLanc>([&](TF_RefLanc* d) {
        period = true;
        d->close();
    });
    QTest::mouseClick(main_->Image3, Qt::LeftButton);
    QVERIFY(period);
    bool invoices = false;
    whenModal<TF_NFcompras>([&](TF_NFcompras* d) {
        invoices = true;
        d->close();
    });
    QTest::mouseClick(main_->Image4, Qt::LeftButton);
    QVERIFY(invoices);
    TF_Iniciar::menuStepMs = 0;
    QTest::mouseClick(main_->BTmenu, Qt::LeftButton);
    period = false;
    whenModal<TF_RefLanc>([&](TF_RefLanc* d) {
        period = true;
        d->close();
    });
    QTest::mouseClick(main_->BTrelMens, Qt::LeftButton);
    QVERIFY(period);
    // Opening the period dialog from the menu leaves pClick at 0.
    QCOMPARE(main_->pClick, 0);
    bool archive = false;
    whenModal<TF_VisualizaPDF>([&](TF_VisualizaPDF* d) {
        archive = true;
        d->close();
    });
    QTest::mouseClick(main_->Image1, Qt::LeftButton);
    QVERIFY(archive);
    bool summary = false;
    whenModal<TF_DeclaracaoAnual>([&](TF_DeclaracaoAnual* d) {
        summary = true;
        d->close();
    });
    QTest::mouseClick(main_->Image2, Qt::LeftButton);
    QVERIFY(summary);
}

// Rejecting the place and date dialog leaves pAno at 2024.
void TestRevenue::reportButtonOpensThePlaceAndDate() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    bool asked = false;
    whenModal<TF_LocalData>([&](TF_LocalData* d) {
        asked = true;
        d->reject();
    });
    QTest::mouseClick(w->BTimprime, Qt::LeftButton);
    QVERIFY(asked);
    QCOMPARE(main_->pAno, QStringLiteral("2024"));
}

// The month total turns from grey to red at the monthly limit of 6.750,00: 6.749,99 is grey, and
// 6.750,00 exactly is red.
void TestRevenue::monthTotalColourAtTheLimit_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("below") << QStringLiteral("674999") << QStringLiteral("R$ 6.749,99")
                           << QColor(128, 128, 128);
    QTest::newRow("at the limit") << QStringLiteral("675000") << QStringLiteral("R$ 6.750,00")
                                  << QColor(255, 0, 0);
}

void TestRevenue::monthTotalColourAtTheLimit() {
    QFETCH(QString, amount);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    // Split over two activities so that the sum, not one entry, reaches the limit.
    post(w, 1, QStringLiteral("500000"), QStringLiteral(""));
    // Services take the rest: 674999 − 500000 = 174999, that is 1.749,99 on top of the 5.000,00 of
    // commerce.
    post(w, 3, QString::number(amount.toLongLong() - 500000), QStringLiteral(""));
    QCOMPARE(w->LBsomaLim->text(), text);
    QCOMPARE(w->LBsomaLim->palette().color(QPalette::WindowText), colour);
}

// 1.234,56 + 0,01 = 1.234,57 in commerce, while the activities without postings show 0, not 0,00.
void TestRevenue::monthWithCommerceOnly() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    post(w, 1, QStringLiteral("123456"), QStringLiteral(""));
    post(w, 1, QStringLiteral("1"), QStringLiteral(""));
    QCOMPARE(w->LBcom->text(), QStringLiteral("1.234,57"));
    QCOMPARE(w->LBind->text(), QStringLiteral("0"));
    QCOMPARE(w->LBserv->text(), QStringLiteral("0"));
    // Another month shows nothing of it.
    w->ComboPeriodo->setCurrentIndex(w->ComboPeriodo->findText(QStringLiteral("ABRIL")));
    // atualizaReceitas is called directly after the month changes, to reload the lists and totals.
    w->atualizaReceitas();
    QCOMPARE(w->LBcom->text(), QStringLiteral("0"));
    QCOMPARE(w->DBGcom->model()->rowCount(), 0);
    QCOMPARE(w->LBsomaLim->text(), QStringLiteral("R$ 0,00"));
    // LBlanc keeps 1.234,57 after the month changes, so it does not follow the chosen month, while
    // the print button names the new month.
    QCOMPARE(w->LBlanc->text(), QStringLiteral("1.234,57"));
    QCOMPARE(w->BTimprime->text(), QStringLiteral("Emitir Relatório Mensal de > ABRIL"));
}

// Column 3 of the commerce grid holds the without-document amount, and column 4 holds the row
// total.
void TestRevenue::correctionFollowsEverywhere() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    post(w, 1, QStringLiteral("10000"), QStringLiteral(""));
    DBGrid* grid = w->DBGcom;
    const int semColumn = 3;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, semColumn)).center());
    // Selecting a commerce row disables the industry and services grids.
    QVERIFY(!w->DBGind->isEnabled());
    QVERIFY(!w->DBGserv->isEnabled());
    // Alterar acts on the grid that has the focus, so the grid is focused first. Alterar shows a
    // message and makes that grid writable.
    grid->setFocus();
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    QCOMPARE(app_->messages().texts().last(),
             QStringLiteral("Agora você pode editar os campos diretamente no grid."));
    QVERIFY(grid->writable());
    // The amount typed in Brazilian notation; leaving the column recomputes the row's total.
    grid->setCurrentIndex(grid->model()->index(0, semColumn));
    QVERIFY(grid->model()->setData(grid->model()->index(0, semColumn), QStringLiteral("1.150,00"),
                                   Qt::EditRole));
    grid->setCurrentIndex(grid->model()->index(0, semColumn + 1));
    QCOMPARE(grid->model()->index(0, 4).data().toString(), QStringLiteral("1.150,00"));
    // Salvar stores both the detail and the summary row and makes the grid read-only again.
    // 1.150,00 is 11500000 units.
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QVERIFY(!grid->writable());
    QCOMPARE(
        one(QStringLiteral("SELECT SEM_NF_VALOR || '/' || TOTAL FROM TB_MEI_COMERCIO")).toString(),
        QStringLiteral("11500000/11500000"));
    // The summary row follows, so the report query and the year total agree with the list.
    QCOMPARE(
        one(QStringLiteral("SELECT COM_VAL_SNF || '/' || COM_TOTAL || '/' || RECEITAS_TOTAL FROM "
                           "TB_MEI_RECEITAS"))
            .toString(),
        QStringLiteral("11500000/11500000/11500000"));
    // The month label, the report query and LBlanc all show the corrected amount.
    QCOMPARE(w->LBcom->text(), QStringLiteral("1.150,00"));
    QCOMPARE(DM->QRrelatorioMensal->asMoney(QStringLiteral("SomaDeCOM_TOTAL")),
             Money::fromCents(115000));
    QCOMPARE(w->LBlanc->text(), QStringLiteral("1.150,00"));
}

// Posts two commerce entries of 100,00 and 25,00. Deleting the second one, row 1, leaves 100,00 in
// the label, the month total and the report query, and one posting in the counter.
void TestRevenue::deletionAndItsTotals() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    post(w, 1, QStringLiteral("10000"), QStringLiteral(""));
    post(w, 1, QStringLiteral("2500"), QStringLiteral(""));
    QCOMPARE(w->LBcom->text(), QStringLiteral("125,00"));
    QTest::mouseClick(w->DBGcom->viewport(), Qt::LeftButton, {},
                      w->DBGcom->visualRect(w->DBGcom->model()->index(1, 1)).center());
    QTest::mouseClick(w->BTexclui, Qt::LeftButton);
    QCOMPARE(w->DBGcom->model()->rowCount(), 1);
    QCOMPARE(w->LBcom->text(), QStringLiteral("100,00"));
    QCOMPARE(w->LBsomaLim->text(), QStringLiteral("R$ 100,00"));
    QCOMPARE(DM->QRrelatorioMensal->asMoney(QStringLiteral("SomaDeRECEITAS_TOTAL")),
             Money::fromCents(10000));
    QCOMPARE(main_->LBcontMensal->text(), QStringLiteral("1"));
    // A second Excluír without a new click deletes nothing and says why.
    const int before = static_cast<int>(app_->messages().shown.size());
    QTest::mouseClick(w->BTexclui, Qt::LeftButton);
    // Exactly one new message is shown, of kind error, and the remaining row stays.
    QCOMPARE(app_->messages().shown.size(), before + 1);
    QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("error"));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 1);
}

// With the company row deleted and the dataset refreshed, the window shows no name and posting
// still succeeds. The summary's company name and CNPJ are then empty or NULL.
void TestRevenue::noCompanyRow() {
    app_->sql(QStringLiteral("DELETE FROM TB_INSTITUICAO"));
    DM->TB_Instituicao->refresh();
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QCOMPARE(w->DBEnome->text(), QString());
    post(w, 2, QStringLiteral("100"), QStringLiteral(""));
    QCOMPARE(app_->messages().texts(), QStringList({kPosted}));
    QCOMPARE(
        one(QStringLiteral("SELECT coalesce(EMPRESA_NOME, '') || '|' || coalesce(CNPJ, '') FROM "
                           "TB_MEI_RECEITAS"))
            .toString(),
        QStringLiteral("|"));
}

void TestRevenue::buttonAndPageStates() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    // buttonsOf gives five flags for the window's buttons. On opening, only the lists page is
    // shown.
    QCOMPARE(buttonsOf(w), (Buttons{true, false, false, true, false}));
    QCOMPARE(w->PGC->currentIndex(), 0);
    for (int page = 1; page <= 3; ++page)
        QVERIFY(!w->PGC->isTabVisible(page));
    whenModal<TF_TipoReceita>(
        [](TF_TipoReceita* d) { QTest::mouseClick(d->BTconfirma, Qt::LeftButton); });
    // Novo hides the lists and shows the commerce page, which is the type dialog's default.
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), (Buttons{false, true, false, true, false}));
    QVERIFY(!w->PGC->isTabVisible(0));
    QVERIFY(w->PGC->isTabVisible(1));
    typeText(w->EDTcom1, QStringLiteral("100"));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), (Buttons{true, false, false, true, false}));
    // Alterar with no grid focused.
    w->BTCancela->setFocus();
    // With the focus on BTCancela and no row selected, Alterar changes no flag.
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), (Buttons{true, false, false, true, false}));
    // Clicking a commerce row sets the third and fifth flags and disables the other two grids.
    QTest::mouseClick(w->DBGcom->viewport(), Qt::LeftButton, {},
                      w->DBGcom->visualRect(w->DBGcom->model()->index(0, 1)).center());
    QCOMPARE(buttonsOf(w), (Buttons{true, false, true, true, true}));
    QVERIFY(w->DBGcom->isEnabled());
    QVERIFY(!w->DBGind->isEnabled());
    QVERIFY(!w->DBGserv->isEnabled());
    w->setFocus();
    w->BTCancela->setFocus();
    // Alterar with the focus on no grid is refused with a message, and the flags change from those
    // before it.
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    QCOMPARE(app_->messages().texts().last(),
             QStringLiteral("Selecione um registro em um dos grids para alterar."));
    QCOMPARE(buttonsOf(w), (Buttons{true, true, false, true, true}));
    // Cancelar restores the starting flags and enables every grid again.
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), (Buttons{true, false, false, true, false}));
    QVERIFY(w->DBGind->isEnabled());
    QVERIFY(w->DBGserv->isEnabled());
}

// Cancelar, with no entry begun, resets the amount fields of all three pages to 0,00 and empties
// their total fields.
void TestRevenue::cancelLeavesZeroes() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    for (int activity = 1; activity <= 3; ++activity) {
        typeText(w->field1(activity), QStringLiteral("123"));
        typeText(w->field2(activity), QStringLiteral("45"));
        w->totalField(activity)->setText(QStringLiteral("9,99"));
    }
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    for (int activity = 1; activity <= 3; ++activity) {
        QCOMPARE(w->field1(activity)->text(), QStringLiteral("0,00"));
        QCOMPARE(w->field2(activity)->text(), QStringLiteral("0,00"));
        QCOMPARE(w->totalField(activity)->text(), QString());
    }
}

void TestRevenue::periodDialog() {
    // A commerce posting of 5,00 in MARÇO 2024 is made through the fixture, so the entry window
    // opened from the dialog has something to show.
    fixtures::Revenue(1, QStringLiteral("MARÇO"), 2024).without(Money::fromCents(500)).post(*DM);
    auto* dialog = new TF_RefLanc(main_.get());
    // The dialog opens on JANEIRO and 2025, not on the fixed clock's April 2024.
    QCOMPARE(dialog->ComboPeriodo->currentText(), QStringLiteral("JANEIRO"));
    QCOMPARE(dialog->ComboAno->currentText(), QStringLiteral("2025"));
    bool opened = false;
    // exec() blocks, so the steps run from a timer inside the dialog's own event loop, 50 ms after
    // it starts.
    QTimer::singleShot(50, dialog, [&] {
        // Whatever fails below, the dialog ends, so that the test cannot hang.
        auto finish = qScopeGuard([&] { closeLeftoverModals(); });
        // At first only the month page is shown.
        QTRY_VERIFY(!dialog->PGC->isTabVisible(1));
        dialog->ComboPeriodo->setFocus();
        dialog->ComboPeriodo->lineEdit()->selectAll();
        typeText(dialog->ComboPeriodo->lineEdit(), QStringLiteral("MARÇO"));
        // Return in the month list moves the focus to BTmesSair, and its click swaps to the year
        // page.
        QTest::keyClick(dialog->ComboPeriodo->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(dialog->BTmesSair->hasFocus());
        QTest::mouseClick(dialog->BTmesSair, Qt::LeftButton);
        QVERIFY(dialog->PGC->isTabVisible(1));
        QVERIFY(!dialog->PGC->isTabVisible(0));
        dialog->ComboAno->lineEdit()->selectAll();
        QTest::keyClicks(dialog->ComboAno->lineEdit(), QStringLiteral("2024"));
        QTest::keyClick(dialog->ComboAno->lineEdit(), Qt::Key_Return);
        // BTsair opens the entry window modally on the chosen month and year, where the 5,00
        // posted appears in LBcom.
        whenModal<TF_LancamentosReceitas>([&](TF_LancamentosReceitas* w) {
            opened = true;
            QCOMPARE(w->ComboPeriodo->currentText(), QStringLiteral("MARÇO"));
            QCOMPARE(w->ComboAno->currentText(), QStringLiteral("2024"));
            QTRY_COMPARE(w->LBcom->text(), QStringLiteral("5,00"));
            QTest::mouseClick(w->BTsair, Qt::LeftButton);
        });
        QTest::mouseClick(dialog->BTsair, Qt::LeftButton);
        finish.dismiss();
    });
    dialog->exec();
    QVERIFY(opened);
    // F_RefLanc is cleared once the dialog is gone.
    QTRY_VERIFY(!F_RefLanc);
}

// A year typed as text, outside the list, reaches the entry window as an empty year. The first
// message shown then carries the integer conversion error.
void TestRevenue::unknownYearGivesConversionError() {
    auto* dialog = new TF_RefLanc(main_.get());
    bool opened = false;
    QTimer::singleShot(50, dialog, [&] {
        auto finish = qScopeGuard([&] { closeLeftoverModals(); });
        // BTmesSairClick is called directly, to reach the year page without the month steps.
        dialog->BTmesSairClick();
        dialog->ComboAno->setEditText(QStringLiteral("2031"));
        whenModal<TF_LancamentosReceitas>([&](TF_LancamentosReceitas* w) {
            opened = true;
            QCOMPARE(w->ComboAno->currentText(), QString());
            QTRY_VERIFY(!app_->messages().shown.isEmpty());
            QVERIFY(app_->messages().shown.first().text.contains(
                QStringLiteral("não é um valor inteiro válido")));
            w->close();
        });
        QTest::mouseClick(dialog->BTsair, Qt::LeftButton);
        finish.dismiss();
    });
    dialog->exec();
    QVERIFY(opened);
}

// Each row gives the item chosen, the page the window must show and the first line of the
// description for that item.
void TestRevenue::typeDialog_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("commerce")
        << QStringLiteral("REVENDA DE MERCADORIAS (COMÉRCIO)") << 1
        << QStringLiteral(
               "I   – Revenda de mercadorias com dispensa de emissão de documento fiscal");
    QTest::newRow("industry") << QStringLiteral("VENDA DE PRODUTOS INDUSTRIALIZADOS (INDÚSTRIA)")
                              << 2
                              << QStringLiteral("IV – Venda de produtos industrializados com "
                                                "dispensa de emissão de documento fiscal");
    QTest::newRow("services") << QStringLiteral("PRESTAÇÃO DE SERVIÇOS") << 3
                              << QStringLiteral("VII  – Receita com prestação de serviços com "
                                                "dispensa de emissão de documento fiscal");
    // Text that matches no item leaves the window on page 0, the lists.
    QTest::newRow("unknown text") << QStringLiteral("ALUGUEL") << 0 << QStringLiteral("");
}

void TestRevenue::typeDialog() {
    QFETCH(QString, choice);
    QFETCH(int, page);
    QFETCH(QString, firstLine);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    whenModal<TF_TipoReceita>([&](TF_TipoReceita* d) {
        // The description opens on the commerce text, item 0. Each Down key moves one item, and
        // the description follows.
        QCOMPARE(d->MemoTipo->toPlainText().split(QLatin1Char('\n')).first(),
                 QStringLiteral(
                     "I   – Revenda de mercadorias com dispensa de emissão de documento fiscal"));
        const int item = d->ComboTipo->findText(choice);
        if (item >= 0) {
            d->ComboTipo->setFocus();
            for (int i = 0; i < item; ++i)
                QTest::keyClick(d->ComboTipo, Qt::Key_Down);
            QCOMPARE(d->MemoTipo->toPlainText().split(QLatin1Char('\n')).first(), firstLine);
        } else {
            // Text not in the list is typed over the editable combo's line.
            d->ComboTipo->lineEdit()->selectAll();
            QTest::keyClicks(d->ComboTipo->lineEdit(), choice);
        }
        // Return confirms the dialog in either case.
        QTest::keyClick(d->ComboTipo->lineEdit(), Qt::Key_Return);
    });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    // F_TipoReceita is cleared once the dialog closes.
    QTRY_VERIFY(!F_TipoReceita);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->PGC->currentIndex(), page);
    // Only the chosen page is visible; for page 0, that means none of the activity pages.
    for (int p = 0; p <= 3; ++p)
        QCOMPARE(w->PGC->isTabVisible(p), p == page);
    QCOMPARE(buttonsOf(w), (Buttons{false, true, false, true, false}));
    if (page > 0)
        QTRY_VERIFY(w->field1(page)->hasFocus());
    // The focus highlight is on ProCode in every case.
    QCOMPARE(FocusHighlight::current(), w->ProCode);

    // Cancelar in the type dialog acts as the window's own Cancelar.
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    // This amount, typed on the lists page, must be cleared by the dialog's Cancelar.
    typeText(w->EDTcom1, QStringLiteral("5"));
    whenModal<TF_TipoReceita>(
        [](TF_TipoReceita* d) { QTest::mouseClick(d->BTcancela, Qt::LeftButton); });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    QTRY_VERIFY(!F_TipoReceita);
    QCOMPARE(w->PGC->currentIndex(), 0);
    QCOMPARE(buttonsOf(w), (Buttons{true, false, false, true, false}));
    QCOMPARE(w->EDTcom1->text(), QStringLiteral("0,00"));
}

void TestRevenue::detailFailureStoresNothing() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    // The trigger makes every insert into the commerce detail abort with the text 'disco cheio'.
    app_->sql(QStringLiteral(
        "CREATE TRIGGER falha BEFORE INSERT ON TB_MEI_COMERCIO BEGIN SELECT RAISE(ABORT, "
        "'disco cheio'); END"));
    post(w, 1, QStringLiteral("100"), QStringLiteral(""));
    // The error carries the database's text. Neither the summary table nor its dataset keeps a
    // row, so the summary and its detail are stored together or not at all.
    QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("error"));
    QVERIFY(app_->messages().shown.last().text.contains(QStringLiteral("disco cheio")));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 0);
    QCOMPARE(DM->TBmeiReceitas->recordCount(), 0);
    // Once the fault is gone the same entry posts with number 1.
    app_->sql(QStringLiteral("DROP TRIGGER falha"));
    // Salvar again, with the entry still on its page, posts under number 1: the failed attempt
    // used up no number.
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(one(QStringLiteral("SELECT group_concat(ID_TRANS) FROM TB_MEI_RECEITAS")).toString(),
             QStringLiteral("1"));
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_COMERCIO")).toInt(), 1);
}

void TestRevenue::salvarRefusesAnAmountAboveTheLimit_data() {
    QTest::addColumn<int>("activity");
    QTest::addColumn<QString>("f1");
    QTest::addColumn<QString>("f2");
    QTest::addColumn<QString>("shown");
    QTest::newRow("commerce, without a document")
        << 1 << QStringLiteral("100000000000") << QStringLiteral("")
        << QStringLiteral("1.000.000.000,00");
    // Only field2 is typed, so field1 shows 0,00.
    QTest::newRow("industry, with a document")
        << 2 << QStringLiteral("") << QStringLiteral("100000000000") << QStringLiteral("0,00");
    // 999.999.999,99 + 0,01: each part is within the maximum, but the sum is above it.
    QTest::newRow("services, the two together")
        << 3 << QStringLiteral("99999999999") << QStringLiteral("1")
        << QStringLiteral("999.999.999,99");
    // 21 digits are shown with no thousands separators.
    QTest::newRow("more digits than any amount holds")
        << 1 << QStringLiteral("123456789012345678901") << QStringLiteral("")
        << QStringLiteral("1234567890123456789,01");
}

// Salvar with an amount above the maximum: the message, nothing stored, the entry still on its
// page to be corrected; corrected, it posts.
void TestRevenue::salvarRefusesAnAmountAboveTheLimit() {
    QFETCH(int, activity);
    QFETCH(QString, f1);
    QFETCH(QString, f2);
    QFETCH(QString, shown);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    post(w, activity, f1, f2);
    // The typed value stays in place, one error is shown, no table gets a row, the entry stays on
    // its page with the button state Novo gave it, and LBnum still reads 0.
    QCOMPARE(w->field1(activity)->text(), shown);
    QCOMPARE(app_->messages().shown.size(), 1);
    QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("error"));
    QCOMPARE(app_->messages().shown.last().text, kAboveLimit);
    QCOMPARE(one(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 0);
    QCOMPARE(
        one(QStringLiteral("SELECT (SELECT count(*) FROM TB_MEI_COMERCIO) + (SELECT count(*) FROM "
                           "TB_MEI_INDUSTRIA) + (SELECT count(*) FROM TB_MEI_SERVICO)"))
            .toInt(),
        0);
    QCOMPARE(w->PGC->currentIndex(), activity);
    QVERIFY(w->PGC->isTabVisible(activity));
    QCOMPARE(buttonsOf(w), (Buttons{false, true, false, true, false}));
    QCOMPARE(w->LBnum->text(), QStringLiteral("0"));

    // The user types a smaller amount over the refused one and saves again.
    for (QLineEdit* field : {w->field1(activity), w->field2(activity)}) {
        // Select all followed by Backspace empties each field before the new digits are typed.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    // 99999999999 typed is 999.999.999,99, exactly the maximum.
    typeText(w->field1(activity), QStringLiteral("99999999999"));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    // Posted; the warning of the MEI's annual limit, far exceeded now, follows it.
    const QStringList texts = app_->messages().texts();
    // The second-to-last message is the posting message, and the last one is a warning.
    QCOMPARE(texts.value(texts.size() - 2), kPosted);
    QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("warning"));
    // 999.999.999,99 is stored as 9999999999900 units.
    QCOMPARE(one(QStringLiteral("SELECT RECEITAS_TOTAL FROM TB_MEI_RECEITAS")).toLongLong(),
             9999999999900LL);
    QCOMPARE(w->PGC->currentIndex(), 0);
}

// A correction typed into the grid above the maximum: the message, nothing stored, the row still
// open in its grid; corrected, it is stored.
void TestRevenue::gridCorrectionAboveTheLimit() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    post(w, 1, QStringLiteral("10000"), QStringLiteral(""));
    DBGrid* grid = w->DBGcom;
    const int semColumn = 3;
    // The centre of row 0's cell in the given column, used for clicks.
    const auto cellCentre = [&](int column) {
        return grid->visualRect(grid->model()->index(0, column)).center();
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(semColumn));
    grid->setFocus();
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    QVERIFY(grid->writable());
    // A click and then a double click open the cell's editor, which takes the focus and shows the
    // cell's text. selectAll makes the typing replace that text.
    const auto typeInCell = [&](const QString& text) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(semColumn));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(semColumn));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), grid->model()->index(0, semColumn).data().toString());
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Tab stores the cell and leaves the column, which recomputes the row's total.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(grid->currentIndex().column(), semColumn + 1);
    };
    typeInCell(QStringLiteral("1.000.000.000,00"));
    // The row total follows the new amount before anything is stored.
    QCOMPARE(grid->model()->index(0, 4).data().toString(), QStringLiteral("1.000.000.000,00"));
    const int before = static_cast<int>(app_->messages().shown.size());
    // Salvar refuses with a single error. Both the detail row and the summary row keep 100,00,
    // that is 1000000 units.
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.size(), before + 1);
    QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("error"));
    QCOMPARE(app_->messages().shown.last().text, kAboveLimit);
    QCOMPARE(
        one(QStringLiteral("SELECT SEM_NF_VALOR || '/' || TOTAL FROM TB_MEI_COMERCIO")).toString(),
        QStringLiteral("1000000/1000000"));
    QCOMPARE(one(QStringLiteral("SELECT COM_VAL_SNF || '/' || RECEITAS_TOTAL FROM TB_MEI_RECEITAS"))
                 .toString(),
             QStringLiteral("1000000/1000000"));
    // The grid stays writable and the commerce dataset stays in edit, so the amount can be
    // corrected and saved again.
    QVERIFY(grid->writable());
    QVERIFY(DM->QRcomercio->isEditing());
    QVERIFY(w->BTsalvar->isEnabled());
    // Clicking about the row being corrected does not store it behind Salvar's back.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1));
    QVERIFY(DM->QRcomercio->isEditing());
    QCOMPARE(one(QStringLiteral("SELECT SEM_NF_VALOR FROM TB_MEI_COMERCIO")).toLongLong(),
             1000000LL);

    // A smaller amount then saves: 150,00 is 1500000 units, and the grid becomes read-only.
    typeInCell(QStringLiteral("150,00"));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QVERIFY(!grid->writable());
    QCOMPARE(
        one(QStringLiteral("SELECT SEM_NF_VALOR || '/' || TOTAL FROM TB_MEI_COMERCIO")).toString(),
        QStringLiteral("1500000/1500000"));
    QCOMPARE(w->LBcom->text(), QStringLiteral("150,00"));
}

QTEST_MAIN(TestRevenue)
#include "tst_revenue.moc"
