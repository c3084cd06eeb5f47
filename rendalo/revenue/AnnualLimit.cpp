/*
 * Decides where a year's gross revenue stands against the micro-entrepreneur limit that applies to
 * it. limitStatus picks the rule line for the year and works out the limit and the months of
 * activity from the opening date. It projects the revenue to December at the year's pace, then
 * rates both revenue and projection on a four-level scale. crossedMark compares the levels before
 * and after a posting to choose a warning, and alertMessage writes it. All comparisons and
 * divisions work on the integer units of Money, so no share is distorted by floating rounding.
 */
#include "rendalo/revenue/AnnualLimit.h"

#include "platform/BrFormat.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "rendalo/data/DataModule.h"

#include <cstdlib>

namespace {

const QString kMoneyFormat = QStringLiteral("###,###,###0.00");

// Whether a × m is below, equal to or above b × n (m and n small and positive), exactly. An
// amount too large for the product is beyond any limit.
int compareScaled(qint64 a, int m, qint64 b, int n) {
    qint64 left = 0;
    qint64 right = 0;
    // The exact integer products are used whenever both fit in 64 bits. Only on overflow does the
    // comparison fall back to long double, where a huge amount still compares as larger.
    const bool leftOver = __builtin_mul_overflow(a, qint64(m), &left);
    const bool rightOver = __builtin_mul_overflow(b, qint64(n), &right);
    if (leftOver || rightOver) {
        const long double l = static_cast<long double>(a) * m;
        const long double r = static_cast<long double>(b) * n;
        return l < r ? -1 : l > r ? 1 : 0;
    }
    return left < right ? -1 : left > right ? 1 : 0;
}

// The level of an amount against the limit: 0 below 80 %, 1 from 80 % to the limit, 2 above it
// up to the tolerance, 3 beyond the tolerance.
int levelOf(const Money& amount, const Money& limit, int toleratedPercent) {
    // Zero or negative revenue is always level 0, even against a zero limit.
    if (amount.units() <= 0)
        return 0;
    // Compares amount × 100 with limit × 80, so the 80 % mark is tested without dividing. For a
    // limit of 81.000,00, level 1 starts at 64.800,00.
    if (compareScaled(amount.units(), 100, limit.units(), 80) < 0)
        return 0;
    if (amount <= limit)
        return 1;
    // With a 20 % tolerance, level 2 holds up to limit × 1.2, for example 97.200,00 on an
    // 81.000,00 limit. Against a zero limit, any positive amount reaches level 3.
    if (compareScaled(amount.units(), 100, limit.units(), 100 + toleratedPercent) <= 0)
        return 2;
    return 3;
}

LimitColour colourOf(int level) {
    // Levels 2 and 3 share the red colour; only the band tells them apart.
    return level == 0 ? LimitColour::Green : level == 1 ? LimitColour::Amber : LimitColour::Red;
}

// amount × months ÷ elapsed, to the cent, halves away from zero.
Money paced(const Money& amount, int months, int elapsed) {
    const qint64 units = amount.units();
    const qint64 magnitude = units < 0 ? -units : units;
    // Divides by elapsed months in units of whole cents, so the result comes out in cents
    // directly. The caller guarantees elapsed > 0.
    const qint64 divisor = qint64(elapsed) * (Money::Scale / 100); // units per cent, per month
    const qint64 whole = magnitude / divisor;
    const qint64 rest = magnitude % divisor;
    qint64 cents = 0;
    if (__builtin_mul_overflow(whole, qint64(months), &cents))
        throw Error(QStringLiteral("Valor fora do alcance na projeção da receita."));
    // Rounds the remaining fraction, rest × months ÷ divisor, to the nearest cent, with halves
    // going up. Example: 64.800,00 over 6 elapsed of 12 months gives 6.480.000 ÷ 6 × 12 =
    // 12.960.000 cents, that is 129.600,00.
    cents += (rest * months * 2 + divisor) / (divisor * 2);
    return Money::fromCents(units < 0 ? -cents : cents);
}

QString permilleText(qint64 permille) {
    // Writes the integer percent with the Brazilian locale, drops any no-break space it inserts,
    // and appends the tenth after a comma. For example, 800 gives "80,0 %".
    return br::locale().toString(permille / 10).remove(QChar(0xA0)) + QLatin1Char(',') +
           QString::number(permille % 10) + QStringLiteral(" %");
}

std::optional<qint64> permilleOf(const Money& amount, const Money& limit) {
    if (limit.units() <= 0)
        return std::nullopt;
    const qint64 units = qMax<qint64>(amount.units(), 0);
    const qint64 l = limit.units();
    // Splits the division into quotient and remainder so units × 1000 cannot overflow; the result
    // is floored. For example, 64.800,00 of 81.000,00 gives 800. Negative revenue counts as zero.
    return units / l * 1000 + (units % l) * 1000 / l;
}

} // namespace

const LimitRule& limitRuleFor(int year, std::span<const LimitRule> rules) {
    if (rules.empty())
        throw Error(QStringLiteral("Nenhum limite de faturamento definido."));
    // Starts from the first line, so a year older than every rule still gets it. The loop then
    // keeps the last line whose fromYear has been reached, which relies on the rules being oldest
    // first.
    const LimitRule* found = &rules.front();
    for (const LimitRule& rule : rules)
        if (rule.fromYear <= year)
            found = &rule;
    return *found;
}

QString LimitStatus::revenueText() const {
    return QStringLiteral("R$ ") + revenue.format(kMoneyFormat);
}

QString LimitStatus::limitText() const {
    return QStringLiteral("R$ ") + limit.format(kMoneyFormat);
}

QString LimitStatus::projectionText() const {
    return QStringLiteral("R$ ") + projection.format(kMoneyFormat);
}

std::optional<qint64> LimitStatus::sharePermille() const {
    return permilleOf(revenue, limit);
}

QString LimitStatus::shareText() const {
    const std::optional<qint64> permille = sharePermille();
    return permille ? permilleText(*permille) : QStringLiteral("—");
}

QString LimitStatus::projectionShareText() const {
    const std::optional<qint64> permille = permilleOf(projection, limit);
    return permille ? permilleText(*permille) : QStringLiteral("—");
}

QString LimitStatus::bandText() const {
    if (beforeOpening)
        return QStringLiteral("ano anterior à abertura da empresa");
    switch (band) {
    case LimitBand::Within:
        return QStringLiteral("dentro do limite");
    case LimitBand::ToleratedExcess:
        return QStringLiteral("excesso até %1 %").arg(rule.toleratedPercent);
    case LimitBand::Excess:
        break;
    }
    return QStringLiteral("excesso acima de %1 %").arg(rule.toleratedPercent);
}

LimitStatus limitStatus(int year, const Money& revenue, const std::optional<QDate>& opening,
                        const QDate& today, std::span<const LimitRule> rules) {
    LimitStatus s;
    s.year = year;
    s.rule = limitRuleFor(year, rules);
    s.revenue = revenue;
    int firstMonth = 1;
    // An opening date in an earlier year, or none at all, keeps firstMonth at 1 and the full
    // annual limit.
    if (opening && opening->isValid() && opening->year() >= year) {
        if (opening->year() > year) {
            s.beforeOpening = true;
            // Month 13 leaves zero months of activity, so the monthly loop adds nothing and the
            // limit stays zero.
            firstMonth = 13;
        } else {
            firstMonth = opening->month();
        }
    }
    s.activityMonths = 13 - firstMonth;
    // Opening in January of the year also keeps the annual line. Opening in April gives 9 months,
    // so the limit is 9 × 6.750,00 = 60.750,00.
    if (firstMonth == 1) {
        s.limit = s.rule.annual;
    } else {
        for (int m = 0; m < s.activityMonths; ++m)
            s.limit += s.rule.monthly;
    }
    if (year < today.year())
        s.elapsedMonths = s.activityMonths;
    else if (year == today.year())
        s.elapsedMonths = qMax(0, today.month() - firstMonth + 1);
    s.projection =
        s.elapsedMonths > 0 ? paced(revenue, s.activityMonths, s.elapsedMonths) : revenue;
    const int level = levelOf(revenue, s.limit, s.rule.toleratedPercent);
    s.colour = colourOf(level);
    s.band = level <= 1   ? LimitBand::Within
             : level == 2 ? LimitBand::ToleratedExcess
                          : LimitBand::Excess;
    s.projectionColour = colourOf(levelOf(s.projection, s.limit, s.rule.toleratedPercent));
    return s;
}

Money yearRevenue(TDM& dm, int year) {
    const QVariant sum = dm.Con.scalar(
        QStringLiteral("SELECT Sum(RECEITAS_TOTAL) FROM TB_MEI_RECEITAS WHERE ANO = :pAno"),
        {{QStringLiteral("pAno"), QString::number(year)}});
    // An empty year makes SUM return NULL, which maps to zero. The column's sum is taken as Money
    // units.
    return sum.isNull() ? Money() : Money::fromUnits(sum.toLongLong());
}

std::optional<QDate> openingDate(TDM& dm) {
    const QVariant value = dm.Con.scalar(
        QStringLiteral("SELECT DATA_ABERTURA FROM TB_INSTITUICAO ORDER BY ID LIMIT 1"));
    if (value.isNull())
        return std::nullopt;
    // Only the first ten characters are parsed as an ISO date, so any time part stored with the
    // date is ignored. An unparsable value counts as no date.
    const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

LimitStatus readLimitStatus(TDM& dm, int year) {
    return limitStatus(year, yearRevenue(dm, year), openingDate(dm), Clock::today());
}

LimitAlert crossedMark(const Money& before, const LimitStatus& after) {
    if (after.beforeOpening)
        return LimitAlert::None;
    const int tolerated = after.rule.toleratedPercent;
    // Both levels are measured against the limit after the posting, so only the revenue differs
    // between the two.
    const int from = levelOf(before, after.limit, tolerated);
    const int to = levelOf(after.revenue, after.limit, tolerated);
    if (to <= from)
        return LimitAlert::None;
    // Returns the highest mark reached. For example, going from 60.000,00 to 82.000,00 on an
    // 81.000,00 limit jumps from level 0 to level 2 and gives Over, not Near.
    return to == 1 ? LimitAlert::Near : to == 2 ? LimitAlert::Over : LimitAlert::FarOver;
}

QString alertMessage(LimitAlert alert, const LimitStatus& s) {
    const QString figures =
        QStringLiteral("\nReceita bruta de %1: %2 de um limite de %3 (%4).")
            .arg(QString::number(s.year), s.revenueText(), s.limitText(), s.shareText());
    const QString tolerated = QString::number(s.rule.toleratedPercent);
    switch (alert) {
    case LimitAlert::None:
        // No mark passed means no warning text; the caller gets an empty string.
        return {};
    case LimitAlert::Near:
        return QStringLiteral("ATENÇÃO: A RECEITA BRUTA DE %1 CHEGOU A 80 % DO LIMITE DO MEI !")
                   .arg(s.year) +
               figures;
    case LimitAlert::Over:
        return QStringLiteral("ATENÇÃO: A RECEITA BRUTA DE %1 ULTRAPASSOU O LIMITE DO MEI !")
                   .arg(s.year) +
               figures +
               QStringLiteral("\nCom excesso de até %1 % a empresa continua MEI até o fim do ano "
                              "e paga os tributos sobre o excesso.")
                   .arg(tolerated);
    case LimitAlert::FarOver:
        break;
    }
    return QStringLiteral("ATENÇÃO: A RECEITA BRUTA DE %1 ULTRAPASSOU O LIMITE DO MEI EM MAIS DE "
                          "%2 % !")
               .arg(QString::number(s.year), tolerated) +
           figures +
           QStringLiteral("\nCom excesso acima de %1 % a empresa perde a condição de MEI desde o "
                          "início do ano (retroativamente).")
               .arg(tolerated);
}
