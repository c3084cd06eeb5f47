// The about window, opened from the main window's picture and menu, and the first-use assistant
// walking forward through the users register and the company data.
#include "tests/support/TestSupport.h"

#include "platform/Modal.h"
#include "rendalo/access/TF_DadosCadastrais.h"
#include "rendalo/access/TF_Usuarios.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/TF_Assistente.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "rendalo/shell/TF_Sobre.h"

#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

// Whether the picture has been drawn on: not one colour from corner to corner.
bool drawn(const QPixmap& picture) {
    // Converted to an image to read single pixels.
    const QImage image = picture.toImage();
    const QRgb first = image.pixel(0, 0);
    // Samples every third pixel in both directions and compares it with the top-left one, so a
    // picture of one colour counts as not drawn.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aboutWindow_data();
    void aboutWindow();
    void assistantOpensOnTheUserPage();
    void assistantWalksForward_data();
    void assistantWalksForward();

private:
    // Opens the assistant as start-up does, owned by the main window, and waits until it is
    // closed; action acts on it while it shows.
    void runAssistant(const std::function<void(TF_Assistente*)>& action);
    // Created again in init for each test and released last in cleanup.
    std::unique_ptr<TestApp> app_;
    // The main window, which owns the dialogs under test.
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

void TestAbout::init() {
    app_ = std::make_unique<TestApp>();
    // Builds the main window and the data module on app_.
    startProgram(*app_, main_, dm_, true);
    main_->pValidaEntradaSistema = true;
    // A zero step time on the class-wide setting, so the clicks through the menu need no waiting.
    TF_Iniciar::menuStepMs = 0;
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    // Polled, because the title is only checked once start-up has set it.
    QTRY_VERIFY(main_->windowTitle().startsWith(QStringLiteral("Brantwell")));
    // Empties the messages shown during start-up, so the final check in each test sees only its
    // own.
    app_->messages().shown.clear();
}

void TestAbout::cleanup() {
    // Pending modal handlers are verified before any dialog still open is closed. Then the objects
    // go in the reverse of their creation order.
    verifyPendingModals();
    closeLeftoverModals();
    dm_.reset();
    main_.reset();
    app_.reset();
}

void TestAbout::aboutWindow_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<bool>("enter");
    QTest::newRow("picture, OK clicked") << false << false;
    QTest::newRow("menu, Enter") << true << true;
}

void TestAbout::aboutWindow() {
    QFETCH(bool, fromMenu);
    QFETCH(bool, enter);

    bool seen = false;
    int result = -1;
    QPointer<TF_Sobre> about;
    // The handler runs while the dialog is shown modally. The clicks below return only after it
    // closes, so the checks after them see the dialog's final state.
    whenModal<TF_Sobre>([&](TF_Sobre* w) {
        seen = true;
        about = w;
        // F_Sobre points to the open window while it shows and is null again after it closes.
        QCOMPARE(F_Sobre, w);
        QCOMPARE(w->parentWidget(), main_.get());
        QCOMPARE(main_->pClick, 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("Sobre"));
        QCOMPARE(w->size(), QSize(377, 432));
        // Without a close button or system menu, OK or Enter is the only way out that is tested.
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowSystemMenuHint));

        QCOMPARE(w->LBtitulo->text(), QStringLiteral("Sistema Rendalo v1.0"));
        QCOMPARE(w->LBtitulo->font().family(), QStringLiteral("Calibri"));
        QCOMPARE(w->LBtitulo->font().pixelSize(), 19);
        QCOMPARE(w->LBtitulo->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
        // The title spans the full width and is centred.
        QCOMPARE(w->LBtitulo->width(), w->width());
        QVERIFY(w->LBtitulo->alignment().testFlag(Qt::AlignHCenter));

        // The picture, full width under the title, 268 pixels high, drawn.
        QCOMPARE(w->Image1->geometry().width(), w->width());
        QCOMPARE(w->Image1->height(), 268);
        // The picture starts at or below the bottom of the title.
        QVERIFY(w->Image1->y() >= w->LBtitulo->geometry().bottom());
        QVERIFY(drawn(w->Image1->pixmap()));

        QCOMPARE(w->LBempresa->text(), QStringLiteral("Sistemas e Automação Comercial"));
        QCOMPARE(w->LBempresa->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(w->LBempresa->font().pixelSize(), 11);
        QVERIFY(w->LBempresa->geometry().center().x() > w->width() / 2);
        QVERIFY(w->rect().contains(w->LBempresa->geometry()));
        QVERIFY(w->LBempresa->y() > w->Image1->geometry().bottom());
        // The label's text fits in its place.
        QVERIFY(QFontMetrics(w->LBempresa->font()).horizontalAdvance(w->LBempresa->text()) <=
                w->LBempresa->width());

        // OK at the bottom right, the default button.
        QCOMPARE(w->OKButton->text(), QStringLiteral("OK"));
        QVERIFY(w->OKButton->isDefault());
        QVERIFY(w->OKButton->x() > w->width() / 2);
        QVERIFY(w->OKButton->geometry().bottom() < w->height());
        QVERIFY(w->OKButton->y() > w->LBempresa->geometry().bottom());

        // Connected before the click so the result is caught; with w as receiver, the connection
        // goes away with the dialog.
        connect(w, &QDialog::finished, w, [&result](int r) { result = r; });
        if (enter)
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::mouseClick(w->OKButton, Qt::LeftButton);
    });

    if (fromMenu) {
        QTest::mouseClick(main_->BTmenu, Qt::LeftButton);
        QCOMPARE(main_->BTsobre->text(), QStringLiteral("&Sobre"));
        QTest::mouseClick(main_->BTsobre, Qt::LeftButton);
    } else {
        QTest::mouseClick(main_->Image9, Qt::LeftButton);
    }
    QVERIFY(seen);
    QCOMPARE(result, int(QDialog::Accepted));
    // A null QPointer shows the dialog was deleted after closing, not just hidden.
    QVERIFY(about.isNull());
    QVERIFY(F_Sobre == nullptr);
    // On failure, prints the texts of the unexpected messages, joined by |.
    QVERIFY2(app_->messages().shown.isEmpty(),
             qPrintable(app_->messages().texts().join(QLatin1Char('|'))));
}

// The handler is registered before execModal, which blocks until the assistant closes. The checks
// that follow then show it ran, and that the window was deleted and its global pointer cleared.
void TestAbout::runAssistant(const std::function<void(TF_Assistente*)>& action) {
    bool seen = false;
    whenModal<TF_Assistente>([&](TF_Assistente* w) {
        seen = true;
        action(w);
    });
    // Parented to the main window, as at start-up; the QPointer detects its deletion.
    QPointer<TF_Assistente> assistant = new TF_Assistente(main_.get());
    execModal(assistant);
    QVERIFY(seen);
    QVERIFY(assistant.isNull());
    QVERIFY(F_Assistente == nullptr);
}

void TestAbout::assistantOpensOnTheUserPage() {
    runAssistant([&](TF_Assistente* w) {
        QCOMPARE(F_Assistente, w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Assistente Configurações"));
        QCOMPARE(w->size(), QSize(632, 302));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // The window background uses the tooltip base colour.
        QCOMPARE(w->palette().color(QPalette::Window), w->palette().color(QPalette::ToolTipBase));

        QVERIFY(w->PNLusuario->isVisible());
        QVERIFY(!w->PNLminhaEmp->isVisible());
        // Polled, since focus reaches the first page's button only after the window shows.
        QTRY_COMPARE(QApplication::focusWidget(), w->BTavanca1);

        struct Page {
            QLabel* picture;
            QLabel* text;
            QPushButton* button;
            QString caption;
        };
        // One table drives the same checks for both pages.
        const Page pages[] = {
            {w->IMGusuario, w->LBusuario, w->BTavanca1, QStringLiteral("Crie seu Usuário e Senha")},
            {w->IMGminhaEmp, w->LBminhaEmp, w->BTavanca2, QStringLiteral("Cadastre a Instituição")},
        };
        for (const Page& page : pages) {
            QCOMPARE(page.text->text(), page.caption);
            QCOMPARE(page.text->font().family(), QStringLiteral("Arial Rounded MT Bold"));
            QCOMPARE(page.text->font().pixelSize(), 21);
            // Picture on the left, text beside it, neither cut off by the window.
            QVERIFY(drawn(page.picture->pixmap()));
            QVERIFY(page.picture->geometry().right() < page.text->x());
            QVERIFY(w->rect().contains(page.picture->geometry()));
            QVERIFY(w->rect().contains(page.text->geometry()));
            // The caption, word-wrapped and centred in the label, must not be wider than the
            // label.
            QVERIFY(QFontMetrics(page.text->font())
                        .boundingRect(page.text->rect(), Qt::TextWordWrap | Qt::AlignCenter,
                                      page.caption)
                        .width() <= page.text->width());
            QCOMPARE(page.button->text(), QStringLiteral("&Avançar"));
            QVERIFY(!page.button->icon().isNull());
            QVERIFY(w->rect().contains(page.button->geometry()));
        }
        // The two tasks have pictures of their own.
        QVERIFY(w->IMGusuario->pixmap().toImage() != w->IMGminhaEmp->pixmap().toImage());
        // Rejecting closes the assistant without going through its pages.
        w->reject();
    });
}

void TestAbout::assistantWalksForward_data() {
    QTest::addColumn<bool>("enter");
    QTest::newRow("clicks") << false;
    QTest::newRow("Enter on the focused button") << true;
}

// Closing the users register without a new user still leads to the company page; closing the
// company data without saving ends the assistant.
void TestAbout::assistantWalksForward() {
    QFETCH(bool, enter);
    // Counted before the run, so the later check compares with this count instead of assuming one.
    const QVariant usersBefore = app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_USUARIO"));
    // With Enter, waits until the button has focus, since Return goes to the focused button.
    auto press = [enter](QPushButton* button) {
        if (enter) {
            QTRY_COMPARE(QApplication::focusWidget(), button);
            QTest::keyClick(button, Qt::Key_Return);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    };

    bool usersSeen = false;
    bool companySeen = false;
    runAssistant([&](TF_Assistente* w) {
        whenModal<TF_Usuarios>([&](TF_Usuarios* users) {
            usersSeen = true;
            QCOMPARE(users->parentWidget(), w);
            QVERIFY(w->PNLusuario->isVisible());
            // Starts a new user and types a name, then leaves through BTsair without saving.
            QTest::mouseClick(users->BTnovo, Qt::LeftButton);
            QTest::keyClicks(users->DBEnome, QStringLiteral("ANA"));
            QTest::mouseClick(users->BTsair, Qt::LeftButton);
        });
        press(w->BTavanca1);
        QVERIFY(usersSeen);
        QVERIFY(F_Usuarios == nullptr);
        // Once the users window has closed, the assistant has switched to the company page.
        QVERIFY(!w->PNLusuario->isVisible());
        QVERIFY(w->PNLminhaEmp->isVisible());
        // Back from the register, the focus is on the shown page's button, also once the
        // window system has made the assistant active again (offscreen, nobody does).
        QCOMPARE(w->focusWidget(), w->BTavanca2);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_COMPARE(QApplication::focusWidget(), w->BTavanca2);

        whenModal<TF_DadosCadastrais>([&](TF_DadosCadastrais* company) {
            companySeen = true;
            QCOMPARE(company->parentWidget(), w);
            // Leaves the company data without saving; the assistant then ends, and runAssistant's
            // checks follow.
            QTest::mouseClick(company->BTsair, Qt::LeftButton);
        });
        press(w->BTavanca2);
    });
    QVERIFY(companySeen);
    QVERIFY(F_DadosCadastrais == nullptr);
    // Nothing was stored on the way.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_USUARIO")), usersBefore);
    // No company was stored.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_INSTITUICAO")).toInt(), 0);
}

// Needs a full QApplication, since windows are shown.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
