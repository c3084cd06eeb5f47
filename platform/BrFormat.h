#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Brazilian regional formats, whatever the machine's locale.
namespace br {

const QLocale& locale();

// Short date dd/MM/yyyy.
QString date(const QDate& d);
// Long time HH:mm:ss.
QString time(const QTime& t);
// Short date and long time, as a clock shows them.
QString dateTime(const QDateTime& dt);

// Reads a short date (dd/MM/yyyy, also d/M/yyyy); an invalid QDate when the text is no date.
QDate parseDate(const QString& text);

} // namespace br
