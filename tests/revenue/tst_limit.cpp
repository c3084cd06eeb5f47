// The annual limit monitor as a person meets it: beside the year's total in the entry window, on
// the main window's revenue page, the warning at the posting that passes a mark of the limit, and
// the opening date typed into the company data.
#include "platform/Clock.h"
#include "rendalo/access/TF_DadosCadastrais.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/LimitPanel.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/revenue/TF_TipoReceita.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QTabBar>

namespace {

const QString kPosted = QStringLiteral("LANÇAMENTO EFETUDO COM SUCESSO !");
const QString kSaved = QStringLiteral("Alterações gravadas com Sucesso !");

using fixtures::money;

// What the panel shows, one text per figure.
QStringList figures(const LimitPanel* p) {
    return {p->title(),          p->LBlimReceita->text(), p->LBlimLimite->text(),
            p->PBlimite->text(), p->LBlimFaixa->text(),   p->LBlimProjecao->text()};
}

// The colour the bar is painted with, left in its filled part.
QColor barColour(QProgressBar* bar) {
    const QImage image = bar->grab().toImage();
    return image.pixelColor(qMax(3, image.width() / 20), image.height() / 2);
}

QString colourName(const QColor& c) {
    for (LimitColour l : {LimitColour::Green, LimitColour::Amber, LimitColour::Red})
        if (LimitPanel::colourOf(l) == c)
            return l == LimitColour::Green   ? QStringLiteral("verde")
                   : l == LimitColour::Amber ? QStringLiteral("âmbar")
                                             : QStringLiteral("vermelho");
    return c.name();
}

} // namespace

class TestLimit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void besideTheYearTotal();
    void warningAtTheMark_data();
    void warningAtTheMark();
    void warnedOnce();
    void mainWindowRevenuePage();
    void openingDate_data();
    void openingDate();

private:
    void postServices(TF_LancamentosReceitas* w, const QString& digits);
    void showRevenuePage(const QString& year);
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

void TestLimit::init() {
    app_ = std::make_unique<TestApp>();
    app_->sql(QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP, CNPJ) VALUES ('PADARIA BOM "
                             "PÃO', '12.345.678/0001-90')"));
    Clock::setFixed(QDateTime(QDate(2025, 6, 15), QTime(9, 30)));
    startProgram(*app_, main_, dm_, true);
    main_->pValidaEntradaSistema = true;
    TF_Iniciar::menuStepMs = 0;
}

void TestLimit::cleanup() {
    closeLeftoverModals();
    delete F_LancamentosReceitas;
    delete F_DadosCadastrais;
    dm_.reset();
    main_.reset();
    app_.reset();
    Clock::setFixed({});
}

// Nova Receita, services, the amount with a document typed cash-register style, Enter.
void TestLimit::postServices(TF_LancamentosReceitas* w, const QString& digits) {
    whenModal<TF_TipoReceita>([](TF_TipoReceita* d) {
        d->ComboTipo->setCurrentIndex(2);
        QTest::mouseClick(d->BTconfirma, Qt::LeftButton);
    });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    // The offscreen screen gives no window the focus back when a dialog closes.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->PGC->currentWidget(), w->TabPrestServ);
    typeText(w->EDTserv2, digits);
    QTest::keyClick(w->EDTserv2, Qt::Key_Return);
}

void TestLimit::showRevenuePage(const QString& year) {
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    QTabBar* tabs = main_->PGCprincipal->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QComboBox* edit = main_->ComboAno;
    QTest::keyClick(edit, Qt::Key_End);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, year);
    QTest::mouseClick(main_->BTatualiza, Qt::LeftButton);
}

// The entry window shows the year against its limit next to the year's total, from the summary
// rows of the whole year, and follows each posting.
void TestLimit::besideTheYearTotal() {
    fixtures::Revenue(3, QStringLiteral("MARÇO"), 2025)
        .with(money(QStringLiteral("60.000,00")))
        .post(*DM);
    fixtures::Revenue(1, QStringLiteral("MARÇO"), 2024)
        .with(money(QStringLiteral("80.000,00")))
        .post(*DM);
    auto* w = openEntryWindow(main_.get(), QStringLiteral("JUNHO"), QStringLiteral("2025"));
    QCOMPARE(w->LBlanc->text(), QStringLiteral("60.000,00"));
    QCOMPARE(figures(w->GBlimite),
             (QStringList{QStringLiteral("Limite anual do MEI – 2025 "),
                          QStringLiteral("R$ 60.000,00"), QStringLiteral("R$ 81.000,00"),
                          QStringLiteral("74,0 %"), QStringLiteral("dentro do limite"),
                          QStringLiteral("R$ 120.000,00 (148,1 %)")}));
    QCOMPARE(w->GBlimite->PBlimite->value(), 740);
    QCOMPARE(colourName(barColour(w->GBlimite->PBlimite)), QStringLiteral("verde"));
    // The panel lies beside the year's total, inside the window.
    QVERIFY(w->GBlimite->isVisible());
    QCOMPARE(w->GBlimite->mapTo(w, QPoint(0, 0)).y() / 10,
             w->LBlanc->parentWidget()->mapTo(w, QPoint(0, 0)).y() / 10);
    QVERIFY(w->rect().contains(QRect(w->GBlimite->mapTo(w, QPoint(0, 0)), w->GBlimite->size())));

    postServices(w, QStringLiteral("2100000"));
    // From 74 % to 100 %: 80 % reached, the limit not passed.
    QCOMPARE(app_->messages().texts().size(), 2);
    QCOMPARE(app_->messages().texts().value(0), kPosted);
    QVERIFY(app_->messages().texts().value(1).startsWith(
        QStringLiteral("ATENÇÃO: A RECEITA BRUTA DE 2025 CHEGOU A 80 % DO LIMITE DO MEI !")));
    QCOMPARE(w->LBlanc->text(), QStringLiteral("81.000,00"));
    QCOMPARE(figures(w->GBlimite).mid(1),
             (QStringList{QStringLiteral("R$ 81.000,00"), QStringLiteral("R$ 81.000,00"),
                          QStringLiteral("100,0 %"), QStringLiteral("dentro do limite"),
                          QStringLiteral("R$ 162.000,00 (200,0 %)")}));
    QCOMPARE(colourName(barColour(w->GBlimite->PBlimite)), QStringLiteral("âmbar"));

    // Another year of the window: its own revenue, none.
    // On the boxes' squares: the check boxes are wider than their captions.
    QTest::mouseClick(w->ChecAno, Qt::LeftButton, {}, QPoint(6, w->ChecAno->height() / 2));
    QTest::mouseClick(w->ComboAno->lineEdit(), Qt::LeftButton);
    QTest::keyClick(w->ComboAno, Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(w->ComboAno, Qt::Key_Backspace);
    typeText(w->ComboAno, QStringLiteral("2023"));
    QCOMPARE(w->ComboAno->currentText(), QStringLiteral("2023"));
    QTest::mouseClick(w->ChecMes, Qt::LeftButton, {}, QPoint(6, w->ChecMes->height() / 2));
    QTest::keyClick(w->ComboPeriodo, Qt::Key_Down);
    QCOMPARE(w->ComboPeriodo->currentText(), QStringLiteral("JULHO"));
    QCOMPARE(figures(w->GBlimite).mid(1),
             (QStringList{QStringLiteral("R$ 0,00"), QStringLiteral("R$ 81.000,00"),
                          QStringLiteral("0,0 %"), QStringLiteral("dentro do limite"),
                          QStringLiteral("R$ 0,00 (0,0 %)")}));
}

void TestLimit::warningAtTheMark_data() {
    QTest::addColumn<QString>("before");  // the year's revenue already posted
    QTest::addColumn<QString>("typed");   // the digits of the new posting
    QTest::addColumn<QString>("warning"); // the first line of the warning; empty: none
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("band");

    QTest::newRow("reaches 80 %")
        << QStringLiteral("60.000,00") << QStringLiteral("480000")
        << QStringLiteral("ATENÇÃO: A RECEITA BRUTA DE 2025 CHEGOU A 80 % DO LIMITE DO MEI !")
        << QStringLiteral("âmbar") << QStringLiteral("dentro do limite");
    QTest::newRow("a centavo short of 80 %")
        << QStringLiteral("60.000,00") << QStringLiteral("479999") << QString()
        << QStringLiteral("verde") << QStringLiteral("dentro do limite");
    QTest::newRow("between 80 % and the limit")
        << QStringLiteral("70.000,00") << QStringLiteral("100000") << QString()
        << QStringLiteral("âmbar") << QStringLiteral("dentro do limite");
    QTest::newRow("exactly at the limit")
        << QStringLiteral("80.000,00") << QStringLiteral("100000") << QString()
        << QStringLiteral("âmbar") << QStringLiteral("dentro do limite");
    QTest::newRow("passes the limit")
        << QStringLiteral("80.000,00") << QStringLiteral("100001")
        << QStringLiteral("ATENÇÃO: A RECEITA BRUTA DE 2025 ULTRAPASSOU O LIMITE DO MEI !")
        << QStringLiteral("vermelho") << QStringLiteral("excesso até 20 %");
    QTest::newRow("at 120 %") << QStringLiteral("90.000,00") << QStringLiteral("720000")
                              << QString() << QStringLiteral("vermelho")
                              << QStringLiteral("excesso até 20 %");
    QTest::newRow("passes 120 %")
        << QStringLiteral("97.000,00") << QStringLiteral("20001")
        << QStringLiteral(
               "ATENÇÃO: A RECEITA BRUTA DE 2025 ULTRAPASSOU O LIMITE DO MEI EM MAIS DE 20 % !")
        << QStringLiteral("vermelho") << QStringLiteral("excesso acima de 20 %");
    QTest::newRow("every mark at once")
        << QStringLiteral("0,00") << QStringLiteral("10000000")
        << QStringLiteral(
               "ATENÇÃO: A RECEITA BRUTA DE 2025 ULTRAPASSOU O LIMITE DO MEI EM MAIS DE 20 % !")
        << QStringLiteral("vermelho") << QStringLiteral("excesso acima de 20 %");
}

// The posting that passes a mark is told, after its success, with the year's figures; the panel
// shows the band it entered.
void TestLimit::warningAtTheMark() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(QString, colour);
    QFETCH(QString, band);
    if (money(before) > Money())
        fixtures::Revenue(1, QStringLiteral("JANEIRO"), 2025).with(money(before)).post(*DM);
    auto* w = openEntryWindow(main_.get(), QStringLiteral("JUNHO"), QStringLiteral("2025"));
    app_->messages().shown.clear();
    postServices(w, typed);

    const QList<ShownMessage>& shown = app_->messages().shown;
    QCOMPARE(shown.value(0).text, kPosted);
    if (warning.isEmpty()) {
        QCOMPARE(shown.size(), 1);
    } else {
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, QStringLiteral("warning"));
        QCOMPARE(shown[1].caption, QStringLiteral("Limite anual do MEI"));
        QCOMPARE(shown[1].text.section(QLatin1Char('\n'), 0, 0), warning);
        QVERIFY2(shown[1].text.contains(w->GBlimite->LBlimReceita->text() +
                                        QStringLiteral(" de um limite de R$ 81.000,00")),
                 qPrintable(shown[1].text));
    }
    QCOMPARE(w->GBlimite->LBlimFaixa->text(), band);
    QCOMPARE(colourName(barColour(w->GBlimite->PBlimite)), colour);
    QCOMPARE(w->GBlimite->LBlimReceita->text(),
             QStringLiteral("R$ ") + (money(before) + money(typed.left(typed.size() - 2) +
                                                            QLatin1Char(',') + typed.right(2)))
                                         .format(QStringLiteral("###,###,###0.00")));
}

// Once a mark is passed, the postings after it say nothing more until the next mark.
void TestLimit::warnedOnce() {
    fixtures::Revenue(2, QStringLiteral("MAIO"), 2025)
        .with(money(QStringLiteral("64.000,00")))
        .post(*DM);
    auto* w = openEntryWindow(main_.get(), QStringLiteral("JUNHO"), QStringLiteral("2025"));
    app_->messages().shown.clear();
    postServices(w, QStringLiteral("100000"));
    QCOMPARE(app_->messages().shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
        app_->messages().shown.clear();
        postServices(w, QStringLiteral("100000"));
        QCOMPARE(app_->messages().texts(), QStringList{kPosted});
    }
    QCOMPARE(w->GBlimite->LBlimReceita->text(), QStringLiteral("R$ 67.000,00"));
}

// The main window's revenue page shows the year typed there, refreshed with the list and when
// the window comes back to the front.
void TestLimit::mainWindowRevenuePage() {
    fixtures::Revenue(1, QStringLiteral("FEVEREIRO"), 2025)
        .with(money(QStringLiteral("97.200,00")))
        .post(*DM);
    showRevenuePage(QStringLiteral("2025"));
    LimitPanel* panel = main_->GBlimite;
    QVERIFY(panel->isVisible());
    QCOMPARE(figures(panel),
             (QStringList{QStringLiteral("Limite anual do MEI – 2025 "),
                          QStringLiteral("R$ 97.200,00"), QStringLiteral("R$ 81.000,00"),
                          QStringLiteral("120,0 %"), QStringLiteral("excesso até 20 %"),
                          QStringLiteral("R$ 194.400,00 (240,0 %)")}));
    QCOMPARE(colourName(barColour(panel->PBlimite)), QStringLiteral("vermelho"));
    QVERIFY2(app_->messages().shown.isEmpty(),
             qPrintable(app_->messages().texts().join(QLatin1Char('|'))));

    // A year that is no number: the list's error, once, and no figures.
    showRevenuePage(QStringLiteral("20,2"));
    QCOMPARE(app_->messages().shown.size(), 1);
    QCOMPARE(panel->LBlimLimite->text(), QString());
    QCOMPARE(panel->PBlimite->text(), QString());

    app_->messages().shown.clear();
    showRevenuePage(QStringLiteral("2024"));
    QCOMPARE(figures(panel).mid(1),
             (QStringList{QStringLiteral("R$ 0,00"), QStringLiteral("R$ 81.000,00"),
                          QStringLiteral("0,0 %"), QStringLiteral("dentro do limite"),
                          QStringLiteral("R$ 0,00 (0,0 %)")}));

    // Back from the entry window, the page follows what was posted there.
    showRevenuePage(QStringLiteral("2025"));
    auto* w = openEntryWindow(main_.get(), QStringLiteral("JUNHO"), QStringLiteral("2025"));
    postServices(w, QStringLiteral("1"));
    QTest::mouseClick(w->BTsair, Qt::LeftButton);
    main_->activateWindow();
    QTRY_COMPARE(panel->LBlimReceita->text(), QStringLiteral("R$ 97.200,01"));
    QCOMPARE(panel->LBlimFaixa->text(), QStringLiteral("excesso acima de 20 %"));
}

void TestLimit::openingDate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // the edit's text as typed
    QTest::addColumn<QString>("stored"); // the column's text; empty: NULL
    QTest::addColumn<QString>("error");  // the error shown at Salvar; empty: saved
    QTest::addColumn<QString>("limit");  // the main window's limit of 2025 afterwards

    QTest::newRow("opened in April")
        << QStringLiteral("01042025") << QStringLiteral("01/04/2025")
        << QStringLiteral("2025-04-01") << QString() << QStringLiteral("R$ 60.750,00");
    QTest::newRow("opened in an earlier year")
        << QStringLiteral("15082019") << QStringLiteral("15/08/2019")
        << QStringLiteral("2019-08-15") << QString() << QStringLiteral("R$ 81.000,00");
    QTest::newRow("typed with its separators")
        << QStringLiteral("01/12/2025") << QStringLiteral("01/12/2025")
        << QStringLiteral("2025-12-01") << QString() << QStringLiteral("R$ 6.750,00");
    QTest::newRow("no such day") << QStringLiteral("31022025") << QStringLiteral("31/02/2025")
                                 << QString()
                                 << QStringLiteral("'31/02/2025' não é uma data válida")
                                 << QStringLiteral("R$ 81.000,00");
    QTest::newRow("a ninth digit")
        << QStringLiteral("010420251") << QStringLiteral("01/04/2025")
        << QStringLiteral("2025-04-01") << QString() << QStringLiteral("R$ 60.750,00");
}

// The opening date is typed into the company data with its separators, stored, and sets the
// limit of the year the business opened on the main window.
void TestLimit::openingDate() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    QFETCH(QString, limit);
    showRevenuePage(QStringLiteral("2025"));
    QCOMPARE(main_->GBlimite->LBlimLimite->text(), QStringLiteral("R$ 81.000,00"));
    app_->messages().shown.clear();

    QTest::mouseClick(main_->BTmenu, Qt::LeftButton);
    whenModal<TF_DadosCadastrais>([&](TF_DadosCadastrais* d) {
        QTest::mouseClick(d->BTaltera, Qt::LeftButton);
        CHILD_OR_RETURN(date, DBEdit, d, QStringLiteral("DBEdit22"));
        QCOMPARE(date->field(), QStringLiteral("DATA_ABERTURA"));
        QLabel* caption = nullptr;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->buddy() == date)
                caption = l;
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("DATA_ABERTURA"));
        // Enter from the last edit before it moves on to it.
        d->DBEdit21->setFocus();
        QTest::keyClick(d->DBEdit21, Qt::Key_Return);
        QTRY_VERIFY(date->hasFocus());
        QTest::keyClicks(date, typed);
        QCOMPARE(date->text(), shown);
        QTest::mouseClick(d->BTsalvar, Qt::LeftButton);
        if (error.isEmpty()) {
            QCOMPARE(app_->messages().texts(), QStringList{kSaved});
        } else {
            QCOMPARE(app_->messages().shown.size(), 1);
            QCOMPARE(app_->messages().shown.value(0).kind, QStringLiteral("error"));
            QVERIFY2(app_->messages().shown.value(0).text.contains(error),
                     qPrintable(app_->messages().texts().join(QLatin1Char('|'))));
            QTest::mouseClick(d->BTCancela, Qt::LeftButton);
        }
        QTest::mouseClick(d->BTsair, Qt::LeftButton);
    });
    QTest::mouseClick(main_->BTdadosEmp, Qt::LeftButton);

    const QVariant value = app_->scalar(QStringLiteral("SELECT DATA_ABERTURA FROM TB_INSTITUICAO"));
    QCOMPARE(value.isNull() ? QString() : value.toString(), stored);
    main_->activateWindow();
    QTRY_COMPARE(main_->GBlimite->LBlimLimite->text(), limit);
}

QTEST_MAIN(TestLimit)
#include "tst_limit.moc"
