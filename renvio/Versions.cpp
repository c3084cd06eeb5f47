/*
 * Compares dotted version texts part by part as whole numbers and reads decimal numbers typed with
 * either separator. Both comparisons share versionPart, which turns any unreadable part into 0.
 * The number reader tries the Brazilian locale and then the C locale through readNumber, which
 * refuses group separators and results that are not finite.
 */
#include "renvio/Versions.h"

#include "platform/BrFormat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// A part of a version text as a whole number; 0 when it is none.
int versionPart(const QString& part) {
    bool ok = false;
    // The text is trimmed first, so " 2" reads as 2; a part that does not fit in an int fails here
    // and counts as 0.
    const int number = part.trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

bool readNumber(const QString& text, const QLocale& format, double& value) {
    QLocale strict = format;
    // Without group separators "1.000,5" fails in the Brazilian locale instead of reading as
    // 1000.5; value is written only on success.
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = strict.toDouble(text, &ok);
    if (!ok || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

} // namespace

bool VersaoMaior(const QString& servidor, const QString& local) {
    QStringList a = servidor.split(QLatin1Char('.'));
    QStringList b = local.split(QLatin1Char('.'));
    while (a.size() < 4)
        a << QStringLiteral("0");
    while (b.size() < 4)
        b << QStringLiteral("0");
    for (int i = 0; i < 4; ++i) {
        const int s = versionPart(a[i]);
        const int l = versionPart(b[i]);
        if (s != l)
            return s > l;
    }
    return false;
}

int CompareVersion(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    // As many positions as the longer list has, so "1" and "1.0" compare equal: the missing second
    // part reads as 0.
    const qsizetype count = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < count; ++i) {
        const int na = i < pa.size() ? versionPart(pa[i]) : 0;
        const int nb = i < pb.size() ? versionPart(pb[i]) : 0;
        if (na > nb)
            return 1;
        if (na < nb)
            return -1;
    }
    return 0;
}

bool TryParseFloatAny(const QString& text, double& value) {
    const QString t = text.trimmed();
    if (readNumber(t, br::locale(), value))
        return true;
    // Reached when the Brazilian reading fails; for example "1.5" is refused there, because the
    // point is its group separator, and reads as 1.5 here.
    QString withPoint = t;
    withPoint.replace(QLatin1Char(','), QLatin1Char('.'));
    if (readNumber(withPoint, QLocale::c(), value))
        return true;
    // Tried only when both earlier readings have failed.
    QString withComma = t;
    withComma.replace(QLatin1Char('.'), QLatin1Char(','));
    return readNumber(withComma, br::locale(), value);
}
