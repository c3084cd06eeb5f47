// The archive of issued monthly reports and the annual summary, driven through their windows.
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/FocusHighlight.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/TF_DeclaracaoAnual.h"
#include "rendalo/reports/TF_VisualizaPDF.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace {
// Exact texts shared by several rows; kDeleted keeps its trailing space because messages are
// compared whole.
const QString kNoResult = QStringLiteral("Nenhum resultado para este período!");
const QString kDeleted = QStringLiteral("Item Excluído com sucesso ! ");

// Each message as its kind and text, in the order shown.
QStringList shownAs(const ScriptedMessages& messages) {
    QStringList list;
    for (const ShownMessage& m : messages.shown)
        list << m.kind + QStringLiteral(": ") + m.text;
    return list;
}

// Matches the "information: " prefix that shownAs gives a message of that kind.
QString info(const QString& text) {
    return QStringLiteral("information: ") + text;
}

// Hidden columns are included, so a trailing empty column shows up as "".
QStringList rowTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; i < item->columnCount(); ++i)
        texts << item->text(i);
    return texts;
}

// Hidden columns are skipped, which is how the tests tell the plain list (ID only) from the full
// report columns.
QStringList visibleColumnTitles(const ListView* list) {
    QStringList titles;
    for (int i = 0; i < list->columnCount(); ++i)
        if (!list->isColumnHidden(i))
            titles << list->headerItem()->text(i);
    return titles;
}

// The texts of one column of a grid, top to bottom.
QStringList gridColumn(const DBGrid* grid, int column) {
    QStringList texts;
    const QAbstractItemModel* model = grid->model();
    // Reads the display data of each row through the grid's model.
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

QStringList gridTitles(const DBGrid* grid) {
    QStringList titles;
    const QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// QVERIFY2 here returns only from this helper, recording the failure with the year as its text;
// the windows reload on this programmatic index change, as the tests below rely on.
void chooseYear(QComboBox* combo, const QString& year) {
    const int index = combo->findText(year);
    QVERIFY2(index >= 0, qPrintable(year));
    combo->setCurrentIndex(index);
}

// Just enough bytes for a file with PDF markers to exist; no test reads them back.
const QByteArray kPdf("%PDF-1.4\n%%EOF\n");
} // namespace

// Each test starts the program afresh in init and opens the archive window or the annual summary
// as a user would, then checks widgets, shown messages, database rows and files.
class TestArchive : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensPlainThenReportAfterYearChange();
    void entriesSortByCaptionTextWithTheirValues();
    void yearWithoutReports_data();
    void yearWithoutReports();
    void selectingListsTheMonthsInvoices();
    void visualizar_data();
    void visualizar();
    void deleting_data();
    void deleting();

    void summaryOfAYearWithoutRevenue();
    void summaryAddsCommerceAndIndustry();
    void alterarThenYearChange();

private:
    // The amount in ten-thousandths of a real; none leaves it empty.
    void addReport(int id, const QString& periodo, int ano, std::optional<qint64> valor,
                   const QDate& data = QDate(2024, 4, 2));
    // Each invoice is worth 100,00; supplier and file name derive from numero, e.g. "101" gives
    // "FORNECEDOR 101" and "nf101.pdf".
    void addInvoice(const QString& numero, int ano, const QString& periodo, const QString& tipo,
                    const QString& vendaServ);
    // Posts March revenue of one activity in the given year, amounts in cents; the summary tests
    // use 1 for commerce, 2 for industry and 3 for services.
    void post(int activity, const QString& ano, qint64 withCents, qint64 withoutCents);
    QString reportPath(const QString& baseName) const {
        return app_->path(QStringLiteral("DOC/Relatório Mensal/") + baseName +
                          QStringLiteral(".PDF"));
    }
    // A failed activation only warns, so a window manager that does not raise the window leaves
    // the test running.
    TF_VisualizaPDF* openArchive();
    TF_DeclaracaoAnual* openSummary();
    void clickEntry(TF_VisualizaPDF* w, const QString& caption);

    // cleanup resets these explicitly: data module, then main window, then application.
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
    // URLs the program asked the desktop to open during the current test.
    QList<QUrl> opened_;
};

void TestArchive::init() {
    app_ = std::make_unique<TestApp>();
    // The installed program has its reports folder.
    QVERIFY(QDir().mkpath(app_->path(QStringLiteral("DOC/Relatório Mensal"))));
    // startProgram fills main_ and dm_ from the prepared application.
    startProgram(*app_, main_, dm_);
    opened_.clear();
    // The replacement opener records each URL and reports success, so no outside viewer starts;
    // cleanup passes an empty opener back.
    desktop::setOpener([this](const QUrl& url) {
        opened_ << url;
        return true;
    });
}

void TestArchive::cleanup() {
    // Leftover message boxes are closed first so deleting the windows does not wait on them; the
    // global window pointers may be null, which delete accepts.
    closeLeftoverModals();
    delete F_VisualizaPDF;
    delete F_DeclaracaoAnual;
    desktop::setOpener({});
    dm_.reset();
    main_.reset();
    app_.reset();
}

void TestArchive::addReport(int id, const QString& periodo, int ano, std::optional<qint64> valor,
                            const QDate& data) {
    // Example: valor 12345000 is in ten-thousandths, so the report shows 1.234,50; a missing valor
    // leaves the amount empty, shown as 0,00.
    fixtures::MonthReport report(periodo, ano);
    report.number(id).issued(data);
    if (valor)
        report.amount(Money::fromUnits(*valor));
    report.add(app_->databasePath());
}

void TestArchive::addInvoice(const QString& numero, int ano, const QString& periodo,
                             const QString& tipo, const QString& vendaServ) {
    fixtures::Invoice(numero)
        .supplier(QStringLiteral("FORNECEDOR ") + numero)
        .amount(Money::fromCents(10000))
        .month(periodo, ano)
        .kind(tipo, vendaServ)
        .file(QStringLiteral("nf%1.pdf").arg(numero))
        .add(app_->databasePath());
}

void TestArchive::post(int activity, const QString& ano, qint64 withCents, qint64 withoutCents) {
    // Every posting lands on 10 March of the year under the MARÇO period for the same company, so
    // only activity, year and amounts vary.
    fixtures::Revenue(activity, QStringLiteral("MARÇO"), ano.toInt())
        .with(Money::fromCents(withCents))
        .without(Money::fromCents(withoutCents))
        .company(QStringLiteral("PADARIA BOM PÃO"))
        .day(QDate(ano.toInt(), 3, 10))
        .post(*dm_);
}

TF_VisualizaPDF* TestArchive::openArchive() {
    auto* w = new TF_VisualizaPDF(main_.get());
    w->show();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("archive window not active");
    return w;
}

TF_DeclaracaoAnual* TestArchive::openSummary() {
    auto* w = new TF_DeclaracaoAnual(main_.get());
    w->show();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("summary window not active");
    return w;
}

// The caption must match exactly one item in column 0; the click lands on the centre of its
// rectangle in the viewport, where item views take mouse input.
void TestArchive::clickEntry(TF_VisualizaPDF* w, const QString& caption) {
    const QList<QTreeWidgetItem*> found = w->ListView1->findItems(caption, Qt::MatchExactly, 0);
    QCOMPARE(found.size(), 1);
    const QPoint at = w->ListView1->visualItemRect(found.first()).center();
    QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {}, at);
}

// Right after opening only the captions show; a change of year brings the columns.
void TestArchive::opensPlainThenReportAfterYearChange() {
    // Two reports in 2025 and one in 2024; the window opens on 2025.
    addReport(2, QStringLiteral("FEVEREIRO"), 2025, 5000000, QDate(2025, 3, 1));
    addReport(10, QStringLiteral("MARÇO"), 2025, 12345000, QDate(2025, 4, 1));
    addReport(5, QStringLiteral("MARÇO"), 2024, 12345000, QDate(2024, 4, 2));
    auto* w = openArchive();

    QCOMPARE(w->ComboAno->currentText(), QStringLiteral("2025"));
    QCOMPARE(w->ListView1->viewStyle(), ListView::ViewStyle::List);
    QVERIFY(w->ListView1->isHeaderHidden());
    QCOMPARE(visibleColumnTitles(w->ListView1), QStringList({QStringLiteral("ID")}));
    // Captions order as text, so "10" comes before "2".
    QCOMPARE(w->ListView1->captions(), QStringList({QStringLiteral("10"), QStringLiteral("2")}));
    QCOMPARE(w->EDTitem->text(), QString());
    // Before any selection the ID box is empty and the period box shows "0".
    QCOMPARE(w->EDTidList->text(), QStringLiteral("0"));
    QVERIFY(!w->BTexcluir->isEnabled());
    QVERIFY(app_->messages().shown.isEmpty());

    // Choosing a year switches to the report style with all columns shown.
    chooseYear(w->ComboAno, QStringLiteral("2024"));
    QCOMPARE(w->ListView1->viewStyle(), ListView::ViewStyle::Report);
    QVERIFY(!w->ListView1->isHeaderHidden());
    QCOMPARE(visibleColumnTitles(w->ListView1),
             QStringList({QStringLiteral("ID"), QStringLiteral("Período"),
                          QStringLiteral("Ano Ref."), QStringLiteral("Valor de Fechamento"),
                          QStringLiteral("Data de Lançamento"), QStringLiteral("")}));
    QCOMPARE(w->ListView1->topLevelItemCount(), 1);
    // Example: 12345000 ten-thousandths shows as 1.234,50 and the issue date as 02/04/2024.
    QCOMPARE(rowTexts(w->ListView1->topLevelItem(0)),
             QStringList({QStringLiteral("5"), QStringLiteral("MARÇO"), QStringLiteral("2024"),
                          QStringLiteral("1.234,50"), QStringLiteral("02/04/2024"),
                          QStringLiteral("")}));
    QVERIFY(app_->messages().shown.isEmpty());
    // Opening selects nothing, so a change of year leaves the selection state alone.
    QVERIFY(!w->BTexcluir->isEnabled());
    QCOMPARE(w->EDTidList->text(), QStringLiteral("0"));
}

// Captions sort as text, and each row's amount moves with its caption.
void TestArchive::entriesSortByCaptionTextWithTheirValues() {
    addReport(2, QStringLiteral("JANEIRO"), 2025, 12345000);
    addReport(10, QStringLiteral("FEVEREIRO"), 2025, std::nullopt);
    addReport(3, QStringLiteral("MARÇO"), 2025, 5000);
    addReport(21, QStringLiteral("ABRIL"), 2025, 12345678900);
    addReport(1, QStringLiteral("MAIO"), 2025, 1000000);
    auto* w = openArchive();
    // Detalhar PDF reloads the current year, 2025, in the report style.
    QTest::mouseClick(w->BTdetalhe, Qt::LeftButton);

    QCOMPARE(w->ListView1->captions(),
             QStringList({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"),
                          QStringLiteral("21"), QStringLiteral("3")}));
    QStringList values;
    for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
        values << w->ListView1->topLevelItem(i)->text(3);
    // Traced: ID 1 holds 1000000 (100,00), ID 10 has no amount (0,00), ID 2 12345000 (1.234,50),
    // ID 21 12345678900 (1.234.567,89), ID 3 5000 (0,50).
    QCOMPARE(values, QStringList({QStringLiteral("100,00"), QStringLiteral("0,00"),
                                  QStringLiteral("1.234,50"), QStringLiteral("1.234.567,89"),
                                  QStringLiteral("0,50")}));
    QVERIFY(app_->messages().shown.isEmpty());
}

void TestArchive::yearWithoutReports_data() {
    // throughTheCombo picks 2030 in the combo; otherwise Detalhar PDF reloads the year the window
    // opened on.
    QTest::addColumn<bool>("throughTheCombo");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<ListView::ViewStyle>("style");
    // The announcing loader stops before switching the style, so the plain list stays.
    QTest::newRow("year changed in the combo")
        << true << QStringList({info(kNoResult)}) << ListView::ViewStyle::List;
    QTest::newRow("Detalhar PDF") << false << QStringList() << ListView::ViewStyle::Report;
}

void TestArchive::yearWithoutReports() {
    QFETCH(bool, throughTheCombo);
    QFETCH(QStringList, messages);
    QFETCH(ListView::ViewStyle, style);
    // Only 2024 has a report, and the window opens on a year without any.
    addReport(4, QStringLiteral("MARÇO"), 2024, 100000);
    auto* w = openArchive();
    // Opening on a year without reports announces nothing.
    QVERIFY(app_->messages().shown.isEmpty());
    QCOMPARE(w->ListView1->topLevelItemCount(), 0);

    // Example: the combo route shows one information message and keeps List; the button route
    // shows nothing and switches to Report.
    if (throughTheCombo)
        chooseYear(w->ComboAno, QStringLiteral("2030"));
    else
        QTest::mouseClick(w->BTdetalhe, Qt::LeftButton);
    QCOMPARE(shownAs(app_->messages()), messages);
    QCOMPARE(w->ListView1->topLevelItemCount(), 0);
    QCOMPARE(w->ListView1->viewStyle(), style);
}

// Invoices must match the selected entry's period text and year exactly.
void TestArchive::selectingListsTheMonthsInvoices() {
    addReport(7, QStringLiteral("MARÇO"), 2024, 100000);
    addReport(8, QStringLiteral("ABRIL"), 2024, 200000);
    addInvoice(QStringLiteral("101"), 2024, QStringLiteral("MARÇO"), QStringLiteral("entrada"),
               QStringLiteral("venda"));
    addInvoice(QStringLiteral("102"), 2024, QStringLiteral("MARÇO"), QStringLiteral("saida"),
               QStringLiteral("serviço"));
    addInvoice(QStringLiteral("201"), 2023, QStringLiteral("MARÇO"), QStringLiteral("entrada"),
               QStringLiteral("venda"));
    addInvoice(QStringLiteral("301"), 2024, QStringLiteral("ABRIL"), QStringLiteral("saida"),
               QStringLiteral("venda"));
    // "401" spells the month without the cedilla and "201" is from 2023, so neither may appear for
    // MARÇO 2024.
    addInvoice(QStringLiteral("401"), 2024, QStringLiteral("MARCO"), QStringLiteral("entrada"),
               QStringLiteral("venda"));
    // Another window left every invoice in the shared list.
    DM->QRcompras->close();
    // The shared query is reopened on every invoice before the window opens; the window is still
    // expected to show none of them until a selection.
    DM->QRcompras->setSql(QStringLiteral("select * from TB_MEI_NFS"));
    DM->QRcompras->open();

    auto* w = openArchive();
    QCOMPARE(w->DBGrid1->model()->rowCount(), 0);
    QCOMPARE(gridTitles(w->DBGrid1),
             QStringList({QStringLiteral("Ano"), QStringLiteral("Ref. Mês"),
                          QStringLiteral("Nota Fiscal"), QStringLiteral("Tipo"),
                          QStringLiteral("Mov"), QStringLiteral("Nome do Arquivo")}));

    chooseYear(w->ComboAno, QStringLiteral("2024"));
    // Selecting entry 7 fills the ID and period boxes, names the PDF "period-year" and enables
    // Excluir.
    clickEntry(w, QStringLiteral("7"));
    QCOMPARE(w->EDTitem->text(), QStringLiteral("7"));
    QCOMPARE(w->EDTidList->text(), QStringLiteral("MARÇO"));
    QCOMPARE(w->LBmes->text(), QStringLiteral("MARÇO"));
    QCOMPARE(w->pNomePDF, QStringLiteral("MARÇO-2024"));
    QVERIFY(w->BTexcluir->isEnabled());
    // Sorted because the grid's row order is not part of the check.
    QStringList numbers = gridColumn(w->DBGrid1, 2);
    numbers.sort();
    QCOMPARE(numbers, QStringList({QStringLiteral("101"), QStringLiteral("102")}));
    // The row of invoice 102 is found by number, so its other columns are checked whatever the
    // order.
    const int served = gridColumn(w->DBGrid1, 2).indexOf(QStringLiteral("102"));
    QCOMPARE(w->DBGrid1->model()->index(served, 0).data().toString(), QStringLiteral("2024"));
    QCOMPARE(w->DBGrid1->model()->index(served, 1).data().toString(), QStringLiteral("MARÇO"));
    QCOMPARE(w->DBGrid1->model()->index(served, 4).data().toString(), QStringLiteral("serviço"));
    QCOMPARE(w->DBGrid1->model()->index(served, 5).data().toString(), QStringLiteral("nf102.pdf"));

    // Moving to the next entry with the keyboard selects it as well.
    w->ListView1->setFocus();
    QTest::keyClick(w->ListView1, Qt::Key_Down);
    QCOMPARE(w->EDTitem->text(), QStringLiteral("8"));
    QCOMPARE(gridColumn(w->DBGrid1, 2), QStringList({QStringLiteral("301")}));

    // A year without reports keeps the last selection.
    chooseYear(w->ComboAno, QStringLiteral("2025"));
    QCOMPARE(w->ListView1->topLevelItemCount(), 0);
    QCOMPARE(w->EDTitem->text(), QStringLiteral("8"));
    QCOMPARE(w->pNomePDF, QStringLiteral("ABRIL-2024"));
    QVERIFY(w->BTexcluir->isEnabled());
}

void TestArchive::visualizar_data() {
    // Columns: the report's period, what lies at diskPath (file, folder, or nothing when empty),
    // that path, whether entry 7 is clicked, the expected messages and whether the file is handed
    // to the desktop.
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QString>("onDisk"); // what lies where the file would be: file, folder
    QTest::addColumn<QString>("diskPath");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("opens");

    // The same error follows the name for a missing file and for a folder in its place; it carries
    // a carriage return and a trailing space, compared exactly.
    const QString missing =
        QStringLiteral("error: O arquivo [ MARÇO-2024.PDF ] não foi Gerado !\r Para gerar o PDF "
                       "deste pedido reabra o pedido ou orçamento e salve novamente ");
    const QString named = info(QStringLiteral("MARÇO-2024"));
    const QString inFolder = QStringLiteral("DOC/Relatório Mensal/MARÇO-2024.PDF");
    // Without a selection only the prompt shows, nothing opens and focus returns to the list.
    QTest::newRow("nothing selected")
        << QStringLiteral("MARÇO") << QStringLiteral("file") << inFolder << false
        << QStringList({info(QStringLiteral("É preciso Selecionar um Período na lista"))}) << false;
    QTest::newRow("file present") << QStringLiteral("MARÇO") << QStringLiteral("file") << inFolder
                                  << true << QStringList({named}) << true;
    QTest::newRow("file missing") << QStringLiteral("MARÇO") << QStringLiteral("") << inFolder
                                  << true << QStringList({named, missing}) << false;
    // A folder at the file's path counts as a missing file.
    QTest::newRow("a folder of that name")
        << QStringLiteral("MARÇO") << QStringLiteral("folder") << inFolder << true
        << QStringList({named, missing}) << false;
    // Period "../fora" would lead from the reports folder to DOC/fora-2024.PDF; a file lies there,
    // yet the program reports it missing and opens nothing.
    QTest::newRow("name leading out of the folder")
        << QStringLiteral("../fora") << QStringLiteral("file")
        << QStringLiteral("DOC/fora-2024.PDF") << true
        << QStringList({info(QStringLiteral("../fora-2024")),
                        QStringLiteral("error: O arquivo [ ../fora-2024.PDF ] não foi Gerado !\r "
                                       "Para gerar o PDF deste pedido reabra o pedido ou "
                                       "orçamento e salve novamente ")})
        << false;
}

void TestArchive::visualizar() {
    QFETCH(QString, periodo);
    QFETCH(QString, onDisk);
    QFETCH(QString, diskPath);
    QFETCH(bool, select);
    QFETCH(QStringList, messages);
    QFETCH(bool, opens);
    addReport(7, periodo, 2024, 100000);
    const QString path = app_->path(diskPath);
    if (onDisk == QStringLiteral("file"))
        writeFile(path, kPdf);
    else if (onDisk == QStringLiteral("folder"))
        QVERIFY(QDir().mkpath(path));

    auto* w = openArchive();
    chooseYear(w->ComboAno, QStringLiteral("2024"));
    if (select)
        clickEntry(w, QStringLiteral("7"));
    // Focus starts on the button so the nothing-selected row can show it move back to the list.
    w->SpeedButton1->setFocus();
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);

    QCOMPARE(shownAs(app_->messages()), messages);
    // A successful view hands the desktop exactly one file URL, for the file at diskPath.
    QCOMPARE(opened_, opens ? QList<QUrl>({QUrl::fromLocalFile(path)}) : QList<QUrl>());
    if (!select)
        QVERIFY(w->ListView1->hasFocus());
}

void TestArchive::deleting_data() {
    // Besides the visualizar columns: whether row 7 is removed from the database after selection,
    // the answer to the question, whether row 7 and the file remain, and the list style
    // afterwards.
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QString>("onDisk"); // file, folder or nothing
    QTest::addColumn<QString>("diskPath");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("goneMeanwhile");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("rowStays");
    QTest::addColumn<bool>("diskStays");
    QTest::addColumn<ListView::ViewStyle>("style");

    // The question names the report ID in brackets; its text starts with a space, hence the two
    // spaces after the kind.
    const QString question = QStringLiteral("question:  DESEJA REALMENTE EXCLUIR ESTE RELATÓRIO ? "
                                            "\r[ 7 ]");
    const QString inFolder = QStringLiteral("DOC/Relatório Mensal/MARÇO-2024.PDF");
    // Every row that gets past the question ends in the plain style; answering No or selecting
    // nothing keeps the report style.
    const auto plain = ListView::ViewStyle::List;
    const auto report = ListView::ViewStyle::Report;
    QTest::newRow("file present") << QStringLiteral("MARÇO") << QStringLiteral("file") << inFolder
                                  << true << false << true
                                  << QStringList({question, info(kDeleted)}) << false << false
                                  << plain;
    // The file is missing but the row is still deleted, with a message naming the file first.
    QTest::newRow("file missing")
        << QStringLiteral("MARÇO") << QStringLiteral("") << inFolder << true << false << true
        << QStringList(
               {question, info(QStringLiteral("Arquivo não encontrado: {file}")), info(kDeleted)})
        << false << false << plain;
    // Not even root removes a folder as a file.
    QTest::newRow("file cannot be deleted")
        << QStringLiteral("MARÇO") << QStringLiteral("folder") << inFolder << true << false << true
        << QStringList({question, info(QStringLiteral("Não foi possível excluir o arquivo.")),
                        info(kDeleted)})
        << false << true << plain;
    // The row is gone before the click: the program says so, leaves the file on disk and shows no
    // deletion message.
    QTest::newRow("row deleted meanwhile")
        << QStringLiteral("MARÇO") << QStringLiteral("file") << inFolder << true << true << true
        << QStringList({question, info(QStringLiteral("Item não encontrado"))}) << false << true
        << plain;
    // Answering No shows only the question and changes nothing.
    QTest::newRow("answered No") << QStringLiteral("MARÇO") << QStringLiteral("file") << inFolder
                                 << true << false << false << QStringList({question}) << true
                                 << true << report;
    // With no selection no question is asked and the queued answer goes unused.
    QTest::newRow("nothing selected")
        << QStringLiteral("MARÇO") << QStringLiteral("file") << inFolder << false << false << true
        << QStringList() << true << true << report;
    // The file outside the reports folder survives; the message names the path inside that folder
    // that the row leads to, and the row is still deleted.
    QTest::newRow("name leading out of the folder")
        << QStringLiteral("../fora") << QStringLiteral("file")
        << QStringLiteral("DOC/fora-2024.PDF") << true << false << true
        << QStringList(
               {question, info(QStringLiteral("Arquivo não encontrado: {file}")), info(kDeleted)})
        << false << true << plain;
}

void TestArchive::deleting() {
    QFETCH(QString, periodo);
    QFETCH(QString, onDisk);
    QFETCH(QString, diskPath);
    QFETCH(bool, select);
    QFETCH(bool, goneMeanwhile);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, rowStays);
    QFETCH(bool, diskStays);
    QFETCH(ListView::ViewStyle, style);
    // The message names the file the report's row leads to, as the program's folder spells it.
    messages.replaceInStrings(
        QStringLiteral("{file}"),
        QDir::toNativeSeparators(app_->path(QStringLiteral("DOC/Relatório Mensal/") + periodo +
                                            QStringLiteral("-2024.PDF"))));
    addReport(7, periodo, 2024, 100000);
    // Report 8 must survive every row.
    addReport(8, QStringLiteral("ABRIL"), 2024, 200000);
    const QString path = app_->path(diskPath);
    if (onDisk == QStringLiteral("file"))
        writeFile(path, kPdf);
    else if (onDisk == QStringLiteral("folder"))
        QVERIFY(QDir().mkpath(path));

    auto* w = openArchive();
    chooseYear(w->ComboAno, QStringLiteral("2024"));
    if (select)
        clickEntry(w, QStringLiteral("7"));
    // Deleting the row here, after the selecting click, makes it vanish between selection and
    // Excluir.
    if (goneMeanwhile)
        app_->sql(QStringLiteral("DELETE FROM TB_MEI_RELATORIO WHERE ID = 7"));
    // The answer is queued before the click that asks for it.
    app_->messages().answers.enqueue(answer);
    if (select)
        QTest::mouseClick(w->BTexcluir, Qt::LeftButton);
    else
        w->BTexcluirClick(); // the button is off until a selection

    QCOMPARE(shownAs(app_->messages()), messages);
    QCOMPARE(
        app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO WHERE ID = 7")).toInt(),
        rowStays ? 1 : 0);
    QCOMPARE(
        app_->scalar(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO WHERE ID = 8")).toInt(),
        1);
    QCOMPARE(QFileInfo::exists(path), diskStays);
    // Excluir ends disabled whatever happened.
    QVERIFY(!w->BTexcluir->isEnabled());
    QCOMPARE(w->ListView1->viewStyle(), style);
    // The list keeps 8, and 7 only when its row stays.
    QCOMPARE(w->ListView1->captions(), rowStays
                                           ? QStringList({QStringLiteral("7"), QStringLiteral("8")})
                                           : QStringList({QStringLiteral("8")}));
}

// Whatever today is, the summary opens on 2025; a year without revenue sums to zero.
void TestArchive::summaryOfAYearWithoutRevenue() {
    // Today is fixed in 2031, so opening on 2025 cannot come from the current date.
    Clock::setFixed(QDateTime(QDate(2031, 6, 1), QTime(10, 0)));
    post(1, QStringLiteral("2024"), 10000, 0);
    auto* w = openSummary();
    QCOMPARE(w->ComboAno->currentText(), QStringLiteral("2025"));
    // QTRY_COMPARE polls until the total appears or times out, covering a computation that
    // finishes after the window shows.
    QTRY_COMPARE(w->EDTcomIND->text(), QStringLiteral("0,00"));
    QCOMPARE(w->EDTservicos->text(), QStringLiteral("0,00"));
    QCOMPARE(w->EDTreceitaBruta->text(), QStringLiteral("0,00"));
    // The amounts stay read-only until Alterar is checked.
    for (QLineEdit* edit : {w->EDTcomIND, w->EDTservicos, w->EDTreceitaBruta})
        QVERIFY(!edit->isEnabled());
    QVERIFY(app_->messages().shown.isEmpty());
}

// Traced: commerce 23450 + 100000 cents (1.234,50) plus industry 10000 + 1 (100,01) gives
// 1.334,51; services 5005 is 50,05; gross 133451 + 5005 = 138456 cents, 1.384,56; the 2024 and
// 2026 postings are left out.
void TestArchive::summaryAddsCommerceAndIndustry() {
    post(1, QStringLiteral("2025"), 23450, 100000); // commerce 1.234,50
    post(2, QStringLiteral("2025"), 10000, 0);      // industry 100,00
    post(3, QStringLiteral("2025"), 0, 5005);       // services 50,05
    post(2, QStringLiteral("2025"), 0, 1);          // industry 0,01
    post(1, QStringLiteral("2024"), 99999, 0);      // another year
    post(3, QStringLiteral("2026"), 70000, 0);      // another year
    auto* w = openSummary();
    QTRY_COMPARE(w->EDTcomIND->text(), QStringLiteral("1.334,51"));
    QCOMPARE(w->EDTservicos->text(), QStringLiteral("50,05"));
    QCOMPARE(w->EDTreceitaBruta->text(), QStringLiteral("1.384,56"));
}

// "Alterar" lets the amounts be overwritten; the next computation replaces what was typed.
void TestArchive::alterarThenYearChange() {
    // 2025 has commerce 100,00 and 2024 services 70,00, so the year change must move the amount
    // from one box to the other.
    post(1, QStringLiteral("2025"), 10000, 0);
    post(3, QStringLiteral("2024"), 7000, 0);
    auto* w = openSummary();
    QTRY_COMPARE(w->EDTcomIND->text(), QStringLiteral("100,00"));

    // Checking Alterar enables all three boxes.
    QTest::mouseClick(w->Chec, Qt::LeftButton);
    for (QLineEdit* edit : {w->EDTcomIND, w->EDTservicos, w->EDTreceitaBruta})
        QVERIFY(edit->isEnabled());
    w->EDTcomIND->setFocus();
    w->EDTcomIND->selectAll();
    QTest::keyClicks(w->EDTcomIND, QStringLiteral("5,00"));
    QCOMPARE(w->EDTcomIND->text(), QStringLiteral("5,00"));
    // The focused box takes the highlight colour.
    QCOMPARE(w->EDTcomIND->palette().color(QPalette::Base), FocusHighlight::color());

    w->ComboAno->setFocus();
    QTest::keyClick(w->ComboAno, Qt::Key_Down); // the years run downwards: 2024
    QCOMPARE(w->ComboAno->currentText(), QStringLiteral("2024"));
    // The year change recomputes and overwrites the typed 5,00; the boxes stay enabled because
    // Alterar is still checked.
    QCOMPARE(w->EDTcomIND->text(), QStringLiteral("0,00"));
    QCOMPARE(w->EDTservicos->text(), QStringLiteral("70,00"));
    QCOMPARE(w->EDTreceitaBruta->text(), QStringLiteral("70,00"));
    for (QLineEdit* edit : {w->EDTcomIND, w->EDTservicos, w->EDTreceitaBruta})
        QVERIFY(edit->isEnabled());

    // Unchecking disables the boxes again.
    QTest::mouseClick(w->Chec, Qt::LeftButton);
    for (QLineEdit* edit : {w->EDTcomIND, w->EDTservicos, w->EDTreceitaBruta})
        QVERIFY(!edit->isEnabled());

    // "&Voltar" closes and frees the window and its highlight.
    QPointer<TF_DeclaracaoAnual> alive(w);
    // The window's ProCode must be installed before closing, so the final check can show the
    // highlight no longer belongs to the closed window.
    QVERIFY(w->ProCode->installed());
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    // QTRY_VERIFY waits, since the window may be destroyed only after the click returns.
    QTRY_VERIFY(alive.isNull());
    // Closing also clears the global window pointer that cleanup deletes.
    QCOMPARE(F_DeclaracaoAnual, nullptr);
    QVERIFY(FocusHighlight::current() == nullptr || FocusHighlight::current() == main_->ProCode);
}

// The windows need a GUI application, so this uses QTEST_MAIN rather than the GUI-less form.
QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
