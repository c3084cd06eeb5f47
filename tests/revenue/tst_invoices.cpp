// The invoice register, its kind dialog and the invoice-picking dialog, driven as a person would.
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/TF_InfoNF.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/revenue/TF_NFcompras.h"
#include "rendalo/revenue/TF_TipoMov.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Expected states of the register's five buttons as buttonsOf reports them, field by field in the
// order Buttons declares them; each constant names the moment in a test at which it is compared.
constexpr Buttons kOpened{true, false, false, true, false};
constexpr Buttons kRowClicked{false, false, true, true, true};
constexpr Buttons kEditing{false, true, false, true, false};
// Differs from the other four, so a successful save can be told apart from a cancel.
constexpr Buttons kSaved{true, false, false, false, false};
// Holds the same five flags as kOpened: cancelling an edit, or answering No to a delete, leaves
// the buttons as a freshly opened register shows them.
constexpr Buttons kCancelled{true, false, false, true, false};

// The visible tabs of the page control, by object name.
QStringList visiblePages(const QTabWidget* pages) {
    // Tabs hidden with setTabVisible are skipped, so the result lists only the pages a user can
    // reach, in tab order.
    QStringList names;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            names << pages->widget(i)->objectName();
    return names;
}

// The numbers the list shows, top to bottom.
QStringList listedNumbers(const TF_NFcompras* w) {
    QStringList numbers;
    // Reads the grid's model rather than the dataset, so the test sees what is on screen after any
    // filtering the search field has applied.
    const QAbstractItemModel* model = w->DBGrid1->model();
    // Column 0 is taken as the invoice number; an empty model yields an empty list.
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, 0).data().toString();
    return numbers;
}

// One stored invoice's columns by name; empty when there is no invoice of that number.
QVariantMap storedInvoice(const TestApp& app, const QString& numero) {
    // The number is bound as the :n parameter, so numbers such as "A12-3" or "1-2" are matched
    // literally.
    return app.row(QStringLiteral("SELECT * FROM TB_MEI_NFS WHERE NUMERO_NF = :n"),
                   {{QStringLiteral("n"), numero}});
}
} // namespace

// QtTest runs each private slot as one test, calling init before and cleanup after it; a slot
// ending in _data supplies the rows of the slot of the same name without that suffix.
class TestInvoices : public QObject {
    Q_OBJECT
private slots:
    // Builds a fresh program, database and fixed clock for every test, so no test sees another's
    // invoices or messages.
    void init();
    // Undoes everything init and the test created, in an order that frees windows before the data
    // module they read from.
    void cleanup();

    void searchByNumber_data();
    void searchByNumber();
    void clearedSearchListsAllBySupplier();
    void buttonTable();
    void newInvoiceOfEachKind_data();
    void newInvoiceOfEachKind();
    void novoWithoutAKind();
    void dateRule_data();
    void dateRule();
    void typingADate_data();
    void typingADate();
    void alterKeepsTheKind_data();
    void alterKeepsTheKind();
    void attachingTheSameFileTwice_data();
    void attachingTheSameFileTwice();
    void attachCancelledOrFailing();
    void attachingTheStoredCopyItself();
    void deleteAsksWithTheNumber();
    void deleteAnsweredNoRunsCancelar();

    void pickingASupplierWithTwoInvoices_data();
    void pickingASupplierWithTwoInvoices();
    void pickingFromAnEmptyRegister();

private:
    // Writes an invoice straight into the database file, without the register window; an empty
    // nomeArq or an invalid date leaves that column unset, and valor is in Money's units.
    void addInvoice(const QString& numero, const QString& fornecedor, const QString& tipo,
                    const QString& vendaServ, const QString& nomeArq = {}, const QDate& data = {},
                    qint64 valor = 100000);
    // Each call makes a new register window parented to the main window.
    TF_NFcompras* openRegister();
    // Novo, choosing the kind by its radio button's name (none: OK without a choice).
    void novo(TF_NFcompras* w, const QString& radio);
    // Fails the test, naming the number, when the list does not show it.
    void clickRow(TF_NFcompras* w, const QString& numero);
    // Owned here and reset in reverse order of creation in cleanup.
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

void TestInvoices::init() {
    // A new TestApp per test gives each test its own folder and database.
    app_ = std::make_unique<TestApp>();
    // Everything that reads the clock sees 10 June 2025 at 9:00: new pickers start at that date,
    // attachments go under the 2025 folder, and a day typed alone, such as "07", becomes
    // 07/06/2025.
    Clock::setFixed(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    startProgram(*app_, main_, dm_, false);
    // Clears any file-dialog answer a previous test queued but never used.
    FileDialogs::clearNextAnswer();
}

void TestInvoices::cleanup() {
    // Modal dialogs still open would otherwise keep running over windows deleted just below.
    closeLeftoverModals();
    // These are the windows' global pointers; when a window has already freed itself, as Sair
    // does, the pointer is null and deleting it does nothing.
    delete F_NFcompras;
    delete F_InfoNF;
    delete F_LancamentosReceitas;
    FileDialogs::clearNextAnswer();
    // The data module goes before the main window and the TestApp, since the windows above were
    // already deleted and the database belongs to the TestApp.
    dm_.reset();
    main_.reset();
    app_.reset();
}

void TestInvoices::addInvoice(const QString& numero, const QString& fornecedor, const QString& tipo,
                              const QString& vendaServ, const QString& nomeArq, const QDate& data,
                              qint64 valor) {
    // Builds the row with the fixture's chained setters before writing it.
    fixtures::Invoice invoice(numero);
    invoice.supplier(fornecedor).kind(tipo, vendaServ).amount(Money::fromUnits(valor));
    if (!nomeArq.isEmpty())
        invoice.file(nomeArq);
    if (data.isValid())
        invoice.date(data);
    // Writes to the database file the program has open.
    invoice.add(app_->databasePath());
}

TF_NFcompras* TestInvoices::openRegister() {
    // The window is not awaited modally; the test drives it while it is shown.
    auto* w = new TF_NFcompras(main_.get());
    w->show();
    // A timeout only warns, so a slow window manager does not by itself fail the test.
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("invoice register not exposed");
    return w;
}

void TestInvoices::novo(TF_NFcompras* w, const QString& radio) {
    // Set inside the handler, so a kind dialog that never opened fails the test rather than
    // passing silently.
    bool shown = false;
    // The handler has to be registered before the click below, because the kind dialog is modal
    // and the click does not return until the dialog closes.
    whenModal<TF_TipoMov>([&](TF_TipoMov* kind) {
        shown = true;
        // The dialog must open with no kind pre-selected, each time Novo is pressed.
        QVERIFY(!kind->RBcompras->isChecked());
        QVERIFY(!kind->RBvendas->isChecked());
        QVERIFY(!kind->RBservico->isChecked());
        if (!radio.isEmpty()) {
            // Binds button to the radio button of that object name inside the dialog.
            CHILD_OR_RETURN(button, QRadioButton, kind, radio);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // OK is pressed even when no radio was chosen, which is how novoWithoutAKind exercises an
        // empty choice.
        QTest::mouseClick(kind->BTok, Qt::LeftButton);
    });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    // A failed QVERIFY inside the handler returns only from the handler, so this check also
    // ensures the dialog was reached at all.
    QVERIFY(shown);
}

void TestInvoices::clickRow(TF_NFcompras* w, const QString& numero) {
    // indexOf gives -1 when the number is not listed; the cast turns the qsizetype into the int
    // the model index needs.
    const int row = static_cast<int>(listedNumbers(w).indexOf(numero));
    QVERIFY2(row >= 0, qPrintable(numero));
    // Rectangle of the number cell of that row, in viewport coordinates.
    const QRect cell = w->DBGrid1->visualRect(w->DBGrid1->model()->index(row, 0));
    // Mouse clicks of an item view are handled by its viewport, so the click goes there at the
    // cell's centre, as a user's would.
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestInvoices::searchByNumber_data() {
    // Shared rows: each supplies the text typed into the search field and the numbers it should
    // list.
    invoiceNumberSearches();
}

void TestInvoices::searchByNumber() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // Five numbers sharing the digits 1 and 2 in different places and with separators, so a search
    // for part of a number is told apart from a search for the whole one.
    for (const QString& n : {QStringLiteral("12"), QStringLiteral("21"), QStringLiteral("112"),
                             QStringLiteral("A12-3"), QStringLiteral("1-2")})
        addInvoice(n, QStringLiteral("FORNECEDOR"), QStringLiteral("entrada"),
                   QStringLiteral("venda"));
    TF_NFcompras* w = openRegister();
    // Typed key by key, so every keystroke's filtering runs as it would for a user.
    QTest::keyClicks(w->EDTpesq, text);
    QStringList listed = listedNumbers(w);
    // Both lists are sorted so that only which invoices are listed is compared, not their order.
    listed.sort();
    found.sort();
    QCOMPARE(listed, found);
    // No message box may appear while searching; on failure the texts shown are listed in the
    // report.
    QVERIFY2(app_->messages().shown.isEmpty(),
             qPrintable(app_->messages().texts().join(QStringLiteral(" | "))));
}

void TestInvoices::clearedSearchListsAllBySupplier() {
    addInvoice(QStringLiteral("1"), QStringLiteral("CARLOS"), QStringLiteral("entrada"),
               QStringLiteral("venda"));
    addInvoice(QStringLiteral("2"), QStringLiteral("ANA"), QStringLiteral("saida"),
               QStringLiteral("venda"));
    addInvoice(QStringLiteral("3"), QStringLiteral("BRUNO"), QStringLiteral("saida"),
               QStringLiteral("serviço"));
    // Another window left the shared query on a statement of its own.
    DM->QRcompras->setSql(QStringLiteral("select * from TB_MEI_NFS where NUMERO_NF = '3'"));
    // The register must set its own statement: all three invoices are listed below, not only the
    // "3" the stale query selected.
    TF_NFcompras* w = openRegister();
    QCOMPARE(w->windowTitle(), QStringLiteral("Minhas Compras"));
    // Listed by supplier name, not by number: ANA has 2, BRUNO has 3, CARLOS has 1.
    QCOMPARE(listedNumbers(w),
             QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    // Only the list page shows; the three kind pages stay hidden until Novo or Alterar.
    QCOMPARE(visiblePages(w->PGC), QStringList({QStringLiteral("TabLista")}));
    // Focus arrives through the event loop after show, so it is polled.
    QTRY_VERIFY(w->EDTpesq->hasFocus());
    // The focus highlighter marks the search field as the focused widget.
    QCOMPARE(w->ProCode->highlighted(), w->EDTpesq);
    // Typing "3" filters the list down to invoice 3 alone.
    QTest::keyClicks(w->EDTpesq, QStringLiteral("3"));
    QCOMPARE(listedNumbers(w), QStringList({QStringLiteral("3")}));
    // Emptying the search with Backspace brings back every invoice in supplier order, not just an
    // unfiltered leftover.
    QTest::keyClick(w->EDTpesq, Qt::Key_Backspace);
    QCOMPARE(listedNumbers(w),
             QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
}

void TestInvoices::buttonTable() {
    addInvoice(QStringLiteral("77"), QStringLiteral("ANA"), QStringLiteral("saida"),
               QStringLiteral("serviço"));
    TF_NFcompras* w = openRegister();
    QCOMPARE(buttonsOf(w), kOpened);
    // The button captions are compared exactly, trailing spaces and accent included.
    QCOMPARE(w->BTnovo->text(), QStringLiteral("&Novo     "));
    QCOMPARE(w->BTexclui->text(), QStringLiteral("&Excluír   "));

    // Clicking a row moves the shared dataset to that invoice, checked just below.
    clickRow(w, QStringLiteral("77"));
    QCOMPARE(buttonsOf(w), kRowClicked);
    QCOMPARE(DM->TBcompras->asString(QStringLiteral("NUMERO_NF")), QStringLiteral("77"));
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), kEditing);
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    // Cancelling returns to the opened state and the list page, and leaves the dataset browsing,
    // not editing.
    QCOMPARE(buttonsOf(w), kCancelled);
    QCOMPARE(visiblePages(w->PGC), QStringList({QStringLiteral("TabLista")}));
    QCOMPARE(DM->TBcompras->state(), Dataset::State::Browse);

    // A purchase is inserted; only its number is typed before saving.
    novo(w, QStringLiteral("RBcompras"));
    QCOMPARE(buttonsOf(w), kEditing);
    QTest::keyClicks(w->Entrada.numero, QStringLiteral("78"));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), kSaved);
    QCOMPARE(visiblePages(w->PGC), QStringList({QStringLiteral("TabLista")}));
    QTRY_VERIFY(w->EDTpesq->hasFocus());
    // A save shows exactly one message.
    QCOMPARE(app_->messages().texts(), QStringList({QStringLiteral("DADOS GRAVADOS COM SUCESSO")}));
    // The stored 77 and the new 78.
    QCOMPARE(listedNumbers(w).size(), 2);

    // Sair frees the window and takes its highlighter with it.
    const FocusHighlight* highlighter = w->ProCode;
    // Checked before Sair, so the next checks show the highlighter went away with the window and
    // was not just never installed.
    QVERIFY(highlighter->installed());
    QTest::mouseClick(w->BTsair, Qt::LeftButton);
    // Polled until the global pointer is cleared, since the window is freed after the click
    // returns.
    QTRY_VERIFY(!F_NFcompras);
    QVERIFY(FocusHighlight::current() != highlighter);
}

void TestInvoices::newInvoiceOfEachKind_data() {
    // Per kind: the radio to choose, the page that must be the only one visible, its tab index and
    // caption, the label of its party field, and the TIPO and VENDA_SERV pair it stores.
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("partyLabel");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("vendaServ");
    // A purchase stores TIPO "entrada" with VENDA_SERV "venda", the same VENDA_SERV as a sale;
    // only TIPO tells them apart.
    QTest::newRow("purchase") << QStringLiteral("RBcompras") << QStringLiteral("TabEntradas") << 1
                              << QStringLiteral("NF entrada")
                              << QStringLiteral("* NOME DO FORNECEDOR") << QStringLiteral("entrada")
                              << QStringLiteral("venda");
    // Unlike the other two, the sale's party label carries no leading asterisk.
    QTest::newRow("sale") << QStringLiteral("RBvendas") << QStringLiteral("TabSaidaVenda") << 3
                          << QStringLiteral("NF Venda") << QStringLiteral("NOME DO CLIENTE")
                          << QStringLiteral("saida") << QStringLiteral("venda");
    QTest::newRow("service") << QStringLiteral("RBservico") << QStringLiteral("TabSaidaServ") << 2
                             << QStringLiteral("NF Serviço")
                             << QStringLiteral("* TOMADOR DO SERVIÇO") << QStringLiteral("saida")
                             << QStringLiteral("serviço");
}

void TestInvoices::newInvoiceOfEachKind() {
    QFETCH(QString, radio);
    QFETCH(QString, page);
    QFETCH(int, index);
    QFETCH(QString, tab);
    QFETCH(QString, partyLabel);
    QFETCH(QString, tipo);
    QFETCH(QString, vendaServ);
    TF_NFcompras* w = openRegister();
    novo(w, radio);
    // Tab indexes: 1 purchase, 2 service, 3 sale.
    QCOMPARE(w->PGC->currentIndex(), index);
    QCOMPARE(w->PGC->tabText(index), tab);
    QCOMPARE(visiblePages(w->PGC), QStringList({page}));
    // The page's own fields, looked up by the tab index of that kind.
    TF_NFcompras::KindPage& p = w->pageAt(index);
    QCOMPARE(p.partyLabel->text(), partyLabel);
    // Novo puts the caret in the number field of the chosen page.
    QTRY_VERIFY(p.numero->hasFocus());
    // The kind's pair is filled in for the user and cannot be edited.
    QCOMPARE(p.ref->text(), tipo);
    QCOMPARE(p.tipo->text(), vendaServ);
    QVERIFY(p.ref->isReadOnly() && p.tipo->isReadOnly());

    QTest::keyClicks(p.numero, QStringLiteral("NF-9"));
    // Text with accents and an ampersand is entered with typeText, while plain digits use
    // keyClicks.
    typeText(p.party, QStringLiteral("João & Filhos"));
    // Typed in Brazilian format: the dot groups thousands and the comma marks decimals.
    QTest::keyClicks(p.valor, QStringLiteral("1.234,56"));
    typeText(p.obs, QStringLiteral("observação"));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(), QStringList({QStringLiteral("DADOS GRAVADOS COM SUCESSO")}));

    const QVariantMap row = storedInvoice(*app_, QStringLiteral("NF-9"));
    QCOMPARE(row.value(QStringLiteral("TIPO")).toString(), tipo);
    QCOMPARE(row.value(QStringLiteral("VENDA_SERV")).toString(), vendaServ);
    QCOMPARE(row.value(QStringLiteral("FORNECEDOR")).toString(), QStringLiteral("João & Filhos"));
    // VALOR holds ten-thousandths: 1.234,56 is 1234.56, stored as 12345600.
    QCOMPARE(row.value(QStringLiteral("VALOR")).toLongLong(), 12345600LL);
    QCOMPARE(row.value(QStringLiteral("OBS")).toString(), QStringLiteral("observação"));
    // Neither the picker nor Enter was touched: no date, month or year.
    QVERIFY(row.value(QStringLiteral("DATA")).isNull());
    QVERIFY(row.value(QStringLiteral("PERIODO")).isNull());
    QVERIFY(row.value(QStringLiteral("ANO")).isNull());
    // The saved invoice appears in the list as the only one.
    QCOMPARE(listedNumbers(w), QStringList({QStringLiteral("NF-9")}));
}

void TestInvoices::novoWithoutAKind() {
    TF_NFcompras* w = openRegister();
    // OK without a choice must change nothing: no kind kept, the list page only, the opened
    // buttons, and no insert started.
    novo(w, {});
    QCOMPARE(w->pTipoSelNota, QString());
    QCOMPARE(visiblePages(w->PGC), QStringList({QStringLiteral("TabLista")}));
    QCOMPARE(buttonsOf(w), kOpened);
    // Compared as a bool so that any state other than Insert passes.
    QCOMPARE(DM->TBcompras->state() == Dataset::State::Insert, false);

    novo(w, QStringLiteral("RBvendas"));
    QCOMPARE(visiblePages(w->PGC), QStringList({QStringLiteral("TabSaidaVenda")}));
    // Cancel leaves the sale kind selected, which the next Novo relies on.
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    QCOMPARE(visiblePages(w->PGC), QStringList({QStringLiteral("TabLista")}));
    // The kind stays chosen: OK without a choice opens the sale page again.
    novo(w, {});
    QCOMPARE(visiblePages(w->PGC), QStringList({QStringLiteral("TabSaidaVenda")}));
    // The second Novo does start an insert, on the sale page, with the sale's TIPO filled in.
    QCOMPARE(DM->TBcompras->state(), Dataset::State::Insert);
    QCOMPARE(w->Venda.ref->text(), QStringLiteral("saida"));
    QCOMPARE(buttonsOf(w), kEditing);
}

void TestInvoices::dateRule_data() {
    // How the date is given: "picker" changes the sale picker, "enter" presses Enter in the value
    // field, "obs" presses Enter in OBS; then the DATA, PERIODO and ANO expected in the stored
    // row.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<int>("ano");
    // Changing the picker fills month and year at once: 15 March 2024 gives MARÇO and 2024.
    QTest::newRow("picker changed") << QStringLiteral("picker") << QStringLiteral("2024-03-15")
                                    << QStringLiteral("MARÇO") << 2024;
    // The picker was set to 1 December 2023 with its signals blocked; Enter in the value field
    // moves focus onto the picker and the row gets DEZEMBRO 2023.
    QTest::newRow("Enter in the value field")
        << QStringLiteral("enter") << QStringLiteral("2023-12-01") << QStringLiteral("DEZEMBRO")
        << 2023;
    // Enter in OBS stores no date: DATA and PERIODO come back as empty strings and ANO as 0 from a
    // null column.
    QTest::newRow("Enter in OBS only moves on")
        << QStringLiteral("obs") << QStringLiteral("") << QStringLiteral("") << 0;
}

void TestInvoices::dateRule() {
    QFETCH(QString, how);
    QFETCH(QString, data);
    QFETCH(QString, periodo);
    QFETCH(int, ano);
    TF_NFcompras* w = openRegister();
    // The other pages' pickers hold other dates; only the sale page's one counts.
    w->DateI->setDate(QDate(2020, 1, 5));
    w->DataServ->setDate(QDate(2021, 2, 6));
    // Opened as a sale, so DataVend is the picker whose date must reach the row.
    novo(w, QStringLiteral("RBvendas"));
    QTest::keyClicks(w->Venda.numero, QStringLiteral("V1"));

    if (how == QStringLiteral("picker")) {
        // Focused first, so the date change below happens on the focused picker, as a user's edit
        // would.
        w->DataVend->setFocus();
        w->DataVend->setDate(QDate(2024, 3, 15));
        // The page's year and month fields follow the picker's change immediately, before any
        // save.
        QCOMPARE(w->Venda.ano->text(), QStringLiteral("2024"));
        QCOMPARE(w->Venda.periodo->text(), QStringLiteral("MARÇO"));
    } else {
        {
            // Blocks the picker's signals only inside this scope, so the new date reaches no
            // handler and cannot fill month and year by itself.
            const QSignalBlocker quiet(w->DataVend);
            w->DataVend->setDate(QDate(2023, 12, 1));
        }
        QLineEdit* field =
            how == QStringLiteral("enter") ? static_cast<QLineEdit*>(w->Venda.valor) : w->Venda.obs;
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // "15" goes into whichever field is focused: the value in one case, the text of OBS in the
        // other.
        QTest::keyClicks(field, QStringLiteral("15"));
        QTest::keyClick(field, Qt::Key_Return);
        // In both cases Enter moves the focus on; only in the value-field case must it land on the
        // sale picker.
        QTRY_VERIFY(!field->hasFocus());
        if (how == QStringLiteral("enter"))
            QVERIFY(w->DataVend->hasFocus());
    }
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    const QVariantMap row = storedInvoice(*app_, QStringLiteral("V1"));
    if (how == QStringLiteral("enter"))
        QCOMPARE(row.value(QStringLiteral("VALOR")).toLongLong(), 150000LL);
    if (how == QStringLiteral("obs"))
        QCOMPARE(row.value(QStringLiteral("OBS")).toString(), QStringLiteral("15"));
    // DATA is read as text in ISO form, for example "2024-03-15".
    QCOMPARE(row.value(QStringLiteral("DATA")).toString(), data);
    QCOMPARE(row.value(QStringLiteral("PERIODO")).toString(), periodo);
    QCOMPARE(row.value(QStringLiteral("ANO")).toInt(), ano);
}

void TestInvoices::typingADate_data() {
    // Per row: the kind to choose, the object name of that page's picker, whether the picker
    // already has focus before the click, the keys typed, the text the picker must then show, and
    // the month name expected.
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("periodo");

    // Digits alone fill day, month and year in turn: "05012025" shows 05/01/2025.
    QTest::newRow("purchase, digits only")
        << QStringLiteral("RBcompras") << QStringLiteral("DateI") << true
        << QStringLiteral("05012025") << QStringLiteral("05/01/2025") << QStringLiteral("JANEIRO");
    QTest::newRow("purchase, digits only, the click gives the focus")
        << QStringLiteral("RBcompras") << QStringLiteral("DateI") << false
        << QStringLiteral("05012025") << QStringLiteral("05/01/2025") << QStringLiteral("JANEIRO");
    QTest::newRow("service, with separators")
        << QStringLiteral("RBservico") << QStringLiteral("DataServ") << true
        << QStringLiteral("05/01/2025") << QStringLiteral("05/01/2025")
        << QStringLiteral("JANEIRO");
    QTest::newRow("sale, with separators, the click gives the focus")
        << QStringLiteral("RBvendas") << QStringLiteral("DataVend") << false
        << QStringLiteral("05/01/2025") << QStringLiteral("05/01/2025")
        << QStringLiteral("JANEIRO");
    // Single digits followed by a separator are padded: "5/1/2025" shows 05/01/2025.
    QTest::newRow("sale, one-digit day and month")
        << QStringLiteral("RBvendas") << QStringLiteral("DataVend") << true
        << QStringLiteral("5/1/2025") << QStringLiteral("05/01/2025") << QStringLiteral("JANEIRO");
    // The picker shows June, which has no 31st: the day waits for the month typed after it.
    QTest::newRow("a day the month shown lacks")
        << QStringLiteral("RBcompras") << QStringLiteral("DateI") << true
        << QStringLiteral("31/12/2024") << QStringLiteral("31/12/2024")
        << QStringLiteral("DEZEMBRO");
    // "24" becomes 2024; 29 February is accepted because 2024 is a leap year.
    QTest::newRow("two-digit year") << QStringLiteral("RBvendas") << QStringLiteral("DataVend")
                                    << true << QStringLiteral("29/02/24")
                                    << QStringLiteral("29/02/2024") << QStringLiteral("FEVEREIRO");
    // With only the day typed, month and year stay those of the fixed clock: "07" gives 07/06/2025
    // and JUNHO.
    QTest::newRow("the day alone")
        << QStringLiteral("RBservico") << QStringLiteral("DataServ") << true << QStringLiteral("07")
        << QStringLiteral("07/06/2025") << QStringLiteral("JUNHO");
}

// A click into the day of a picker and a date typed over it: the picker, the page's month and
// year, and the stored row all take the typed date.
void TestInvoices::typingADate() {
    QFETCH(QString, radio);
    QFETCH(QString, picker);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, periodo);
    QFETCH(bool, focused);
    // The date expected in the picker and the stored row, parsed from the shown text.
    const QDate expected = QDate::fromString(shown, QStringLiteral("dd/MM/yyyy"));

    TF_NFcompras* w = openRegister();
    novo(w, radio);
    // The picker of the chosen page, found by its object name.
    CHILD_OR_RETURN(dates, QDateEdit, w, picker);
    QVERIFY(dates->isVisible());
    // Each picker starts at the fixed clock's date, 10 June 2025, which is why the day-alone row
    // keeps June 2025.
    QCOMPARE(dates->date(), QDate(2025, 6, 10));
    TF_NFcompras::KindPage* page = nullptr;
    // Finds the page whose picker is the one under test, so its month, year and number fields can
    // be checked.
    for (TF_NFcompras::KindPage* p : {&w->Entrada, &w->Servico, &w->Venda})
        if (p->picker == dates)
            page = p;
    QVERIFY(page);
    // Given a number so the save below stores a row that can be looked up.
    QTest::keyClicks(page->numero, QStringLiteral("NF-1"));

    // The picker already has the focus (reached by Tab) when the user clicks into its day, which
    // puts the caret there; or the click is what gives it the focus.
    if (focused) {
        // Tab from the value field must reach the picker, so the click below lands on an already
        // focused widget.
        page->valor->setFocus();
        QTRY_VERIFY(page->valor->hasFocus());
        QTest::keyClick(page->valor, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dates));
    }
    // The click reaches the text inside the picker, between the two digits of the day.
    auto* text = dates->findChild<QLineEdit*>();
    QVERIFY(text);
    // Two pixels past the left edge plus one digit's width puts the click between the two digits
    // of the day in dd/MM/yyyy.
    const int x = text->contentsRect().left() + 2 +
                  text->fontMetrics().horizontalAdvance(QStringLiteral("1"));
    // Clicked at mid-height of the text field.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dates));
    // Whichever way it got focus, the click must leave the day section current, so typing starts
    // with the day.
    QCOMPARE(dates->currentSection(), QDateTimeEdit::DaySection);
    QTest::keyClicks(dates, typed);
    // Checked as text and as a date, so a padded display over a wrong date would still fail.
    QCOMPARE(dates->text(), shown);
    QCOMPARE(dates->date(), expected);
    // The page's month and year follow the typed date before saving, not only the picker.
    QCOMPARE(page->periodo->text(), periodo);
    QCOMPARE(page->ano->text(), QString::number(expected.year()));

    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    const QVariantMap row = storedInvoice(*app_, QStringLiteral("NF-1"));
    // The stored date matches the typed one, in ISO form.
    QCOMPARE(row.value(QStringLiteral("DATA")).toString(), expected.toString(Qt::ISODate));
    QCOMPARE(row.value(QStringLiteral("PERIODO")).toString(), periodo);
    QCOMPARE(row.value(QStringLiteral("ANO")).toInt(), expected.year());
}

void TestInvoices::alterKeepsTheKind_data() {
    // Per row: the stored TIPO and VENDA_SERV pair, the page Alterar must open and the kind name
    // it must set.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("vendaServ");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("kind");
    QTest::newRow("sale") << QStringLiteral("saida") << QStringLiteral("venda")
                          << QStringLiteral("TabSaidaVenda") << QStringLiteral("venda");
    QTest::newRow("purchase") << QStringLiteral("entrada") << QStringLiteral("venda")
                              << QStringLiteral("TabEntradas") << QStringLiteral("compra");
    QTest::newRow("service") << QStringLiteral("saida") << QStringLiteral("serviço")
                             << QStringLiteral("TabSaidaServ") << QStringLiteral("serviço");
    // A pair matching no kind opens the purchase page and leaves the kind name empty.
    QTest::newRow("unknown pair") << QStringLiteral("outro") << QStringLiteral("x")
                                  << QStringLiteral("TabEntradas") << QStringLiteral("");
}

void TestInvoices::alterKeepsTheKind() {
    QFETCH(QString, tipo);
    QFETCH(QString, vendaServ);
    QFETCH(QString, page);
    QFETCH(QString, kind);
    // The invoice has a date, 20 May 2024, so the test can check that Alterar and Enter do not
    // replace it.
    addInvoice(QStringLiteral("500"), QStringLiteral("ANA"), tipo, vendaServ, {},
               QDate(2024, 5, 20));
    TF_NFcompras* w = openRegister();
    clickRow(w, QStringLiteral("500"));
    // The selected invoice's date is shown in day/month/year form.
    QCOMPARE(w->DBEdataRef->text(), QStringLiteral("20/05/2024"));
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    QCOMPARE(visiblePages(w->PGC), QStringList({page}));
    // The visible page is also the current one, not just the only one visible.
    QCOMPARE(w->PGC->currentWidget()->objectName(), page);
    // The kind name is derived from the stored pair, for example saida with serviço gives
    // "serviço".
    QCOMPARE(w->pTipoSelNota, kind);
    QCOMPARE(buttonsOf(w), kEditing);
    // The page of whatever kind Alterar chose, taken from its current tab index.
    TF_NFcompras::KindPage& p = w->pageAt(w->PGC->currentIndex());
    QTRY_VERIFY(p.numero->hasFocus());
    QCOMPARE(p.ref->text(), tipo);

    // Confirming a field with Enter keeps the invoice's own date.
    p.party->setFocus();
    // The old supplier name is selected so the typed name replaces it.
    p.party->selectAll();
    QTest::keyClicks(p.party, QStringLiteral("BEATRIZ"));
    QTest::keyClick(p.party, Qt::Key_Return);
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    const QVariantMap row = storedInvoice(*app_, QStringLiteral("500"));
    QCOMPARE(row.value(QStringLiteral("FORNECEDOR")).toString(), QStringLiteral("BEATRIZ"));
    QCOMPARE(row.value(QStringLiteral("TIPO")).toString(), tipo);
    QCOMPARE(row.value(QStringLiteral("VENDA_SERV")).toString(), vendaServ);
    // The original date and its month MAIO survive both Enter and the save.
    QCOMPARE(row.value(QStringLiteral("DATA")).toString(), QStringLiteral("2024-05-20"));
    QCOMPARE(row.value(QStringLiteral("PERIODO")).toString(), QStringLiteral("MAIO"));
}

void TestInvoices::attachingTheSameFileTwice_data() {
    // Answer to the question asked when a file of the same name is already in the folder.
    QTest::addColumn<bool>("replace");
    QTest::newRow("No keeps the first copy") << false;
    QTest::newRow("Yes replaces it") << true;
}

void TestInvoices::attachingTheSameFileTwice() {
    QFETCH(bool, replace);
    // Two sources with the same file name and different contents, so the copy on disk shows which
    // one won.
    const QString first = app_->path(QStringLiteral("origem/um/nf.pdf"));
    const QString second = app_->path(QStringLiteral("origem/dois/nf.pdf"));
    writeFile(first, "primeira");
    writeFile(second, "segunda");
    // Attachments are copied into the DOC/NF_Compras folder of the fixed clock's year, 2025.
    const QString folder = app_->path(QStringLiteral("DOC/NF_Compras/2025/"));
    const QString target = folder + QStringLiteral("nf.pdf");

    TF_NFcompras* w = openRegister();
    novo(w, QStringLiteral("RBcompras"));
    QTest::keyClicks(w->Entrada.numero, QStringLiteral("A"));
    // The folder is that of the year of attaching, not of the invoice.
    w->DateI->setDate(QDate(2023, 4, 1));
    // The next file dialog opened returns the first source without showing anything.
    FileDialogs::setNextAnswer(first);
    QTest::mouseClick(w->Entrada.anexo, Qt::LeftButton);
    QCOMPARE(readBytes(target), QByteArray("primeira"));
    // Only the file name, not its folder, goes into the page's file-name field.
    QCOMPARE(w->Entrada.nomeArq->text(), QStringLiteral("nf.pdf"));
    QCOMPARE(app_->messages().texts(),
             QStringList({QStringLiteral("Arquivo copiado com sucesso para: ") +
                          QDir::toNativeSeparators(target)}));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(storedInvoice(*app_, QStringLiteral("A")).value(QStringLiteral("NOME_ARQ")).toString(),
             QStringLiteral("nf.pdf"));

    // Cleared so that the question is the first message of the second attachment.
    app_->messages().shown.clear();
    novo(w, QStringLiteral("RBservico"));
    QTest::keyClicks(w->Servico.numero, QStringLiteral("B"));
    // Queued before the click: the question is asked while the click is being handled.
    app_->messages().answers.enqueue(replace);
    FileDialogs::setNextAnswer(second);
    QTest::mouseClick(w->Servico.anexo, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.first().kind, QStringLiteral("question"));
    QCOMPARE(app_->messages().shown.first().text,
             QStringLiteral("O arquivo \"nf.pdf\" já existe em ") +
                 QDir::toNativeSeparators(folder) + QStringLiteral("\r\nDeseja substituí-lo?"));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    const QVariantMap row = storedInvoice(*app_, QStringLiteral("B"));
    if (replace) {
        QCOMPARE(readBytes(target), QByteArray("segunda"));
        QCOMPARE(row.value(QStringLiteral("NOME_ARQ")).toString(), QStringLiteral("nf.pdf"));
        // The question is skipped; after it come the copy's success message and the save's.
        QCOMPARE(app_->messages().texts().mid(1),
                 QStringList({QStringLiteral("Arquivo copiado com sucesso para: ") +
                                  QDir::toNativeSeparators(target),
                              QStringLiteral("DADOS GRAVADOS COM SUCESSO")}));
    } else {
        QCOMPARE(readBytes(target), QByteArray("primeira"));
        // Answering No attaches nothing to the second invoice: its file-name column stays null.
        QVERIFY(row.value(QStringLiteral("NOME_ARQ")).isNull());
        QCOMPARE(app_->messages().texts().mid(1),
                 QStringList({QStringLiteral("DADOS GRAVADOS COM SUCESSO")}));
    }
    // Either way the folder holds a single file, not a renamed second copy.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("nf.pdf")}));
}

void TestInvoices::attachCancelledOrFailing() {
    TF_NFcompras* w = openRegister();
    novo(w, QStringLiteral("RBvendas"));
    QTest::keyClicks(w->Venda.numero, QStringLiteral("C"));
    // A cancelled dialog ends the action before any folder is made.
    FileDialogs::setNextAnswer(QString());
    QTest::mouseClick(w->Venda.anexo, Qt::LeftButton);
    // No message is shown and no DOC folder is created.
    QVERIFY(app_->messages().shown.isEmpty());
    QVERIFY(!QDir(app_->path(QStringLiteral("DOC"))).exists());

    // A folder in the place of the copy: replacing it cannot work.
    const QString source = app_->path(QStringLiteral("origem/nf.pdf"));
    writeFile(source, "conteudo");
    // A directory named like the copy stands where the file would be written.
    QVERIFY(QDir().mkpath(app_->path(QStringLiteral("DOC/NF_Compras/2025/nf.pdf"))));
    // Yes to replacing, so the failure comes from the copy itself, not from a No.
    app_->messages().answers.enqueue(true);
    FileDialogs::setNextAnswer(source);
    QTest::mouseClick(w->Venda.anexo, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("error"));
    QCOMPARE(app_->messages().shown.last().text, QStringLiteral("Falha ao copiar o arquivo!"));
    // After a failed copy the file name is not filled in, and the saved row has none.
    QCOMPARE(w->Venda.nomeArq->text(), QString());
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QVERIFY(storedInvoice(*app_, QStringLiteral("C")).value(QStringLiteral("NOME_ARQ")).isNull());
}

void TestInvoices::attachingTheStoredCopyItself() {
    // Choosing the copy that already lies in the folder and answering Yes keeps it whole.
    const QString target = app_->path(QStringLiteral("DOC/NF_Compras/2025/nota.xml"));
    // The source chosen below is this very file, so a copy onto itself must leave its contents
    // intact.
    writeFile(target, "<nota/>");
    TF_NFcompras* w = openRegister();
    novo(w, QStringLiteral("RBcompras"));
    QTest::keyClicks(w->Entrada.numero, QStringLiteral("D"));
    app_->messages().answers.enqueue(true);
    FileDialogs::setNextAnswer(target);
    QTest::mouseClick(w->Entrada.anexo, Qt::LeftButton);
    QCOMPARE(readBytes(target), QByteArray("<nota/>"));
    QCOMPARE(w->Entrada.nomeArq->text(), QStringLiteral("nota.xml"));
    // The action ends with an information message, not an error.
    QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("information"));
}

void TestInvoices::deleteAsksWithTheNumber() {
    const QString file = app_->path(QStringLiteral("DOC/NF_Compras/2025/a.pdf"));
    // A file already lies in the attachment folder under the name invoice 555 stores.
    writeFile(file, "documento");
    addInvoice(QStringLiteral("555"), QStringLiteral("ANA"), QStringLiteral("entrada"),
               QStringLiteral("venda"), QStringLiteral("a.pdf"));
    addInvoice(QStringLiteral("556"), QStringLiteral("BIA"), QStringLiteral("saida"),
               QStringLiteral("venda"));
    TF_NFcompras* w = openRegister();
    // Clicking 556 first and then 555 ensures the delete acts on the row clicked last, not on the
    // first row.
    clickRow(w, QStringLiteral("556"));
    clickRow(w, QStringLiteral("555"));
    app_->messages().answers.enqueue(true);
    QTest::mouseClick(w->BTexclui, Qt::LeftButton);
    // The question quotes the number in brackets after a carriage return; the success message
    // follows the Yes.
    QCOMPARE(app_->messages().texts(),
             QStringList({QStringLiteral(" DESEJA REALMENTE EXCLUIR ESTE LANÇAMENTO ? \r[ 555 ]"),
                          QStringLiteral("REGISTRO APAGADO COM SUCESSO ! ")}));
    QVERIFY(storedInvoice(*app_, QStringLiteral("555")).isEmpty());
    QVERIFY(!storedInvoice(*app_, QStringLiteral("556")).isEmpty());
    QCOMPARE(listedNumbers(w), QStringList({QStringLiteral("556")}));
    // Deleting an invoice leaves its attached file on disk.
    QCOMPARE(readBytes(file), QByteArray("documento"));
    // After the delete the buttons are those of a clicked row.
    QCOMPARE(buttonsOf(w), kRowClicked);

    // Changing the deleted invoice afterwards fails openly instead of reporting a save.
    app_->messages().shown.clear();
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    // Save is clicked only if Alterar enabled it.
    if (w->BTsalvar->isEnabled())
        QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QVERIFY(!app_->messages().texts().contains(QStringLiteral("DADOS GRAVADOS COM SUCESSO")));
    // The first message after the delete must be an error.
    QCOMPARE(app_->messages().shown.first().kind, QStringLiteral("error"));
    // Only 556 remains: changing the deleted invoice does not store it again.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_NFS")).toInt(), 1);
}

void TestInvoices::deleteAnsweredNoRunsCancelar() {
    addInvoice(QStringLiteral("555"), QStringLiteral("ANA"), QStringLiteral("entrada"),
               QStringLiteral("venda"));
    addInvoice(QStringLiteral("600"), QStringLiteral("BIA"), QStringLiteral("entrada"),
               QStringLiteral("venda"));
    TF_NFcompras* w = openRegister();
    // "55" lists only 555, as 600 does not contain it.
    QTest::keyClicks(w->EDTpesq, QStringLiteral("55"));
    clickRow(w, QStringLiteral("555"));
    // No to the delete question.
    app_->messages().answers.enqueue(false);
    QTest::mouseClick(w->BTexclui, Qt::LeftButton);
    QCOMPARE(
        app_->messages().texts(),
        QStringList({QStringLiteral(" DESEJA REALMENTE EXCLUIR ESTE LANÇAMENTO ? \r[ 555 ]")}));
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_NFS")).toInt(), 2);
    // A No runs Cancelar: the buttons go back to the opened state, the search is cleared, both
    // invoices are listed again in supplier order (ANA's 555, then BIA's 600), and focus returns
    // to the search field.
    QCOMPARE(buttonsOf(w), kCancelled);
    QCOMPARE(w->EDTpesq->text(), QString());
    QCOMPARE(listedNumbers(w), QStringList({QStringLiteral("555"), QStringLiteral("600")}));
    QTRY_VERIFY(w->EDTpesq->hasFocus());
}

namespace {
// The texts of a combo box's items, in order.
QStringList itemsOf(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
} // namespace

void TestInvoices::pickingASupplierWithTwoInvoices_data() {
    // Whether the picking dialog is opened over an entry window, which receives the chosen number,
    // or over the main window alone.
    QTest::addColumn<bool>("entryWindow");
    QTest::newRow("from the entry window") << true;
    QTest::newRow("on its own") << false;
}

void TestInvoices::pickingASupplierWithTwoInvoices() {
    QFETCH(bool, entryWindow);
    // ACME has two invoices, 100 and 200; 200 is worth 755000 ten-thousandths, which the grid
    // shows as 75,50.
    addInvoice(QStringLiteral("100"), QStringLiteral("ACME"), QStringLiteral("entrada"),
               QStringLiteral("venda"), QStringLiteral("a.pdf"), {}, 120000);
    addInvoice(QStringLiteral("300"), QStringLiteral("BETA"), QStringLiteral("saida"),
               QStringLiteral("serviço"), QStringLiteral("c.pdf"));
    addInvoice(QStringLiteral("200"), QStringLiteral("ACME"), QStringLiteral("saida"),
               QStringLiteral("venda"), QStringLiteral("b.pdf"), {}, 755000);
    TF_LancamentosReceitas* entry = nullptr;
    if (entryWindow) {
        entry = new TF_LancamentosReceitas(main_.get());
        // A known value, so the test can see when the picker overwrites it.
        entry->pNumeroNFcompra = QStringLiteral("anterior");
    }
    // The entry window is the parent only in the first row; otherwise the main window is.
    auto* picking = new TF_InfoNF(entry ? static_cast<QWidget*>(entry) : main_.get());
    picking->show();
    QVERIFY(QTest::qWaitForWindowExposed(picking));
    QCOMPARE(picking->windowTitle(), QStringLiteral("Dados da NF"));
    // One entry per invoice with repeats kept; here ACME, BETA, ACME follows the order the
    // invoices were added, not their numbers.
    QCOMPARE(itemsOf(picking->ComboForn),
             QStringList({QStringLiteral("ACME"), QStringLiteral("BETA"), QStringLiteral("ACME")}));
    // Nothing is chosen at first: no supplier, no numbers, no grid.
    QCOMPARE(picking->ComboForn->currentText(), QString());
    QCOMPARE(picking->ComboNF->count(), 0);
    QVERIFY(!picking->gridAttached());

    picking->ComboForn->setFocus();
    // Down moves from no selection to the first item, the first ACME.
    QTest::keyClick(picking->ComboForn, Qt::Key_Down);
    QCOMPARE(picking->ComboForn->currentText(), QStringLiteral("ACME"));
    // Choosing a supplier lists that supplier's invoice numbers, with none selected yet.
    QCOMPARE(itemsOf(picking->ComboNF),
             QStringList({QStringLiteral("100"), QStringLiteral("200")}));
    QCOMPARE(picking->ComboNF->currentText(), QString());
    // Focus moves to the number list for the next choice.
    QTRY_VERIFY(picking->ComboNF->hasFocus());
    QVERIFY(!picking->gridAttached());
    if (entry)
        QCOMPARE(entry->pNumeroNFcompra, QStringLiteral("anterior"));

    // Two Downs from no selection: the first picks 100, the second 200.
    QTest::keyClick(picking->ComboNF, Qt::Key_Down);
    QTest::keyClick(picking->ComboNF, Qt::Key_Down);
    QCOMPARE(picking->ComboNF->currentText(), QStringLiteral("200"));
    // Choosing a number attaches the grid, which shows only that invoice.
    QVERIFY(picking->gridAttached());
    const QAbstractItemModel* grid = picking->DBGrid1->model();
    QCOMPARE(grid->rowCount(), 1);
    // The grid's first column header, compared exactly.
    QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("N° nota"));
    QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("200"));
    // 755000 ten-thousandths is 75.5, shown with a comma and two decimals.
    QCOMPARE(grid->index(0, 1).data().toString(), QStringLiteral("75,50"));
    QCOMPARE(grid->index(0, 2).data().toString(), QStringLiteral("b.pdf"));
    // Focus moves to OK once a number is chosen.
    QTRY_VERIFY(picking->BTok->hasFocus());
    if (entry)
        QCOMPARE(entry->pNumeroNFcompra, QStringLiteral("200"));

    QTest::mouseClick(picking->BTok, Qt::LeftButton);
    // OK hides the dialog; its global pointer is then cleared, which is polled since it happens
    // after the click returns.
    QVERIFY(!picking->isVisible());
    QTRY_VERIFY(!F_InfoNF);
    if (entry)
        QCOMPARE(entry->pNumeroNFcompra, QStringLiteral("200"));
    // The whole choice runs without a message box.
    QVERIFY(app_->messages().shown.isEmpty());
}

void TestInvoices::pickingFromAnEmptyRegister() {
    auto* entry = new TF_LancamentosReceitas(main_.get());
    entry->pNumeroNFcompra = QStringLiteral("anterior");
    auto* picking = new TF_InfoNF(entry);
    picking->show();
    QVERIFY(QTest::qWaitForWindowExposed(picking));
    // An empty register gives both lists no items.
    QCOMPARE(picking->ComboForn->count(), 0);
    QCOMPARE(picking->ComboNF->count(), 0);
    // A supplier typed that has no invoice leaves the number list as it is.
    QTest::keyClicks(picking->ComboForn, QStringLiteral("NINGUEM"));
    QCOMPARE(picking->ComboNF->count(), 0);
    // Typing a supplier with no invoices changes neither the number list nor the entry window's
    // number.
    QCOMPARE(entry->pNumeroNFcompra, QStringLiteral("anterior"));
    QTest::mouseClick(picking->BTok, Qt::LeftButton);
    // OK with no number chosen writes an empty number to the entry window, replacing "anterior".
    QCOMPARE(entry->pNumeroNFcompra, QString());
    QTRY_VERIFY(!F_InfoNF);
}

// Creates the application object and runs every test slot of the class.
QTEST_MAIN(TestInvoices)
#include "tst_invoices.moc"
