/*
 * Formats dates and times in fixed day-first patterns, whatever the machine's locale, and reads
 * typed dates back; dateTime joins the date and the time with one space.
 */
#include "platform/BrFormat.h"

namespace br {

const QLocale& locale() {
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil;
}

QString date(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString time(const QTime& t) {
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString dateTime(const QDateTime& dt) {
    return date(dt.date()) + QLatin1Char(' ') + time(dt.time());
}

QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    // The strict two-digit pattern is tried first and the loose one second, so "5/1/2025" still
    // parses as 5 January 2025.
    for (const char* format : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace br
