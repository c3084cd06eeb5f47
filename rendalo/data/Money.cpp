/*
 * Formats Money amounts with display patterns and reads them back from Brazilian notation. format
 * picks the positive, negative or zero section of a pattern and hands it to formatSection, which
 * finds the run of placeholders, works out the digit counts and grouping, and takes rounded digits
 * from roundedDigits. parse reads the sign, "R$", thousands stops and up to four decimals into
 * ten-thousandths.
 */
#include "rendalo/data/Money.h"

#include <QStringList>

#include <cstdlib>

namespace {

// Rounds the absolute value to the number of decimals, half away from zero; returns the digits
// of the integer part and of the fraction.
struct Digits {
    QString integer;
    QString fraction;
};

Digits roundedDigits(qint64 units, int decimals) {
    const quint64 magnitude = units < 0 ? quint64(-(units + 1)) + 1 : quint64(units);
    quint64 scale = 1;
    for (int i = decimals; i < 4; ++i)
        scale *= 10;
    quint64 scaled = magnitude;
    // Example: 12345678 units (1234,5678) at two decimals: scale 100, (12345678 + 50) / 100 =
    // 123457, so the integer is "1234" and the fraction "57".
    if (decimals < 4)
        scaled = (magnitude + scale / 2) / scale; // half away from zero
    quint64 divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    // More than four decimals pads with zeros: 15000 units at six decimals become 1500000, giving
    // "1" and "500000".
    if (decimals > 4) {
        for (int i = 4; i < decimals; ++i)
            scaled *= 10;
    }
    Digits d;
    d.integer = QString::number(scaled / divisor);
    d.fraction = decimals > 0
                     ? QStringLiteral("%1").arg(scaled % divisor, decimals, 10, QLatin1Char('0'))
                     : QString();
    return d;
}

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') ||
           c == QLatin1Char('.');
}

// Example: ",0.00" with 12345600 units: the comma before the first 0 joins the run, the integer
// part ",0" asks for grouping and one digit, the fraction for two digits, and the result is
// "1.234,56".
QString formatSection(const QString& section, qint64 units) {
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (section[i] == QLatin1Char('0') || section[i] == QLatin1Char('#')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return section;
    // A placeholder run may begin with a thousands comma (",0.00").
    while (first > 0 && isPlaceholder(section[first - 1]))
        --first;
    const QString prefix = section.left(first);
    const QString core = section.mid(first, last - first + 1);
    const QString suffix = section.mid(last + 1);

    const qsizetype point = core.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? core : core.left(point);
    const QString fracPart = point < 0 ? QString() : core.mid(point + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const int minFrac = static_cast<int>(fracPart.count(QLatin1Char('0')));
    const int maxFrac = minFrac + static_cast<int>(fracPart.count(QLatin1Char('#')));

    Digits d = roundedDigits(units, maxFrac);
    // Decimals beyond the 0 placeholders are dropped when they are zero: "0.0#" with 1,5 gets
    // "1,50" from roundedDigits and shows "1,5".
    while (d.fraction.size() > minFrac && d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    QString integer = d.integer;
    if (integer == QLatin1String("0") && minInt == 0)
        integer.clear();
    while (integer.size() < minInt)
        integer.prepend(QLatin1Char('0'));
    if (grouping) {
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, QLatin1Char('.'));
    }
    QString text = integer;
    if (!d.fraction.isEmpty())
        text += QLatin1Char(',') + d.fraction;
    return prefix + text + suffix;
}

} // namespace

void Money::overflow() {
    throw Error(QStringLiteral("Valor monetário fora da faixa permitida."));
}

// Example: "-R$ 1.234,56" loses its sign, "R$" and full stops, splits into "1234" and "56", and
// becomes 12345600 units; the second sign check also accepts "R$ -5".
std::optional<Money> Money::parse(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1).trimmed();
    }
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2).trimmed();
    if (!negative && t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1).trimmed();
    }
    t.remove(QLatin1Char('.'));
    const QStringList parts = t.split(QLatin1Char(','));
    // Refused: more than one comma, or no digits on either side of it ("," or an empty text); ",5"
    // is accepted as 0,5.
    if (parts.size() > 2 || (parts[0].isEmpty() && (parts.size() == 1 || parts[1].isEmpty())))
        return std::nullopt;
    const QString integer = parts[0].isEmpty() ? QStringLiteral("0") : parts[0];
    const QString fraction = parts.size() == 2 ? parts[1] : QString();
    if (fraction.size() > 4)
        return std::nullopt;
    auto digitsOnly = [](const QString& s) {
        return std::all_of(s.begin(), s.end(),
                           [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    };
    if (!digitsOnly(integer) || !digitsOnly(fraction))
        return std::nullopt;
    // Digit by digit, so that a text too large for the type is refused instead of wrapping.
    qint64 units = 0;
    // The fraction is padded to four digits: "0,5" gives "05000", that is 5000 units.
    const QString digits = integer + fraction + QString(4 - fraction.size(), QLatin1Char('0'));
    for (const QChar c : digits) {
        if (__builtin_mul_overflow(units, qint64(10), &units) ||
            __builtin_add_overflow(units, qint64(c.unicode() - '0'), &units))
            return std::nullopt;
    }
    return Money(negative ? -units : units);
}

QString Money::toString() const {
    return format(QStringLiteral("0.00;-0.00"));
}

QString Money::format(const QString& pattern) const {
    const QStringList sections = pattern.split(QLatin1Char(';'));
    // The zero section is used only for an amount that is exactly zero; one that merely rounds to
    // zero goes to the positive or negative section.
    if (units_ == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatSection(sections[2], 0);
    if (units_ < 0) {
        if (sections.size() > 1 && !sections[1].isEmpty())
            return formatSection(sections[1], units_);
        // roundedDigits ignores the sign, so the magnitude is formatted and a minus put before it;
        // -0,004 with "0.00" gives "0,00", the same as zero, so no sign.
        const QString text = formatSection(sections[0], units_);
        // A value that rounds to zero shows without its sign.
        return formatSection(sections[0], 0) == text ? text : QLatin1Char('-') + text;
    }
    return formatSection(sections[0], units_);
}
