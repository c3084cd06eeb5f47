// How the windows look to the person using them: the frame of each window and where it appears,
// grids and lists whose titles and values can be read in full, and menu entries that stay
// readable while the user's level disables them.
#include "tests/support/TestSupport.h"

#include "platform/ListView.h"
#include "platform/WindowFrame.h"
#include "rendalo/access/TF_DadosCadastrais.h"
#include "rendalo/access/TF_Usuarios.h"
#include "rendalo/access/TFrmAcesso.h"
#include "rendalo/data/DBGrid.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/TF_Conecta.h"
#include "rendalo/data/TF_Diretorio.h"
#include "rendalo/reports/TF_DeclaracaoAnual.h"
#include "rendalo/reports/TF_LocalData.h"
#include "rendalo/reports/TF_VisualizaPDF.h"
#include "rendalo/revenue/TF_InfoNF.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/revenue/TF_NFcompras.h"
#include "rendalo/revenue/TF_RefLanc.h"
#include "rendalo/revenue/TF_TipoMov.h"
#include "rendalo/revenue/TF_TipoReceita.h"
#include "rendalo/shell/FirstUse.h"
#include "rendalo/shell/TF_Assistente.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/shell/TF_Sobre.h"
#include "tests/support/Fixtures.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The frame's centre lies within two pixels of the area's centre.
bool centredOn(const QWidget* w, const QRect& area) {
    // frameGeometry includes the window manager's decorations. The two-pixel slack absorbs
    // rounding, for example a 401-pixel frame centred in an 800-pixel area.
    const QPoint offset = w->frameGeometry().center() - area.center();
    return std::abs(offset.x()) <= 2 && std::abs(offset.y()) <= 2;
}

// Only feeds failure messages: the frame's position and size next to the area it should be centred
// on.
QString describe(const QWidget* w, const QRect& area) {
    const QRect f = w->frameGeometry();
    return QStringLiteral("window %1,%2 %3x%4 on %5,%6 %7x%8")
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor& c) {
    // Turns a 0–1 sRGB channel into linear light. Values up to 0.03928 follow the straight
    // segment, the rest the 2.4 power curve.
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour always goes on top, so the ratio runs from 1 (same colour) to 21. Black
    // on white gives (1.0 + 0.05) / (0 + 0.05) = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// 99999999999 cents is 999999999.99 units, shown with grouping as 999.999.999,99: eleven digits,
// the longest the checks below expect.
const Money widestAmount = Money::fromCents(99999999999LL);

// The width a header needs to show a title in full.
int titleNeeds(const QHeaderView* header, const QString& title) {
    // The style's header margin counts on both sides of the title.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return QFontMetrics(header->font()).horizontalAdvance(title) + 2 * margin;
}

// The width a cell of the view needs to show a text in full.
int cellNeeds(const QAbstractItemView* view, const QString& text) {
    // The cell's margin is the focus-frame margin plus one, on each side, plus one more pixel.
    // Both are measured in the view's own font.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return QFontMetrics(view->font()).horizontalAdvance(text) + 2 * margin + 1;
}

} // namespace

class TestLooks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frames_data();
    void frames();
    void loginCentredOnTheMaximisedMainWindow_data();
    void loginCentredOnTheMaximisedMainWindow();
    void featureWindowsCentred_data();
    void featureWindowsCentred();
    void windowsCentredOnTheDesktop_data();
    void windowsCentredOnTheDesktop();
    void columnsShowTheirTextsInFull_data();
    void columnsShowTheirTextsInFull();
    void yieldingColumnShowsItsTextAsATooltip();
    void disabledMenuEntriesReadable();

private:
    QWidget* makeWindow(const QString& name);
    void post(int activity, const QString& empresa, Money with, Money without);
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

void TestLooks::init() {
    app_ = std::make_unique<TestApp>();
    // Unlike the key tests, no fixed clock is set. The fixtures carry their own dates.
    startProgram(*app_, main_, dm_, true);
}

void TestLooks::cleanup() {
    verifyPendingModals();
    closeLeftoverModals();
    // Dialogs without a parent, such as TF_Conecta or TF_Diretorio, would outlive main_. Those
    // with a parent go when main_ is reset.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && !w->parentWidget())
            delete w;
    dm_.reset();
    main_.reset();
    app_.reset();
}

// Builds a window from its class name. An unknown name gives nullptr, which the callers'
// QVERIFY(w) turns into a failure.
QWidget* TestLooks::makeWindow(const QString& name) {
    QWidget* owner = main_.get();
    if (name == QStringLiteral("TFrmAcesso"))
        return new TFrmAcesso(owner);
    if (name == QStringLiteral("TF_Conecta"))
        return new TF_Conecta;
    if (name == QStringLiteral("TF_Diretorio"))
        return new TF_Diretorio;
    if (name == QStringLiteral("TF_Usuarios"))
        return new TF_Usuarios(owner);
    if (name == QStringLiteral("TF_DadosCadastrais"))
        return new TF_DadosCadastrais(owner);
    if (name == QStringLiteral("TF_RefLanc"))
        return new TF_RefLanc(owner);
    if (name == QStringLiteral("TF_LancamentosReceitas"))
        return new TF_LancamentosReceitas(owner);
    // These two dialogs need a TF_LancamentosReceitas as parent. It is created here and is owned
    // by the main window.
    if (name == QStringLiteral("TF_TipoReceita"))
        return new TF_TipoReceita(new TF_LancamentosReceitas(owner));
    if (name == QStringLiteral("TF_LocalData"))
        return new TF_LocalData(QString(), QString(), new TF_LancamentosReceitas(owner));
    if (name == QStringLiteral("TF_NFcompras"))
        return new TF_NFcompras(owner);
    if (name == QStringLiteral("TF_TipoMov"))
        return new TF_TipoMov(owner);
    if (name == QStringLiteral("TF_InfoNF"))
        return new TF_InfoNF(owner);
    if (name == QStringLiteral("TF_VisualizaPDF"))
        return new TF_VisualizaPDF(owner);
    if (name == QStringLiteral("TF_DeclaracaoAnual"))
        return new TF_DeclaracaoAnual(owner);
    if (name == QStringLiteral("TF_Sobre"))
        return new TF_Sobre(owner);
    if (name == QStringLiteral("TF_Assistente"))
        return new TF_Assistente(owner);
    return nullptr;
}

// Every revenue row falls on 12/12/2026 with invoice 123456, so each list shows a full two-digit
// day and month.
void TestLooks::post(int activity, const QString& empresa, Money with, Money without) {
    fixtures::Revenue(activity, QStringLiteral("DEZEMBRO"), 2026)
        .with(with)
        .without(without)
        .company(empresa)
        .day(QDate(2026, 12, 12))
        .invoice(QStringLiteral("123456"))
        .post(*dm_);
}

// Only the folder picker has a system menu and close button. Only it and the login stay on top.
void TestLooks::frames_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("systemMenu");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("login") << QStringLiteral("TFrmAcesso") << false << true;
    QTest::newRow("connection setup") << QStringLiteral("TF_Conecta") << false << false;
    QTest::newRow("folder picker") << QStringLiteral("TF_Diretorio") << true << true;
    QTest::newRow("users") << QStringLiteral("TF_Usuarios") << false << false;
    QTest::newRow("company data") << QStringLiteral("TF_DadosCadastrais") << false << false;
    QTest::newRow("period") << QStringLiteral("TF_RefLanc") << false << false;
    QTest::newRow("revenue entry") << QStringLiteral("TF_LancamentosReceitas") << false << false;
    QTest::newRow("revenue type") << QStringLiteral("TF_TipoReceita") << false << false;
    QTest::newRow("place and date") << QStringLiteral("TF_LocalData") << false << false;
    QTest::newRow("invoices") << QStringLiteral("TF_NFcompras") << false << false;
    QTest::newRow("invoice kind") << QStringLiteral("TF_TipoMov") << false << false;
    QTest::newRow("invoice picking") << QStringLiteral("TF_InfoNF") << false << false;
    QTest::newRow("report archive") << QStringLiteral("TF_VisualizaPDF") << false << false;
    QTest::newRow("annual summary") << QStringLiteral("TF_DeclaracaoAnual") << false << false;
    QTest::newRow("about") << QStringLiteral("TF_Sobre") << false << false;
    QTest::newRow("first-use assistant") << QStringLiteral("TF_Assistente") << false << false;
}

// A caption and no minimise or maximise button anywhere; close only with the system menu. Where
// the window manager draws buttons all the same, minimising is undone and the window system's
// close request is refused on a window without them.
void TestLooks::frames() {
    QFETCH(QString, window);
    QFETCH(bool, systemMenu);
    QFETCH(bool, onTop);
    QPointer<QWidget> w = makeWindow(window);
    QVERIFY(w);
    const Qt::WindowFlags flags = w->windowFlags();
    // The masked type must be exactly Dialog, not a Window or Tool that merely carries dialog
    // hints.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(flags.testFlag(Qt::WindowSystemMenuHint), systemMenu);
    QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), systemMenu);
    QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), onTop);
    // The whole set must match what frame::dialogFlags builds, so no extra hint slips in beside
    // the ones checked one by one.
    QCOMPARE(flags, frame::dialogFlags(systemMenu ? frame::TitleButtons::SystemMenu
                                                  : frame::TitleButtons::None,
                                       onTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()));

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Even where a minimise button is drawn, the window must come back visible and not minimised.
    w->showMinimized();
    QTRY_VERIFY(w && w->isVisible() && !(w->windowState() & Qt::WindowMinimized));

    // The close button or Alt+F4, as the window system hands them over to the window.
    QCloseEvent fromWindowSystem;
    // Sent to the QWindow, as the platform delivers it, rather than through QWidget::close, so the
    // window's own acceptance or refusal is what gets tested.
    QCoreApplication::sendEvent(w->windowHandle(), &fromWindowSystem);
    QCoreApplication::processEvents();
    if (systemMenu)
        QTRY_VERIFY(!w || !w->isVisible());
    else
        QVERIFY(w && w->isVisible());
    // w is null if closing already deleted the window. Deleting a null pointer does nothing.
    delete w;
}

void TestLooks::loginCentredOnTheMaximisedMainWindow_data() {
    QTest::addColumn<bool>("maximisedLate");
    QTest::newRow("maximised before the login shows") << false;
    QTest::newRow("maximised while the login is shown") << true;
}

// The window manager may maximise the main window only after the login showed: the login moves
// to the new centre.
void TestLooks::loginCentredOnTheMaximisedMainWindow() {
    QFETCH(bool, maximisedLate);
    // Not the installation's first use: no assistant after the login.
    firstuse::markDone();
    // With Login set to "N", showing the main window is expected to bring up the login. The flag
    // seen confirms it did.
    main_->Login = QStringLiteral("N");
    bool seen = false;
    QString where;
    whenModal<TFrmAcesso>([&](TFrmAcesso* login) {
        seen = true;
        if (maximisedLate)
            main_->showMaximized();
        QTRY_VERIFY(main_->isMaximized());
        // The position is recorded rather than verified here, so the handler still logs in and the
        // login closes. The check comes after the click.
        QTest::qWait(50);
        if (!QTest::qWaitFor([&] { return centredOn(login, main_->frameGeometry()); }))
            where = describe(login, main_->frameGeometry());
        QTest::keyClicks(login->EDToperador, QStringLiteral("ADMIN"));
        QTest::keyClicks(login->EDTsenha, TF_Iniciar::DefaultPassword);
        QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    });
    // In the late case, the main window first shows at its normal size and is maximised inside the
    // handler, while the login is up.
    if (maximisedLate)
        main_->show();
    else
        main_->showMaximized();
    // Waits for the login to finish, which happens inside the modal handler.
    QTRY_COMPARE(main_->Login, QStringLiteral("S"));
    QVERIFY(seen);
    QVERIFY2(where.isEmpty(), qPrintable(where));
}

void TestLooks::featureWindowsCentred_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("period") << QStringLiteral("TF_RefLanc");
    QTest::newRow("annual summary") << QStringLiteral("TF_DeclaracaoAnual");
    QTest::newRow("report archive") << QStringLiteral("TF_VisualizaPDF");
    QTest::newRow("first-use assistant") << QStringLiteral("TF_Assistente");
}

void TestLooks::featureWindowsCentred() {
    QFETCH(QString, window);
    // The window is centred on the maximised main window's frame, not on the desktop.
    main_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    QTRY_VERIFY(main_->isMaximized());
    QPointer<QWidget> w = makeWindow(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY2(centredOn(w, main_->frameGeometry()),
                 qPrintable(describe(w, main_->frameGeometry())));
    delete w;
}

void TestLooks::windowsCentredOnTheDesktop_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("connection setup") << QStringLiteral("TF_Conecta");
    // Owned by the main window, but on the desktop's centre.
    QTest::newRow("about") << QStringLiteral("TF_Sobre");
}

void TestLooks::windowsCentredOnTheDesktop() {
    QFETCH(QString, window);
    // A main window away from the centre tells the two places apart.
    main_->setGeometry(10, 10, 400, 300);
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    QPointer<QWidget> w = makeWindow(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // availableGeometry leaves out taskbars and docks, which is the area the window should centre
    // on.
    const QRect desktop = w->screen()->availableGeometry();
    QTRY_VERIFY2(centredOn(w, desktop), qPrintable(describe(w, desktop)));
    delete w;
}

// Only the invoice register and the archive lists must fit inside their window's width. The
// documents list has no amounts or dates to look for.
void TestLooks::columnsShowTheirTextsInFull_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("showsAmountsOrDates");
    QTest::addColumn<bool>("fitsTheWidth");
    QTest::newRow("revenue of the main window") << QStringLiteral("DBGcom") << true << false;
    QTest::newRow("revenue entry, commerce") << QStringLiteral("entry DBGcom") << true << false;
    QTest::newRow("revenue entry, industry") << QStringLiteral("entry DBGind") << true << false;
    QTest::newRow("revenue entry, services") << QStringLiteral("entry DBGserv") << true << false;
    QTest::newRow("invoice register") << QStringLiteral("invoices") << true << true;
    QTest::newRow("report archive, reports") << QStringLiteral("archive reports") << true << true;
    QTest::newRow("report archive, documents")
        << QStringLiteral("archive documents") << false << true;
    QTest::newRow("users") << QStringLiteral("users") << false << false;
}

// Titles and values in the font actually used: an amount of 999.999.999,99 and a full date are
// never cut short. A list with a file-name column shows every column at the window's size: the
// file name gives way.
void TestLooks::columnsShowTheirTextsInFull() {
    QFETCH(QString, list);
    QFETCH(bool, showsAmountsOrDates);
    QFETCH(bool, fitsTheWidth);
    // Amounts at their widest and a two-digit day and month, in every table the lists show.
    post(1, QStringLiteral("EMPRESA DE COMÉRCIO"), widestAmount, Money());
    post(1, QStringLiteral("OUTRA EMPRESA DE COMÉRCIO"), Money(), widestAmount);
    post(2, QStringLiteral("EMPRESA DE INDÚSTRIA"), widestAmount, Money());
    post(2, QStringLiteral("OUTRA EMPRESA DE INDÚSTRIA"), Money(), widestAmount);
    post(3, QStringLiteral("EMPRESA DE SERVIÇOS"), widestAmount, Money());
    post(3, QStringLiteral("OUTRA EMPRESA DE SERVIÇOS"), Money(), widestAmount);
    fixtures::MonthReport(QStringLiteral("DEZEMBRO"), 2026)
        .amount(widestAmount)
        .issued(QDate(2026, 12, 12))
        .add(app_->databasePath());
    fixtures::Invoice(QStringLiteral("123456"))
        .supplier(QStringLiteral("DISTRIBUIDORA DE ALIMENTOS"))
        .amount(widestAmount)
        .date(QDate(2026, 12, 12))
        .month(QStringLiteral("DEZEMBRO"), 2026)
        .kind(QStringLiteral("entrada"), QStringLiteral("venda"))
        .file(
            QStringLiteral("nota fiscal de compra de dezembro do fornecedor principal de 2026.pdf"))
        .add(app_->databasePath());
    // A long name and sector for the users list.
    app_->sql(QStringLiteral(
        "INSERT INTO TB_USUARIO (NOME, SETOR, AUTONOMIA) VALUES ('MARIA DA CONCEIÇÃO "
        "APARECIDA', 'ADMINISTRAÇÃO', 'ADMINISTRADOR')"));

    QAbstractItemView* view = nullptr;
    QWidget* window = nullptr;
    if (list == QStringLiteral("DBGcom")) {
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        // Tab 1 of the main window's pages holds DBGcom. The year 2026 plus BTatualiza load the
        // December rows posted above.
        QTabBar* tabs = main_->PGCprincipal->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        main_->ComboAno->setEditText(QStringLiteral("2026"));
        QTest::mouseClick(main_->BTatualiza, Qt::LeftButton);
        view = main_->DBGcom;
    } else if (list.startsWith(QStringLiteral("entry"))) {
        auto* entry =
            openEntryWindow(main_.get(), QStringLiteral("DEZEMBRO"), QStringLiteral("2026"));
        window = entry;
        view = list.endsWith(QStringLiteral("DBGcom"))   ? entry->DBGcom
               : list.endsWith(QStringLiteral("DBGind")) ? entry->DBGind
                                                         : entry->DBGserv;
    } else if (list == QStringLiteral("invoices")) {
        window = new TF_NFcompras(main_.get());
        window->show();
        view = static_cast<TF_NFcompras*>(window)->DBGrid1;
    } else if (list.startsWith(QStringLiteral("archive"))) {
        auto* archive = new TF_VisualizaPDF(main_.get());
        window = archive;
        archive->show();
        QVERIFY(QTest::qWaitForWindowExposed(archive));
        archive->ComboAno->setCurrentText(QStringLiteral("2026"));
        QTest::mouseClick(archive->BTverPDF, Qt::LeftButton);
        // Exactly one item reads "1". Clicking it selects it, as a user would, before either of
        // the archive's lists is read.
        const QList<QTreeWidgetItem*> found =
            archive->ListView1->findItems(QStringLiteral("1"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(archive->ListView1->viewport(), Qt::LeftButton, {},
                          archive->ListView1->visualItemRect(found.first()).center());
        if (list.endsWith(QStringLiteral("reports")))
            view = archive->ListView1;
        else
            view = archive->DBGrid1;
    } else if (list == QStringLiteral("users")) {
        window = new TF_Usuarios(main_.get());
        window->show();
        view = static_cast<TF_Usuarios*>(window)->DBGusuario;
    }
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QAbstractItemModel* model = view->model();
    QVERIFY(model);
    QVERIFY2(model->rowCount() > 0, "the list shows nothing");

    // A DBGrid is measured through its horizontal header. Any other view here is taken to be a
    // QTreeView.
    const auto* grid = qobject_cast<DBGrid*>(view);
    const QHeaderView* header =
        grid ? grid->horizontalHeader() : static_cast<QTreeView*>(view)->header();
    auto width = [&](int column) {
        return grid ? grid->columnWidth(column)
                    : static_cast<QTreeView*>(view)->columnWidth(column);
    };
    // Matches amounts such as 999.999.999,99, -1.234,56 or 999999999,99, and dates such as
    // 12/12/2026, optionally followed by a space and more text. Other cells are not measured.
    static const QRegularExpression amountOrDate(
        QStringLiteral(R"(^(-?\d+(\.\d{3})*,\d\d|\d\d/\d\d/\d{4}( .*)?)$)"));
    QStringList valuesSeen;
    int total = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        // Hidden columns are neither measured nor counted towards the total width.
        if (header->isSectionHidden(c))
            continue;
        total += width(c);
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(width(c) >= titleNeeds(header, title),
                 qPrintable(QStringLiteral("title \"%1\": %2 < %3")
                                .arg(title)
                                .arg(width(c))
                                .arg(titleNeeds(header, title))));
        // The file name gives way and shows in full as a tooltip.
        if (title.contains(QStringLiteral("ARQ")) || title.contains(QStringLiteral("Arquivo")))
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->data(model->index(r, c)).toString();
            if (!amountOrDate.match(text).hasMatch())
                continue;
            valuesSeen << text;
            QVERIFY2(width(c) >= cellNeeds(view, text),
                     qPrintable(QStringLiteral("\"%1\" under \"%2\": %3 < %4")
                                    .arg(text, title)
                                    .arg(width(c))
                                    .arg(cellNeeds(view, text))));
        }
    }
    // The fixture's widest amount or its date is among what the list shows.
    if (showsAmountsOrDates)
        QVERIFY2(valuesSeen.contains(QStringLiteral("999.999.999,99")) ||
                     valuesSeen.contains(QStringLiteral("999999999,99")) ||
                     valuesSeen.contains(QStringLiteral("12/12/2026")),
                 qPrintable(valuesSeen.join(QStringLiteral(" | "))));
    if (fitsTheWidth) {
        // A stretched last column fills what is left: what counts is what the others take.
        const bool stretched = header->stretchLastSection();
        const int last = model->columnCount() - 1;
        // With widths 100, 200 and 300 and a stretched last column, taken is 300: the stretched
        // column only fills what is left.
        const int taken = stretched ? total - width(last) : total;
        QVERIFY2(taken <= view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(taken).arg(view->viewport()->width())));
        // The header's full length must fit as well, so no horizontal scrolling is needed.
        QVERIFY(header->length() <= view->viewport()->width());
    }
    // For the main window's list, window is null and the main window stays, since main_ owns it.
    delete window;
}

void TestLooks::yieldingColumnShowsItsTextAsATooltip() {
    const QString name =
        QStringLiteral("nota fiscal de compra de dezembro do fornecedor principal de 2026.pdf");
    fixtures::Invoice(QStringLiteral("1"))
        .supplier(QStringLiteral("FORNECEDOR"))
        .amount(Money::fromUnits(100))
        .date(QDate(2026, 12, 12))
        .month(QStringLiteral("DEZEMBRO"), 2026)
        .kind(QStringLiteral("entrada"), QStringLiteral("venda"))
        .file(name)
        .add(app_->databasePath());
    auto register_ = std::make_unique<TF_NFcompras>(main_.get());
    register_->show();
    QVERIFY(QTest::qWaitForWindowExposed(register_.get()));
    DBGrid* grid = register_->DBGrid1;
    int column = -1;
    // If several columns carry the title, the last one wins.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("NOME_ARQ"))
            column = c;
    QVERIFY(column >= 0);
    // The file name is far wider than 450 pixels, so a column below that shows it gave way.
    QVERIFY2(grid->columnWidth(column) < 450, "the file name did not give way");
    const QRect cell = grid->visualRect(grid->model()->index(0, column));
    QVERIFY(cell.isValid());
    // A tooltip request at the centre of the first row's file-name cell, as the mouse would raise
    // it over the viewport.
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(grid->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), name);
    // Hiding the tooltip keeps it from carrying over into the next test.
    QToolTip::hideText();
}

// An operational user's disabled entries on the grey band: a contrast of 4.5:1 at least between
// the band and the text.
void TestLooks::disabledMenuEntriesReadable() {
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    // PERMISSAO applies the level just set. At OPERACIONAL, the company-data and users entries are
    // disabled.
    main_->pTipoPermisao = QStringLiteral("OPERACIONAL");
    main_->PERMISSAO();
    QTest::mouseClick(main_->BTmenu, Qt::LeftButton);
    // One click on BTmenu opens the menu band, which pClick counts.
    QCOMPARE(main_->pClick, 1);
    for (QPushButton* entry : {main_->BTdadosEmp, main_->BTusu}) {
        QVERIFY(!entry->isEnabled());
        // Grabbed from the menu panel, so the picture holds the entry as drawn on the band.
        const QImage picture = main_->PNmenu->grab(entry->geometry()).toImage();
        // A pixel three from the right edge at mid-height is taken as the band, away from the
        // entry's text.
        const QColor band = picture.pixelColor(picture.width() - 3, picture.height() / 2);
        // The text's pixel that stands out most from the band.
        QColor text = band;
        // Searches every pixel for the one that differs most from the band. If there is none, text
        // stays the band and the ratio is 1, which fails.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (contrast(picture.pixelColor(x, y), band) > contrast(text, band))
                    text = picture.pixelColor(x, y);
        const double ratio = contrast(text, band);
        // 4.5:1 is the minimum contrast accepted for normal text.
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 on %3 gives %4:1")
                                .arg(entry->text().trimmed(), text.name(), band.name())
                                .arg(ratio, 0, 'f', 2)));
    }
}

QTEST_MAIN(TestLooks)
#include "tst_looks.moc"
