#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The general settings file Vizora.ini (one section per setting, key TEXTO) and the local
// version file VersaoFTP.ini, both beside the executable.
namespace settings {

QString vizoraPath();
QString versaoFtpPath();
// The logo a new installation shows: application folder + "LOGO/LogoVion6.jpg".
QString defaultLogoPath();

QString readVizora(const QString& section);
void writeVizora(const QString& section, const QString& value);

// Creates whichever of the two files is missing, with its first contents; never rewrites one.
void createMissingFiles(const QDate& today);

// What one start does with the day counter of the version-file refresh (ONLINE, DT_ONLINE).
struct DayCounterStep {
    QString online;                  // new ONLINE value
    std::optional<QString> dtOnline; // new DT_ONLINE value, when it changes
    std::optional<QString> panel;    // text for status-bar panel 3, when it changes
    bool refresh = false;            // whether the version file is refreshed now
};

// Decides from the stored texts and today's date. A count that is no whole number counts as 0,
// and a text that is no date as a day before today's, so that start-up always goes on.
DayCounterStep dayCounterStep(const QString& onlineText, const QString& dtOnlineText,
                              const QDate& today);

// Reads Vizora.ini, writes the step's values into it at once and returns the step.
DayCounterStep settleDayCounter(const QDate& today);

} // namespace settings
