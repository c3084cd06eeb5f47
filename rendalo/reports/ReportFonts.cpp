/*
 * Makes the report fonts draw with free look-alike families where the named ones are missing.
 * ensureInstalled runs once: for each named family missing from the font database it loads the
 * regular and bold files of its substitute from the first system font folder that has them, then
 * registers the substitution. resolvedFamily asks Qt which family a font of that name actually
 * matches.
 */
#include "rendalo/reports/ReportFonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace reportfonts {
namespace {

// Each entry names a family, its substitute family, and the two files, relative to a system font
// folder.
struct Substitute {
    const char* family;     // the name the layouts use
    const char* freeFamily; // the metric-compatible free family
    const char* files[2];   // regular and bold, under the system font folder
};

// Verdana and Tahoma share the same DejaVu files, and the loaded list in ensureInstalled keeps
// them from being added twice.
const Substitute kSubstitutes[] = {
    {"Arial",
     "Liberation Sans",
     {"truetype/liberation/LiberationSans-Regular.ttf",
      "truetype/liberation/LiberationSans-Bold.ttf"}},
    {"Verdana",
     "DejaVu Sans",
     {"truetype/dejavu/DejaVuSans.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf"}},
    {"Tahoma",
     "DejaVu Sans",
     {"truetype/dejavu/DejaVuSans.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf"}},
    {"Calibri",
     "Carlito",
     {"truetype/crosextra/Carlito-Regular.ttf", "truetype/crosextra/Carlito-Bold.ttf"}},
};

// The folders are searched in this order, and the first one holding the file wins.
const QStringList& fontFolders() {
    static const QStringList folders = {QStringLiteral("/usr/share/fonts/"),
                                        QStringLiteral("/usr/local/share/fonts/")};
    return folders;
}

// A file found in neither folder is simply not loaded; no error is raised.
void loadFile(const QString& relative) {
    for (const QString& folder : fontFolders()) {
        const QString file = folder + relative;
        if (QFile::exists(file)) {
            QFontDatabase::addApplicationFont(file);
            return;
        }
    }
}

} // namespace

void ensureInstalled() {
    // done is set before any work, so later calls return at once even when some files were never
    // found.
    static bool done = false;
    if (done)
        return;
    done = true;
    QStringList loaded;
    for (const Substitute& s : kSubstitutes) {
        const QString family = QString::fromLatin1(s.family);
        // A machine that has the named font (Windows) draws with it.
        if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
            continue;
        // Files are loaded only for families the database lacks.
        for (const char* file : s.files) {
            const QString relative = QString::fromLatin1(file);
            if (!loaded.contains(relative)) {
                loadFile(relative);
                loaded << relative;
            }
        }
        // The substitution is registered even when no file was found; the free family then has to
        // be installed on the system already.
        QFont::insertSubstitution(family, QString::fromLatin1(s.freeFamily));
    }
}

QString resolvedFamily(const QString& family) {
    ensureInstalled();
    // QFontInfo reports the family Qt actually matched after substitution, not the name that was
    // asked for.
    return QFontInfo(QFont(family)).family();
}

} // namespace reportfonts
