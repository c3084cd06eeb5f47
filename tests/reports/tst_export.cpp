// "Exportar" of the revenue entry window (the month) and of the annual summary (the year), driven
// as a person does it: the file read back by an independent CSV reader against what the monthly
// report prints and what the summary shows, and a file that cannot be written.
#include "platform/Clock.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/TF_DeclaracaoAnual.h"
#include "rendalo/reports/TF_RelPDF.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/CsvReader.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

const QString kExported = QStringLiteral("ARQUIVO EXPORTADO COM SUCESSO !\n\n");

// The file's totals as the report's items I to X: without, with and total of each activity,
// then the grand total.
QList<std::optional<Money>> itemsOf(const CsvFile& csv) {
    QList<std::optional<Money>> items;
    for (const char* caption : {"Total Comércio", "Total Indústria", "Total Serviços"}) {
        const QStringList record = recordOf(csv, QString::fromUtf8(caption));
        items << amountOf(record.value(6)) << amountOf(record.value(5))
              << amountOf(record.value(7));
    }
    return items << amountOf(recordOf(csv, QStringLiteral("Total geral")).value(7));
}

// How the person starts the export.
enum class Trigger { Click, Mnemonic };

// The mnemonic presses the button visibly first: the export runs a moment later.
void press(QWidget* window, QPushButton* button, Trigger trigger, ScriptedMessages& messages) {
    if (trigger == Trigger::Click)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::keyClick(window, Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!messages.shown.isEmpty());
}

// Records how often a timer had fired when the export's message came.
class TimedMessages : public ScriptedMessages {
public:
    explicit TimedMessages(const int& ticks) : ticks_(ticks) {}
    void information(const QString& text, const QString& caption, const QString& detail) override {
        ticksAtMessage = ticks_;
        ScriptedMessages::information(text, caption, detail);
    }
    int ticksAtMessage = -1;

private:
    const int& ticks_;
};

} // namespace

Q_DECLARE_METATYPE(Trigger)

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entryWindowExportsTheMonth_data();
    void entryWindowExportsTheMonth();
    void summaryExportsTheChosenYear_data();
    void summaryExportsTheChosenYear();
    void fileThatCannotBeWritten();
    void windowsPaintDuringALongExport();

private:
    qint64 post(int activity, const QString& month, int year, qint64 withoutCents,
                qint64 withCents) {
        return fixtures::Revenue(activity, month, year)
            .without(Money::fromCents(withoutCents))
            .with(Money::fromCents(withCents))
            .company(QStringLiteral("PADARIA BOM PÃO"), QStringLiteral("12.345.678/0001-90"))
            .invoice(activity == 1 ? QStringLiteral("4711") : QString())
            .day(QDate(year, 3, 15))
            .post(*dm_);
    }
    void setRemark(qint64 idTrans, const QString& obs) {
        dm_->Con.exec(QStringLiteral("UPDATE TB_MEI_COMERCIO SET OBS = :obs WHERE ID_TRANS = :id"),
                      {{QStringLiteral("obs"), obs}, {QStringLiteral("id"), idTrans}});
    }
    QString exported(const QString& name) const {
        return app_->path(QStringLiteral("DOC/Exportações/") + name);
    }

    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

void TestExport::init() {
    app_ = std::make_unique<TestApp>();
    Clock::setFixed(QDateTime(QDate(2025, 4, 2), QTime(9, 30)));
    startProgram(*app_, main_, dm_);
}

void TestExport::cleanup() {
    verifyPendingModals();
    closeLeftoverModals();
    delete F_LancamentosReceitas;
    delete F_DeclaracaoAnual;
    dm_.reset();
    main_.reset();
    app_.reset();
}

void TestExport::entryWindowExportsTheMonth_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::newRow("click") << Trigger::Click;
    QTest::newRow("Alt+X") << Trigger::Mnemonic;
}

// The month on the window's lists goes out with every posting, the remark whole, and totals
// equal to the items the monthly report prints and to the window's month total.
void TestExport::entryWindowExportsTheMonth() {
    QFETCH(Trigger, trigger);
    const QString remark = QStringLiteral("Feira; \"barraca 3\"\nrecebido em 2 vezes");
    const qint64 first = post(1, QStringLiteral("MARÇO"), 2024, 10000, 2345);
    setRemark(first, remark);
    post(2, QStringLiteral("MARÇO"), 2024, 0, 123456);
    post(3, QStringLiteral("MARÇO"), 2024, 5005, 1);
    post(3, QStringLiteral("ABRIL"), 2024, 7000, 0);
    post(1, QStringLiteral("MARÇO"), 2023, 9000, 0);

    auto* w = openEntryWindow(main_.get(), QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QCOMPARE(w->BTexporta->text(), QStringLiteral("E&xportar"));
    press(w, w->BTexporta, trigger, app_->messages());

    const QString path = exported(QStringLiteral("Receitas-MARÇO-2024.csv"));
    QCOMPARE(app_->messages().texts(), QStringList{kExported + QDir::toNativeSeparators(path)});
    QCOMPARE(app_->messages().shown.value(0).kind, QStringLiteral("information"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    const CsvFile csv = readCsv(path);
    QVERIFY(csv.byteOrderMark);
    QCOMPARE(csv.records.size(), 1 + 3 + 4);
    QCOMPARE(csv.records[1],
             (QStringList{QString::number(first), QStringLiteral("MARÇO"), QStringLiteral("2024"),
                          QStringLiteral("15/03/2024"), QStringLiteral("Comércio"),
                          QStringLiteral("23,45"), QStringLiteral("100,00"),
                          QStringLiteral("123,45"), QStringLiteral("4711"), remark}));

    TF_RelPDF report({QStringLiteral("MARÇO"), QStringLiteral("2024"), QString()}, w);
    const MonthlyReportContent printed = report.QRfechamentoPrepare();
    const QList<std::optional<Money>> items(printed.values.begin(), printed.values.end());
    QCOMPARE(itemsOf(csv), items);
    QCOMPARE(w->LBsomaLim->text(),
             QStringLiteral("R$ ") + amountOf(recordOf(csv, QStringLiteral("Total geral")).value(7))
                                         .format(QStringLiteral("###,###,###0.00")));
    QVERIFY(w->isVisible());
}

void TestExport::summaryExportsTheChosenYear_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::newRow("click") << Trigger::Click;
    QTest::newRow("Alt+X") << Trigger::Mnemonic;
}

// The year chosen in the summary, every month of it, with totals equal to the amounts shown.
void TestExport::summaryExportsTheChosenYear() {
    QFETCH(Trigger, trigger);
    post(1, QStringLiteral("JANEIRO"), 2024, 100000, 23450);
    post(2, QStringLiteral("MARÇO"), 2024, 0, 10000);
    post(3, QStringLiteral("DEZEMBRO"), 2024, 5005, 0);
    post(3, QStringLiteral("MARÇO"), 2025, 70000, 0);

    auto* w = new TF_DeclaracaoAnual(main_.get());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->ComboAno->setFocus();
    QTest::keyClick(w->ComboAno, Qt::Key_Down); // the years run downwards: 2024
    QCOMPARE(w->ComboAno->currentText(), QStringLiteral("2024"));
    QTRY_COMPARE(w->EDTreceitaBruta->text(), QStringLiteral("1.384,55"));
    press(w, w->BTexporta, trigger, app_->messages());

    const QString path = exported(QStringLiteral("Receitas-2024.csv"));
    QCOMPARE(app_->messages().texts(), QStringList{kExported + QDir::toNativeSeparators(path)});
    const CsvFile csv = readCsv(path);
    QCOMPARE(csv.records.size(), 1 + 3 + 5);
    QStringList months;
    for (int i = 1; i <= 3; ++i)
        months << csv.records[i].value(1);
    QCOMPARE(months, (QStringList{QStringLiteral("JANEIRO"), QStringLiteral("MARÇO"),
                                  QStringLiteral("DEZEMBRO")}));
    QCOMPARE(amountOf(recordOf(csv, QStringLiteral("Total Comércio e Indústria")).value(7)),
             amountOf(w->EDTcomIND->text()));
    QCOMPARE(amountOf(recordOf(csv, QStringLiteral("Total Serviços")).value(7)),
             amountOf(w->EDTservicos->text()));
    QCOMPARE(amountOf(recordOf(csv, QStringLiteral("Total geral")).value(7)),
             amountOf(w->EDTreceitaBruta->text()));
    QVERIFY(w->isVisible());
}

// Where the folder cannot be made, the error box says so, no success is claimed, the wait cursor
// is gone and the window stays.
void TestExport::fileThatCannotBeWritten() {
    post(1, QStringLiteral("MARÇO"), 2024, 10000, 0);
    const QString blocked = app_->path(QStringLiteral("DOC/Exportações"));
    writeFile(blocked, "não é uma pasta");
    auto* w = openEntryWindow(main_.get(), QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QTest::mouseClick(w->BTexporta, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.size(), 1);
    QCOMPARE(app_->messages().shown[0].kind, QStringLiteral("error"));
    QCOMPARE(app_->messages().shown[0].text,
             QStringLiteral("Não foi possível criar a pasta \"%1\".")
                 .arg(QDir::toNativeSeparators(blocked)));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(readBytes(blocked), QByteArray("não é uma pasta"));
    QVERIFY(w->isVisible());
}

// A year of a busy business takes a moment to export: the event loop keeps running between its
// steps (a timer fires, the windows are drawn), and the file is the whole year all the same.
void TestExport::windowsPaintDuringALongExport() {
    const fixtures::Bookkeeping book{.postings = 20000, .firstYear = 2025, .years = 1};
    fixtures::fillBookkeeping(app_->databasePath(), book);
    auto* w = new TF_DeclaracaoAnual(main_.get());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->ComboAno->currentText(), QStringLiteral("2025"));

    int ticks = 0;
    auto owned = std::make_unique<TimedMessages>(ticks);
    TimedMessages* messages = owned.get();
    std::unique_ptr<Messages> previous = Messages::install(std::move(owned));
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(0);
    QTest::mouseClick(w->BTexporta, Qt::LeftButton);
    QTRY_COMPARE(messages->shown.size(), 1);
    timer.stop();
    const int ticksAtMessage = messages->ticksAtMessage;
    const QStringList texts = messages->texts();
    Messages::install(std::move(previous));

    const QString path = exported(QStringLiteral("Receitas-2025.csv"));
    QCOMPARE(texts, QStringList{kExported + QDir::toNativeSeparators(path)});
    QVERIFY2(ticksAtMessage > 5, qPrintable(QString::number(ticksAtMessage)));
    QVERIFY(readCsv(path).records.size() > book.postings);
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
