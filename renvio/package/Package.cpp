/*
 * Carries out the file side of installing an update in the application folder: product names from
 * the product table, the HTTPS download, the backup copies, the 7-Zip extraction checked by a
 * listing first, the copy of unpacked files and the rename of the delivered executable. Backups
 * and copied files are written beside their destination under a temporary name and then renamed
 * over it, so a destination holds either its old or its new content. Failures inside travel as
 * Error and are turned into log lines or Replacement outcomes by the public functions; only
 * BaixarArquivoViaHTTP lets its error out.
 */
#include "renvio/package/Package.h"

#include "platform/Application.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Transfer.h"
#include "renvio/Products.h"
#include "renvio/upgrade/SqliteFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <system_error>

namespace package {
namespace {

// All three names are appended to the application folder, which carries its trailing separator.
const QString kBackupFolder = QStringLiteral("BKP_Cliente");
const QString kPackage = QStringLiteral("Atualizacao.rar");
const QString kUnpackedFolder = QStringLiteral("Atualizacao");

// The 7z executable is looked for in the application folder only; app::executableName adds the
// platform's suffix.
QString extractorPath(const QString& folder) {
    return folder + app::executableName(QStringLiteral("7z"));
}

// A name for a file that is being written beside its final name.
QString temporaryBeside(const QString& file) {
    // Eight characters of a fresh UUID keep two writes to the same destination from sharing a
    // partial name: "BD.mdb" becomes "BD.mdb.<8 characters>.tmp".
    return file + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) +
           QStringLiteral(".tmp");
}

// Puts a finished file in the place of the destination in one step; the file goes when it cannot.
void putInPlace(const QString& finished, const QString& destination) {
    // renameOver reports failure as an error code rather than throwing; the partial file is
    // removed so no .tmp is left beside the destination, and the Error names the destination.
    if (const std::error_code error = renameOver(finished, destination)) {
        QFile::remove(finished);
        throw Error(QStringLiteral("não foi possível gravar %1: %2")
                        .arg(QDir::toNativeSeparators(destination),
                             QString::fromLocal8Bit(error.message())));
    }
}

// Copies a file and then puts it in the place of the destination.
void copyOver(const QString& source, const QString& destination) {
    // QFile::copy does not overwrite an existing file, hence a fresh partial name; the destination
    // is replaced only by the rename.
    const QString partial = temporaryBeside(destination);
    QFile in(source);
    if (!in.copy(partial))
        throw Error(QStringLiteral("não foi possível copiar %1 para %2: %3")
                        .arg(QDir::toNativeSeparators(source),
                             QDir::toNativeSeparators(destination), in.errorString()));
    putInPlace(partial, destination);
}

// A consistent copy of a database, even while another program writes it: the engine writes the
// copy from one read transaction.
void copyDatabaseOver(const QString& source, const QString& destination) {
    const QString partial = temporaryBeside(destination);
    try {
        // VACUUM INTO writes the whole database into the partial file from a read-only connection;
        // a failure of the vacuum or of the rename lands in the catch, which removes the partial
        // file and adds the source's name to the message.
        SqliteFile(source, SqliteFile::Mode::ReadOnly)
            .exec(QStringLiteral("VACUUM INTO ?"), {partial});
        putInPlace(partial, destination);
    } catch (const Error& e) {
        QFile::remove(partial);
        throw Error(QStringLiteral("não foi possível copiar %1: %2")
                        .arg(QDir::toNativeSeparators(source), e.message()));
    }
}

// Runs the extractor and gives its exit code; throws when it cannot be started.
struct Run {
    // -1 when the extractor did not exit normally, so a crash never passes the tests for 0.
    int exitCode = 0;
    // Standard output and standard error together, as the channels are merged.
    QByteArray output;
};
Run runExtractor(const QString& extractor, const QStringList& arguments) {
    QProcess process;
    process.setProgram(extractor);
    process.setArguments(arguments);
    // Standard input comes from the null device: a question from 7-Zip reads end of input instead
    // of waiting for a reply.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The listing must name the entries as they are, whatever the machine's language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    if (!runWhilePainting(process))
        throw Error(QStringLiteral("Falha ao executar 7-Zip!"));
    Run run;
    run.output = process.readAll();
    // A crash gives -1 whatever exitCode() holds.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// The first entry of the listing that would land outside the output folder, or empty.
QString entryLeavingFolder(const QByteArray& listing) {
    // The listing is that of "7z l -slt -ba": one "Key = value" line per property, each entry
    // starting with its "Path = " line, so path holds the entry whose later lines are being read.
    const QStringList lines = QString::fromUtf8(listing).split(QLatin1Char('\n'));
    QString path;
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (line.startsWith(QLatin1String("Path = "))) {
            // 7 is the length of "Path = ".
            path = line.mid(7);
            QString unified = path;
            unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Absolute means a leading slash after backslashes become slashes, or a drive letter
            // such as "C:"; "a\..\b" becomes "a/../b", whose ".." part refuses it, while "a..b"
            // passes because only whole parts are compared.
            const bool absolute = unified.startsWith(QLatin1Char('/')) ||
                                  (unified.size() > 1 && unified.at(1) == QLatin1Char(':'));
            if (absolute || unified.split(QLatin1Char('/')).contains(QLatin1String("..")))
                return path;
        } else if (line.startsWith(QLatin1String("Attributes = "))) {
            // A symbolic link would let a later entry be written wherever it points.
            const QStringList parts = line.mid(13).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // 13 is the length of "Attributes = "; a mode text such as "lrwxrwxrwx" as the last
            // word marks a link.
            if (!parts.isEmpty() && parts.last().startsWith(QLatin1Char('l')))
                return path;
        } else if ((line.startsWith(QLatin1String("Symbolic Link = ")) ||
                    line.startsWith(QLatin1String("Hard Link = "))) &&
                   line.section(QLatin1String(" = "), 1).trimmed().size() > 0) {
            // Any non-empty link target refuses the entry, wherever it points.
            return path;
        }
    }
    // Null when nothing is refused; the caller tests isNull, not isEmpty.
    return {};
}

} // namespace

// Linear search of the product table by exact, case-sensitive executable name; names is left
// untouched when nothing matches.
bool installNames(const QString& executable, InstallNames& names) {
    for (const Product& product : productTable()) {
        if (product.executable != executable)
            continue;
        names.executable = product.executable;
        // A product named "Rendalo" yields "Rendalo_Atu" and "Rendalo_Backup", each with the
        // platform's suffix.
        names.newExecutable = app::executableName(product.name + QStringLiteral("_Atu"));
        names.executableBackup = app::executableName(product.name + QStringLiteral("_Backup"));
        names.database = product.productDatabase;
        // completeBaseName drops the folders and the last suffix: "Base/BD.mdb" gives
        // "BD_Backup.mdb".
        names.databaseBackup =
            QFileInfo(product.productDatabase).completeBaseName() + QStringLiteral("_Backup.mdb");
        return true;
    }
    return false;
}

void BaixarArquivoViaHTTP(const QString& address, const QString& file) {
    net::DownloadOptions options;
    options.caFile = updateCaFile();
    // The windows keep painting while the bytes arrive.
    options.progress = [](qint64, qint64) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
    const net::DownloadResult result = net::download(address, file, options);
    if (!result.ok)
        throw DownloadError(result.error); // it names the address
}

void CriarBackup(const QString& folder, const QString& nomeExecutavel, const Log& log) {
    log(QStringLiteral("Criando backup..."));
    // folder ends with a separator, so this is "<folder>BKP_Cliente/".
    const QString backups = folder + kBackupFolder + QLatin1Char('/');
    // mkpath also succeeds when the folder already exists; a failure here skips both copies and
    // the completion line.
    if (!QDir().mkpath(backups)) {
        log(QStringLiteral("Erro ao criar backup: não foi possível criar a pasta %1")
                .arg(QDir::toNativeSeparators(backups)));
        return;
    }
    InstallNames names;
    // An unknown executable makes no copies, yet the completion line is still logged.
    if (installNames(nomeExecutavel, names)) {
        // The copy function is passed in, so the executable goes through a plain file copy and the
        // database through the engine; each failure is logged on its own, so one failing copy does
        // not stop the other.
        const auto backup = [&](const QString& source, const QString& destination, auto copy) {
            // A missing source, or a folder of that name, is skipped without a log line.
            if (!QFileInfo(source).isFile())
                return;
            try {
                copy(source, destination);
            } catch (const Error& e) {
                log(QStringLiteral("Erro ao criar backup: ") + e.message());
            }
        };
        backup(folder + names.executable, backups + names.executableBackup, copyOver);
        backup(folder + names.database, backups + names.databaseBackup, copyDatabaseOver);
    }
    log(QStringLiteral("Backup concluído!"));
}

bool DescompactarAtualizacao(const QString& folder, const QString& nomeExecutavel, const Log& log) {
    const QString archive = folder + kPackage;
    const QString extractor = extractorPath(folder);
    QDir().mkpath(folder);
    if (!QFileInfo::exists(archive)) {
        log(QStringLiteral("Erro: Arquivo não encontrado -> ") + QDir::toNativeSeparators(archive));
        return false;
    }
    if (!QFileInfo::exists(extractor)) {
        log(QStringLiteral("Erro: 7z.exe não encontrado em ") +
            QDir::toNativeSeparators(extractor));
        return false;
    }
    InstallNames names;
    if (!installNames(nomeExecutavel, names)) {
        log(QStringLiteral("Executável não identificado!"));
        return false;
    }
    log(QStringLiteral("Descompactando atualização com 7-Zip..."));
    try {
        // The first pass only lists, one property per line without headers, so entryLeavingFolder
        // can refuse the package before anything is written.
        const Run listing = runExtractor(extractor, {QStringLiteral("l"), QStringLiteral("-slt"),
                                                     QStringLiteral("-ba"), archive});
        // A non-zero code means 7-Zip could not read the archive whole, and nothing is extracted.
        if (listing.exitCode != 0)
            throw Error(QStringLiteral("o pacote está danificado ou incompleto (7-Zip terminou "
                                       "com o código %1)")
                            .arg(listing.exitCode));
        const QString hostile = entryLeavingFolder(listing.output);
        if (!hostile.isNull())
            throw Error(QStringLiteral("o pacote foi recusado: a entrada \"%1\" sairia da pasta "
                                       "do programa")
                            .arg(hostile));
        // The output folder is glued to "-o" as 7-Zip takes it; "-y" answers yes to every
        // overwrite question, so no prompt can stall the run.
        const Run extraction =
            runExtractor(extractor, {QStringLiteral("x"), archive, QStringLiteral("-o") + folder,
                                     QStringLiteral("-y")});
        if (extraction.exitCode != 0)
            throw Error(QStringLiteral("o pacote está danificado ou incompleto (7-Zip terminou "
                                       "com o código %1)")
                            .arg(extraction.exitCode));
    } catch (const Error& e) {
        // Errors from both passes, an extractor that cannot be started included, end here as one
        // log line and false.
        log(QStringLiteral("Erro ao descompactar atualização: ") + e.message());
        return false;
    }
    log(QStringLiteral("Atualização descompactada com sucesso em: ") +
        QDir::toNativeSeparators(folder));
    return true;
}

void copyUnpackedFiles(const QString& folder, const Log& log) {
    // A missing Atualizacao folder gives an empty list, and success is still logged.
    const QDir unpacked(folder + kUnpackedFolder);
    const QStringList files =
        unpacked.exists() ? unpacked.entryList(QDir::Files | QDir::Hidden) : QStringList();
    for (const QString& name : files) {
        try {
            // The copy keeps the permissions of the unpacked file (an executable stays one).
            copyOver(unpacked.filePath(name), folder + name);
        } catch (const Error& e) {
            // A failed file is logged and the loop goes on; the final line is logged even after
            // failures.
            log(QStringLiteral("Erro ao copiar arquivo: ") + e.message());
        }
    }
    log(QStringLiteral("Arquivos copiados com sucesso!"));
}

Replacement SubstituirExecutavel(const QString& folder, const QString& nomeExecutavel) {
    InstallNames names;
    if (!installNames(nomeExecutavel, names))
        return {Replacement::UnknownProduct,
                QStringLiteral("Não foi possível localizar o Produto, especifique a aplicação")};
    const QString target = folder + names.executable;
    const QString delivered = folder + names.newExecutable;
    if (!QFileInfo(delivered).isFile())
        return {Replacement::NotDelivered, QStringLiteral("O arquivo %1 não foi encontrado.")
                                               .arg(QDir::toNativeSeparators(delivered))};
    // Whatever the archive kept of its permissions, the program must be executable.
    QFile::setPermissions(delivered, QFile::permissions(delivered) | QFileDevice::ExeOwner |
                                         QFileDevice::ExeGroup | QFileDevice::ExeOther);
    // One rename over the old executable; on success the delivered name is gone and the default
    // Replacement (Replaced, empty message) is returned.
    const std::error_code code = renameOver(delivered, target);
    if (!code)
        return {};
    // The old executable could not give way (in use, protected): it stays where it is.
    if (QFileInfo::exists(target) &&
        (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
         code == std::errc::device_or_resource_busy || code == std::errc::text_file_busy))
        return {Replacement::CannotDelete,
                QStringLiteral("Erro ao excluir %1. Feche o programa e tente novamente.")
                    .arg(QDir::toNativeSeparators(target))};
    // Any other failure, or a target that does not exist, counts as a failed rename; the delivered
    // file stays under its own name.
    return {Replacement::CannotRename,
            QStringLiteral("Erro ao renomear %1 para %2")
                .arg(QDir::toNativeSeparators(delivered), QDir::toNativeSeparators(target))};
}

} // namespace package
