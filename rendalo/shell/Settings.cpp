/*
 * Builds the paths of the two ini files beside the executable, and reads and writes Vizora.ini
 * values by section under key TEXTO. Also creates either file when it is missing and runs the day
 * counter behind the version-file refresh. dayCounterStep only decides; settleDayCounter reads the
 * stored texts, writes the result back and returns it.
 */
#include "rendalo/shell/Settings.h"

#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/IniFile.h"

namespace settings {
namespace {
const QString kTexto = QStringLiteral("TEXTO");
}

QString vizoraPath() {
    return app::path(QStringLiteral("Vizora.ini"));
}
QString versaoFtpPath() {
    return app::path(QStringLiteral("VersaoFTP.ini"));
}
QString defaultLogoPath() {
    return app::path(QStringLiteral("LOGO/LogoVion6.jpg"));
}

QString readVizora(const QString& section) {
    return IniFile(vizoraPath()).readString(section, kTexto);
}

void writeVizora(const QString& section, const QString& value) {
    IniFile(vizoraPath()).writeString(section, kTexto, value);
}

// Each file is checked on its own; an existing one is never touched.
void createMissingFiles(const QDate& today) {
    IniFile vizora(vizoraPath());
    if (!vizora.exists()) {
        vizora.writeString(QStringLiteral("LOGO"), kTexto, defaultLogoPath());
        vizora.writeString(QStringLiteral("ONLINE"), kTexto, QStringLiteral("0"));
        // Yesterday, so the next start finds a later day; on the 1st, yesterday's larger day
        // number takes the new-month branch instead.
        vizora.writeString(QStringLiteral("DT_ONLINE"), kTexto, br::date(today.addDays(-1)));
        vizora.writeString(QStringLiteral("RENVIO"), kTexto, QString());
    }
    IniFile versao(versaoFtpPath());
    if (!versao.exists())
        versao.writeString(QStringLiteral("VersaoID"), QStringLiteral("Numero"),
                           QStringLiteral("1.0.0.0"));
}

DayCounterStep dayCounterStep(const QString& onlineText, const QString& dtOnlineText,
                              const QDate& today) {
    bool ok = false;
    int count = onlineText.trimmed().toInt(&ok);
    if (!ok)
        count = 0;
    const QDate stored = br::parseDate(dtOnlineText);
    // A text that is no date gives day 0, which every real day exceeds.
    const int lastDay = stored.isValid() ? stored.day() : 0;
    const int day = today.day();
    // For example, stored day 14 and today the 15th gives "14<>15".
    const QString changed = QString::number(lastDay) + QStringLiteral("<>") + QString::number(day);

    DayCounterStep step;
    if (day < lastDay) {
        // A new month has begun.
        step.online = QStringLiteral("0");
        step.dtOnline = br::date(today.addDays(-1));
        step.panel = changed;
    } else if (lastDay < day) {
        step.online = QString::number(count + 1);
        if (count > 2) {
            step.dtOnline = br::date(today);
        } else {
            step.panel = changed;
            step.refresh = true;
        }
    } else {
        step.online = QStringLiteral("0");
        step.panel = QString::number(lastDay) + QLatin1Char('-') + QString::number(day);
    }
    return step;
}

DayCounterStep settleDayCounter(const QDate& today) {
    const DayCounterStep step = dayCounterStep(readVizora(QStringLiteral("ONLINE")),
                                               readVizora(QStringLiteral("DT_ONLINE")), today);
    // DT_ONLINE is written only when the step changes it, while ONLINE is written on every start.
    if (step.dtOnline)
        writeVizora(QStringLiteral("DT_ONLINE"), *step.dtOnline);
    writeVizora(QStringLiteral("ONLINE"), step.online);
    return step;
}

} // namespace settings
