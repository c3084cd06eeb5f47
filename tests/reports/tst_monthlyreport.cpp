// The monthly revenue report: the place-and-date dialog, the archive row of each issue, the
// page drawn for the preview, the printer and the PDF file, and the PDF read back by poppler.
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/ReportFonts.h"
#include "rendalo/reports/ReportPreview.h"
#include "rendalo/reports/TF_LocalData.h"
#include "rendalo/reports/TF_RelPDF.h"
#include "rendalo/revenue/TF_LancamentosReceitas.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <optional>

namespace {

// Drives the monthly revenue report from end to end through its windows, then checks the archive
// row, the PDF file and the drawn page. Each test starts a fresh program with a fixed clock and a
// preview hook that only counts its calls. It posts revenue through fixtures, opens the revenue
// window and issues the report through the place-and-date dialog, which openDialog handles from a
// modal callback registered before the button click. PDFs are read back with poppler's
// command-line tools as word boxes in millimetres, which lineAt and findText match against
// positions given relative to the 10 mm margins. Fonts, rectangles and rules are checked instead
// on a RecordingPage, a paint device whose engine logs what the layout draws; it is drawn once and
// shared by those tests.
const QString kReportFolder = QStringLiteral("DOC/Relatório Mensal");
const QString kCompanyName = QStringLiteral("PADARIA BOM PÃO");
const QString kCnpj = QStringLiteral("12.345.678/0001-90");

// A word of a PDF page as poppler reads it, in millimetres from the page's top-left corner.
struct Word {
    QString text;
    // right and bottom are the far edges of the word's box, so a word's width is right minus left
    // and its height is bottom minus top.
    double left, top, right, bottom;
};

// Runs a command-line tool and returns its standard output. A failure, a crash or a run longer
// than 30 seconds only logs a warning with the tool's error output, so callers still get whatever
// output there was, possibly empty, and their own checks fail.
QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("%s failed: %s", qUtf8Printable(program), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads every word of a PDF with its box, using pdftotext's -bbox mode, which writes an HTML page
// with one word element per word and coordinates in points.
QList<Word> pdfWords(const QString& pdf) {
    const QString html =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Static so the pattern is compiled once. It expects the four attributes in exactly this order
    // and takes the word's text as everything up to the next '<'.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // One point is 1/72 inch, so 72 pt is 25.4 mm; for example, an xMin of 28.35 pt becomes 10.0
    // mm, the page margin.
    constexpr double mmPerPoint = 25.4 / 72.0;
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The tool escapes markup characters in word text; they are turned back so words compare
        // with plain strings.
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        // &amp; is replaced last because replacing it first would turn a literal "&amp;lt;" into
        // "&lt;" and then wrongly into "<".
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // Captures 1 to 4 are xMin, yMin, xMax and yMax, stored as left, top, right and bottom
        // after conversion to millimetres.
        words << Word{text, m.captured(1).toDouble() * mmPerPoint,
                      m.captured(2).toDouble() * mmPerPoint, m.captured(3).toDouble() * mmPerPoint,
                      m.captured(4).toDouble() * mmPerPoint};
    }
    return words;
}

// The words that stand on the line whose top is at `top` (page millimetres), left to right.
QList<Word> lineAt(const QList<Word>& words, double top) {
    // A word belongs to the line when its top lies less than 1 mm from `top`. For example, a word
    // at 229.4 mm matches a line asked for at 229.6 mm, but one at 230.7 mm does not.
    QList<Word> line;
    for (const Word& w : words)
        if (std::abs(w.top - top) < 1.0)
            line << w;
    // Sorting by left edge gives reading order, whatever order the tool wrote the words in.
    std::sort(line.begin(), line.end(),
              [](const Word& a, const Word& b) { return a.left < b.left; });
    return line;
}

// The run of words on the line at `top` that starts within 1 mm of `left` and spells `text`
// (blanks between words); nothing when no such run exists.
std::optional<QList<Word>> findText(const QList<Word>& words, double top, double left,
                                    const QString& text) {
    const QList<Word> line = lineAt(words, top);
    // simplified() trims the text and collapses runs of blanks, matching the single blank the loop
    // below puts between words.
    const QString wanted = text.simplified();
    // Every word whose left edge is within 1 mm of `left` is tried as a start, so a second word
    // near the same place does not hide a match.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (std::abs(line[i].left - left) > 1.0)
            continue;
        QList<Word> run;
        QString spelled;
        // Words are added until the spelled text is at least as long as the wanted one. For
        // example, "R$ 6334,56" (10 characters) takes "R$", then "6334,56", and stops at length
        // 10.
        for (qsizetype j = i; j < line.size() && spelled.size() < wanted.size(); ++j) {
            spelled += (spelled.isEmpty() ? QString() : QStringLiteral(" ")) + line[j].text;
            run << line[j];
        }
        // Equality must be exact: a run that overshoots the wanted length or spells something else
        // does not match from this start.
        if (spelled == wanted)
            return run;
    }
    return std::nullopt;
}

// Builds failure messages: each word on the line with its left edge in band millimetres (the page
// value minus the 10 mm margin), such as "R$@148.2", so a misplaced value can be compared with the
// expected column directly.
QString describeLine(const QList<Word>& words, double top) {
    QStringList parts;
    for (const Word& w : lineAt(words, top))
        parts << QStringLiteral("%1@%2").arg(w.text).arg(w.left - 10, 0, 'f', 1);
    return parts.isEmpty() ? QStringLiteral("(nothing on this line)")
                           : parts.join(QLatin1Char(' '));
}

// A page that records what the layout draws on it: rectangles with their pen and brush, lines,
// and each piece of text with its font, all in millimetres (the device has 10 dots per mm).
class RecordingPage : public QPaintDevice {
public:
    // One drawn rectangle, in page millimetres after the painter's transform, with the pen and
    // brush in force when it was drawn.
    struct Shape {
        QRectF mm;
        QPen pen;
        QBrush brush;
    };
    // One drawn text item with its font. Its position is not kept, so the tests find it by its
    // exact string.
    struct Text {
        QString text;
        QFont font;
    };
    // The engine fills these lists in drawing order and nothing clears them, so the page is
    // painted only once.
    QList<Shape> rects;
    QList<QLineF> lines;
    QList<Text> texts;

    // paintEngine() is const but must hand out a modifiable engine, hence the mutable member
    // below; every painter on this page uses the same engine.
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // The page is 190 × 277 mm at 1900 × 2770 dots, which is 10 dots per mm or 254 dpi (10 ×
    // 25.4), so device coordinates divide by 10 into millimetres. 190 × 277 mm is A4 (210 × 297)
    // less 10 mm margins on each side.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 1900;
        case PdmHeight:
            return 2770;
        case PdmWidthMM:
            return 190;
        case PdmHeightMM:
            return 277;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 254;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        // Any metric not listed above reads as 0.
        return 0;
    }

private:
    // Logs primitives instead of painting them. AllFeatures tells QPainter that the engine handles
    // every feature itself, so rectangles, lines and text reach it as such and are not emulated.
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingPage& page) : QPaintEngine(AllFeatures), page_(page) {}
        // begin and end always succeed, so QPainter accepts the device; there is nothing to set up
        // or flush.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        // QPainter reports only the parts of its state that changed, so the last pen, brush and
        // transform are kept here and apply to every later primitive until they change again.
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyPen)
                pen_ = state.pen();
            if (state.state() & DirtyBrush)
                brush_ = state.brush();
            if (state.state() & DirtyTransform)
                transform_ = state.transform();
        }
        // Each rectangle is mapped to device dots by the current transform and then divided by 10.
        // For example, a rectangle at (0, 7) sized 1898 × 139 dots is recorded at (0, 0.7) with a
        // size of 189.8 × 13.9 mm.
        void drawRects(const QRectF* rects, int count) override {
            for (int i = 0; i < count; ++i)
                page_.rects << Shape{mm(transform_.mapRect(rects[i])), pen_, brush_};
        }
        // Lines go through the same transform and the same division by 10, so a rule and a
        // rectangle edge can be compared in one unit.
        void drawLines(const QLineF* lines, int count) override {
            for (int i = 0; i < count; ++i) {
                const QLineF l = transform_.map(lines[i]);
                page_.lines << QLineF(l.p1() / 10, l.p2() / 10);
            }
        }
        // The item's drawing position is ignored; only its string and font are recorded.
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            page_.texts << Text{item.text(), item.font()};
        }
        // Pixmaps and polygons are not recorded; the tests look only at rectangles, lines and
        // text.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    private:
        // Divides every coordinate by the device's 10 dots per mm.
        static QRectF mm(const QRectF& r) {
            return {r.x() / 10, r.y() / 10, r.width() / 10, r.height() / 10};
        }
        // Refers back to the owning page, which outlives the engine because the engine is one of
        // its members.
        RecordingPage& page_;
        QPen pen_;
        QBrush brush_;
        QTransform transform_;
    };
    // Built with a reference to the page itself. It is declared after the lists, so they are
    // constructed before the engine can write to them.
    mutable Engine engine_{*this};
};

// The layout drawn once with amounts on every line.
const RecordingPage& recordedPage() {
    // Static, so every row of the font and shape tests reads the same drawing. The empty-text
    // check makes the first call draw the page and later calls reuse it.
    static RecordingPage page;
    if (page.texts.isEmpty()) {
        MonthlyReportContent c;
        c.cnpj = kCnpj;
        c.empresa = kCompanyName;
        c.periodo = QStringLiteral("MARÇO");
        c.ano = QStringLiteral("-2024");
        c.localData = QStringLiteral("Curitiba 31 de Março de 2024");
        // Every amount is 1050 cents (R$ 10,50), so every value line carries text to draw; these
        // tests check fonts and shapes, not sums.
        for (auto& value : c.values)
            value = Money::fromCents(1050);
        // The painter is destroyed at the end of this block, which ends painting before the page
        // is returned.
        QPainter painter(&page);
        paintMonthlyReport(painter, c);
    }
    return page;
}

// Clicks a check box on its square.
void clickBox(QCheckBox* box) {
    // The click lands 6 px from the left edge, on the indicator square rather than on the label,
    // halfway down the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

// Each slot runs on a fresh program set up by init() and torn down by cleanup(); data-driven slots
// go through both for every row.
class TestMonthlyReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dialogStart_data();
    void dialogStart();
    void enterMovesToConfirma();
    void refusedConfirmations_data();
    void refusedConfirmations();
    void voltarLeavesEverythingUntouched();
    void issuingTwiceReplacesRowAndFile();
    void yearTypedWithoutRefreshIssuesThatYear();
    void layoutInThePdf_data();
    void layoutInThePdf();
    void monthWithoutRevenue();
    void longMonthNameKeepsTheYearVisible();
    void fontsAndWeights_data();
    void fontsAndWeights();
    void boxesBarsAndRules_data();
    void boxesBarsAndRules();
    void fontsEmbeddedAndTextIsVector();
    void fontSubstitutes_data();
    void fontSubstitutes();
    void sumsOfEveryCompanyRowAddUp();
    void previewIsModalMaximisedAndFitted();
    void printedPageMatchesThePdf();
    void previewSavesAPdf_data();
    void previewSavesAPdf();
    void failedSaveKeepsRowAndLeavesNoPartialFile();

private:
    TF_LancamentosReceitas* openEntry(const QString& month, const QString& year);
    // Posts one revenue entry through the fixtures. As the layout rows show, `activity` 1, 2 and 3
    // select commerce, industry and services, `withoutCents` is the amount without a fiscal
    // document and `withCents` the amount with one.
    void post(const QString& month, int year, int activity, qint64 withoutCents, qint64 withCents,
              const QString& empresa = kCompanyName);
    // Opens the place-and-date dialog through the revenue window's report button and lets `act`
    // work on it once it is active.
    void openDialog(TF_LancamentosReceitas* w, const std::function<void(TF_LocalData*)>& act);
    // Types the place (and, when given, a new date text) and confirms.
    void issue(TF_LancamentosReceitas* w, const QString& place, const QString& date = {});
    // Full path of a report file inside the report folder of the test application's folder.
    QString pdf(const QString& name) const {
        return app_->path(kReportFolder + QLatin1Char('/') + name);
    }
    // Value of the first column of the first row of a SQL query on the test database.
    QVariant one(const QString& sql) const { return app_->scalar(sql); }

    // Released in cleanup() in reverse order of creation: the data module, then the main window,
    // then the application.
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
    // Number of times the preview hook ran; reset in init().
    int previews_ = 0;
};

void TestMonthlyReport::init() {
    app_ = std::make_unique<TestApp>();
    // The company row is inserted before the program starts; the report's CNPJ and company name
    // are these values.
    app_->sql(QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP, CNPJ) VALUES ('%1', '%2')")
                  .arg(kCompanyName, kCnpj));
    // A fixed clock makes dates predictable: 2 April 2025 becomes the DATA recorded on issue, and
    // 2025 is the year proposed when none is chosen.
    Clock::setFixed(QDateTime(QDate(2025, 4, 2), QTime(9, 30)));
    startProgram(*app_, main_, dm_, true);
    previews_ = 0;
    // Replaces the preview with a counter so issuing opens no modal preview; tests that need the
    // program's preview set the hook back to empty.
    reports::setPreview([this](QWidget*, QPrinter&, const reports::PaintPages&) { ++previews_; });
}

void TestMonthlyReport::cleanup() {
    // Pending modal checks run before leftover dialogs are closed, so a handler that never ran is
    // reported rather than hidden.
    verifyPendingModals();
    closeLeftoverModals();
    // Restores the default preview so a hook that captured this test's locals is not called later.
    reports::setPreview({});
    // The revenue window is deleted before the data module and the main window are released.
    delete F_LancamentosReceitas;
    dm_.reset();
    main_.reset();
    app_.reset();
}

TF_LancamentosReceitas* TestMonthlyReport::openEntry(const QString& month, const QString& year) {
    return openEntryWindow(main_.get(), month, year);
}

void TestMonthlyReport::post(const QString& month, int year, int activity, qint64 withoutCents,
                             qint64 withCents, const QString& empresa) {
    fixtures::Revenue(activity, month, year)
        .without(Money::fromCents(withoutCents))
        .with(Money::fromCents(withCents))
        .company(empresa, kCnpj)
        .post(*DM);
}

void TestMonthlyReport::openDialog(TF_LancamentosReceitas* w,
                                   const std::function<void(TF_LocalData*)>& act) {
    bool acted = false;
    // Registered before the click because the dialog is modal: the click does not return until the
    // dialog closes, so `act` must run from inside the dialog's event loop.
    whenModal<TF_LocalData>([&](TF_LocalData* d) {
        acted = true;
        // Waits for activation because the focus checks inside `act` need the dialog to be the
        // active window.
        if (!QTest::qWaitForWindowActive(d))
            qWarning("place-and-date dialog not active");
        QTest::qWait(0); // lets the activation handler run
        act(d);
        // After a failed check inside `act`, rejecting closes the dialog so the blocked click
        // returns and the test can end.
        if (QTest::currentTestFailed())
            d->reject();
    });
    QTest::mouseClick(w->BTimprime, Qt::LeftButton);
    // Fails when the button never opened the dialog.
    QVERIFY(acted);
}

void TestMonthlyReport::issue(TF_LancamentosReceitas* w, const QString& place,
                              const QString& date) {
    openDialog(w, [&](TF_LocalData* d) {
        typeText(d->EDTlocal, place);
        // A null date (the default) keeps the date the dialog proposes; any date text given, even
        // an empty one, is typed in.
        if (!date.isNull()) {
            // The date field stays disabled until its check box is ticked.
            clickBox(d->ChecData);
            // Selecting all first makes the typed text replace the proposed date instead of adding
            // to it.
            d->EDTdata->selectAll();
            typeText(d->EDTdata, date);
        }
        QTest::mouseClick(d->BTconfirma, Qt::LeftButton);
    });
}

// The proposed date is the last day of the chosen month: 29 for February 2024, a leap year, and 28
// for February 2023. With no year, the fixed clock's 2025 is used; with no month, nothing is
// proposed.
void TestMonthlyReport::dialogStart_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("date");
    QTest::newRow("january") << QStringLiteral("JANEIRO") << QStringLiteral("2024")
                             << QStringLiteral("31 de Janeiro de 2024");
    QTest::newRow("february, leap year") << QStringLiteral("FEVEREIRO") << QStringLiteral("2024")
                                         << QStringLiteral("29 de Fevereiro de 2024");
    QTest::newRow("february, common year") << QStringLiteral("FEVEREIRO") << QStringLiteral("2023")
                                           << QStringLiteral("28 de Fevereiro de 2023");
    QTest::newRow("march, accented name") << QStringLiteral("MARÇO") << QStringLiteral("2024")
                                          << QStringLiteral("31 de Março de 2024");
    QTest::newRow("thirty days") << QStringLiteral("ABRIL") << QStringLiteral("2024")
                                 << QStringLiteral("30 de Abril de 2024");
    QTest::newRow("no year: the current one") << QStringLiteral("FEVEREIRO") << QStringLiteral("")
                                              << QStringLiteral("28 de Fevereiro de 2025");
    QTest::newRow("no month: no date")
        << QStringLiteral("") << QStringLiteral("2024") << QStringLiteral("");
}

void TestMonthlyReport::dialogStart() {
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, date);
    auto* w = openEntry(month, year);
    openDialog(w, [&](TF_LocalData* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Local e Data"));
        QCOMPARE(d->EDTdata->text(), date);
        // The dialog opens with the date box unticked and the date field disabled, whatever date
        // it proposes.
        QVERIFY(!d->ChecData->isChecked());
        QVERIFY(!d->EDTdata->isEnabled());
        QVERIFY(d->EDTlocal->text().isEmpty());
        // Focus starts in the place field.
        QCOMPARE(QApplication::focusWidget(), d->EDTlocal);
        // Ticking and then unticking the box enables and then disables the date field.
        clickBox(d->ChecData);
        QVERIFY(d->EDTdata->isEnabled());
        clickBox(d->ChecData);
        QVERIFY(!d->EDTdata->isEnabled());
        // Voltar closes the dialog without issuing the report.
        QTest::mouseClick(d->BTvoltar, Qt::LeftButton);
    });
}

void TestMonthlyReport::enterMovesToConfirma() {
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    openDialog(w, [&](TF_LocalData* d) {
        typeText(d->EDTlocal, QStringLiteral("Curitiba"));
        QTest::keyClick(d->EDTlocal, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d->BTconfirma);
        clickBox(d->ChecData);
        d->EDTdata->setFocus();
        // Key_Enter is the keypad key and Key_Return the main one; the test presses both, one in
        // each field.
        QTest::keyClick(d->EDTdata, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), d->BTconfirma);
        // Enter only moved the focus: nothing was confirmed.
        QVERIFY(d->isVisible());
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO")).toInt(), 0);
        QCOMPARE(previews_, 0);
        // Enter on the focused button confirms.
        QTest::keyClick(d->BTconfirma, Qt::Key_Return);
    });
    // Confirming records one archive row and runs the preview once.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO")).toInt(), 1);
    QCOMPARE(previews_, 1);
    // The file is named after the month and year joined by a hyphen, with an upper-case extension.
    QVERIFY(QFile::exists(pdf(QStringLiteral("MARÇO-2024.PDF"))));
}

// A place of blanks only counts as no place. An empty year fails earlier, when it is read as an
// integer, and raises an error box rather than an information box.
void TestMonthlyReport::refusedConfirmations_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("no place") << QStringLiteral("") << QStringLiteral("2024")
                              << QStringLiteral("information")
                              << QStringLiteral("insira um local Válido");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("2024")
                                 << QStringLiteral("information")
                                 << QStringLiteral("insira um local Válido");
    QTest::newRow("year not a number")
        << QStringLiteral("Curitiba") << QStringLiteral("") << QStringLiteral("error")
        << QStringLiteral("'' não é um valor inteiro válido");
}

void TestMonthlyReport::refusedConfirmations() {
    QFETCH(QString, place);
    QFETCH(QString, year);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // A revenue entry exists, so the refusal comes from the dialog's checks and not from an empty
    // month.
    post(QStringLiteral("MARÇO"), 2024, 1, 10000, 0);
    auto* w = openEntry(QStringLiteral("MARÇO"), year);
    openDialog(w, [&](TF_LocalData* d) {
        // Cleared inside the dialog, so only the messages from this confirmation are counted.
        app_->messages().shown.clear();
        typeText(d->EDTlocal, place);
        QTest::mouseClick(d->BTconfirma, Qt::LeftButton);
        QCOMPARE(app_->messages().shown.size(), 1);
        QCOMPARE(app_->messages().shown[0].kind, kind);
        QCOMPARE(app_->messages().shown[0].text, message);
        // After a refusal the dialog stays open for another try.
        QVERIFY(d->isVisible());
        QTest::mouseClick(d->BTvoltar, Qt::LeftButton);
    });
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO")).toInt(), 0);
    QCOMPARE(previews_, 0);
    // No row, no preview and not even the report folder: the checks run before anything is
    // written.
    QVERIFY(!QFileInfo::exists(app_->path(kReportFolder)));
}

void TestMonthlyReport::voltarLeavesEverythingUntouched() {
    // An earlier issue of the same month, with an archive row and a file of known content, shows
    // that Voltar changes neither.
    fixtures::MonthReport(QStringLiteral("MARÇO"), 2024)
        .amount(Money::fromCents(10000))
        .issued(QDate(2025, 3, 1))
        .add(app_->databasePath());
    QVERIFY(QDir().mkpath(app_->path(kReportFolder)));
    QFile old(pdf(QStringLiteral("MARÇO-2024.PDF")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("issued before");
    old.close();
    post(QStringLiteral("MARÇO"), 2024, 1, 50000, 0);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QPointer<TF_LocalData> dialog;
    openDialog(w, [&](TF_LocalData* d) {
        dialog = d;
        typeText(d->EDTlocal, QStringLiteral("Curitiba"));
        QTest::mouseClick(d->BTvoltar, Qt::LeftButton);
    });
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO")).toInt(), 1);
    // VALOR is kept in ten-thousandths of a real: R$ 100,00 (10000 cents) reads 1000000.
    QCOMPARE(one(QStringLiteral("SELECT VALOR || ' ' || DATA FROM TB_MEI_RELATORIO")).toString(),
             QStringLiteral("1000000 2025-03-01"));
    QCOMPARE(QDir(app_->path(kReportFolder)).entryList(QDir::Files),
             {QStringLiteral("MARÇO-2024.PDF")});
    QCOMPARE(TestApp::readFile(pdf(QStringLiteral("MARÇO-2024.PDF"))),
             QStringLiteral("issued before"));
    QCOMPARE(previews_, 0);
    // pLocalData stays empty, so the cancelled dialog passed no place and date back to the window.
    QVERIFY(w->pLocalData.isEmpty());
    // QTRY keeps the event loop running until the deferred deletion of the dialog happens.
    QTRY_VERIFY(dialog.isNull()); // the dialog frees itself
}

void TestMonthlyReport::issuingTwiceReplacesRowAndFile() {
    // Another month's row stays as it is.
    fixtures::MonthReport(QStringLiteral("FEVEREIRO"), 2024)
        .amount(Money::fromCents(700))
        .issued(QDate(2024, 3, 1))
        .add(app_->databasePath());
    // Totals: 10000 + 123456 = 133456 cents, which the window shows as R$ 1.334,56, with a dot
    // between thousands.
    post(QStringLiteral("MARÇO"), 2024, 1, 10000, 0);
    post(QStringLiteral("MARÇO"), 2024, 3, 0, 123456);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    QCOMPARE(w->LBsomaLim->text(), QStringLiteral("R$ 1.334,56"));
    issue(w, QStringLiteral("Curitiba"));
    // With no typed date, the place is joined to the proposed last day of the month.
    QCOMPARE(w->pLocalData, QStringLiteral("Curitiba 31 de Março de 2024"));
    // 133456 cents is stored as 13345600 and dated by the fixed clock.
    QCOMPARE(one(QStringLiteral(
                     "SELECT VALOR || ' ' || DATA FROM TB_MEI_RELATORIO WHERE PERIODO='MARÇO'"))
                 .toString(),
             QStringLiteral("13345600 2025-04-02"));
    // The grand-total line (219.6 mm in the band plus the 10 mm margin) holds more than its
    // caption, so the first file was really written.
    QVERIFY(lineAt(pdfWords(pdf(QStringLiteral("MARÇO-2024.PDF"))), 10 + 219.6).size() > 1);

    // A week later, after more revenue of the same month.
    post(QStringLiteral("MARÇO"), 2024, 2, 500000, 0);
    // Moving the clock one week ahead shows that the reissue records the new date.
    Clock::setFixed(QDateTime(QDate(2025, 4, 9), QTime(15, 0)));
    // The window's totals are refreshed by hand because the entry was posted outside the window.
    w->atualizaReceitas();
    QCOMPARE(w->LBsomaLim->text(), QStringLiteral("R$ 6.334,56"));
    issue(w, QStringLiteral("Londrina"));

    // There is still one row for March 2024: the second issue replaced the first.
    QCOMPARE(one(QStringLiteral(
                     "SELECT COUNT(*) FROM TB_MEI_RELATORIO WHERE PERIODO='MARÇO' AND ANO=2024"))
                 .toInt(),
             1);
    QCOMPARE(one(QStringLiteral(
                     "SELECT VALOR || ' ' || DATA FROM TB_MEI_RELATORIO WHERE PERIODO='MARÇO'"))
                 .toString(),
             QStringLiteral("63345600 2025-04-09"));
    // The other month's row keeps its amount and its date.
    QCOMPARE(one(QStringLiteral(
                     "SELECT VALOR || ' ' || DATA FROM TB_MEI_RELATORIO WHERE PERIODO='FEVEREIRO'"))
                 .toString(),
             QStringLiteral("70000 2024-03-01"));
    // The archive reads back the amount the window showed.
    DM->TBrelatorio->close();
    // Reopening the table reads the stored row afresh, so the amount compared is the one in the
    // database.
    DM->TBrelatorio->open();
    QVERIFY(DM->TBrelatorio->locate(QStringLiteral("PERIODO"), QStringLiteral("MARÇO")));
    // The stored value equals the window's total once parsed, cent for cent.
    QCOMPARE(DM->TBrelatorio->asMoney(QStringLiteral("VALOR")),
             *Money::parse(w->LBsomaLim->text()));

    // Hidden files are listed too, so rewriting the file left no temporary file behind.
    QCOMPARE(QDir(app_->path(kReportFolder)).entryList(QDir::Files | QDir::Hidden),
             {QStringLiteral("MARÇO-2024.PDF")});
    const QList<Word> words = pdfWords(pdf(QStringLiteral("MARÇO-2024.PDF")));
    // In the PDF the amount has no thousands separator, unlike the window's label.
    QVERIFY2(findText(words, 10 + 219.6, 10 + 148.2, QStringLiteral("R$ 6334,56")),
             qPrintable(describeLine(words, 10 + 219.6)));
    // The second place replaced the first in the file.
    QVERIFY2(findText(words, 10 + 237.9, 10 + 2.1, QStringLiteral("Londrina 31 de Março de 2024")),
             qPrintable(describeLine(words, 10 + 237.9)));
    // One preview per issue.
    QCOMPARE(previews_, 2);
}

// A year typed in the revenue window does not refresh its totals; the issue of that year still
// records that year's month total, the one the report prints.
void TestMonthlyReport::yearTypedWithoutRefreshIssuesThatYear() {
    post(QStringLiteral("MARÇO"), 2024, 1, 10000, 0);
    post(QStringLiteral("MARÇO"), 2023, 1, 4000, 0);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    clickBox(w->ChecAno);
    QTest::mouseClick(w->ComboAno->lineEdit(), Qt::LeftButton);
    // End, Backspace and "3" edit 2024 into 2023 in place, without choosing an item from the list.
    QTest::keyClick(w->ComboAno, Qt::Key_End);
    QTest::keyClick(w->ComboAno, Qt::Key_Backspace);
    typeText(w->ComboAno, QStringLiteral("3"));
    QCOMPARE(w->ComboAno->currentText(), QStringLiteral("2023"));
    // The label still shows March 2024's R$ 100,00 although the combo now reads 2023.
    QCOMPARE(w->LBsomaLim->text(), QStringLiteral("R$ 100,00"));

    issue(w, QStringLiteral("Curitiba"));
    // The row is for 2023, with 4000 cents stored as 400000.
    QCOMPARE(one(QStringLiteral("SELECT PERIODO || '/' || ANO || '/' || VALOR FROM "
                                "TB_MEI_RELATORIO"))
                 .toString(),
             QStringLiteral("MARÇO/2023/400000"));
    // After the issue the window shows the 2023 total.
    QCOMPARE(w->LBsomaLim->text(), QStringLiteral("R$ 40,00"));
    const QList<Word> words = pdfWords(pdf(QStringLiteral("MARÇO-2023.PDF")));
    QVERIFY2(findText(words, 10 + 219.6, 10 + 148.2, QStringLiteral("R$ 40,00")),
             qPrintable(describeLine(words, 10 + 219.6)));
}

// Every caption and value of the page, at its place in millimetres from the band's top-left
// corner (the page's corner plus the 10 mm margins).
void TestMonthlyReport::layoutInThePdf_data() {
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("centredIn"); // width of the heading's bar, 0 for left-aligned text
    // Adds one row. centredIn defaults to 0, which means the text is checked at its left edge.
    const auto row = [](const QString& name, double top, double left, const QString& text,
                        double centredIn = 0) {
        QTest::newRow(qPrintable(name)) << top << left << text << centredIn;
    };
    row(QStringLiteral("title"), 5.8, 1.9, QStringLiteral("RELATÓRIO MENSAL DAS RECEITAS BRUTAS"),
        185.7);
    row(QStringLiteral("CNPJ caption"), 18.5, 4.0, QStringLiteral("CNPJ:"));
    row(QStringLiteral("CNPJ"), 18.5, 15.6, kCnpj);
    row(QStringLiteral("company caption"), 31.8, 4.0, QStringLiteral("Empreendedor individual"));
    row(QStringLiteral("company"), 31.8, 42.9, kCompanyName);
    row(QStringLiteral("period caption"), 45.0, 4.0, QStringLiteral("Período de apuração:"));
    row(QStringLiteral("period"), 45.0, 38.4, QStringLiteral("MARÇO"));
    row(QStringLiteral("year"), 45.0, 55.8, QStringLiteral("-2024"));
    row(QStringLiteral("commerce heading"), 58.2, 1.9,
        QStringLiteral("RECEITA BRUTA MENSAL – REVENDA DE MERCADORIAS (COMÉRCIO)"), 185.7);
    row(QStringLiteral("I"), 71.7, 4.0,
        QStringLiteral("I – Revenda de mercadorias com dispensa de emissão de documento fiscal"));
    row(QStringLiteral("I value"), 71.7, 148.2, QStringLiteral("R$ 100,00"));
    row(QStringLiteral("II"), 86.0, 4.0,
        QStringLiteral("II – Revenda de mercadorias com documento fiscal emitido"));
    row(QStringLiteral("II value"), 86.0, 148.2, QStringLiteral("R$ 2000,50"));
    row(QStringLiteral("III"), 99.0, 4.0,
        QStringLiteral("III – Total das receitas com revenda de mercadorias (I + II)"));
    row(QStringLiteral("III value"), 99.0, 148.2, QStringLiteral("R$ 2100,50"));
    row(QStringLiteral("industry heading"), 112.2, 1.9,
        QStringLiteral("RECEITA BRUTA MENSAL – VENDA DE PRODUTOS INDUSTRIALIZADOS (INDÚSTRIA)"),
        185.7);
    row(QStringLiteral("IV"), 125.7, 4.0,
        QStringLiteral(
            "IV – Venda de produtos industrializados com dispensa de emissão de documento fiscal"));
    row(QStringLiteral("IV value"), 125.7, 148.2, QStringLiteral("R$ 0,00"));
    row(QStringLiteral("V"), 139.2, 4.0,
        QStringLiteral("V – Venda de produtos industrializados com documento fiscal emitido"));
    // V is 1234567 cents and IV is empty, so VI equals V.
    row(QStringLiteral("V value"), 139.2, 148.2, QStringLiteral("R$ 12345,67"));
    row(QStringLiteral("VI"), 153.7, 4.0,
        QStringLiteral("VI – Total das receitas com venda de produtos industrializados (IV + V)"));
    row(QStringLiteral("VI value"), 153.7, 148.2, QStringLiteral("R$ 12345,67"));
    // The services bar starts at 2.0 mm and is 185.9 mm wide, where the two other headings use 1.9
    // and 185.7.
    row(QStringLiteral("services heading"), 167.3, 2.0,
        QStringLiteral("RECEITA BRUTA MENSAL – PRESTAÇÃO DE SERVIÇOS"), 185.9);
    row(QStringLiteral("VII"), 181.0, 4.0,
        QStringLiteral(
            "VII – Receita com prestação de serviços com dispensa de emissão de documento fiscal"));
    // 5 cents is shown as R$ 0,05.
    row(QStringLiteral("VII value"), 181.0, 148.2, QStringLiteral("R$ 0,05"));
    row(QStringLiteral("VIII"), 193.4, 4.0,
        QStringLiteral("VIII – Receita com prestação de serviços com documento fiscal emitido"));
    row(QStringLiteral("VIII value"), 193.4, 148.2, QStringLiteral("R$ 0,00"));
    row(QStringLiteral("IX"), 207.4, 4.0,
        QStringLiteral("IX – Total das receitas com prestação de serviços (VII + VIII)"));
    row(QStringLiteral("IX value"), 207.4, 148.2, QStringLiteral("R$ 0,05"));
    // This caption uses a plain hyphen where the other captions use an en dash.
    row(QStringLiteral("X"), 219.6, 4.0,
        QStringLiteral("X - Total geral das receitas brutas no mês (III + VI + IX)"));
    // X = III + VI + IX = 210050 + 1234567 + 5 = 1444622 cents, which is R$ 14446,22.
    row(QStringLiteral("X value"), 219.6, 148.2, QStringLiteral("R$ 14446,22"));
    row(QStringLiteral("place caption"), 231.8, 2.1, QStringLiteral("LOCAL E DATA:"));
    row(QStringLiteral("signature caption"), 231.8, 145.3,
        QStringLiteral("ASSINATURA DO EMPRESÁRIO:"));
    // The typed place keeps its comma, and the typed date replaces the proposed one.
    row(QStringLiteral("place and date"), 237.9, 2.1,
        QStringLiteral("São José dos Pinhais, 15 de abril de 2024"));
    row(QStringLiteral("note"), 252.1, 4.2,
        QStringLiteral("ENCONTRAM-SE ANEXADOS E ESTE RELATÓRIO:"));
}

void TestMonthlyReport::layoutInThePdf() {
    QFETCH(double, top);
    QFETCH(double, left);
    QFETCH(QString, text);
    QFETCH(double, centredIn);
    // One report for every row.
    static QList<Word> words;
    // init() gives every row a fresh program, but the words are static: the first row posts,
    // issues and reads the PDF, and later rows only read the saved words.
    if (words.isEmpty()) {
        post(QStringLiteral("MARÇO"), 2024, 1, 10000, 200050);
        post(QStringLiteral("MARÇO"), 2024, 2, 0, 1234567);
        post(QStringLiteral("MARÇO"), 2024, 3, 5, 0);
        auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
        issue(w, QStringLiteral("São José dos Pinhais,"), QStringLiteral("15 de abril de 2024"));
        words = pdfWords(pdf(QStringLiteral("MARÇO-2024.PDF")));
        QVERIFY(!words.isEmpty());
    }
    // The data gives positions in the band; the 10 mm margin turns them into page positions.
    const double pageTop = 10 + top;
    if (centredIn > 0) {
        // Centred text is searched from the first word on its line, wherever that word starts.
        const auto run = findText(words, pageTop, lineAt(words, pageTop).value(0).left, text);
        QVERIFY2(run, qPrintable(describeLine(words, pageTop)));
        // The centre lies midway between the first word's left edge and the last word's right
        // edge. For example, the title must centre within 1 mm of 10 + 1.9 + 185.7 / 2 = 104.75
        // mm.
        const double centre = (run->first().left + run->last().right) / 2;
        QVERIFY2(std::abs(centre - (10 + left + centredIn / 2)) < 1.0,
                 qPrintable(QStringLiteral("centre at %1 mm").arg(centre - 10)));
        return;
    }
    QVERIFY2(findText(words, pageTop, 10 + left, text), qPrintable(describeLine(words, pageTop)));
}

void TestMonthlyReport::monthWithoutRevenue() {
    // There is revenue in May 2024 and in June 2023, but none in June 2024, the month issued.
    post(QStringLiteral("MAIO"), 2024, 1, 10000, 0);
    post(QStringLiteral("JUNHO"), 2023, 1, 10000, 0);
    auto* w = openEntry(QStringLiteral("JUNHO"), QStringLiteral("2024"));
    issue(w, QStringLiteral("Curitiba"));
    // The row is still recorded, with an amount of 0.
    QCOMPARE(
        one(QStringLiteral("SELECT VALOR || ' ' || PERIODO || ' ' || ANO FROM TB_MEI_RELATORIO"))
            .toString(),
        QStringLiteral("0 JUNHO 2024"));
    const QList<Word> words = pdfWords(pdf(QStringLiteral("JUNHO-2024.PDF")));
    // On every amount line the last word ends left of the value column's rule at 141.8 mm: the
    // captions are printed but no value is.
    for (double top : {71.7, 86.0, 99.0, 125.7, 139.2, 153.7, 181.0, 193.4, 207.4, 219.6}) {
        const QList<Word> line = lineAt(words, 10 + top);
        QVERIFY2(!line.isEmpty() && line.last().right < 10 + 141.8,
                 qPrintable(describeLine(words, 10 + top)));
    }
    QVERIFY(
        findText(words, 10 + 99.0, 10 + 4.0,
                 QStringLiteral("III – Total das receitas com revenda de mercadorias (I + II)")));
    // Period and year are two words, and the year keeps its leading hyphen.
    QVERIFY2(findText(words, 10 + 45.0, 10 + 38.4, QStringLiteral("JUNHO -2024")),
             qPrintable(describeLine(words, 10 + 45.0)));
    // June has 30 days, so the proposed date is the 30th.
    QVERIFY(findText(words, 10 + 237.9, 10 + 2.1, QStringLiteral("Curitiba 30 de Junho de 2024")));
}

void TestMonthlyReport::longMonthNameKeepsTheYearVisible() {
    post(QStringLiteral("SETEMBRO"), 2024, 1, 10000, 0);
    auto* w = openEntry(QStringLiteral("SETEMBRO"), QStringLiteral("2024"));
    issue(w, QStringLiteral("Curitiba"));
    const QList<Word> words = pdfWords(pdf(QStringLiteral("SETEMBRO-2024.PDF")));
    QList<Word> line = lineAt(words, 10 + 45.0);
    // Drops the caption words, which all lie left of 38 mm, and keeps the period and the year.
    line.erase(line.begin(), std::find_if(line.begin(), line.end(),
                                          [](const Word& word) { return word.left > 10 + 38; }));
    QString spelled;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Words are joined without blanks, so the result is the same whether month and year come
        // out as one word or two.
        spelled += line[i].text;
        // Each word must start where the previous one ends or later, with 0.1 mm of slack, so the
        // year is not drawn over the month.
        if (i > 0)
            QVERIFY2(line[i].left >= line[i - 1].right - 0.1,
                     qPrintable(describeLine(words, 10 + 45.0)));
    }
    QCOMPARE(spelled, QStringLiteral("SETEMBRO-2024"));
}

void TestMonthlyReport::fontsAndWeights_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    // Rows are named by the first 40 characters of their text, which still tells all these rows
    // apart.
    const auto row = [](const QString& text, const QString& family, double points, bool bold) {
        QTest::newRow(qPrintable(text.left(40))) << text << family << points << bold;
    };
    row(QStringLiteral("RELATÓRIO MENSAL DAS RECEITAS BRUTAS"), QStringLiteral("Verdana"), 11,
        true);
    row(QStringLiteral("RECEITA BRUTA MENSAL – REVENDA DE MERCADORIAS (COMÉRCIO)"),
        QStringLiteral("Verdana"), 11, true);
    // The industry heading is 10 pt; the other headings are 11 pt.
    row(QStringLiteral("RECEITA BRUTA MENSAL – VENDA DE PRODUTOS INDUSTRIALIZADOS (INDÚSTRIA)"),
        QStringLiteral("Verdana"), 10, true);
    row(QStringLiteral("RECEITA BRUTA MENSAL – PRESTAÇÃO DE SERVIÇOS"), QStringLiteral("Verdana"),
        11, true);
    row(QStringLiteral("CNPJ:"), QStringLiteral("Arial"), 10, false);
    row(kCnpj, QStringLiteral("Arial"), 10, false);
    row(kCompanyName, QStringLiteral("Arial"), 10, false);
    row(QStringLiteral("Período de apuração:"), QStringLiteral("Arial"), 10, false);
    row(QStringLiteral("-2024"), QStringLiteral("Arial"), 10, false);
    row(QStringLiteral("I – Revenda de mercadorias com dispensa de emissão de documento fiscal"),
        QStringLiteral("Arial"), 10, false);
    // Trailing blanks are part of the drawn strings and must match exactly.
    row(QStringLiteral("VI – Total das receitas com venda de produtos industrializados (IV + V) "),
        QStringLiteral("Arial"), 10, false);
    row(QStringLiteral("IX – Total das receitas com prestação de serviços (VII + VIII) "),
        QStringLiteral("Arial"), 10, false);
    // The grand-total caption is bold, unlike the other line captions listed.
    row(QStringLiteral("X - Total geral das receitas brutas no mês (III + VI + IX)"),
        QStringLiteral("Arial"), 10, true);
    row(QStringLiteral("LOCAL E DATA: "), QStringLiteral("Arial"), 10, false);
    // The signature caption is 8 pt.
    row(QStringLiteral("ASSINATURA DO EMPRESÁRIO:"), QStringLiteral("Arial"), 8, false);
    row(QStringLiteral("Curitiba 31 de Março de 2024"), QStringLiteral("Arial"), 10, false);
}

void TestMonthlyReport::fontsAndWeights() {
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    const RecordingPage& page = recordedPage();
    // Checks the first text item with exactly this string. The family compared is the one
    // requested, not the font it resolves to.
    const auto it = std::find_if(page.texts.begin(), page.texts.end(),
                                 [&](const RecordingPage::Text& t) { return t.text == text; });
    QVERIFY(it != page.texts.end());
    QCOMPARE(it->font.family(), family);
    QCOMPARE(it->font.pointSizeF(), points);
    QCOMPARE(it->font.bold(), bold);
}

void TestMonthlyReport::boxesBarsAndRules_data() {
    QTest::addColumn<QRectF>("mm"); // a rule is a rectangle of no width or no height
    QTest::addColumn<QString>("fill");
    const auto row = [](const QString& name, double top, double left, double width, double height,
                        const QString& fill) {
        QTest::newRow(qPrintable(name)) << QRectF(left, top, width, height) << fill;
    };
    // In the fill column, "window" means filled white, "bar" light grey and "none" no brush.
    row(QStringLiteral("outer frame"), 0.7, 0, 189.8, 275.2, QStringLiteral("window"));
    row(QStringLiteral("title bar"), 0.7, 0, 189.8, 13.9, QStringLiteral("bar"));
    row(QStringLiteral("company box"), 27.1, 0, 189.8, 13.9, QStringLiteral("none"));
    row(QStringLiteral("commerce bar"), 53.6, 0, 189.8, 13.9, QStringLiteral("bar"));
    // The rules are the vertical lines at 141.8 mm between captions and values, plus the
    // horizontal line above the signature.
    row(QStringLiteral("commerce rule"), 67.5, 141.8, 0, 40.5, QStringLiteral("rule"));
    row(QStringLiteral("II box"), 80.7, 0, 189.8, 13.9, QStringLiteral("none"));
    row(QStringLiteral("industry bar"), 108.0, 0, 189.7, 13.8, QStringLiteral("bar"));
    row(QStringLiteral("industry rule"), 121.4, 141.8, 0, 41.3, QStringLiteral("rule"));
    row(QStringLiteral("V box"), 134.1, 0, 189.7, 13.8, QStringLiteral("none"));
    row(QStringLiteral("services bar"), 162.7, 0, 189.7, 13.8, QStringLiteral("bar"));
    row(QStringLiteral("services rule"), 176.2, 141.8, 0, 74.1, QStringLiteral("rule"));
    row(QStringLiteral("VIII box"), 189.2, 0, 189.7, 13.8, QStringLiteral("none"));
    row(QStringLiteral("X box"), 216.4, 0, 189.7, 13.8, QStringLiteral("none"));
    row(QStringLiteral("signature rule"), 249.0, 0, 189.7, 0, QStringLiteral("rule"));
}

void TestMonthlyReport::boxesBarsAndRules() {
    QFETCH(QRectF, mm);
    QFETCH(QString, fill);
    const RecordingPage& page = recordedPage();
    // Positions must match within 0.05 mm, half of the 0.1 mm step used in the data.
    const auto near = [](const QPointF& a, const QPointF& b) {
        return std::abs(a.x() - b.x()) < 0.05 && std::abs(a.y() - b.y()) < 0.05;
    };
    if (fill == QStringLiteral("rule")) {
        // A rule passes when any recorded line runs from the rectangle's top-left to its
        // bottom-right, in that direction.
        const bool drawn = std::any_of(page.lines.begin(), page.lines.end(), [&](const QLineF& l) {
            return near(l.p1(), mm.topLeft()) && near(l.p2(), mm.bottomRight());
        });
        QVERIFY(drawn);
        return;
    }
    // Only outlined rectangles count, so an unoutlined rectangle at the same place is not taken
    // for the frame.
    const auto it = std::find_if(page.rects.begin(), page.rects.end(), [&](const auto& r) {
        return r.pen.style() != Qt::NoPen && near(r.mm.topLeft(), mm.topLeft()) &&
               near(r.mm.bottomRight(), mm.bottomRight());
    });
    QVERIFY2(it != page.rects.end(), "no outlined rectangle there");
    QCOMPARE(it->pen.color(), QColor(Qt::black));
    // Bars are filled with RGB 240, 240, 240, the frame with white, and boxes have no brush; every
    // outline is black.
    if (fill == QStringLiteral("none"))
        QCOMPARE(it->brush.style(), Qt::NoBrush);
    else
        QCOMPARE(it->brush.color(),
                 fill == QStringLiteral("bar") ? QColor(240, 240, 240) : QColor(Qt::white));
}

void TestMonthlyReport::fontsEmbeddedAndTextIsVector() {
    post(QStringLiteral("MARÇO"), 2024, 1, 10000, 0);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    issue(w, QStringLiteral("Curitiba"));
    const QString file = pdf(QStringLiteral("MARÇO-2024.PDF"));
    // pdffonts prints a heading line and a dashed rule, then one line per font.
    QStringList fonts =
        runTool(QStringLiteral("pdffonts"), {file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(fonts.size() > 2);
    fonts = fonts.mid(2); // the heading and its rule
    QStringList names;
    for (const QString& line : std::as_const(fonts)) {
        // Splitting on blanks puts the name first and the embedded flag fifth from the end,
        // however many words the encoding column has.
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        // name type [encoding...] emb sub uni object ID: emb is the fifth column from the end.
        QVERIFY2(cols.size() >= 7 && cols[cols.size() - 5] == QStringLiteral("yes"),
                 qPrintable(line));
        names << cols[0].section(QLatin1Char('+'), -1); // without a subset tag
    }
    // The regular and bold substitute sans faces and the bold heading face must all be listed and
    // embedded.
    for (const QString& wanted :
         {QStringLiteral("LiberationSans"), QStringLiteral("LiberationSans-Bold"),
          QStringLiteral("DejaVuSans-Bold")})
        QVERIFY2(names.contains(wanted), qPrintable(names.join(QStringLiteral(", "))));
    // Vector page: no pictures, every text searchable.
    const QStringList images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdfimages -list prints two heading lines, so exactly two lines means the page holds no
    // image.
    QCOMPARE(images.size(), 2);
    // Plain extraction finds the title and the company name, so the text is made of real glyphs.
    const QString text = runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("RELATÓRIO MENSAL DAS RECEITAS BRUTAS")));
    QVERIFY(text.contains(QStringLiteral("PADARIA BOM PÃO")));
}

void TestMonthlyReport::fontSubstitutes_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("drawnWith");
    QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans");
    QTest::newRow("Verdana") << QStringLiteral("Verdana") << QStringLiteral("DejaVu Sans");
    QTest::newRow("Tahoma") << QStringLiteral("Tahoma") << QStringLiteral("DejaVu Sans");
    QTest::newRow("Calibri") << QStringLiteral("Calibri") << QStringLiteral("Carlito");
}

void TestMonthlyReport::fontSubstitutes() {
    QFETCH(QString, family);
    QFETCH(QString, drawnWith);
    // Substitution can only be observed when the named family is not installed.
    if (QFontDatabase::families().contains(family))
        QSKIP("the named font itself is installed");
    // The report's own mapping and Qt's font matching must name the same substitute.
    QCOMPARE(reportfonts::resolvedFamily(family), drawnWith);
    QFont bold(family);
    bold.setBold(true);
    // QFontInfo reports the font actually used, which must be the substitute, in bold.
    QCOMPARE(QFontInfo(bold).family(), drawnWith);
    QVERIFY(QFontInfo(bold).bold());
}

void TestMonthlyReport::sumsOfEveryCompanyRowAddUp() {
    // The company's name changed in the middle of the month: the month's sums come in two rows.
    post(QStringLiteral("MARÇO"), 2024, 1, 10000, 2000);
    // The same month under a second company name adds 30000 cents of commerce without a document
    // and 700 cents of services with one.
    post(QStringLiteral("MARÇO"), 2024, 1, 30000, 0, QStringLiteral("PADARIA BOM PÃO LTDA"));
    post(QStringLiteral("MARÇO"), 2024, 3, 0, 700, QStringLiteral("PADARIA BOM PÃO LTDA"));
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    // The month query returns one row per company name.
    QCOMPARE(DM->QRrelatorioMensal->recordCount(), 2);
    w->pLocalData = QStringLiteral("Curitiba 31 de Março de 2024");
    // The report is built directly from the window's month, year and place text, without the
    // dialog.
    TF_RelPDF report({w->ComboPeriodo->currentText(), w->ComboAno->currentText(), w->pLocalData});
    const MonthlyReportContent c = report.QRfechamentoPrepare();
    using L = MonthlyReportContent;
    // Rows are added up: 10000 + 30000 = 40000 cents without a document, 2000 with one, 42000 in
    // all, and with the services' 700 the grand total is 42700.
    QCOMPARE(c.values[L::CommerceWithout], Money::fromCents(40000));
    QCOMPARE(c.values[L::CommerceWith], Money::fromCents(2000));
    QCOMPARE(c.values[L::CommerceTotal], Money::fromCents(42000));
    QCOMPARE(c.values[L::ServicesWith], Money::fromCents(700));
    QCOMPARE(c.values[L::GrandTotal], Money::fromCents(42700));
    QCOMPARE(*Money::parse(w->LBsomaLim->text()), Money::fromCents(42700));
    // The printed name is the registered one, not the second row's.
    QCOMPARE(c.empresa, kCompanyName);
    QCOMPARE(c.localData, QStringLiteral("Curitiba 31 de Março de 2024"));
    // The year comes with a leading hyphen, printed right after the month.
    QCOMPARE(c.ano, QStringLiteral("-2024"));
}

void TestMonthlyReport::previewIsModalMaximisedAndFitted() {
    reports::setPreview({}); // the program's own preview
    post(QStringLiteral("MARÇO"), 2024, 1, 10000, 0);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    bool seen = false;
    // The handler waits up to 20000 ms for the program's preview to appear.
    whenModal<QPrintPreviewDialog>(
        [&](QPrintPreviewDialog* preview) {
            seen = true;
            QVERIFY(preview->windowState() & Qt::WindowMaximized);
            auto* view = preview->findChild<QPrintPreviewWidget*>();
            QVERIFY(view);
            QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitInView);
            QCOMPARE(view->pageCount(), 1);
            QPrinter* printer = preview->printer();
            QCOMPARE(printer->copyCount(), 1);
            QCOMPARE(printer->duplex(), QPrinter::DuplexNone);
            QCOMPARE(printer->paperSource(), QPrinter::Auto);
            const QPageLayout page = printer->pageLayout();
            QCOMPARE(page.pageSize().id(), QPageSize::A4);
            QCOMPARE(page.orientation(), QPageLayout::Portrait);
            // A4 portrait with 10 mm margins leaves a 190 × 277 mm band, the size the recording
            // page uses.
            QCOMPARE(page.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
            // The issue is recorded before the preview; the file is written after it.
            QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO")).toInt(), 1);
            QVERIFY(!QFileInfo::exists(pdf(QStringLiteral("MARÇO-2024.PDF"))));
            // The place-and-date dialog is still open beneath the preview.
            QVERIFY(F_LocalData && F_LocalData->isVisible());
            // Rejecting closes the preview; the file is still written afterwards, as checked after
            // the issue.
            preview->reject();
        },
        20000);
    issue(w, QStringLiteral("Curitiba"));
    QVERIFY(seen);
    QVERIFY(QFileInfo::exists(pdf(QStringLiteral("MARÇO-2024.PDF"))));
}

void TestMonthlyReport::printedPageMatchesThePdf() {
    QTemporaryDir printed;
    const QString printedFile = printed.filePath(QStringLiteral("printed.pdf"));
    // This hook prints the page to a PDF through the same paint callback the preview uses, so the
    // printed page can be read like the saved file.
    reports::setPreview([&](QWidget*, QPrinter& printer, const reports::PaintPages& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printedFile);
        paint(&printer);
    });
    post(QStringLiteral("MARÇO"), 2024, 1, 10000, 200050);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    issue(w, QStringLiteral("Curitiba"));
    const QList<Word> onPaper = pdfWords(printedFile);
    const QList<Word> inFile = pdfWords(pdf(QStringLiteral("MARÇO-2024.PDF")));
    // More than 100 words shows that a full page was printed.
    QVERIFY(onPaper.size() > 100);
    QCOMPARE(onPaper.size(), inFile.size());
    // Word by word, the text must be equal and the boxes within 0.2 mm, which shows that the
    // printer and the file get the same layout.
    for (qsizetype i = 0; i < inFile.size(); ++i) {
        QCOMPARE(onPaper[i].text, inFile[i].text);
        QVERIFY2(std::abs(onPaper[i].left - inFile[i].left) < 0.2 &&
                     std::abs(onPaper[i].top - inFile[i].top) < 0.2,
                 qPrintable(inFile[i].text));
    }
}

void TestMonthlyReport::previewSavesAPdf_data() {
    QTest::addColumn<QString>("answer");  // the file chosen, relative to the test folder
    QTest::addColumn<QString>("written"); // the file expected, empty for none
    QTest::addColumn<bool>("refused");    // the file cannot be written: an error box

    // Answers are relative paths that the test turns into paths in the test folder; an empty
    // answer means the file dialog was cancelled.
    QTest::newRow("the suggested file")
        << kReportFolder + QStringLiteral("/JANEIRO-2025.PDF")
        << kReportFolder + QStringLiteral("/JANEIRO-2025.PDF") << false;
    QTest::newRow("another folder and name")
        << QStringLiteral("copias/janeiro.pdf") << QStringLiteral("copias/janeiro.pdf") << false;
    // A name without an extension gets an upper-case .PDF.
    QTest::newRow("a name without extension")
        << QStringLiteral("copias/janeiro") << QStringLiteral("copias/janeiro.PDF") << false;
    QTest::newRow("cancelled") << QStringLiteral("") << QStringLiteral("") << false;
    // A missing folder is not created: nothing is written and an error box appears.
    QTest::newRow("a folder that does not exist")
        << QStringLiteral("nao-existe/janeiro.pdf") << QStringLiteral("") << true;
}

// "Salvar em PDF" on the preview's tool bar writes the report the preview shows, where the user
// chooses; the file written on closing stays as it is.
void TestMonthlyReport::previewSavesAPdf() {
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(bool, refused);

    reports::setPreview({}); // the program's own preview
    // The copies folder exists beforehand; the refused row aims at a folder that does not exist.
    QVERIFY(QDir().mkpath(app_->path(QStringLiteral("copias"))));
    post(QStringLiteral("JANEIRO"), 2025, 1, 10000, 2050);
    auto* w = openEntry(QStringLiteral("JANEIRO"), QStringLiteral("2025"));
    app_->messages().shown.clear();
    bool seen = false;
    whenModal<QPrintPreviewDialog>(
        [&](QPrintPreviewDialog* preview) {
            seen = true;
            // The guard closes the preview on every exit, including the early return of a failed
            // check, so the modal loop ends.
            const auto closing = qScopeGuard([preview] { preview->reject(); });
            // The save action is found by its object name, and it must appear on the preview's
            // tool bar as a visible button.
            auto* save = preview->findChild<QAction*>(QStringLiteral("ACsalvarPDF"));
            QVERIFY(save);
            QCOMPARE(save->text(), QStringLiteral("Salvar em PDF"));
            QVERIFY(!save->icon().isNull());
            auto* toolBar = preview->findChild<QToolBar*>();
            QVERIFY(toolBar && toolBar->actions().contains(save));
            auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(save));
            QVERIFY(button && button->isVisible());

            // Queues the answer the next file dialog returns; a null string stands for cancelling.
            FileDialogs::setNextAnswer(answer.isEmpty() ? QString() : app_->path(answer));
            QTest::mouseClick(button, Qt::LeftButton);
            // The click consumed the queued answer, so the file dialog was opened.
            QVERIFY(!FileDialogs::hasNextAnswer());
            // The file dialog proposes the report's own name and folder.
            QCOMPARE(FileDialogs::lastSuggestion(), pdf(QStringLiteral("JANEIRO-2025.PDF")));
            QVERIFY(preview->isVisible());
            if (!written.isEmpty()) {
                const QString file = app_->path(written);
                QVERIFY2(QFileInfo::exists(file), qPrintable(file));
                // A PDF file starts with the %PDF- signature.
                QCOMPARE(TestApp::readFile(file).left(5), QStringLiteral("%PDF-"));
                const QString text =
                    runTool(QStringLiteral("pdftotext"),
                            {QStringLiteral("-layout"), file, QStringLiteral("-")});
                for (const QString& caption :
                     {QStringLiteral("RELATÓRIO MENSAL DAS RECEITAS BRUTAS"), kCompanyName, kCnpj,
                      QStringLiteral("JANEIRO"), QStringLiteral("-2025"),
                      QStringLiteral("Curitiba"), QStringLiteral("R$ 100,00"),
                      QStringLiteral("R$ 20,50"), QStringLiteral("R$ 120,50")})
                    QVERIFY2(text.contains(caption),
                             qPrintable(caption + QStringLiteral("\n") + text));
            }
            // Nothing but the chosen file was written while the preview is open.
            const QStringList saved =
                written.isEmpty() ? QStringList() : QStringList{QFileInfo(written).fileName()};
            // The report folder's own file is not there yet because it is written on closing; for
            // the first row, the chosen file has that same name.
            QStringList present = QDir(app_->path(QStringLiteral("copias"))).entryList(QDir::Files);
            present += QDir(app_->path(kReportFolder)).entryList(QDir::Files);
            QCOMPARE(present, saved);
        },
        20000);
    issue(w, QStringLiteral("Curitiba"));
    QVERIFY(seen);
    // The error box is counted after the preview closes, and its text names the chosen file.
    if (refused) {
        QCOMPARE(app_->messages().shown.size(), 1);
        QCOMPARE(app_->messages().shown[0].kind, QStringLiteral("error"));
        QVERIFY2(app_->messages().shown[0].text.contains(QStringLiteral("janeiro.pdf")),
                 qPrintable(app_->messages().shown[0].text));
    } else {
        QCOMPARE(app_->messages().texts(), QStringList());
    }
    // The file written on closing, as always.
    QVERIFY(QFileInfo::exists(pdf(QStringLiteral("JANEIRO-2025.PDF"))));
    // A file chosen in the preview still exists after the file written on closing.
    if (!written.isEmpty())
        QVERIFY(QFileInfo::exists(app_->path(written)));
}

void TestMonthlyReport::failedSaveKeepsRowAndLeavesNoPartialFile() {
    // A folder where the file should go: the save cannot replace it.
    QVERIFY(QDir().mkpath(pdf(QStringLiteral("MARÇO-2024.PDF"))));
    post(QStringLiteral("MARÇO"), 2024, 1, 10000, 0);
    auto* w = openEntry(QStringLiteral("MARÇO"), QStringLiteral("2024"));
    app_->messages().shown.clear();
    QPointer<TF_LocalData> dialog;
    openDialog(w, [&](TF_LocalData* d) {
        dialog = d;
        typeText(d->EDTlocal, QStringLiteral("Curitiba"));
        QTest::mouseClick(d->BTconfirma, Qt::LeftButton);
    });
    // Exactly one error box, naming the file that could not be written.
    QCOMPARE(app_->messages().shown.size(), 1);
    QCOMPARE(app_->messages().shown[0].kind, QStringLiteral("error"));
    QVERIFY2(app_->messages().shown[0].text.contains(QStringLiteral("MARÇO-2024.PDF")),
             qPrintable(app_->messages().shown[0].text));
    // The archive row is recorded before the file is written and stays when the write fails.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TB_MEI_RELATORIO")).toInt(), 1);
    // Only the blocking folder remains: there is no partial or temporary file, hidden ones
    // included.
    QCOMPARE(QDir(app_->path(kReportFolder))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             {QStringLiteral("MARÇO-2024.PDF")});
    // The folder in the file's place is left as it was.
    QVERIFY(QFileInfo(pdf(QStringLiteral("MARÇO-2024.PDF"))).isDir());
    // The dialog closes and frees itself even after the failed save.
    QTRY_VERIFY(dialog.isNull());
}

// Creates the application object that the widgets need and runs every private slot, each data row
// between init() and cleanup().
QTEST_MAIN(TestMonthlyReport)
#include "tst_monthlyreport.moc"
