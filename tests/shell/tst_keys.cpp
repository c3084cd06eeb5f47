// Keys every window shares: Enter on the focused button presses it, once, in dialogs and data
// windows alike, while Enter in an edit or a list keeps doing what its window says.
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "rendalo/access/Scramble.h"
#include "rendalo/access/TFrmAcesso.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Database.h"
#include "rendalo/reports/ReportPreview.h"
#include "rendalo/reports/TF_LocalData.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/revenue/TF_NFcompras.h"
#include "rendalo/revenue/TF_RefLanc.h"
#include "rendalo/revenue/TF_TipoMov.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QScopeGuard>

namespace {
// Presses the key on the widget that has the focus, which must be `expected`.
bool pressOn(QWidget* expected, Qt::Key key) {
    if (QApplication::focusWidget() != expected) {
        qWarning("the focus is on %s, not on %s",
                 QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                             : "nothing",
                 qPrintable(expected->objectName()));
        return false;
    }
    QTest::keyClick(expected, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    return true;
}
} // namespace

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();

private:
    void periodDialog(Qt::Key key);
    void login(Qt::Key key);
    void attachButton(Qt::Key key);
    void placeAndDateConfirma(Qt::Key key);

    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

void TestKeys::init() {
    app_ = std::make_unique<TestApp>();
    Clock::setFixed(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    startProgram(*app_, main_, dm_, true);
    FileDialogs::clearNextAnswer();
    reports::setPreview([](QWidget*, QPrinter&, const reports::PaintPages&) {});
}

void TestKeys::cleanup() {
    verifyPendingModals();
    closeLeftoverModals();
    reports::setPreview({});
    FileDialogs::clearNextAnswer();
    delete F_LancamentosReceitas;
    delete F_NFcompras;
    dm_.reset();
    main_.reset();
    app_.reset();
}

void TestKeys::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    for (const QString& window :
         {QStringLiteral("period dialog"), QStringLiteral("login"),
          QStringLiteral("invoice register"), QStringLiteral("place and date")}) {
        QTest::addRow("%s, Return", qPrintable(window)) << window << int(Qt::Key_Return);
        QTest::addRow("%s, keypad Enter", qPrintable(window)) << window << int(Qt::Key_Enter);
    }
}

void TestKeys::enterPressesTheFocusedButton() {
    QFETCH(QString, window);
    QFETCH(int, key);
    const auto enter = Qt::Key(key);
    if (window == QStringLiteral("period dialog"))
        periodDialog(enter);
    else if (window == QStringLiteral("login"))
        login(enter);
    else if (window == QStringLiteral("invoice register"))
        attachButton(enter);
    else
        placeAndDateConfirma(enter);
}

// The period dialog's two steps: Enter in each list moves to its button, Enter there presses it.
void TestKeys::periodDialog(Qt::Key key) {
    // Stays empty until the entry window opens, then holds the period it opened on, such as
    // "MARÇO/2025".
    QString openedOn;
    // Runs when a TF_LancamentosReceitas window shows. It only records the period and closes the
    // window, so the chain of dialogs can unwind.
    whenModal<TF_LancamentosReceitas>([&](TF_LancamentosReceitas* entry) {
        openedOn = entry->ComboPeriodo->currentText() + QStringLiteral("/") +
                   entry->ComboAno->currentText();
        entry->close();
    });
    bool steps = false;
    whenModal<TF_RefLanc>([&](TF_RefLanc* dialog) {
        // Rejects the dialog on every way out of the handler, including a failed QVERIFY or
        // QCOMPARE that returns early, so a failing row does not leave the dialog open.
        const auto closing = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->ComboPeriodo));
        // Ctrl+A selects the combo's text so that the typed month replaces it instead of being
        // appended.
        QTest::keyClick(dialog->ComboPeriodo, Qt::Key_A, Qt::ControlModifier);
        typeText(dialog->ComboPeriodo, QStringLiteral("MARÇO"));
        QTest::keyClick(dialog->ComboPeriodo, key);
        // Enter in the list only moves the focus.
        QCOMPARE(dialog->PGC->currentWidget(), dialog->TabLancaMes);
        // The page changes only when the button is pressed. Enter in the combo alone left
        // TabLancaMes in place.
        QVERIFY(pressOn(dialog->BTmesSair, key));
        QCOMPARE(dialog->PGC->currentWidget(), dialog->TabLancaAno);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->ComboAno));
        QTest::keyClick(dialog->ComboAno, key);
        // Enter in ComboAno must not open the entry window by itself. Only the press on BTsair
        // below may do that.
        QVERIFY(openedOn.isEmpty());
        // Set before the last press, which may open the entry window. What that press does is
        // checked through openedOn after the click returns.
        steps = true;
        QVERIFY(pressOn(dialog->BTsair, key));
    });
    // Starts the whole chain. The handlers above run while this click is being handled.
    QTest::mouseClick(main_->BTrelMens, Qt::LeftButton);
    QVERIFY(steps);
    // The year was never typed, so 2025 is what ComboAno held when the dialog opened.
    QCOMPARE(openedOn, QStringLiteral("MARÇO/2025"));
}

void TestKeys::login(Qt::Key key) {
    {
        // Scoped so that this connection is closed before the login window reads the user table.
        Database db;
        db.open(app_->databasePath());
        // The password is stored in the form EnDecryptString gives with PasswordKey, the same form
        // the login compares against.
        db.exec(QStringLiteral(
                    "INSERT INTO TB_USUARIO (NOME, SENHA, AUTONOMIA, LOGADO) VALUES ('MARIA', :s, "
                    "'OPERACIONAL', 'N')"),
                {{QStringLiteral("s"), EnDecryptString(QStringLiteral("SEGREDO"), PasswordKey)}});
    }
    // "N" marks nobody logged in. A successful login turns it into "S", as checked at the end.
    main_->Login = QStringLiteral("N");
    auto* login = new TFrmAcesso(main_.get());
    login->show();
    QVERIFY(QTest::qWaitForWindowActive(login));
    login->EDToperador->setFocus();
    QTest::keyClicks(login->EDToperador, QStringLiteral("MARIA"));
    // Each Tab moves the focus one field on. The second one below leaves the focus on BTentrar,
    // which pressOn requires.
    QTest::keyClick(login->EDToperador, Qt::Key_Tab);
    QTest::keyClicks(login->EDTsenha, QStringLiteral("SEGREDO"));
    QTest::keyClick(login->EDTsenha, Qt::Key_Tab);
    // Leaving the password field with Tab must not log in by itself.
    QVERIFY(login->isVisible());
    QVERIFY(pressOn(login->BTentrar, key));
    // Any message means the login was refused. The failure text lists every message shown.
    QVERIFY2(app_->messages().shown.isEmpty(),
             qPrintable(app_->messages().texts().join(QStringLiteral(" | "))));
    QVERIFY(!login->isVisible());
    QCOMPARE(main_->Login, QStringLiteral("S"));
    QCOMPARE(main_->LBusu->text(), QStringLiteral("MARIA"));
}

// A data window's button in a page of fields: " ...." attaches the invoice's document.
void TestKeys::attachButton(Qt::Key key) {
    // A small file with a PDF header serves as the document to attach.
    const QString source = app_->path(QStringLiteral("nota.pdf"));
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 nota");
    }
    auto* w = new TF_NFcompras(main_.get());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Answers the movement-kind question that BTnovo raises: purchases, then OK.
    whenModal<TF_TipoMov>([](TF_TipoMov* kind) {
        QTest::mouseClick(kind->RBcompras, Qt::LeftButton);
        QTest::mouseClick(kind->BTok, Qt::LeftButton);
    });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    // A new record puts the focus on numero. The attach button gets it only through the explicit
    // setFocus below.
    QTRY_VERIFY(w->Entrada.numero->hasFocus());
    w->Entrada.anexo->setFocus();
    QTRY_VERIFY(w->Entrada.anexo->hasFocus());
    // The next file dialog returns this path without showing anything.
    FileDialogs::setNextAnswer(source);
    QVERIFY(pressOn(w->Entrada.anexo, key));
    // The stored answer is used up only if a file dialog was opened, so this proves Enter pressed
    // the attach button.
    QVERIFY(!FileDialogs::hasNextAnswer());
    const QString copy = app_->path(QStringLiteral("DOC/NF_Compras/2025/nota.pdf"));
    QVERIFY(QFileInfo::exists(copy));
    // Exactly one message with the copy's path in native separators. This also means the button
    // ran only once.
    QCOMPARE(app_->messages().texts(),
             QStringList({QStringLiteral("Arquivo copiado com sucesso para: ") +
                          QDir::toNativeSeparators(copy)}));
    QCOMPARE(w->Entrada.nomeArq->text(), QStringLiteral("nota.pdf"));
}

// A button that was already pressed by Enter in its dialog is pressed once, not twice: the
// refused confirmation shows its message a single time.
void TestKeys::placeAndDateConfirma(Qt::Key key) {
    // Opens the entry window for March 2024. Its print button leads to the place-and-date dialog.
    auto* entry = openEntryWindow(main_.get(), QStringLiteral("MARÇO"), QStringLiteral("2024"));
    bool acted = false;
    whenModal<TF_LocalData>([&](TF_LocalData* d) {
        acted = true;
        const auto closing = qScopeGuard([d] {
            if (d->isVisible())
                d->reject();
        });
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->EDTlocal));
        // With the place empty, Enter only moves the focus to BTconfirma.
        QTest::keyClick(d->EDTlocal, key);
        QVERIFY(pressOn(d->BTconfirma, key));
        // A single message: the press on BTconfirma confirmed once, not twice.
        QCOMPARE(app_->messages().texts(), QStringList({QStringLiteral("insira um local Válido")}));
        // A refused confirmation keeps the dialog open for another try.
        QVERIFY(d->isVisible());
        typeText(d->EDTlocal, QStringLiteral("Curitiba"));
        QTest::keyClick(d->EDTlocal, key);
        // With a place filled in, the confirmation goes through and the report is produced.
        QVERIFY(pressOn(d->BTconfirma, key));
    });
    QTest::mouseClick(entry->BTimprime, Qt::LeftButton);
    QVERIFY(acted);
    // One report row and its PDF, named after month and year, show that the report was made once.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO")).toInt(), 1);
    QVERIFY(QFileInfo::exists(app_->path(QStringLiteral("DOC/Relatório Mensal/MARÇO-2024.PDF"))));
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
