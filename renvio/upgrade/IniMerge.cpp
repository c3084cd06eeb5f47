/*
 * Merges a settings template into a settings file by working on a temporary copy, then writes the
 * copy back over the file only if some key was raised. The template's sections and keys are walked
 * in first-seen order with case-duplicates dropped. Each pair of trimmed values goes through four
 * tests in a fixed order: empty destination, both dotted, both numeric, then collation. The first
 * test that applies decides, and later tests are skipped through continue. One shared changed flag
 * both feeds the return value and gates the single final write.
 */
#include "renvio/upgrade/IniMerge.h"

#include "platform/BrFormat.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "renvio/Versions.h"

#include <QCollator>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A number as the Brazilian format writes it: decimal comma, no thousands separators, up to 15
// significant digits.
QString numberText(double number) {
    // Group separators are switched off so that a large number never appears in a log line with a
    // thousands mark. With 'g' and precision 15, an integral value such as 12 prints without any
    // decimal part.
    QLocale format = br::locale();
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    return format.toString(number, 'g', 15);
}

// Names without repetitions (sections and keys match without regard to case).
QStringList distinct(const QStringList& names) {
    // Keeps the first spelling met and the order of first appearance. For example, ["Geral",
    // "GERAL", "Rede"] yields ["Geral", "Rede"].
    QStringList result;
    for (const QString& name : names)
        if (!result.contains(name, Qt::CaseInsensitive))
            result << name;
    return result;
}

} // namespace

bool AtualizarINISeMaior(const QString& origem, const QString& destino, bool criarDestino,
                         const std::function<void(const QString&)>& log) {
    if (!QFileInfo(origem).isFile())
        throw Error(QStringLiteral("Arquivo de origem não encontrado: %1").arg(origem));
    // Checked before the copy is made: when the destination is missing and criarDestino is set,
    // the copy is not written, so the merge starts with no destination values at all.
    const bool destinoExiste = QFileInfo(destino).isFile();
    if (!destinoExiste && !criarDestino)
        throw Error(QStringLiteral("Arquivo de destino não encontrado: %1").arg(destino));

    // The merge works on a copy, so that the settings file is written once, whole, at the end:
    // a failure halfway leaves it as it was.
    QTemporaryDir work;
    // QTemporaryDir removes itself and the copy when it leaves scope, including when a later step
    // throws Error.
    if (!work.isValid())
        throw Error(QStringLiteral("Não foi possível criar uma pasta temporária: %1")
                        .arg(work.errorString()));
    const QString copia = work.filePath(QStringLiteral("destino.ini"));
    if (destinoExiste)
        writeWholeFile(copia, readWholeFile(destino));

    const IniFile source(origem);
    IniFile target(copia);
    // Used only in the last test. Because it ignores case, "abc" against "ABC" compares equal and
    // writes nothing.
    QCollator collation(br::locale());
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    // Wraps the optional callback so that each branch can report without checking for an empty
    // std::function.
    const auto say = [&log](const QString& line) {
        if (log)
            log(line);
    };

    bool changed = false;
    for (const QString& section : distinct(source.sections())) {
        for (const QString& key : distinct(source.keys(section))) {
            // Both sides are trimmed, so " 1.2 " and "1.2" count as the same value in every test
            // below.
            const QString s = source.readString(section, key).trimmed();
            const QString d = target.readString(section, key).trimmed();
            // Covers both a missing key and a key that is present but blank. The template value is
            // written even when it is empty too.
            if (d.isEmpty()) {
                target.writeString(section, key, s);
                changed = true;
                say(QStringLiteral("Criou %1\\%2 = %3").arg(section, key, s));
                continue;
            }
            // The version test runs before the numeric test. So "1.5" against "1.10" is decided by
            // CompareVersion, not as 1.5 against 1.1. Only a result of 1 writes; any other result
            // leaves the key and still skips the later tests.
            if (s.contains(QLatin1Char('.')) && d.contains(QLatin1Char('.'))) {
                if (CompareVersion(s, d) == 1) {
                    target.writeString(section, key, s);
                    changed = true;
                    say(QStringLiteral("Atualizou versão %1\\%2: %3 -> %4")
                            .arg(section, key, d, s));
                }
                continue;
            }
            // Reached when at most one side holds a dot. Both values must parse. For example, "10"
            // against "9" gives 10 > 9, so "10" is written, whereas text order would have placed
            // "9" after "10".
            double ns = 0;
            double nd = 0;
            if (TryParseFloatAny(s, ns) && TryParseFloatAny(d, nd)) {
                if (ns > nd) {
                    target.writeString(section, key, s);
                    changed = true;
                    say(QStringLiteral("Atualizou num %1\\%2: %3 -> %4")
                            .arg(section, key, numberText(nd), numberText(ns)));
                }
                continue;
            }
            // A positive result means the template text sorts after the destination's. For
            // example, "beta" over "Alfa" writes "beta", while the reverse pair leaves "Alfa"
            // untouched.
            if (collation.compare(s, d) > 0) {
                target.writeString(section, key, s);
                changed = true;
                say(QStringLiteral("Atualizou txt %1\\%2: %3 -> %4").arg(section, key, d, s));
            }
        }
    }
    // The destination is replaced once, whole, from the copy. When nothing changed it is not
    // touched at all, even if it was missing and criarDestino was set.
    if (changed)
        writeWholeFile(destino, readWholeFile(copia));
    return changed;
}
