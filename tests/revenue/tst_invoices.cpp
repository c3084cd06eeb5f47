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
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
constexpr Buttons kOpened{true, false, false, true, false};
constexpr Buttons kRowClicked{false, false, true, true, true};
constexpr Buttons kEditing{false, true, false, true, false};
constexpr Buttons kSaved{true, false, false, false, false};
constexpr Buttons kCancelled{true, false, false, true, false};

void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The visible tabs of the page control, by object name.
QStringList visiblePages(const QTabWidget* pages) {
    QStringList names;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            names << pages->widget(i)->objectName();
    return names;
}

// The numbers the list shows, top to bottom.
QStringList listedNumbers(const TF_NFcompras* w) {
    QStringList numbers;
    const QAbstractItemModel* model = w->DBGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, 0).data().toString();
    return numbers;
}

// One stored invoice's columns by name.
QVariantMap storedInvoice(const TestApp& app, const QString& numero) {
    Database db;
    db.open(app.databasePath());
    QSqlQuery row = db.exec("SELECT * FROM TB_MEI_NFS WHERE NUMERO_NF = :n", {{"n", numero}});
    QVariantMap columns;
    if (row.next())
        for (int i = 0; i < row.record().count(); ++i)
            columns.insert(row.record().fieldName(i), row.value(i));
    return columns;
}
} // namespace

class TestInvoices : public QObject {
    Q_OBJECT
private slots:
    void init();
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
    void addInvoice(const QString& numero, const QString& fornecedor, const QString& tipo,
                    const QString& vendaServ, const QString& nomeArq = {}, const QString& data = {},
                    qint64 valor = 100000);
    TF_NFcompras* openRegister();
    // Novo, choosing the kind by its radio button's name (none: OK without a choice).
    void novo(TF_NFcompras* w, const QString& radio);
    void clickRow(TF_NFcompras* w, const QString& numero);
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

void TestInvoices::init() {
    app_ = std::make_unique<TestApp>();
    Clock::setFixed(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    startProgram(*app_, main_, dm_, false);
    FileDialogs::clearNextAnswer();
}

void TestInvoices::cleanup() {
    closeLeftoverModals();
    delete F_NFcompras;
    delete F_InfoNF;
    delete F_LancamentosReceitas;
    FileDialogs::clearNextAnswer();
    dm_.reset();
    main_.reset();
    app_.reset();
}

void TestInvoices::addInvoice(const QString& numero, const QString& fornecedor, const QString& tipo,
                              const QString& vendaServ, const QString& nomeArq, const QString& data,
                              qint64 valor) {
    Database db;
    db.open(app_->databasePath());
    db.exec("INSERT INTO TB_MEI_NFS (NUMERO_NF, FORNECEDOR, TIPO, VENDA_SERV, NOME_ARQ, DATA, "
            "VALOR) VALUES (:n, :f, :t, :v, :a, :d, :m)",
            {{"n", numero},
             {"f", fornecedor},
             {"t", tipo},
             {"v", vendaServ},
             {"a", nomeArq.isEmpty() ? QVariant() : nomeArq},
             {"d", data.isEmpty() ? QVariant() : data},
             {"m", valor}});
}

TF_NFcompras* TestInvoices::openRegister() {
    auto* w = new TF_NFcompras(main_.get());
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("invoice register not exposed");
    return w;
}

void TestInvoices::novo(TF_NFcompras* w, const QString& radio) {
    bool shown = false;
    whenModal<TF_TipoMov>([&](TF_TipoMov* kind) {
        shown = true;
        QVERIFY(!kind->RBcompras->isChecked());
        QVERIFY(!kind->RBvendas->isChecked());
        QVERIFY(!kind->RBservico->isChecked());
        if (!radio.isEmpty()) {
            CHILD_OR_RETURN(button, QRadioButton, kind, radio);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QTest::mouseClick(kind->BTok, Qt::LeftButton);
    });
    QTest::mouseClick(w->BTnovo, Qt::LeftButton);
    QVERIFY(shown);
}

void TestInvoices::clickRow(TF_NFcompras* w, const QString& numero) {
    const int row = static_cast<int>(listedNumbers(w).indexOf(numero));
    QVERIFY2(row >= 0, qPrintable(numero));
    const QRect cell = w->DBGrid1->visualRect(w->DBGrid1->model()->index(row, 0));
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestInvoices::searchByNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("contained anywhere") << "12" << QStringList{"12", "112", "A12-3"};
    QTest::newRow("letters ignore case") << "a12" << QStringList{"A12-3"};
    QTest::newRow("nothing") << "999" << QStringList{};
    QTest::newRow("a quote is only text") << "1'2" << QStringList{};
}

void TestInvoices::searchByNumber() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    for (const char* n : {"12", "21", "112", "A12-3", "1-2"})
        addInvoice(n, "FORNECEDOR", "entrada", "venda");
    TF_NFcompras* w = openRegister();
    QTest::keyClicks(w->EDTpesq, text);
    QStringList listed = listedNumbers(w);
    listed.sort();
    found.sort();
    QCOMPARE(listed, found);
    QVERIFY2(app_->messages().shown.isEmpty(), qPrintable(app_->messages().texts().join(" | ")));
}

void TestInvoices::clearedSearchListsAllBySupplier() {
    addInvoice("1", "CARLOS", "entrada", "venda");
    addInvoice("2", "ANA", "saida", "venda");
    addInvoice("3", "BRUNO", "saida", "serviço");
    // Another window left the shared query on a statement of its own.
    DM->QRcompras->setSql("select * from TB_MEI_NFS where NUMERO_NF = '3'");
    TF_NFcompras* w = openRegister();
    QCOMPARE(w->windowTitle(), QString("Minhas Compras"));
    QCOMPARE(listedNumbers(w), QStringList({"2", "3", "1"}));
    QCOMPARE(visiblePages(w->PGC), QStringList({"TabLista"}));
    QTRY_VERIFY(w->EDTpesq->hasFocus());
    QCOMPARE(w->ProCode->highlighted(), w->EDTpesq);
    QTest::keyClicks(w->EDTpesq, "3");
    QCOMPARE(listedNumbers(w), QStringList({"3"}));
    QTest::keyClick(w->EDTpesq, Qt::Key_Backspace);
    QCOMPARE(listedNumbers(w), QStringList({"2", "3", "1"}));
}

void TestInvoices::buttonTable() {
    addInvoice("77", "ANA", "saida", "serviço");
    TF_NFcompras* w = openRegister();
    QCOMPARE(buttonsOf(w), kOpened);
    QCOMPARE(w->BTnovo->text(), QString("&Novo     "));
    QCOMPARE(w->BTexclui->text(), QString("&Excluír   "));

    clickRow(w, "77");
    QCOMPARE(buttonsOf(w), kRowClicked);
    QCOMPARE(DM->TBcompras->asString("NUMERO_NF"), QString("77"));
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), kEditing);
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), kCancelled);
    QCOMPARE(visiblePages(w->PGC), QStringList({"TabLista"}));
    QCOMPARE(DM->TBcompras->state(), Dataset::State::Browse);

    novo(w, "RBcompras");
    QCOMPARE(buttonsOf(w), kEditing);
    QTest::keyClicks(w->Entrada.numero, "78");
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(buttonsOf(w), kSaved);
    QCOMPARE(visiblePages(w->PGC), QStringList({"TabLista"}));
    QTRY_VERIFY(w->EDTpesq->hasFocus());
    QCOMPARE(app_->messages().texts(), QStringList({"DADOS GRAVADOS COM SUCESSO"}));
    QCOMPARE(listedNumbers(w).size(), 2);

    // Sair frees the window and takes its highlighter with it.
    const FocusHighlight* highlighter = w->ProCode;
    QVERIFY(highlighter->installed());
    QTest::mouseClick(w->BTsair, Qt::LeftButton);
    QTRY_VERIFY(!F_NFcompras);
    QVERIFY(FocusHighlight::current() != highlighter);
}

void TestInvoices::newInvoiceOfEachKind_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("partyLabel");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("vendaServ");
    QTest::newRow("purchase") << "RBcompras"
                              << "TabEntradas" << 1 << "NF entrada"
                              << "* NOME DO FORNECEDOR"
                              << "entrada"
                              << "venda";
    QTest::newRow("sale") << "RBvendas"
                          << "TabSaidaVenda" << 3 << "NF Venda"
                          << "NOME DO CLIENTE"
                          << "saida"
                          << "venda";
    QTest::newRow("service") << "RBservico"
                             << "TabSaidaServ" << 2 << "NF Serviço"
                             << "* TOMADOR DO SERVIÇO"
                             << "saida"
                             << "serviço";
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
    QCOMPARE(w->PGC->currentIndex(), index);
    QCOMPARE(w->PGC->tabText(index), tab);
    QCOMPARE(visiblePages(w->PGC), QStringList({page}));
    TF_NFcompras::KindPage& p = w->pageAt(index);
    QCOMPARE(p.partyLabel->text(), partyLabel);
    QTRY_VERIFY(p.numero->hasFocus());
    QCOMPARE(p.ref->text(), tipo);
    QCOMPARE(p.tipo->text(), vendaServ);
    QVERIFY(p.ref->isReadOnly() && p.tipo->isReadOnly());

    QTest::keyClicks(p.numero, "NF-9");
    typeText(p.party, "João & Filhos");
    QTest::keyClicks(p.valor, "1.234,56");
    typeText(p.obs, "observação");
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(), QStringList({"DADOS GRAVADOS COM SUCESSO"}));

    const QVariantMap row = storedInvoice(*app_, "NF-9");
    QCOMPARE(row.value("TIPO").toString(), tipo);
    QCOMPARE(row.value("VENDA_SERV").toString(), vendaServ);
    QCOMPARE(row.value("FORNECEDOR").toString(), QString("João & Filhos"));
    QCOMPARE(row.value("VALOR").toLongLong(), 12345600LL);
    QCOMPARE(row.value("OBS").toString(), QString("observação"));
    // Neither the picker nor Enter was touched: no date, month or year.
    QVERIFY(row.value("DATA").isNull());
    QVERIFY(row.value("PERIODO").isNull());
    QVERIFY(row.value("ANO").isNull());
    QCOMPARE(listedNumbers(w), QStringList({"NF-9"}));
}

void TestInvoices::novoWithoutAKind() {
    TF_NFcompras* w = openRegister();
    novo(w, {});
    QCOMPARE(w->pTipoSelNota, QString());
    QCOMPARE(visiblePages(w->PGC), QStringList({"TabLista"}));
    QCOMPARE(buttonsOf(w), kOpened);
    QCOMPARE(DM->TBcompras->state() == Dataset::State::Insert, false);

    novo(w, "RBvendas");
    QCOMPARE(visiblePages(w->PGC), QStringList({"TabSaidaVenda"}));
    QTest::mouseClick(w->BTCancela, Qt::LeftButton);
    QCOMPARE(visiblePages(w->PGC), QStringList({"TabLista"}));
    // The kind stays chosen: OK without a choice opens the sale page again.
    novo(w, {});
    QCOMPARE(visiblePages(w->PGC), QStringList({"TabSaidaVenda"}));
    QCOMPARE(DM->TBcompras->state(), Dataset::State::Insert);
    QCOMPARE(w->Venda.ref->text(), QString("saida"));
    QCOMPARE(buttonsOf(w), kEditing);
}

void TestInvoices::dateRule_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<int>("ano");
    QTest::newRow("picker changed") << "picker"
                                    << "2024-03-15"
                                    << "MARÇO" << 2024;
    QTest::newRow("Enter in the value field") << "enter"
                                              << "2023-12-01"
                                              << "DEZEMBRO" << 2023;
    QTest::newRow("Enter in OBS only moves on") << "obs"
                                                << ""
                                                << "" << 0;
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
    novo(w, "RBvendas");
    QTest::keyClicks(w->Venda.numero, "V1");

    if (how == "picker") {
        w->DataVend->setFocus();
        w->DataVend->setDate(QDate(2024, 3, 15));
        QCOMPARE(w->Venda.ano->text(), QString("2024"));
        QCOMPARE(w->Venda.periodo->text(), QString("MARÇO"));
    } else {
        {
            const QSignalBlocker quiet(w->DataVend);
            w->DataVend->setDate(QDate(2023, 12, 1));
        }
        QLineEdit* field = how == "enter" ? static_cast<QLineEdit*>(w->Venda.valor) : w->Venda.obs;
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, "15");
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!field->hasFocus());
        if (how == "enter")
            QVERIFY(w->DataVend->hasFocus());
    }
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    const QVariantMap row = storedInvoice(*app_, "V1");
    if (how == "enter")
        QCOMPARE(row.value("VALOR").toLongLong(), 150000LL);
    if (how == "obs")
        QCOMPARE(row.value("OBS").toString(), QString("15"));
    QCOMPARE(row.value("DATA").toString(), data);
    QCOMPARE(row.value("PERIODO").toString(), periodo);
    QCOMPARE(row.value("ANO").toInt(), ano);
}

void TestInvoices::typingADate_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("periodo");

    QTest::newRow("purchase, digits only") << "RBcompras"
                                           << "DateI" << true << "05012025"
                                           << "05/01/2025"
                                           << "JANEIRO";
    QTest::newRow("purchase, digits only, the click gives the focus")
        << "RBcompras"
        << "DateI" << false << "05012025"
        << "05/01/2025"
        << "JANEIRO";
    QTest::newRow("service, with separators") << "RBservico"
                                              << "DataServ" << true << "05/01/2025"
                                              << "05/01/2025"
                                              << "JANEIRO";
    QTest::newRow("sale, with separators, the click gives the focus")
        << "RBvendas"
        << "DataVend" << false << "05/01/2025"
        << "05/01/2025"
        << "JANEIRO";
    QTest::newRow("sale, one-digit day and month") << "RBvendas"
                                                   << "DataVend" << true << "5/1/2025"
                                                   << "05/01/2025"
                                                   << "JANEIRO";
    // The picker shows June, which has no 31st: the day waits for the month typed after it.
    QTest::newRow("a day the month shown lacks") << "RBcompras"
                                                 << "DateI" << true << "31/12/2024"
                                                 << "31/12/2024"
                                                 << "DEZEMBRO";
    QTest::newRow("two-digit year") << "RBvendas"
                                    << "DataVend" << true << "29/02/24"
                                    << "29/02/2024"
                                    << "FEVEREIRO";
    QTest::newRow("the day alone") << "RBservico"
                                   << "DataServ" << true << "07"
                                   << "07/06/2025"
                                   << "JUNHO";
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
    const QDate expected = QDate::fromString(shown, "dd/MM/yyyy");

    TF_NFcompras* w = openRegister();
    novo(w, radio);
    CHILD_OR_RETURN(dates, QDateEdit, w, picker);
    QVERIFY(dates->isVisible());
    QCOMPARE(dates->date(), QDate(2025, 6, 10));
    TF_NFcompras::KindPage* page = nullptr;
    for (TF_NFcompras::KindPage* p : {&w->Entrada, &w->Servico, &w->Venda})
        if (p->picker == dates)
            page = p;
    QVERIFY(page);
    QTest::keyClicks(page->numero, "NF-1");

    // The picker already has the focus (reached by Tab) when the user clicks into its day, which
    // puts the caret there; or the click is what gives it the focus.
    if (focused) {
        page->valor->setFocus();
        QTRY_VERIFY(page->valor->hasFocus());
        QTest::keyClick(page->valor, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dates));
    }
    // The click reaches the text inside the picker, between the two digits of the day.
    auto* text = dates->findChild<QLineEdit*>();
    QVERIFY(text);
    const int x = text->contentsRect().left() + 2 + text->fontMetrics().horizontalAdvance("1");
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dates));
    QCOMPARE(dates->currentSection(), QDateTimeEdit::DaySection);
    QTest::keyClicks(dates, typed);
    QCOMPARE(dates->text(), shown);
    QCOMPARE(dates->date(), expected);
    QCOMPARE(page->periodo->text(), periodo);
    QCOMPARE(page->ano->text(), QString::number(expected.year()));

    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    const QVariantMap row = storedInvoice(*app_, "NF-1");
    QCOMPARE(row.value("DATA").toString(), expected.toString(Qt::ISODate));
    QCOMPARE(row.value("PERIODO").toString(), periodo);
    QCOMPARE(row.value("ANO").toInt(), expected.year());
}

void TestInvoices::alterKeepsTheKind_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("vendaServ");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("kind");
    QTest::newRow("sale") << "saida"
                          << "venda"
                          << "TabSaidaVenda"
                          << "venda";
    QTest::newRow("purchase") << "entrada"
                              << "venda"
                              << "TabEntradas"
                              << "compra";
    QTest::newRow("service") << "saida"
                             << "serviço"
                             << "TabSaidaServ"
                             << "serviço";
    QTest::newRow("unknown pair") << "outro"
                                  << "x"
                                  << "TabEntradas"
                                  << "";
}

void TestInvoices::alterKeepsTheKind() {
    QFETCH(QString, tipo);
    QFETCH(QString, vendaServ);
    QFETCH(QString, page);
    QFETCH(QString, kind);
    addInvoice("500", "ANA", tipo, vendaServ, {}, "2024-05-20");
    TF_NFcompras* w = openRegister();
    clickRow(w, "500");
    QCOMPARE(w->DBEdataRef->text(), QString("20/05/2024"));
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    QCOMPARE(visiblePages(w->PGC), QStringList({page}));
    QCOMPARE(w->PGC->currentWidget()->objectName(), page);
    QCOMPARE(w->pTipoSelNota, kind);
    QCOMPARE(buttonsOf(w), kEditing);
    TF_NFcompras::KindPage& p = w->pageAt(w->PGC->currentIndex());
    QTRY_VERIFY(p.numero->hasFocus());
    QCOMPARE(p.ref->text(), tipo);

    // Confirming a field with Enter keeps the invoice's own date.
    p.party->setFocus();
    p.party->selectAll();
    QTest::keyClicks(p.party, "BEATRIZ");
    QTest::keyClick(p.party, Qt::Key_Return);
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    const QVariantMap row = storedInvoice(*app_, "500");
    QCOMPARE(row.value("FORNECEDOR").toString(), QString("BEATRIZ"));
    QCOMPARE(row.value("TIPO").toString(), tipo);
    QCOMPARE(row.value("VENDA_SERV").toString(), vendaServ);
    QCOMPARE(row.value("DATA").toString(), QString("2024-05-20"));
    QCOMPARE(row.value("PERIODO").toString(), QString("MAIO"));
}

void TestInvoices::attachingTheSameFileTwice_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("No keeps the first copy") << false;
    QTest::newRow("Yes replaces it") << true;
}

void TestInvoices::attachingTheSameFileTwice() {
    QFETCH(bool, replace);
    const QString first = app_->path("origem/um/nf.pdf");
    const QString second = app_->path("origem/dois/nf.pdf");
    writeFile(first, "primeira");
    writeFile(second, "segunda");
    const QString folder = app_->path("DOC/NF_Compras/2025/");
    const QString target = folder + "nf.pdf";

    TF_NFcompras* w = openRegister();
    novo(w, "RBcompras");
    QTest::keyClicks(w->Entrada.numero, "A");
    // The folder is that of the year of attaching, not of the invoice.
    w->DateI->setDate(QDate(2023, 4, 1));
    FileDialogs::setNextAnswer(first);
    QTest::mouseClick(w->Entrada.anexo, Qt::LeftButton);
    QCOMPARE(readBytes(target), QByteArray("primeira"));
    QCOMPARE(w->Entrada.nomeArq->text(), QString("nf.pdf"));
    QCOMPARE(app_->messages().texts(), QStringList({"Arquivo copiado com sucesso para: " +
                                                    QDir::toNativeSeparators(target)}));
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QCOMPARE(storedInvoice(*app_, "A").value("NOME_ARQ").toString(), QString("nf.pdf"));

    app_->messages().shown.clear();
    novo(w, "RBservico");
    QTest::keyClicks(w->Servico.numero, "B");
    app_->messages().answers.enqueue(replace);
    FileDialogs::setNextAnswer(second);
    QTest::mouseClick(w->Servico.anexo, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.first().kind, QString("question"));
    QCOMPARE(app_->messages().shown.first().text, "O arquivo \"nf.pdf\" já existe em " +
                                                      QDir::toNativeSeparators(folder) +
                                                      "\r\nDeseja substituí-lo?");
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    const QVariantMap row = storedInvoice(*app_, "B");
    if (replace) {
        QCOMPARE(readBytes(target), QByteArray("segunda"));
        QCOMPARE(row.value("NOME_ARQ").toString(), QString("nf.pdf"));
        QCOMPARE(
            app_->messages().texts().mid(1),
            QStringList({"Arquivo copiado com sucesso para: " + QDir::toNativeSeparators(target),
                         "DADOS GRAVADOS COM SUCESSO"}));
    } else {
        QCOMPARE(readBytes(target), QByteArray("primeira"));
        QVERIFY(row.value("NOME_ARQ").isNull());
        QCOMPARE(app_->messages().texts().mid(1), QStringList({"DADOS GRAVADOS COM SUCESSO"}));
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"nf.pdf"}));
}

void TestInvoices::attachCancelledOrFailing() {
    TF_NFcompras* w = openRegister();
    novo(w, "RBvendas");
    QTest::keyClicks(w->Venda.numero, "C");
    // A cancelled dialog ends the action before any folder is made.
    FileDialogs::setNextAnswer(QString());
    QTest::mouseClick(w->Venda.anexo, Qt::LeftButton);
    QVERIFY(app_->messages().shown.isEmpty());
    QVERIFY(!QDir(app_->path("DOC")).exists());

    // A folder in the place of the copy: replacing it cannot work.
    const QString source = app_->path("origem/nf.pdf");
    writeFile(source, "conteudo");
    QVERIFY(QDir().mkpath(app_->path("DOC/NF_Compras/2025/nf.pdf")));
    app_->messages().answers.enqueue(true);
    FileDialogs::setNextAnswer(source);
    QTest::mouseClick(w->Venda.anexo, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().kind, QString("error"));
    QCOMPARE(app_->messages().shown.last().text, QString("Falha ao copiar o arquivo!"));
    QCOMPARE(w->Venda.nomeArq->text(), QString());
    QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QVERIFY(storedInvoice(*app_, "C").value("NOME_ARQ").isNull());
}

void TestInvoices::attachingTheStoredCopyItself() {
    // Choosing the copy that already lies in the folder and answering Yes keeps it whole.
    const QString target = app_->path("DOC/NF_Compras/2025/nota.xml");
    writeFile(target, "<nota/>");
    TF_NFcompras* w = openRegister();
    novo(w, "RBcompras");
    QTest::keyClicks(w->Entrada.numero, "D");
    app_->messages().answers.enqueue(true);
    FileDialogs::setNextAnswer(target);
    QTest::mouseClick(w->Entrada.anexo, Qt::LeftButton);
    QCOMPARE(readBytes(target), QByteArray("<nota/>"));
    QCOMPARE(w->Entrada.nomeArq->text(), QString("nota.xml"));
    QCOMPARE(app_->messages().shown.last().kind, QString("information"));
}

void TestInvoices::deleteAsksWithTheNumber() {
    const QString file = app_->path("DOC/NF_Compras/2025/a.pdf");
    writeFile(file, "documento");
    addInvoice("555", "ANA", "entrada", "venda", "a.pdf");
    addInvoice("556", "BIA", "saida", "venda");
    TF_NFcompras* w = openRegister();
    clickRow(w, "556");
    clickRow(w, "555");
    app_->messages().answers.enqueue(true);
    QTest::mouseClick(w->BTexclui, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(),
             QStringList({" DESEJA REALMENTE EXCLUIR ESTE LANÇAMENTO ? \r[ 555 ]",
                          "REGISTRO APAGADO COM SUCESSO ! "}));
    QVERIFY(storedInvoice(*app_, "555").isEmpty());
    QVERIFY(!storedInvoice(*app_, "556").isEmpty());
    QCOMPARE(listedNumbers(w), QStringList({"556"}));
    QCOMPARE(readBytes(file), QByteArray("documento"));
    QCOMPARE(buttonsOf(w), kRowClicked);

    // Changing the deleted invoice afterwards fails openly instead of reporting a save.
    app_->messages().shown.clear();
    QTest::mouseClick(w->BTaltera, Qt::LeftButton);
    if (w->BTsalvar->isEnabled())
        QTest::mouseClick(w->BTsalvar, Qt::LeftButton);
    QVERIFY(!app_->messages().texts().contains("DADOS GRAVADOS COM SUCESSO"));
    QCOMPARE(app_->messages().shown.first().kind, QString("error"));
    QCOMPARE(app_->scalar("SELECT count(*) FROM TB_MEI_NFS").toInt(), 1);
}

void TestInvoices::deleteAnsweredNoRunsCancelar() {
    addInvoice("555", "ANA", "entrada", "venda");
    addInvoice("600", "BIA", "entrada", "venda");
    TF_NFcompras* w = openRegister();
    QTest::keyClicks(w->EDTpesq, "55");
    clickRow(w, "555");
    app_->messages().answers.enqueue(false);
    QTest::mouseClick(w->BTexclui, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(),
             QStringList({" DESEJA REALMENTE EXCLUIR ESTE LANÇAMENTO ? \r[ 555 ]"}));
    QCOMPARE(app_->scalar("SELECT count(*) FROM TB_MEI_NFS").toInt(), 2);
    QCOMPARE(buttonsOf(w), kCancelled);
    QCOMPARE(w->EDTpesq->text(), QString());
    QCOMPARE(listedNumbers(w), QStringList({"555", "600"}));
    QTRY_VERIFY(w->EDTpesq->hasFocus());
}

namespace {
QStringList itemsOf(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
} // namespace

void TestInvoices::pickingASupplierWithTwoInvoices_data() {
    QTest::addColumn<bool>("entryWindow");
    QTest::newRow("from the entry window") << true;
    QTest::newRow("on its own") << false;
}

void TestInvoices::pickingASupplierWithTwoInvoices() {
    QFETCH(bool, entryWindow);
    addInvoice("100", "ACME", "entrada", "venda", "a.pdf", {}, 120000);
    addInvoice("300", "BETA", "saida", "serviço", "c.pdf");
    addInvoice("200", "ACME", "saida", "venda", "b.pdf", {}, 755000);
    TF_LancamentosReceitas* entry = nullptr;
    if (entryWindow) {
        entry = new TF_LancamentosReceitas(main_.get());
        entry->pNumeroNFcompra = "anterior";
    }
    auto* picking = new TF_InfoNF(entry ? static_cast<QWidget*>(entry) : main_.get());
    picking->show();
    QVERIFY(QTest::qWaitForWindowExposed(picking));
    QCOMPARE(picking->windowTitle(), QString("Dados da NF"));
    QCOMPARE(itemsOf(picking->ComboForn), QStringList({"ACME", "BETA", "ACME"}));
    QCOMPARE(picking->ComboForn->currentText(), QString());
    QCOMPARE(picking->ComboNF->count(), 0);
    QVERIFY(!picking->gridAttached());

    picking->ComboForn->setFocus();
    QTest::keyClick(picking->ComboForn, Qt::Key_Down);
    QCOMPARE(picking->ComboForn->currentText(), QString("ACME"));
    QCOMPARE(itemsOf(picking->ComboNF), QStringList({"100", "200"}));
    QCOMPARE(picking->ComboNF->currentText(), QString());
    QTRY_VERIFY(picking->ComboNF->hasFocus());
    QVERIFY(!picking->gridAttached());
    if (entry)
        QCOMPARE(entry->pNumeroNFcompra, QString("anterior"));

    QTest::keyClick(picking->ComboNF, Qt::Key_Down);
    QTest::keyClick(picking->ComboNF, Qt::Key_Down);
    QCOMPARE(picking->ComboNF->currentText(), QString("200"));
    QVERIFY(picking->gridAttached());
    const QAbstractItemModel* grid = picking->DBGrid1->model();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QString("N° nota"));
    QCOMPARE(grid->index(0, 0).data().toString(), QString("200"));
    QCOMPARE(grid->index(0, 1).data().toString(), QString("75,50"));
    QCOMPARE(grid->index(0, 2).data().toString(), QString("b.pdf"));
    QTRY_VERIFY(picking->BTok->hasFocus());
    if (entry)
        QCOMPARE(entry->pNumeroNFcompra, QString("200"));

    QTest::mouseClick(picking->BTok, Qt::LeftButton);
    QVERIFY(!picking->isVisible());
    QTRY_VERIFY(!F_InfoNF);
    if (entry)
        QCOMPARE(entry->pNumeroNFcompra, QString("200"));
    QVERIFY(app_->messages().shown.isEmpty());
}

void TestInvoices::pickingFromAnEmptyRegister() {
    auto* entry = new TF_LancamentosReceitas(main_.get());
    entry->pNumeroNFcompra = "anterior";
    auto* picking = new TF_InfoNF(entry);
    picking->show();
    QVERIFY(QTest::qWaitForWindowExposed(picking));
    QCOMPARE(picking->ComboForn->count(), 0);
    QCOMPARE(picking->ComboNF->count(), 0);
    // A supplier typed that has no invoice leaves the number list as it is.
    QTest::keyClicks(picking->ComboForn, "NINGUEM");
    QCOMPARE(picking->ComboNF->count(), 0);
    QCOMPARE(entry->pNumeroNFcompra, QString("anterior"));
    QTest::mouseClick(picking->BTok, Qt::LeftButton);
    QCOMPARE(entry->pNumeroNFcompra, QString());
    QTRY_VERIFY(!F_InfoNF);
}

QTEST_MAIN(TestInvoices)
#include "tst_invoices.moc"
