// The main window: dashboard counters, the revenue list, what every activation does (caption,
// status bar, default user, login), the sliding menu, permission levels, exit, the login rule, the
// logo change and the focus highlight.
#include "tests/support/TestSupport.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/FocusHighlight.h"
#include "platform/IniFile.h"
#include "platform/VersionInfo.h"
#include "rendalo/access/Scramble.h"
#include "rendalo/access/TF_Usuarios.h"
#include "rendalo/access/TFrmAcesso.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/TF_NFcompras.h"
#include "rendalo/shell/FirstUse.h"
#include "rendalo/shell/Helpers.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QtTest>

#include <memory>

namespace {

// Creates the parent folder first so that the save can succeed in a folder that does not exist
// yet, and fills the whole picture with one colour. The size is how the logo tests tell pictures
// apart: 40×30 is the default logo, and 64×48 is a newly chosen one.
void makePicture(const QString& file, const QSize& size, const char* format) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(file, format));
}

// A program folder as start-up leaves it: a database, BaseServ.ini in "servidor" mode, the
// default logo, the data module connected and the main window created. Unless told otherwise
// somebody has logged in, so that activation does not open the login window.
struct MainWindow {
    // The order matters: BaseServ.ini and the default logo file are on disk before the data module
    // exists, and the data module exists before the window. The status-bar test expects panel 6 to
    // keep the mode that was in place when the data module was made.
    explicit MainWindow(bool loggedIn = true) {
        t.writeBaseServ(QStringLiteral("servidor"));
        makePicture(settings::defaultLogoPath(), QSize(40, 30), "JPG");
        dm = std::make_unique<TDM>();
        w = std::make_unique<TF_Iniciar>();
        if (loggedIn) {
            // Both fields together count as a finished login. With Login at "S", clicks on the
            // window are handled. With pValidaEntradaSistema true, the login timer no longer ends
            // the program.
            w->Login = QStringLiteral("S");
            w->pValidaEntradaSistema = true;
        }
        // This is a static member, so it stays at zero for every later test in the run. With no
        // delay between steps, the sliding menu reaches its full or zero width before the click
        // that moved it returns.
        TF_Iniciar::menuStepMs = 0;
        // Drops whatever the constructors reported, so each test counts only the messages its own
        // steps cause.
        t.messages().shown.clear();
    }

    // Shows the window and waits for its activation to have run.
    bool show() {
        // Returns false rather than failing, so callers wrap the call in QVERIFY. The caption only
        // starts with "Brantwell" once activation has set it, because before that it reads
        // "Rendalo v1.0". Waiting for the caption therefore waits for activation itself, not just
        // for the window.
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            return false;
        return QTest::qWaitFor(
            [this] { return w->windowTitle().startsWith(QStringLiteral("Brantwell")); });
    }

    // Used only in failure text, so an unexpected message shows up in the test log.
    QString messages() { return t.messages().texts().join(QLatin1Char('|')); }

    // Members are built in declaration order and destroyed in reverse. So the window goes before
    // the data module, and the program folder held by t outlives both.
    TestApp t;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TF_Iniciar> w;
};

// The postings of a company's month, one for each activity with an amount; amounts in cents.
void addRevenue(TDM& dm, const QString& empresa, const QString& periodo, const QString& ano,
                qint64 com, qint64 ind, qint64 serv) {
    // Index activity-1 maps activity 1 to commerce, 2 to industry and 3 to services, the same
    // order as the grid's money columns. A zero amount posts nothing. So (100, 0, 0) adds one row,
    // and (10000, 0, 1000) adds two rows: 100,00 commerce and 10,00 services.
    const qint64 amounts[] = {com, ind, serv};
    for (int activity = 1; activity <= 3; ++activity)
        if (amounts[activity - 1] != 0)
            fixtures::Revenue(activity, periodo, ano.toInt())
                .without(Money::fromCents(amounts[activity - 1]))
                .company(empresa)
                .post(dm);
}

// Only the number of report rows shows on the dashboard. The amount and the February issue date
// just fill the record.
void addReport(const TestApp& t, const QString& periodo, int ano) {
    fixtures::MonthReport(periodo, ano)
        .amount(Money::fromCents(10000))
        .issued(QDate(ano, 2, 10))
        .add(t.databasePath());
}

// Every field but the number is fixed, so each call differs only by numero. A test adds "001" and
// "002" to get two invoice rows.
void addInvoice(const TestApp& t, const QString& numero) {
    fixtures::Invoice(numero)
        .supplier(QStringLiteral("FORNECEDOR"))
        .amount(Money::fromCents(5000))
        .date(QDate(2024, 1, 15))
        .month(QStringLiteral("JANEIRO"), 2024)
        .add(t.databasePath());
}

// The order is revenue rows, distinct years among them, reports, invoices. For example, postings
// in 2023 and 2024 plus two in March 2024 give "4" and "2".
QStringList counters(const TF_Iniciar& w) {
    return {w.LBcontMensal->text(), w.LBcontAnual->text(), w.LBcontLanc->text(),
            w.LBcontNF->text()};
}

// Revenue rows of five companies' months in two years, with thousands, a correcting negative
// posting and a year that must not mix in.
void addRevenueFixture(TDM& dm) {
    // The two January 2024 postings for ALFA add up per column: 100,00 + 50,50 = 150,50 commerce
    // and 10,00 services, so the total is 160,50. The March amounts, 12.345,67 and 1.000,00,
    // exercise the thousands separator.
    addRevenue(dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"), 10000,
               0, 1000);
    addRevenue(dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"), 5050,
               0, 0);
    addRevenue(dm, QStringLiteral("ALFA"), QStringLiteral("MARÇO"), QStringLiteral("2024"), 1234567,
               100000, 0);
    // BETA's later -20,00 services posting corrects the 250,00, so the grid shows 230,00.
    addRevenue(dm, QStringLiteral("BETA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"), 0, 0,
               25000);
    addRevenue(dm, QStringLiteral("BETA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"), 0, 0,
               -2000);
    // The 2023 postings carry the same company and month names as 2024 ones. Only the year keeps
    // them out of the 2024 list.
    addRevenue(dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2023"), 99999,
               0, 0);
    addRevenue(dm, QStringLiteral("GAMA"), QStringLiteral("DEZEMBRO"), QStringLiteral("2023"), 0, 0,
               -500);
}

// The grid's rows as "Empresa|Comércio|…|Descrição", sorted.
QStringList gridRows(const DBGrid* grid) {
    // Reads just the first eight columns; the model has eleven, and the last three have no title.
    // Sorting makes the comparison independent of query order. The description is empty in every
    // fixture, hence the trailing '|'. A missing model gives a marker row, so "no data source" and
    // "no rows" never look alike.
    QStringList rows;
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return {QStringLiteral("<grid without data source>")};
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << model->data(model->index(r, c)).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

void showRevenuePage(TF_Iniciar& w) {
    // Clicks the second tab with the mouse, so the page change goes through the same path as a
    // user's click. The check guards against the tabs being reordered.
    QTabBar* tabs = w.PGCprincipal->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(w.PGCprincipal->currentWidget(), w.TabHistorico);
}

// End plus ten Backspaces clears a year of up to ten characters. The year box filters keys, so the
// final comparison fails if year holds anything other than digits, commas or full stops.
void typeYear(TF_Iniciar& w, const QString& year) {
    QComboBox* edit = w.ComboAno;
    QTest::keyClick(edit, Qt::Key_End);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, year);
    QCOMPARE(w.ComboAno->currentText(), year);
}

// Chooses the period with the keyboard, as a user moving through the closed list does.
void choosePeriod(TF_Iniciar& w, int index) {
    QTest::keyClick(w.ComboPeriodo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(w.ComboPeriodo, Qt::Key_Down);
    QCOMPARE(w.ComboPeriodo->currentIndex(), index);
}

// A point of the widget where a click reaches the widget itself, not one of its children.
QPoint bareSpot(QWidget* target) {
    // Samples a grid every 7 pixels, starting 3 pixels inside the bottom-right corner and working
    // back. It asks the top-level window which widget sits at each point. The first point owned by
    // target itself wins. If children cover every sample, (-1, -1) comes back, and callers check x
    // ≥ 0.
    QWidget* window = target->window();
    for (int y = target->height() - 3; y > 0; y -= 7)
        for (int x = target->width() - 3; x > 0; x -= 7)
            if (window->childAt(target->mapTo(window, QPoint(x, y))) == target)
                return {x, y};
    return {-1, -1};
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function. A failed test can leave a modal dialog open or
    // a file-dialog answer unread; the logo rows that never open the dialog always leave one
    // queued. Without this, the next test would inherit them.
    void cleanup() {
        closeLeftoverModals();
        FileDialogs::clearNextAnswer();
    }

    void countersCountRowsAndDistinctYears();
    // Each *_data slot fills a table. Qt Test runs the slot of the same name once per row, and
    // QFETCH reads the row's columns.
    void failingCounterLeavesLaterCounters_data();
    void failingCounterLeavesLaterCounters();
    void revenueList_data();
    void revenueList();
    void revenueGridColumns();
    void choosingAPeriodRefreshesAtOnce();
    void yearWithCommaKeepsTheList();
    void yearKeyFilter_data();
    void yearKeyFilter();
    void activationCaptionAndStatusBar();
    void defaultUserCreatedWhenMissing();
    void loginOnActivation();
    void activationStopsAtADamagedUserTable();
    void noInputWithoutALogin();
    void clockShowsDateAndTime();
    void returnFromAWindowRecounts();
    void closingAFeatureWindowRecounts();
    void menuOpensAndCloses();
    void menuClosedByClicksOutside_data();
    void menuClosedByClicksOutside();
    void permissionLevels_data();
    void permissionLevels();
    void finalizar_data();
    void finalizar();
    void titleBarCloseAsksNothing();
    void loginRuleEndsAfterThirtyTicks();
    void loginRuleWaitsForTheLoginWindow();
    void logoChange_data();
    void logoChange();
    void focusHighlight();
};

// Activation is called directly, without showing the window. On an empty database all four
// counters read "0".
void TestMainWindow::countersCountRowsAndDistinctYears() {
    MainWindow m;
    m.w->FormActivate();
    QCOMPARE(counters(*m.w), (QStringList{QStringLiteral("0"), QStringLiteral("0"),
                                          QStringLiteral("0"), QStringLiteral("0")}));

    addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2023"),
               100, 0, 0);
    addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"),
               100, 0, 0);
    addRevenue(*m.dm, QStringLiteral("BETA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"),
               100, 0, 0);
    addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("MARÇO"), QStringLiteral("2024"), 100,
               0, 0);
    addReport(m.t, QStringLiteral("JANEIRO"), 2024);
    addReport(m.t, QStringLiteral("FEVEREIRO"), 2024);
    addInvoice(m.t, QStringLiteral("001"));
    // Only a new activation or a posting counts again.
    QCOMPARE(counters(*m.w), (QStringList{QStringLiteral("0"), QStringLiteral("0"),
                                          QStringLiteral("0"), QStringLiteral("0")}));

    // The four postings span 2023 and 2024, which gives "4" and "2". The two reports and one
    // invoice give "2" and "1".
    m.w->FormActivate();
    QCOMPARE(counters(*m.w), (QStringList{QStringLiteral("4"), QStringLiteral("2"),
                                          QStringLiteral("2"), QStringLiteral("1")}));

    // Removing the single 2023 posting takes away one row and the only 2023 year, so 4,2 becomes
    // 3,1. The second invoice makes "2". AtualizaContadoresADO recounts without a full activation.
    m.t.sql(QStringLiteral("DELETE FROM TB_MEI_RECEITAS WHERE ANO = '2023'"));
    addInvoice(m.t, QStringLiteral("002"));
    m.w->AtualizaContadoresADO();
    QCOMPARE(counters(*m.w), (QStringList{QStringLiteral("3"), QStringLiteral("1"),
                                          QStringLiteral("2"), QStringLiteral("2")}));
    QVERIFY2(m.t.messages().shown.isEmpty(), qPrintable(m.messages()));
}

// Before the change the counters read 2,1,1,1. Afterwards there are 3 postings in 2 years, 1
// report and 2 invoices. The counters are filled in order, and the first failing one leaves itself
// and every later counter at its old value. So dropping postings keeps 2,1,1,1; dropping reports
// updates only the first two; dropping invoices leaves that last counter at 1.
void TestMainWindow::failingCounterLeavesLaterCounters_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");

    // Before: 2 postings in 1 year, 1 report, 1 invoice. Then a posting in a new year and a
    // second invoice are added and one table goes.
    QTest::newRow("postings") << QStringLiteral("TB_MEI_RECEITAS")
                              << QStringList{QStringLiteral("2"), QStringLiteral("1"),
                                             QStringLiteral("1"), QStringLiteral("1")};
    QTest::newRow("reports") << QStringLiteral("TB_MEI_RELATORIO")
                             << QStringList{QStringLiteral("3"), QStringLiteral("2"),
                                            QStringLiteral("1"), QStringLiteral("1")};
    QTest::newRow("invoices") << QStringLiteral("TB_MEI_NFS")
                              << QStringList{QStringLiteral("3"), QStringLiteral("2"),
                                             QStringLiteral("1"), QStringLiteral("1")};
}

void TestMainWindow::failingCounterLeavesLaterCounters() {
    QFETCH(QString, table);
    QFETCH(QStringList, expected);

    MainWindow m;
    addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"),
               100, 0, 0);
    addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("FEVEREIRO"), QStringLiteral("2024"),
               100, 0, 0);
    addReport(m.t, QStringLiteral("JANEIRO"), 2024);
    addInvoice(m.t, QStringLiteral("001"));
    m.w->AtualizaContadoresADO();
    QCOMPARE(counters(*m.w), (QStringList{QStringLiteral("2"), QStringLiteral("1"),
                                          QStringLiteral("1"), QStringLiteral("1")}));

    addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2025"),
               100, 0, 0);
    addInvoice(m.t, QStringLiteral("002"));
    // table only ever comes from the three data rows above.
    m.t.sql(QStringLiteral("DROP TABLE ") + table);
    m.w->AtualizaContadoresADO();

    QCOMPARE(counters(*m.w), expected);
    // One failure gives exactly one message, even though the counters after it are skipped. The
    // message names the missing table.
    QCOMPARE(m.t.messages().shown.size(), 1);
    const QString message = m.t.messages().shown.first().text;
    QVERIFY2(message.startsWith(QStringLiteral("Erro ao atualizar contadores: ")),
             qPrintable(message));
    QVERIFY2(message.contains(table, Qt::CaseInsensitive), qPrintable(message));
}

void TestMainWindow::revenueList_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("rows");

    // Amounts use the Brazilian format: a comma for decimals and a full stop for thousands. The
    // description column is empty, hence the trailing '|'. Postings of the same company, month and
    // year add up into a single row.
    const QString alfaJan = QStringLiteral("ALFA|150,50|0,00|10,00|160,50|JANEIRO|2024|");
    const QString alfaMar = QStringLiteral("ALFA|12.345,67|1.000,00|0,00|13.345,67|MARÇO|2024|");
    const QString betaJan = QStringLiteral("BETA|0,00|0,00|230,00|230,00|JANEIRO|2024|");
    QTest::newRow("whole year: one row per company and month")
        << QStringLiteral("2024") << 0 << QStringList{alfaJan, alfaMar, betaJan};
    QTest::newRow("January: one row per company")
        << QStringLiteral("2024") << 1 << QStringList{alfaJan, betaJan};
    // Matches only if the month name with its cedilla reaches the query intact.
    // choosingAPeriodRefreshesAtOnce checks the pPeriodo parameter directly.
    QTest::newRow("March, with a cedilla") << QStringLiteral("2024") << 3 << QStringList{alfaMar};
    QTest::newRow("month without postings") << QStringLiteral("2024") << 12 << QStringList{};
    // GAMA's only posting is -500 cents, so both its services column and its total show -5,00.
    QTest::newRow("other year, negative total")
        << QStringLiteral("2023") << 0
        << QStringList{QStringLiteral("ALFA|999,99|0,00|0,00|999,99|JANEIRO|2023|"),
                       QStringLiteral("GAMA|0,00|0,00|-5,00|-5,00|DEZEMBRO|2023|")};
    // An empty list here, rather than the marker row, means the refresh still attached a model,
    // just with no rows.
    QTest::newRow("year without postings") << QStringLiteral("2030") << 0 << QStringList{};
}

void TestMainWindow::revenueList() {
    QFETCH(QString, year);
    QFETCH(int, period);
    QFETCH(QStringList, rows);

    MainWindow m;
    addRevenueFixture(*m.dm);
    QVERIFY(m.show());
    showRevenuePage(*m.w);
    // Activation leaves the list empty.
    QCOMPARE(m.w->DBGcom->model() ? m.w->DBGcom->model()->rowCount() : 0, 0);

    // The year goes in before the period. Choosing a period already reloads the list with whatever
    // year is showing.
    typeYear(*m.w, year);
    choosePeriod(*m.w, period);
    // The click loads the list again with the year and period now shown, so every row ends with a
    // refresh, whatever choosePeriod did.
    QTest::mouseClick(m.w->BTatualiza, Qt::LeftButton);

    // gridRows sorts its result, so the expectation is sorted the same way.
    rows.sort();
    QCOMPARE(gridRows(m.w->DBGcom), rows);
    QVERIFY2(m.t.messages().shown.isEmpty(), qPrintable(m.messages()));
}

void TestMainWindow::revenueGridColumns() {
    MainWindow m;
    addRevenueFixture(*m.dm);
    QVERIFY(m.show());
    showRevenuePage(*m.w);
    QTest::mouseClick(m.w->BTatualiza, Qt::LeftButton);

    const DBGrid* grid = m.w->DBGcom;
    QVERIFY(grid->model());
    // The grid shows the data module's own model. The current record in TDM therefore follows
    // clicks in the grid, as menuClosedByClicksOutside checks with recNo.
    QCOMPARE(grid->model(), m.dm->DSQRmeiReceitas);
    const QStringList titles{QStringLiteral("Empresa"),
                             QStringLiteral("Comércio"),
                             QStringLiteral("Industria"),
                             QStringLiteral("Serviço"),
                             QStringLiteral("Total das Receitas"),
                             QStringLiteral("Período"),
                             QStringLiteral("ANO"),
                             QStringLiteral("Descrição"),
                             QStringLiteral(""),
                             QStringLiteral(""),
                             QStringLiteral("")};
    // There are eight widths for eleven columns. The three untitled trailing columns get no
    // minimum.
    const QList<int> widths{290, 80, 80, 80, 110, 80, 60, 200};
    QCOMPARE(grid->model()->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                 titles[c]);
        // The widths are the least a column gets: wider where the font needs it.
        if (c < widths.size())
            QVERIFY(grid->columnWidth(c) >= widths[c]);
    }
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    // Only the company column is checked for interactive resizing.
    QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    // The four money fields share one display format, with its own section for negative values.
    for (const QString& field :
         {QStringLiteral("SomaDeCOM_TOTAL"), QStringLiteral("SomaDeIND_TOTAL"),
          QStringLiteral("SomaDeSERV_TOTAL"), QStringLiteral("somaDeReceitas")})
        QCOMPARE(m.dm->QRmeiReceitas->displayFormat(field), QStringLiteral(",0.00;-,0.00"));
}

void TestMainWindow::choosingAPeriodRefreshesAtOnce() {
    MainWindow m;
    addRevenueFixture(*m.dm);
    QVERIFY(m.show());
    showRevenuePage(*m.w);
    typeYear(*m.w, QStringLiteral("2024"));

    // No button click: moving to index 3 reloads the list at once and sets pPeriodo to the month's
    // name.
    choosePeriod(*m.w, 3);
    QCOMPARE(gridRows(m.w->DBGcom),
             QStringList{QStringLiteral("ALFA|12.345,67|1.000,00|0,00|13.345,67|MARÇO|2024|")});
    QCOMPARE(m.dm->QRmeiReceitas->param(QStringLiteral("pPeriodo")).toString(),
             QStringLiteral("MARÇO"));

    QTest::keyClick(m.w->ComboPeriodo, Qt::Key_Home);
    QCOMPARE(m.w->ComboPeriodo->currentText(), QStringLiteral("TODOS"));
    QCOMPARE(gridRows(m.w->DBGcom).size(), 3);
}

void TestMainWindow::yearWithCommaKeepsTheList() {
    MainWindow m;
    addRevenueFixture(*m.dm);
    QVERIFY(m.show());
    showRevenuePage(*m.w);
    // Loads the three 2024 rows as the baseline that the failed refreshes must leave untouched.
    QTest::mouseClick(m.w->BTatualiza, Qt::LeftButton);
    const QStringList before = gridRows(m.w->DBGcom);
    QCOMPARE(before.size(), 3);

    // The key filter lets the comma through, so the bad value only shows up when the year is
    // converted to a number.
    typeYear(*m.w, QStringLiteral("2024,"));
    QTest::mouseClick(m.w->BTatualiza, Qt::LeftButton);

    // The conversion error comes as one error message quoting the text. The grid keeps its
    // previous three rows instead of clearing.
    QCOMPARE(m.t.messages().shown.size(), 1);
    QCOMPARE(m.t.messages().shown.first().kind, QStringLiteral("error"));
    QCOMPARE(m.t.messages().shown.first().text,
             QStringLiteral("'2024,' não é um valor inteiro válido"));
    QCOMPARE(gridRows(m.w->DBGcom), before);

    // Choosing a month with the wrong year fails the same way.
    choosePeriod(*m.w, 1);
    // The period change runs the same year conversion, so it adds a second identical failure and
    // again leaves the rows as they were.
    QCOMPARE(m.t.messages().shown.size(), 2);
    QCOMPARE(gridRows(m.w->DBGcom), before);
}

void TestMainWindow::yearKeyFilter_data() {
    QTest::addColumn<QString>("typed"); // "\b" stands for Backspace
    QTest::addColumn<QString>("shown");

    // Traced through the filter: in "-2 0/2+4;R$", the minus sign, the space, the slash, the plus
    // sign, the semicolon, R and $ are all dropped, leaving "2024". In "20255\b\b4", the two
    // Backspaces remove "55" and then "4" is added.
    QTest::newRow("digits") << QStringLiteral("2031") << QStringLiteral("2031");
    QTest::newRow("letters after the year") << QStringLiteral("2024abc") << QStringLiteral("2024");
    QTest::newRow("letters dropped") << QStringLiteral("2a0Z2ç5") << QStringLiteral("2025");
    QTest::newRow("other symbols dropped")
        << QStringLiteral("-2 0/2+4;R$") << QStringLiteral("2024");
    // Commas and full stops are kept, so a year that fails to convert can still be typed;
    // yearWithCommaKeepsTheList relies on this.
    QTest::newRow("comma and full stop") << QStringLiteral("2.024,") << QStringLiteral("2.024,");
    QTest::newRow("backspace") << QStringLiteral("20255\b\b4") << QStringLiteral("2024");
}

// The keys reach the combo box, which has the focus, as the platform delivers them.
void TestMainWindow::yearKeyFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    MainWindow m;
    QVERIFY(m.show());
    showRevenuePage(*m.w);
    QComboBox* year = m.w->ComboAno;
    // Clicking the line edit gives the box the focus, so the keys below go where a user's would.
    // The wait covers the focus change arriving late.
    QTest::mouseClick(year->lineEdit(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(year));
    // The box starts at "2024", so four Backspaces from the end empty it.
    QCOMPARE(year->currentText(), QStringLiteral("2024"));
    QTest::keyClick(year, Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(year, Qt::Key_Backspace);
    QCOMPARE(year->currentText(), QString());

    for (const QChar c : typed) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(year, Qt::Key_Backspace);
        else
            typeText(year, QString(c));
    }
    QCOMPARE(year->currentText(), shown);

    // Text composed by an input method (a dead key, for instance) is filtered alike.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("é1"));
    QApplication::sendEvent(year, &composed);
    QCOMPARE(year->currentText(), shown + QLatin1Char('1'));
}

void TestMainWindow::activationCaptionAndStatusBar() {
    MainWindow m;
    // Before activation the caption is the fixed "Rendalo v1.0". Panel 5 is pre-filled so that
    // activation can be seen clearing it.
    QCOMPARE(m.w->windowTitle(), QStringLiteral("Rendalo v1.0"));
    m.w->STbarra->setPanelText(5, QStringLiteral("erro de uma versão anterior"));
    const QString version = buildInfoText(builtVersion());
    QVERIFY(!version.isEmpty());

    QVERIFY(m.show());
    // The caption is "Brantwell - Rendalo v." plus the build version plus "-" plus the mode read
    // from BaseServ.ini.
    QCOMPARE(m.w->windowTitle(),
             QStringLiteral("Brantwell - Rendalo v.") + version + QStringLiteral("-servidor"));
    QCOMPARE(m.w->Versao, version);
    QCOMPARE(m.w->pModo, QStringLiteral("servidor"));
    QCOMPARE(m.w->STbarra->panelText(5), QString());
    QCOMPARE(m.w->STbarra->panelText(6), QStringLiteral("servidor"));
    QCOMPARE(m.w->STbarra->panelText(7), QStringLiteral("Cltrl-I  Mudar Logo "));

    // BaseServ.ini is read again on each activation; the connection mode is the data module's.
    IniFile(TDM::baseServPath())
        .writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"), QStringLiteral("estação"));
    m.w->STbarra->setPanelText(5, QStringLiteral("outro erro"));
    // The reread file changes the caption's mode to "estação". Panel 6 keeps "servidor", and panel
    // 5 is cleared again.
    m.w->FormActivate();
    QCOMPARE(m.w->windowTitle(),
             QStringLiteral("Brantwell - Rendalo v.") + version + QStringLiteral("-estação"));
    QCOMPARE(m.w->STbarra->panelText(5), QString());
    QCOMPARE(m.w->STbarra->panelText(6), QStringLiteral("servidor"));

    // Without the file the last mode read stays.
    QVERIFY(QFile::remove(TDM::baseServPath()));
    // With the ini file gone, activation raises no message and leaves the caption's mode as it
    // was.
    m.w->FormActivate();
    QCOMPARE(m.w->windowTitle(),
             QStringLiteral("Brantwell - Rendalo v.") + version + QStringLiteral("-estação"));
    QVERIFY2(m.t.messages().shown.isEmpty(), qPrintable(m.messages()));
}

void TestMainWindow::defaultUserCreatedWhenMissing() {
    // Only the shape of DefaultPassword is checked: five capital letters.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Z]{5}$"))
                .match(TF_Iniciar::DefaultPassword)
                .hasMatch());
    MainWindow m;
    QCOMPARE(m.t.scalar(QStringLiteral("SELECT COUNT(*) FROM TB_USUARIO")).toInt(), 0);

    // One row is expected, with NOME and SETOR "ADMIN", LOGADO "N" and no AUTONOMIA. The password
    // is stored as EnDecryptString's output with PasswordKey, not in plain text.
    const auto checkAdmin = [&] {
        QCOMPARE(m.t.scalar(QStringLiteral("SELECT COUNT(*) FROM TB_USUARIO")).toInt(), 1);
        QCOMPARE(m.t.scalar(QStringLiteral("SELECT NOME || '/' || SETOR || '/' || LOGADO || '/' || "
                                           "IFNULL(AUTONOMIA, '<null>') FROM TB_USUARIO"))
                     .toString(),
                 QStringLiteral("ADMIN/ADMIN/N/<null>"));
        QCOMPARE(m.t.scalar(QStringLiteral("SELECT SENHA FROM TB_USUARIO")).toString(),
                 EnDecryptString(TF_Iniciar::DefaultPassword, PasswordKey));
    };
    m.w->FormActivate();
    checkAdmin();
    // Once there, it is not added again.
    m.w->FormActivate();
    checkAdmin();

    m.t.sql(QStringLiteral("DELETE FROM TB_USUARIO"));
    m.w->FormActivate();
    checkAdmin();

    // Another user does not stand in for ADMIN; an ADMIN with other data is left alone.
    m.t.sql(QStringLiteral("UPDATE TB_USUARIO SET NOME = 'MARIA'"));
    m.w->FormActivate();
    QCOMPARE(
        m.t.scalar(QStringLiteral("SELECT COUNT(*) FROM TB_USUARIO WHERE NOME = 'ADMIN'")).toInt(),
        1);
    // An ADMIN whose password and level differ still counts as present. The next activation
    // neither replaces it nor adds a third row.
    m.t.sql(QStringLiteral(
        "UPDATE TB_USUARIO SET SENHA = 'x', AUTONOMIA = 'ADMINISTRADOR' WHERE NOME = 'ADMIN'"));
    m.w->FormActivate();
    QCOMPARE(m.t.scalar(QStringLiteral("SELECT COUNT(*) FROM TB_USUARIO")).toInt(), 2);
    QCOMPARE(m.t.scalar(
                 QStringLiteral("SELECT SENHA || AUTONOMIA FROM TB_USUARIO WHERE NOME = 'ADMIN'")),
             QVariant(QStringLiteral("xADMINISTRADOR")));
    QVERIFY2(m.t.messages().shown.isEmpty(), qPrintable(m.messages()));
}

void TestMainWindow::loginOnActivation() {
    // Starts without a login, so showing the window opens the login dialog. whenModal's handler
    // fills in and submits that dialog while it runs.
    MainWindow m(false);
    // Not the installation's first use: no assistant after the login.
    firstuse::markDone();
    addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"),
               100, 0, 0);
    bool loginSeen = false;
    QStringList countersDuringLogin;
    whenModal<TFrmAcesso>([&](TFrmAcesso* login) {
        loginSeen = true;
        countersDuringLogin = counters(*m.w);
        QTest::keyClicks(login->EDToperador, QStringLiteral("ADMIN"));
        // The default user's password works for the first login, because activation created that
        // user before the dialog opened.
        QTest::keyClicks(login->EDTsenha, TF_Iniciar::DefaultPassword);
        QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    });

    m.w->show();
    // The handler runs inside the dialog's modal loop, so these checks wait until the loop has
    // ended and Login is set.
    QTRY_COMPARE(m.w->Login, QStringLiteral("S"));
    QVERIFY(loginSeen);
    // The counters and the default user come before the login window.
    QCOMPARE(countersDuringLogin, (QStringList{QStringLiteral("1"), QStringLiteral("1"),
                                               QStringLiteral("0"), QStringLiteral("0")}));
    // The login window's global pointer is cleared once the dialog is gone.
    QTRY_VERIFY(FrmAcesso == nullptr);
    QVERIFY(m.w->pValidaEntradaSistema);
    QCOMPARE(m.w->LBusu->text(), QStringLiteral("ADMIN"));
    // The default user has no level: nothing changes.
    QCOMPARE(m.w->STbarra->panelText(2), QStringLiteral("tipo"));
    QVERIFY(m.w->BTdadosEmp->isEnabled());
    QVERIFY(m.w->BTusu->isEnabled());
    // The steps after the login ran, and the main window's highlight is back.
    QTRY_COMPARE(m.w->STbarra->panelText(6), QStringLiteral("servidor"));
    QCOMPARE(FocusHighlight::current(), m.w->ProCode);
    QCOMPARE(
        m.t.scalar(QStringLiteral("SELECT LOGADO FROM TB_USUARIO WHERE NOME = 'ADMIN'")).toString(),
        QStringLiteral("S"));
    QVERIFY(!app::terminated());
    QVERIFY2(m.t.messages().shown.isEmpty(), qPrintable(m.messages()));
}

void TestMainWindow::activationStopsAtADamagedUserTable() {
    MainWindow m(false);
    addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"),
               100, 0, 0);
    // Without the users table, the step that checks for the default user fails. Revenue is added
    // so that the counters, which come first, can be seen filled in.
    m.t.sql(QStringLiteral("DROP TABLE TB_USUARIO"));
    // Should a login window come up after all, it is noted and dismissed.
    bool loginShown = false;
    // Polls every 10 ms and rejects any visible login window, so a wrong path records loginShown
    // instead of blocking in a modal loop.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (FrmAcesso && FrmAcesso->isVisible()) {
            loginShown = true;
            FrmAcesso->done(QDialog::Rejected);
        }
    });
    watch.start();

    m.w->FormActivate();

    // The counters come first; the failed step ends the activation like any handler.
    QCOMPARE(counters(*m.w), (QStringList{QStringLiteral("1"), QStringLiteral("1"),
                                          QStringLiteral("0"), QStringLiteral("0")}));
    QCOMPARE(m.t.messages().shown.size(), 1);
    QCOMPARE(m.t.messages().shown.first().kind, QStringLiteral("error"));
    QVERIFY2(m.t.messages().shown.first().text.contains(QStringLiteral("tb_usuario"),
                                                        Qt::CaseInsensitive),
             qPrintable(m.messages()));
    QVERIFY(!loginShown);
    // The caption and panel 6 stay untouched, so every step after the failed one was skipped. The
    // program is not ended.
    QCOMPARE(m.w->windowTitle(), QStringLiteral("Rendalo v1.0"));
    QCOMPARE(m.w->STbarra->panelText(6), QString());
    QVERIFY(!app::terminated());
}

void TestMainWindow::noInputWithoutALogin() {
    MainWindow m(false);
    m.t.sql(QStringLiteral("DROP TABLE TB_USUARIO"));
    // Any window that comes up is noted and dismissed.
    QStringList opened;
    QTimer watch;
    watch.setInterval(5);
    // Records the class name of any modal dialog and closes it at once, so an unexpected window
    // fails the check below instead of hanging the test.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened << QString::fromLatin1(modal->metaObject()->className());
            modal->done(QDialog::Rejected);
        }
    });
    watch.start();
    // The activation fails before it can show the login: the window stays, unusable.
    m.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m.w.get()));
    QTRY_COMPARE(m.t.messages().shown.size(), 1);
    m.t.messages().shown.clear();

    QTest::mouseClick(m.w->Image3, Qt::LeftButton);
    QTest::mouseClick(m.w->Image4, Qt::LeftButton);
    QTest::mouseClick(m.w->BTmenu, Qt::LeftButton);
    QTest::mouseClick(m.w->BTsair, Qt::LeftButton);
    QTest::keyClick(m.w.get(), Qt::Key_I, Qt::ControlModifier);
    m.w->BTusu->setFocus();
    QTest::keyClick(m.w->BTusu, Qt::Key_Space);
    QTest::qWait(50);
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QLatin1Char(','))));
    QVERIFY2(m.t.messages().shown.isEmpty(), qPrintable(m.messages()));
    QCOMPARE(m.w->pClick, 0);
    QVERIFY(!m.w->IMGlogo->isEnabled());

    // Once somebody has logged in, the same click is heard.
    m.w->Login = QStringLiteral("S");
    QTest::mouseClick(m.w->BTsair, Qt::LeftButton);
    QCOMPARE(m.t.messages().texts(), QStringList{QStringLiteral(" DESEJA FINALIZAR O SISTEMA ? ")});
}

void TestMainWindow::clockShowsDateAndTime() {
    MainWindow m;
    QVERIFY(m.w->Timer1->isActive());
    QCOMPARE(m.w->Timer1->interval(), 1000);
    // The clock is pinned to a fixed instant, and the interval is cut from 1000 ms to 1 ms so the
    // label updates without a second's wait. 5 March 2024 09:07:03 is shown as "05/03/2024
    // 09:07:03".
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    m.w->Timer1->setInterval(1);
    QTRY_COMPARE(m.w->LBhs->text(), QStringLiteral("05/03/2024 09:07:03"));
}

void TestMainWindow::returnFromAWindowRecounts() {
    MainWindow m;
    QVERIFY(m.show());
    QCOMPARE(counters(*m.w), (QStringList{QStringLiteral("0"), QStringLiteral("0"),
                                          QStringLiteral("0"), QStringLiteral("0")}));
    const QString caption = m.w->windowTitle();
    // Resetting the caption lets the final wait prove that activation ran again.
    m.w->setWindowTitle(QStringLiteral("Rendalo v1.0"));

    // The menu is opened first so that the users button, part of the menu panel, can be clicked.
    QTest::mouseClick(m.w->BTmenu, Qt::LeftButton);
    bool usersSeen = false;
    // The rows are added while the users window is open, so only a recount after it closes can
    // show them.
    whenModal<TF_Usuarios>([&](TF_Usuarios* users) {
        usersSeen = true;
        addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"),
                   100, 0, 0);
        addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2023"),
                   100, 0, 0);
        addInvoice(m.t, QStringLiteral("001"));
        QTest::mouseClick(users->BTsair, Qt::LeftButton);
    });
    QTest::mouseClick(m.w->BTusu, Qt::LeftButton);
    QVERIFY(usersSeen);
    // Returning from the users window leaves the menu closed.
    QCOMPARE(m.w->pClick, 0);
    // The window system gives the focus back to the main window (offscreen, nobody does).
    QVERIFY(F_Usuarios == nullptr);
    m.w->activateWindow();

    // Two postings in 2023 and 2024 give "2" rows and "2" years; there are no reports and one
    // invoice. QTRY waits for the activation that the focus change brings.
    QTRY_COMPARE(counters(*m.w), (QStringList{QStringLiteral("2"), QStringLiteral("2"),
                                              QStringLiteral("0"), QStringLiteral("1")}));
    QTRY_COMPARE(m.w->windowTitle(), caption);
}

// Without a window manager, or under focus-stealing prevention, the main window never gets
// the focus back: the dashboard follows the feature window all the same.
void TestMainWindow::closingAFeatureWindowRecounts() {
    MainWindow m;
    QVERIFY(m.show());
    QCOMPARE(counters(*m.w), (QStringList{QStringLiteral("0"), QStringLiteral("0"),
                                          QStringLiteral("0"), QStringLiteral("0")}));
    bool registerSeen = false;
    whenModal<TF_NFcompras>([&](TF_NFcompras* invoices) {
        registerSeen = true;
        addRevenue(*m.dm, QStringLiteral("ALFA"), QStringLiteral("JANEIRO"), QStringLiteral("2024"),
                   100, 0, 0);
        addReport(m.t, QStringLiteral("JANEIRO"), 2024);
        addInvoice(m.t, QStringLiteral("001"));
        addInvoice(m.t, QStringLiteral("002"));
        QTest::mouseClick(invoices->BTsair, Qt::LeftButton);
    });
    // The Image4 tile opens the invoice register. There is no activateWindow here, and the
    // counters are compared right after the click returns, so the recount runs when the register
    // closes.
    QTest::mouseClick(m.w->Image4, Qt::LeftButton);
    QVERIFY(registerSeen);
    QVERIFY(F_NFcompras == nullptr || !F_NFcompras->isVisible());
    // One posting in one year, one report and two invoices.
    QCOMPARE(counters(*m.w), (QStringList{QStringLiteral("1"), QStringLiteral("1"),
                                          QStringLiteral("1"), QStringLiteral("2")}));
}

void TestMainWindow::menuOpensAndCloses() {
    MainWindow m;
    QVERIFY(m.show());
    QVERIFY(!m.w->PNmenu->isVisible());
    QCOMPARE(m.w->pClick, 0);
    QCOMPARE(m.w->BTdadosEmp->text(), QString());

    // Two rounds show that opening and closing repeat, not just work once.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(m.w->BTmenu, Qt::LeftButton);
        QVERIFY(m.w->PNmenu->isVisible());
        // With menuStepMs at zero the panel is already at its full 230 pixels. The button captions
        // appear only while the menu is open.
        QCOMPARE(m.w->PNmenu->width(), 230);
        QCOMPARE(m.w->pClick, 1);
        QCOMPARE(m.w->BTdadosEmp->text(), QStringLiteral("&Dados Cadastrais"));
        // At the left edge of the tile band, as high as the page, in front of the page.
        QCOMPARE(m.w->PNmenu->pos(), m.w->GridPanel4->mapTo(m.w->TabIniciar, QPoint(0, 0)));
        QCOMPARE(m.w->PNmenu->height(), m.w->TabIniciar->height());
        QVERIFY(m.w->PNmenu->isAncestorOf(
            m.w->TabIniciar->childAt(m.w->PNmenu->geometry().topLeft() + QPoint(5, 5))));

        QTest::mouseClick(m.w->BTmenu, Qt::LeftButton);
        QVERIFY(!m.w->PNmenu->isVisible());
        QCOMPARE(m.w->PNmenu->width(), 0);
        QCOMPARE(m.w->pClick, 0);
        QCOMPARE(m.w->BTdadosEmp->text(), QString());
    }
}

void TestMainWindow::menuClosedByClicksOutside_data() {
    QTest::addColumn<QString>("target");

    // Each name is a child object of the window, looked up with CHILD_OR_RETURN.
    QTest::newRow("page background") << QStringLiteral("Panel3");
    QTest::newRow("top band") << QStringLiteral("Panel5");
    QTest::newRow("tile band") << QStringLiteral("GridPanel4");
    QTest::newRow("logo band") << QStringLiteral("GridPanel2");
    QTest::newRow("disabled logo") << QStringLiteral("IMGlogo");
    QTest::newRow("revenue grid cell") << QStringLiteral("DBGcom");
}

void TestMainWindow::menuClosedByClicksOutside() {
    QFETCH(QString, target);

    MainWindow m;
    addRevenueFixture(*m.dm);
    QVERIFY(m.show());
    QTest::mouseClick(m.w->BTmenu, Qt::LeftButton);
    QCOMPARE(m.w->pClick, 1);

    // Moving to the revenue page and refreshing the list leaves the menu open. Only the click on a
    // grid cell is expected to close it.
    if (target == QLatin1String("DBGcom")) {
        showRevenuePage(*m.w);
        QTest::mouseClick(m.w->BTatualiza, Qt::LeftButton);
        QCOMPARE(m.w->pClick, 1);
        DBGrid* grid = m.w->DBGcom;
        QVERIFY(grid->model() && grid->model()->rowCount() == 3);
        // Clicks a cell of the second row. The data module's current record follows, because the
        // grid shows its model.
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(m.dm->QRmeiReceitas->recNo(), 1);
    } else {
        CHILD_OR_RETURN(widget, QWidget, m.w.get(), target);
        // The logo is clicked in its middle. Every other target gets a point that no child covers,
        // so the click lands on that widget itself.
        const QPoint spot =
            target == QLatin1String("IMGlogo") ? widget->rect().center() : bareSpot(widget);
        QVERIFY2(spot.x() >= 0, "no bare spot");
        QTest::mouseClick(widget, Qt::LeftButton, {}, spot);
    }

    QCOMPARE(m.w->pClick, 0);
    QVERIFY(!m.w->PNmenu->isVisible());
    QCOMPARE(m.w->BTdadosEmp->text(), QString());
    QVERIFY2(m.t.messages().shown.isEmpty(), qPrintable(m.messages()));
}

void TestMainWindow::permissionLevels_data() {
    QTest::addColumn<QString>("before"); // level applied first, if any
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("enabled");

    // ADMINISTRADOR enables the two restricted buttons, and OPERACIONAL disables them. Each one
    // writes its own name into panel 2. Any other text, including the empty string or lower-case
    // "administrador", changes neither the panel nor the buttons. So the result depends on the
    // level applied before it: "tipo" and enabled on a fresh window, OPERACIONAL and disabled
    // after an operational level.
    QTest::newRow("administrator") << QStringLiteral("") << QStringLiteral("ADMINISTRADOR")
                                   << QStringLiteral("ADMINISTRADOR") << true;
    QTest::newRow("operational") << QStringLiteral("") << QStringLiteral("OPERACIONAL")
                                 << QStringLiteral("OPERACIONAL") << false;
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("") << QStringLiteral("tipo")
                           << true;
    QTest::newRow("other text") << QStringLiteral("") << QStringLiteral("GERENTE")
                                << QStringLiteral("tipo") << true;
    QTest::newRow("administrator after operational")
        << QStringLiteral("OPERACIONAL") << QStringLiteral("ADMINISTRADOR")
        << QStringLiteral("ADMINISTRADOR") << true;
    QTest::newRow("empty after operational") << QStringLiteral("OPERACIONAL") << QStringLiteral("")
                                             << QStringLiteral("OPERACIONAL") << false;
    QTest::newRow("other text after operational")
        << QStringLiteral("OPERACIONAL") << QStringLiteral("administrador")
        << QStringLiteral("OPERACIONAL") << false;
}

void TestMainWindow::permissionLevels() {
    QFETCH(QString, before);
    QFETCH(QString, level);
    QFETCH(QString, panel);
    QFETCH(bool, enabled);

    MainWindow m;
    QCOMPARE(m.w->STbarra->panelText(2), QStringLiteral("tipo"));
    // PERMISSAO reads pTipoPermisao. An empty before skips the first call and starts from the
    // fresh window's state.
    if (!before.isEmpty()) {
        m.w->pTipoPermisao = before;
        m.w->PERMISSAO();
    }
    m.w->pTipoPermisao = level;
    m.w->PERMISSAO();

    QCOMPARE(m.w->STbarra->panelText(2), panel);
    QCOMPARE(m.w->BTdadosEmp->isEnabled(), enabled);
    QCOMPARE(m.w->BTusu->isEnabled(), enabled);
    // Everything else stays available to both levels.
    for (QWidget* other :
         {static_cast<QWidget*>(m.w->BTrelMens), static_cast<QWidget*>(m.w->BTdeclaraAno),
          static_cast<QWidget*>(m.w->BTverPDF), static_cast<QWidget*>(m.w->BTmenu),
          static_cast<QWidget*>(m.w->Image1), static_cast<QWidget*>(m.w->Image4)})
        QVERIFY(other->isEnabled());
}

void TestMainWindow::finalizar_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestMainWindow::finalizar() {
    QFETCH(bool, yes);

    MainWindow m;
    QVERIFY(m.show());
    // The queued reply answers the exit question. app::terminated reports whether the program was
    // asked to end, and in both cases the window stays visible.
    m.t.messages().answers.enqueue(yes);
    QTest::mouseClick(m.w->BTsair, Qt::LeftButton);

    QCOMPARE(m.t.messages().shown.size(), 1);
    QCOMPARE(m.t.messages().shown.first().kind, QStringLiteral("question"));
    QCOMPARE(m.t.messages().shown.first().text, QStringLiteral(" DESEJA FINALIZAR O SISTEMA ? "));
    QCOMPARE(app::terminated(), yes);
    QVERIFY(m.w->isVisible());
}

void TestMainWindow::titleBarCloseAsksNothing() {
    MainWindow m;
    QVERIFY(m.show());
    QCOMPARE(FocusHighlight::current(), m.w->ProCode);

    // Unlike the exit button, closing from the title bar asks nothing. close() returns true and no
    // message is recorded.
    QVERIFY(m.w->close());
    QVERIFY(!m.w->isVisible());
    QVERIFY2(m.t.messages().shown.isEmpty(), qPrintable(m.messages()));
    // The screen's highlight handler goes with the window.
    QVERIFY(FocusHighlight::current() != m.w->ProCode);
}

void TestMainWindow::loginRuleEndsAfterThirtyTicks() {
    // The text is compared exactly, trailing space included.
    const QString message = QStringLiteral("É NECESSÁRIO FAZER O LOGIN NO SISTEMA ! TENTE "
                                           "NOVAMENTE A APLICAÇÃO SERÁ FINALIZADA. ");
    MainWindow m(false);
    QCOMPARE(m.w->contValidaSis, 0);
    QVERIFY(m.w->TimerValidaEntrada->isActive());
    // The timer ticks every 5000 ms, so thirty ticks without a login would take 150 seconds.
    // Cutting the interval to 2 ms keeps the test short.
    QCOMPARE(m.w->TimerValidaEntrada->interval(), 5000);

    m.w->TimerValidaEntrada->setInterval(2);
    QTRY_VERIFY(app::terminated());
    // The count stops at exactly 30. At that tick the timer stops, the message is shown and the
    // program is ended.
    QCOMPARE(m.w->contValidaSis, 30);
    QVERIFY(!m.w->TimerValidaEntrada->isActive());
    QCOMPARE(m.t.messages().texts(), QStringList{message});
}

void TestMainWindow::loginRuleWaitsForTheLoginWindow() {
    MainWindow m(false);
    m.w->TimerValidaEntrada->setInterval(2);
    {
        // While a login window exists nothing is counted.
        TFrmAcesso login(m.w.get());
        QTest::qWait(150);
        QCOMPARE(m.w->contValidaSis, 0);
    }
    // Counting resumes once the window is destroyed. The check stops after a few ticks, well short
    // of the 30 that would end the program.
    QTRY_VERIFY(m.w->contValidaSis > 5);
    QVERIFY(!app::terminated());

    // After a successful login the count goes on but never ends the program.
    m.w->pValidaEntradaSistema = true;
    QTRY_VERIFY(m.w->contValidaSis > 45);
    QVERIFY(!app::terminated());
    QVERIFY(m.w->TimerValidaEntrada->isActive());
    QVERIFY2(m.t.messages().shown.isEmpty(), qPrintable(m.messages()));
}

void TestMainWindow::logoChange_data() {
    QTest::addColumn<bool>("shortcut");
    QTest::addColumn<bool>("answer");
    // "picture" writes a real 64×48 PNG whose name contains a space. "not a picture" writes text
    // into a file with a .jpg name, so the extension alone does not make it a picture. An empty
    // value cancels the file dialog.
    QTest::addColumn<QString>("picked"); // "picture", "not a picture" or "" (cancelled)
    QTest::addColumn<bool>("vizoraExists");
    QTest::addColumn<bool>("changed");

    QTest::newRow("yes and a picture") << true << true << QStringLiteral("picture") << true << true;
    QTest::newRow("yes and a picture, no Vizora.ini")
        << true << true << QStringLiteral("picture") << false << true;
    QTest::newRow("yes, dialog cancelled") << true << true << QStringLiteral("") << true << false;
    QTest::newRow("yes and a file that is no picture")
        << true << true << QStringLiteral("not a picture") << true << false;
    QTest::newRow("no") << true << false << QStringLiteral("picture") << true << false;
    QTest::newRow("without Ctrl+I") << false << true << QStringLiteral("picture") << true << false;
}

void TestMainWindow::logoChange() {
    QFETCH(bool, shortcut);
    QFETCH(bool, answer);
    QFETCH(QString, picked);
    QFETCH(bool, vizoraExists);
    QFETCH(bool, changed);

    MainWindow m;
    const QString logoBefore = settings::readVizora(QStringLiteral("LOGO"));
    // The default logo from the MainWindow constructor is the one recorded under LOGO, and it is
    // shown at its 40×30 size.
    QCOMPARE(logoBefore, settings::defaultLogoPath());
    QCOMPARE(m.w->IMGlogo->pixmap().size(), QSize(40, 30));
    const QString file =
        m.t.path(picked == QLatin1String("picture") ? QStringLiteral("fotos/logo nova.png")
                                                    : QStringLiteral("fotos/logo.jpg"));
    if (picked == QLatin1String("picture"))
        makePicture(file, QSize(64, 48), "PNG");
    else if (!picked.isEmpty())
        writeFile(file, "isto nao e uma imagem");
    // Removing Vizora.ini before showing the window checks that a logo change neither needs that
    // file nor creates it again.
    if (!vizoraExists)
        QVERIFY(QFile::remove(settings::vizoraPath()));
    QVERIFY(m.show());
    // The logo stays disabled until Ctrl+I, so without the shortcut the click below asks and
    // changes nothing.
    QVERIFY(!m.w->IMGlogo->isEnabled());

    if (shortcut)
        QTest::keyClick(m.w.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(m.w->IMGlogo->isEnabled(), shortcut);
    m.t.messages().answers.enqueue(answer);
    // The file dialog returns this path the next time it is asked; an empty string counts as
    // cancelled. The answer stays queued if the dialog is never asked, which the hasNextAnswer
    // check uses.
    FileDialogs::setNextAnswer(picked.isEmpty() ? QString() : file);
    QTest::mouseClick(m.w->IMGlogo, Qt::LeftButton);

    // Whatever the outcome, the click leaves the logo disabled again.
    QVERIFY(!m.w->IMGlogo->isEnabled());
    QStringList expectedMessages;
    if (shortcut)
        expectedMessages << QStringLiteral("DESEJA ALTERAR ESTA IMAGEM DE LOGOTIPO ? ");
    QCOMPARE(m.t.messages().texts().mid(0, 1), expectedMessages);
    if (shortcut) {
        QCOMPARE(m.t.messages().shown.first().kind, QStringLiteral("question"));
        QCOMPARE(m.t.messages().shown.first().caption, QString());
    }
    // The file dialog is asked only after a Yes.
    QCOMPARE(FileDialogs::hasNextAnswer(), !(shortcut && answer));

    // A file that cannot be loaded adds an error message after the question, and the old picture
    // stays.
    if (picked == QLatin1String("not a picture") && shortcut && answer) {
        QCOMPARE(m.t.messages().shown.size(), 2);
        QCOMPARE(m.t.messages().shown.last().kind, QStringLiteral("error"));
    } else {
        QCOMPARE(m.t.messages().shown.size(), expectedMessages.size());
    }
    // The picture's size shows which picture is loaded: 64×48 after a change, 40×30 otherwise.
    // LOGO is rewritten with the chosen path only when the change succeeded.
    QCOMPARE(m.w->IMGlogo->pixmap().size(), changed ? QSize(64, 48) : QSize(40, 30));
    QCOMPARE(QFile::exists(settings::vizoraPath()), vizoraExists);
    if (vizoraExists)
        QCOMPARE(settings::readVizora(QStringLiteral("LOGO")), changed ? file : logoBefore);
}

void TestMainWindow::focusHighlight() {
    MainWindow m;
    QVERIFY(m.show());
    showRevenuePage(*m.w);
    // The normal base colour must differ from the highlight colour, otherwise the checks below
    // could pass with no highlight at all.
    const QColor normal = m.w->ComboAno->palette().color(QPalette::Base);
    QVERIFY(normal != FocusHighlight::color());

    QTest::mouseClick(m.w->ComboAno->lineEdit(), Qt::LeftButton);
    // ComponentePro names the widget that currently holds the highlight, which is painted as its
    // base colour.
    QTRY_COMPARE(m.w->ComponentePro(), static_cast<QWidget*>(m.w->ComboAno));
    QCOMPARE(m.w->ComboAno->palette().color(QPalette::Base), FocusHighlight::color());

    // A button takes no highlight and the year box gets its colour back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m.w->BTatualiza));
    // The refresh button gets no highlight, and the year box gets back the colour it had before.
    QCOMPARE(m.w->ComponentePro(), nullptr);
    QCOMPARE(m.w->ComboAno->palette().color(QPalette::Base), normal);

    // The period list, two steps back.
    QTest::keyClick(m.w->BTatualiza, Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTRY_COMPARE(m.w->ComponentePro(), static_cast<QWidget*>(m.w->ComboPeriodo));
    // The highlight has moved to the period list, and the year box keeps its normal colour.
    QCOMPARE(m.w->ComboAno->palette().color(QPalette::Base), normal);
}

// Creates the application object and runs the private slots in declaration order. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
