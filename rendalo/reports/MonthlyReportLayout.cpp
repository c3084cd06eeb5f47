/*
 * Draws the one-page monthly gross-revenue report and writes it as a PDF. Band turns millimetre
 * positions, taken from the top-left corner inside the margins, into device dots using the
 * device's logical DPI, and draws boxes, rules, labels, headings and wrapped text.
 * paintMonthlyReport draws every frame and bar first and then the texts over them, placing each
 * field after its caption when the caption runs long. writeMonthlyReportPdf sets up a QPdfWriter
 * over a QSaveFile with setupMonthlyReportPage before the painter begins, paints, ends the
 * painter, and only then commits the file.
 */
#include "rendalo/reports/MonthlyReportLayout.h"

#include "platform/Error.h"
#include "rendalo/reports/ReportFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace {

// The light grey of a desktop menu bar, behind the title and the section headings.
const QColor kBarColor(240, 240, 240);
// Labels and the memo paint this under their text, so whatever frame or rule lies beneath the text
// is hidden.
const QColor kWindowColor(Qt::white);
// Outlines of boxes and rules.
constexpr double kPenMm = 0.26;
// Left edge of every amount.
constexpr double kValueLeft = 148.2;
// The least room between a caption and the field that follows it on the same line.
constexpr double kFieldGapMm = 0.6;

// Every report font is built here, so all of them share the same kerning and outline settings.
// PreferOutline asks for scalable glyphs rather than bitmap ones.
QFont reportFont(const QString& family, double points, bool bold = false) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Kerning off: text widths follow the fonts' advance widths, as the layout was drawn.
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// Regular 10-point Arial unless told otherwise; reportfonts may draw it as Liberation Sans.
QFont arial(double points = 10, bool bold = false) {
    return reportFont(QStringLiteral("Arial"), points, bold);
}

// Headings are always bold Verdana, 11 points unless a size is given.
QFont headingFont(double points = 11) {
    return reportFont(QStringLiteral("Verdana"), points, true);
}

// Draws in millimetres from the band's top-left corner onto the painter's device.
class Band {
public:
    // The painter must already be active, because the device's DPI is read here and kept for the
    // band's life. At 1200 dpi this gives 1200 / 25.4 ≈ 47.24 dots per millimetre on each axis.
    explicit Band(QPainter& painter)
        : p_(painter), dotsPerMmX_(painter.device()->logicalDpiX() / 25.4),
          dotsPerMmY_(painter.device()->logicalDpiY() / 25.4) {}

    // Arguments run top, left, width, height, while QRectF takes x first. For example, rect(0, 0,
    // 190, 276.5) at 47.24 dots/mm is about 8976 × 13062 dots.
    QRectF rect(double top, double left, double width, double height) const {
        return {left * dotsPerMmX_, top * dotsPerMmY_, width * dotsPerMmX_, height * dotsPerMmY_};
    }

    // An outlined rectangle, filled when a fill colour is given.
    void box(double top, double left, double width, double height, const QColor& fill = QColor()) {
        // With no fill colour, the default QColor is invalid, so NoBrush leaves the inside of the
        // box untouched.
        p_.setPen(outline());
        p_.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        p_.drawRect(rect(top, left, width, height));
    }

    void verticalRule(double top, double left, double length) {
        p_.setPen(outline());
        p_.drawLine(QPointF(left * dotsPerMmX_, top * dotsPerMmY_),
                    QPointF(left * dotsPerMmX_, (top + length) * dotsPerMmY_));
    }

    void horizontalRule(double top, double left, double length) {
        p_.setPen(outline());
        p_.drawLine(QPointF(left * dotsPerMmX_, top * dotsPerMmY_),
                    QPointF((left + length) * dotsPerMmX_, top * dotsPerMmY_));
    }

    // A label sized to its text on an opaque white ground; returns its width in millimetres.
    double label(double top, double left, const QString& text, const QFont& font) {
        // An empty text draws nothing and returns 0, so in field() a blank caption adds only the
        // caption's own left edge.
        if (text.isEmpty())
            return 0;
        // The metrics are taken for the painter's device, so the measured width is in that
        // device's dots and matches what drawText produces there.
        const QFontMetricsF metrics(font, p_.device());
        // The white ground covers only the text's own advance and line height, not a fixed width.
        const QRectF area(left * dotsPerMmX_, top * dotsPerMmY_, metrics.horizontalAdvance(text),
                          metrics.height());
        p_.fillRect(area, kWindowColor);
        p_.setFont(font);
        p_.setPen(Qt::black);
        p_.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        // The width comes back in millimetres, so callers can place the next field directly after
        // this text.
        return area.width() / dotsPerMmX_;
    }

    // A heading: bold text centred across a fixed width on the bar colour.
    void heading(double top, double left, double width, const QString& text, const QFont& font) {
        // The bar's height follows the font's line height, while its width is fixed, so longer
        // text is centred and may reach past the bar's ends.
        const QFontMetricsF metrics(font, p_.device());
        const QRectF area(left * dotsPerMmX_, top * dotsPerMmY_, width * dotsPerMmX_,
                          metrics.height());
        p_.fillRect(area, kBarColor);
        p_.setFont(font);
        p_.setPen(Qt::black);
        p_.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    }

    // Lines of text wrapped at word boundaries inside a fixed box, clipped to it.
    void memo(double top, double left, double width, double height, const QString& text,
              const QFont& font) {
        // The white fill hides any rule beneath the box before the wrapped text is drawn.
        const QRectF area = rect(top, left, width, height);
        p_.fillRect(area, kWindowColor);
        // save and restore keep the clip to this box; without them every later drawing would be
        // clipped to the memo's area.
        p_.save();
        p_.setClipRect(area);
        p_.setFont(font);
        p_.setPen(Qt::black);
        p_.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        p_.restore();
    }

private:
    // Each box and rule builds its pen again here, because label and heading change the painter's
    // pen to plain black.
    QPen outline() const {
        QPen pen(Qt::black);
        // The width is 0.26 mm converted with the horizontal DPI, about 12.3 dots at 1200 dpi.
        pen.setWidthF(kPenMm * dotsPerMmX_);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }

    QPainter& p_;
    double dotsPerMmX_;
    double dotsPerMmY_;
};

} // namespace

// With 10 mm margins, the area paintMonthlyReport draws on is 190 × 277 mm of the A4 sheet's 210 ×
// 297 mm.
void setupMonthlyReportPage(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

// No amount gives an empty text, which label() draws as nothing, leaving the line's amount blank.
QString reportValueText(const std::optional<Money>& value) {
    return value ? value->format(QStringLiteral("R$ 0.00")) : QString();
}

void paintMonthlyReport(QPainter& painter, const MonthlyReportContent& c) {
    // The substitute fonts are registered before any QFont is built below, so Arial and Verdana
    // resolve the same way on every call.
    reportfonts::ensureInstalled();
    using L = MonthlyReportContent;
    // The Band reads the DPI of the painter's current device, so it is built only once the painter
    // is active.
    Band band(painter);
    // Paired with the restore at the end, this keeps the antialiasing hints from staying on in the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The whole drawing area, 190 × 276.5 mm, is painted white first, so a preview or printer page
    // starts blank.
    painter.fillRect(band.rect(0, 0, 190, 276.5), Qt::white);

    // Frames, bars and rules.
    band.box(0.7, 0, 189.8, 275.2, kWindowColor);
    // All boxes come before any text, because labels paint their own white ground and must lie on
    // top of the outlines.
    band.box(0.7, 0, 189.8, 13.9, kBarColor);
    band.box(27.1, 0, 189.8, 13.9);
    band.box(53.6, 0, 189.8, 13.9, kBarColor);
    // The vertical rule at 141.8 mm separates the item captions from the amounts, which start at
    // 148.2 mm; each rule runs down through its section's item lines.
    band.verticalRule(67.5, 141.8, 40.5);
    band.box(80.7, 0, 189.8, 13.9);
    band.box(108.0, 0, 189.7, 13.8, kBarColor);
    band.verticalRule(121.4, 141.8, 41.3);
    band.box(134.1, 0, 189.7, 13.8);
    band.box(162.7, 0, 189.7, 13.8, kBarColor);
    band.verticalRule(176.2, 141.8, 74.1);
    band.box(189.2, 0, 189.7, 13.8);
    band.box(216.4, 0, 189.7, 13.8);
    band.horizontalRule(249.0, 0, 189.7);

    // Title and company.
    band.heading(5.8, 1.9, 185.7, QStringLiteral("RELATÓRIO MENSAL DAS RECEITAS BRUTAS"),
                 headingFont());
    // A field stands at its place or, when the text before it is longer, just after that text:
    // never over it (the year after a long month name, a caption wider on this machine).
    const auto field = [&](double top, double left, const QString& text, double after) {
        // For example, if "CNPJ:" measures 9.5 mm, after = 13.5 and at = max(15.6, 14.1) = 15.6. A
        // 13 mm caption gives after = 17 and at = 17.6. The return value is the field's right
        // edge.
        const double at = std::max(left, after + kFieldGapMm);
        return at + band.label(top, at, text, arial());
    };
    // The caption is drawn while the argument is evaluated, so it is painted before the field that
    // follows it.
    field(18.5, 15.6, c.cnpj, 4.0 + band.label(18.5, 4.0, QStringLiteral("CNPJ:"), arial()));
    field(31.8, 42.9, c.empresa,
          4.0 + band.label(31.8, 4.0, QStringLiteral("Empreendedor individual"), arial()));
    // periodEnd is the right edge of the month text. The year starts at 55.8 mm, or exactly at
    // that edge with no gap, so the month and "-2024" run together.
    const double periodEnd =
        field(45.0, 38.4, c.periodo,
              4.0 + band.label(45.0, 4.0, QStringLiteral("Período de apuração:"), arial()));
    // The year follows the month directly ("SETEMBRO-2024").
    band.label(45.0, std::max(55.8, periodEnd), c.ano, arial());

    // The three activities, each item with its amount on the same line.
    const auto item = [&](double top, const QString& text, L::Line line, bool bold) {
        // Captions are bold only on line X, while the amount is bold on every total line.
        band.label(top, 4.0, text, arial(10, line == L::GrandTotal));
        // values is indexed by the Line enum, so each caption's amount comes from its own slot,
        // and an empty slot leaves the amount blank.
        band.label(top, kValueLeft, reportValueText(c.values[line]), arial(10, bold));
    };
    // Each heading sits 4.6 mm below the top of its grey bar.
    band.heading(58.2, 1.9, 185.7,
                 QStringLiteral("RECEITA BRUTA MENSAL – REVENDA DE MERCADORIAS (COMÉRCIO)"),
                 headingFont());
    item(71.7,
         QStringLiteral("I – Revenda de mercadorias com dispensa de emissão de documento fiscal"),
         L::CommerceWithout, false);
    item(86.0, QStringLiteral("II – Revenda de mercadorias com documento fiscal emitido"),
         L::CommerceWith, false);
    item(99.0, QStringLiteral("III – Total das receitas com revenda de mercadorias (I + II)"),
         L::CommerceTotal, true);

    // This heading is one point smaller than the others.
    band.heading(
        112.2, 1.9, 185.7,
        QStringLiteral("RECEITA BRUTA MENSAL – VENDA DE PRODUTOS INDUSTRIALIZADOS (INDÚSTRIA)"),
        headingFont(10));
    item(125.7,
         QStringLiteral("IV – Venda de produtos industrializados com dispensa de emissão de "
                        "documento fiscal"),
         L::IndustryWithout, false);
    item(139.2,
         QStringLiteral("V – Venda de produtos industrializados com documento fiscal emitido"),
         L::IndustryWith, false);
    item(153.7,
         QStringLiteral("VI – Total das receitas com venda de produtos industrializados (IV + V) "),
         L::IndustryTotal, true);

    band.heading(167.3, 2.0, 185.9, QStringLiteral("RECEITA BRUTA MENSAL – PRESTAÇÃO DE SERVIÇOS"),
                 headingFont());
    item(181.0,
         QStringLiteral("VII – Receita com prestação de serviços com dispensa de emissão de "
                        "documento fiscal"),
         L::ServicesWithout, false);
    item(193.4,
         QStringLiteral("VIII – Receita com prestação de serviços com documento fiscal emitido"),
         L::ServicesWith, false);
    item(207.4, QStringLiteral("IX – Total das receitas com prestação de serviços (VII + VIII) "),
         L::ServicesTotal, true);
    // Line X is bold on both sides: its caption through the GrandTotal test in item(), and its
    // amount through the flag passed here.
    item(219.6, QStringLiteral("X - Total geral das receitas brutas no mês (III + VI + IX)"),
         L::GrandTotal, true);

    // Place, date and signature.
    band.label(231.8, 2.1, QStringLiteral("LOCAL E DATA: "), arial());
    // The signature caption is 8 points, smaller than the rest of the text.
    band.label(231.8, 145.3, QStringLiteral("ASSINATURA DO EMPRESÁRIO:"), arial(8));
    band.label(237.9, 2.1, c.localData, arial());
    // The memo box lies under the rule at 249 mm. Text that wraps past its 16.9 mm height is
    // clipped, not moved onto a new line below.
    band.memo(252.1, 4.2, 172.5, 16.9,
              QStringLiteral("ENCONTRAM-SE ANEXADOS E ESTE RELATÓRIO:\n"
                             "- Os documentos fiscais comprobatórios das entradas de mercadorias "
                             "e serviços tomados referentes ao período;\n"
                             "- As notas fiscais relativas às operações ou prestações realizadas "
                             "eventualmente emitidas."),
              arial());
    // This restore matches the save at the start and gives the caller back its painter state.
    painter.restore();
}

void writeMonthlyReportPdf(const MonthlyReportContent& content, const QString& path) {
    // QSaveFile writes to a temporary file beside the path; a throw before commit() drops that
    // file and leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    {
        // The writer lives in its own block so it is destroyed, and has finished writing into the
        // file, before commit() renames the file.
        QPdfWriter writer(&file);
        // Since ano already holds its leading "-", the title reads like "... - MARÇO-2024".
        writer.setTitle(QStringLiteral("RELATÓRIO MENSAL DAS RECEITAS BRUTAS - %1%2")
                            .arg(content.periodo, content.ano));
        writer.setCreator(QStringLiteral("Rendalo"));
        // The page layout must be set before painter.begin, because paintMonthlyReport places
        // everything from the page's top-left corner inside the margins.
        setupMonthlyReportPage(writer);
        QPainter painter;
        // If the painter cannot start, the Error is thrown with nothing committed, so the target
        // path is left untouched.
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("Não foi possível gerar o arquivo \"%1\".")
                            .arg(QDir::toNativeSeparators(path)));
        paintMonthlyReport(painter, content);
        // end() finishes the PDF's output into the save file.
        painter.end();
    }
    // The commit can still fail, for example when the final rename is refused; this also throws,
    // and the old file stays.
    if (!file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}
