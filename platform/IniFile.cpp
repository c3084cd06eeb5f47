/*
 * Reads and edits INI-style files, rereading the whole file on every call. Section and key names
 * compare case-insensitively, and forEachEntry walks the entries of every header matching the
 * section. writeString rewrites the whole file through QSaveFile: it replaces the first matching
 * key in place, or appends after the section's last entry, or adds a new section at the end. It
 * keeps the file's line-ending style but always writes UTF-8.
 */
#include "platform/IniFile.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace {

std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    // "[ Name ]" gives "Name"; the inner spaces are trimmed as well.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
}

bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

struct Entry {
    QString key;
    QString value;
};

std::optional<Entry> entry(const QString& line) {
    // Comments, blank lines and headers are never entries, even when they contain '='.
    if (isComment(line) || sectionName(line))
        return std::nullopt;
    // The first '=' splits the line, so a value may contain '=': "a=b=c" gives key "a" and value
    // "b=c".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    QString value = line.mid(eq + 1).trimmed();
    // One pair of surrounding double quotes is removed: "\"x y\"" reads as x y.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return Entry{line.left(eq).trimmed(), value};
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Calls visit(index, key, value) for every entry of the section; stops when visit returns true.
template <typename Visit>
void forEachEntry(const QStringList& lines, const QString& section, Visit visit) {
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Every header toggles the state, so a section that appears twice is visited in both
        // places.
        if (const auto name = sectionName(lines[i])) {
            inside = same(*name, section);
            continue;
        }
        if (!inside)
            continue;
        if (const auto e = entry(lines[i]); e && visit(i, e->key, e->value))
            return;
    }
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::exists() const {
    return QFileInfo::exists(path_);
}

QStringList IniFile::readLines(bool* crlf) const {
    QFile file(path_);
    // A missing or unreadable file reads as no lines, so every reader returns its default or an
    // empty result.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // UTF-8; a file written in the Windows code page by an older installation reads as Latin-1.
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are decoded again as Latin-1 rather than keeping replacement
    // characters.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (crlf)
        *crlf = text.contains(QLatin1String("\r\n"));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A trailing newline would otherwise leave an empty last element, which writeString would turn
    // into an extra blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    QString result = defaultValue;
    // The first matching entry wins; later duplicates are ignored.
    forEachEntry(readLines(), section, [&](qsizetype, const QString& k, const QString& v) {
        if (!same(k, key))
            return false;
        result = v;
        return true;
    });
    return result;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    bool found = false;
    forEachEntry(readLines(), section, [&](qsizetype, const QString& k, const QString&) {
        found = same(k, key);
        return found;
    });
    return found;
}

bool IniFile::sectionExists(const QString& section) const {
    // Built on sections(), so it parses the whole file and never stops early.
    const QStringList names = sections();
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& n) { return same(n, section); });
}

// Duplicate headers are listed each time they appear.
QStringList IniFile::sections() const {
    QStringList names;
    for (const QString& line : readLines())
        if (const auto name = sectionName(line))
            names << *name;
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    forEachEntry(readLines(), section, [&](qsizetype, const QString& k, const QString&) {
        names << k;
        return false;
    });
    return names;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    bool crlf = false;
    QStringList lines = readLines(&crlf);
    std::optional<qsizetype> keyLine;
    forEachEntry(lines, section, [&](qsizetype i, const QString& k, const QString&) {
        if (!same(k, key))
            return false;
        keyLine = i;
        return true;
    });
    if (keyLine) {
        // The key keeps its spelling in the file, but any spaces around '=' and any quotes around
        // the old value are lost.
        const QString existingKey =
            lines[*keyLine].left(lines[*keyLine].indexOf(QLatin1Char('='))).trimmed();
        lines[*keyLine] = existingKey + QLatin1Char('=') + value;
    } else {
        // After the section's last entry, or a new section at the end of the file.
        std::optional<qsizetype> sectionLine;
        qsizetype lastOfSection = -1;
        // Finds the first matching header and its last non-blank line, stopping at the next
        // header. In "[A]", "x=1", "", "[B]", a key for A is inserted at index 2, after x=1 and
        // before the blank line.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (const auto name = sectionName(lines[i])) {
                if (sectionLine && lastOfSection >= 0)
                    break;
                if (same(*name, section)) {
                    sectionLine = i;
                    lastOfSection = i;
                }
                continue;
            }
            if (sectionLine && !lines[i].trimmed().isEmpty())
                lastOfSection = i;
        }
        // The new key and value are written as given, without quotes.
        const QString newLine = key + QLatin1Char('=') + value;
        if (sectionLine)
            lines.insert(lastOfSection + 1, newLine);
        else
            lines << QLatin1Char('[') + section + QLatin1Char(']') << newLine;
    }

    // QSaveFile leaves the old file in place when opening or committing fails.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": %2")
                        .arg(path_, file.errorString()));
    const QString end = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // A final line ending is always added; a file that was Latin-1 is rewritten as UTF-8, and a
    // leading byte-order mark is not written back.
    file.write((lines.join(end) + end).toUtf8());
    if (!file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": %2")
                        .arg(path_, file.errorString()));
}
