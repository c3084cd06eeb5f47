// How the windows look to the person using them: the frame of each window and where it appears.
#include "tests/support/TestSupport.h"

#include "platform/WindowFrame.h"
#include "rendalo/access/TF_Usuarios.h"
#include "rendalo/access/TFrmAcesso.h"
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
#include "rendalo/shell/TF_Iniciar.h"

#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The frame's centre lies within two pixels of the area's centre.
bool centredOn(const QWidget* w, const QRect& area) {
    const QPoint offset = w->frameGeometry().center() - area.center();
    return std::abs(offset.x()) <= 2 && std::abs(offset.y()) <= 2;
}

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
    void connectionWindowCentredOnTheDesktop();

private:
    QWidget* makeWindow(const QString& name);
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

void TestLooks::init() {
    app_ = std::make_unique<TestApp>();
    startProgram(*app_, main_, dm_, true);
}

void TestLooks::cleanup() {
    closeLeftoverModals();
    cancelPendingModals();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && !w->parentWidget())
            delete w;
    dm_.reset();
    main_.reset();
    app_.reset();
}

QWidget* TestLooks::makeWindow(const QString& name) {
    QWidget* owner = main_.get();
    if (name == "TFrmAcesso")
        return new TFrmAcesso(owner);
    if (name == "TF_Conecta")
        return new TF_Conecta;
    if (name == "TF_Diretorio")
        return new TF_Diretorio;
    if (name == "TF_Usuarios")
        return new TF_Usuarios(owner);
    if (name == "TF_RefLanc")
        return new TF_RefLanc(owner);
    if (name == "TF_LancamentosReceitas")
        return new TF_LancamentosReceitas(owner);
    if (name == "TF_TipoReceita")
        return new TF_TipoReceita(new TF_LancamentosReceitas(owner));
    if (name == "TF_LocalData")
        return new TF_LocalData(new TF_LancamentosReceitas(owner));
    if (name == "TF_NFcompras")
        return new TF_NFcompras(owner);
    if (name == "TF_TipoMov")
        return new TF_TipoMov(owner);
    if (name == "TF_InfoNF")
        return new TF_InfoNF(owner);
    if (name == "TF_VisualizaPDF")
        return new TF_VisualizaPDF(owner);
    if (name == "TF_DeclaracaoAnual")
        return new TF_DeclaracaoAnual(owner);
    return nullptr;
}

void TestLooks::frames_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("systemMenu");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("login") << "TFrmAcesso" << false << true;
    QTest::newRow("connection setup") << "TF_Conecta" << false << false;
    QTest::newRow("folder picker") << "TF_Diretorio" << true << true;
    QTest::newRow("users") << "TF_Usuarios" << false << false;
    QTest::newRow("period") << "TF_RefLanc" << false << false;
    QTest::newRow("revenue entry") << "TF_LancamentosReceitas" << false << false;
    QTest::newRow("revenue type") << "TF_TipoReceita" << false << false;
    QTest::newRow("place and date") << "TF_LocalData" << false << false;
    QTest::newRow("invoices") << "TF_NFcompras" << false << false;
    QTest::newRow("invoice kind") << "TF_TipoMov" << false << false;
    QTest::newRow("invoice picking") << "TF_InfoNF" << false << false;
    QTest::newRow("report archive") << "TF_VisualizaPDF" << false << false;
    QTest::newRow("annual summary") << "TF_DeclaracaoAnual" << false << false;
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
    QCOMPARE(flags, frame::dialogFlags(systemMenu ? frame::TitleButtons::SystemMenu
                                                  : frame::TitleButtons::None,
                                       onTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()));

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->showMinimized();
    QTRY_VERIFY(w && w->isVisible() && !(w->windowState() & Qt::WindowMinimized));

    // The close button or Alt+F4, as the window system hands them over to the window.
    QCloseEvent fromWindowSystem;
    QCoreApplication::sendEvent(w->windowHandle(), &fromWindowSystem);
    QCoreApplication::processEvents();
    if (systemMenu)
        QTRY_VERIFY(!w || !w->isVisible());
    else
        QVERIFY(w && w->isVisible());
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
    main_->Login = QStringLiteral("N");
    bool seen = false;
    QString where;
    whenModal<TFrmAcesso>([&](TFrmAcesso* login) {
        seen = true;
        if (maximisedLate)
            main_->showMaximized();
        QTRY_VERIFY(main_->isMaximized());
        QTest::qWait(50);
        if (!QTest::qWaitFor([&] { return centredOn(login, main_->frameGeometry()); }))
            where = describe(login, main_->frameGeometry());
        QTest::keyClicks(login->EDToperador, "ADMIN");
        QTest::keyClicks(login->EDTsenha, TF_Iniciar::DefaultPassword);
        QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    });
    if (maximisedLate)
        main_->show();
    else
        main_->showMaximized();
    QTRY_COMPARE(main_->Login, QStringLiteral("S"));
    QVERIFY(seen);
    QVERIFY2(where.isEmpty(), qPrintable(where));
}

void TestLooks::featureWindowsCentred_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("period") << "TF_RefLanc";
    QTest::newRow("annual summary") << "TF_DeclaracaoAnual";
    QTest::newRow("report archive") << "TF_VisualizaPDF";
}

void TestLooks::featureWindowsCentred() {
    QFETCH(QString, window);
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

void TestLooks::connectionWindowCentredOnTheDesktop() {
    auto conecta = std::make_unique<TF_Conecta>();
    conecta->show();
    QVERIFY(QTest::qWaitForWindowExposed(conecta.get()));
    const QRect desktop = conecta->screen()->availableGeometry();
    QTRY_VERIFY2(centredOn(conecta.get(), desktop), qPrintable(describe(conecta.get(), desktop)));
}

QTEST_MAIN(TestLooks)
#include "tst_looks.moc"
