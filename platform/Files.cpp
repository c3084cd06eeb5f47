/*
 * Reads whole files, writes them through QSaveFile so the old content survives a failure, and
 * renames with std::filesystem; read and write failures throw Error with the path in native
 * separators.
 */
#include "platform/Files.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <filesystem>

namespace {

// Windows paths go through wide strings, others through QFile's file-name encoding, so non-ASCII
// names reach the file system as Qt would write them.
std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A short write or a failed commit also throws; the uncommitted QSaveFile is discarded and
    // leaves the target untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}

std::error_code renameOver(const QString& from, const QString& to) {
    std::error_code error;
    // The error_code overload reports failure instead of throwing.
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return error;
}
