#pragma once

#include "platform/Error.h"

#include <QString>

#include <functional>

// Installing a new version of a product executable from its update package: the downloads from
// the maker's server, the backup, the unpacking with the 7-Zip command line, the copy of the
// unpacked files and the replacement of the executable. Every path is in the application folder
// given (the updater's own, with a trailing separator).
namespace package {

using Log = std::function<void(const QString&)>;

// A download that did not complete; its message says which address and why.
class DownloadError : public Error {
public:
    using Error::Error;
    QString className() const override { return QStringLiteral("DownloadError"); }
};

// The file names of one product's installation (the executable names carry the platform's
// suffix).
struct InstallNames {
    QString executable;       // "Rendalo"
    QString newExecutable;    // delivered by the package: "Rendalo_Atu"
    QString executableBackup; // in BKP_Cliente: "Rendalo_Backup"
    QString database;         // relative to the application folder: "Base/BD.mdb"
    QString databaseBackup;   // in BKP_Cliente: "BD_Backup.mdb"
};
// The names for the executable of one of the products; false for any other name.
bool installNames(const QString& executable, InstallNames& names);

// Downloads the address (HTTPS, the server's certificate verified, TLS 1.2 or newer) into the
// file. The file is replaced only once the whole content has arrived: after a failure it is as
// it was. Throws DownloadError.
void BaixarArquivoViaHTTP(const QString& address, const QString& file);

// Copies the product executable and the product database into BKP_Cliente/ (one generation: the
// previous backups are replaced). The database is copied through the engine, so that a copy
// taken while another program writes is consistent. A missing source is skipped; a copy that
// fails is logged and leaves that backup as it was. Never throws.
void CriarBackup(const QString& folder, const QString& nomeExecutavel, const Log& log);

// Unpacks Atualizacao.rar with the 7z beside the updater into the application folder, with its
// folders, overwriting. The archive's entries are listed first: an entry whose path would leave
// the folder (absolute, "..", a link) refuses the whole package before anything is extracted.
// 7-Zip's exit code decides success. Returns whether the package was unpacked. Never throws.
bool DescompactarAtualizacao(const QString& folder, const QString& nomeExecutavel, const Log& log);

// Copies the files (not the folders) of Atualizacao/ up into the application folder,
// overwriting.
void copyUnpackedFiles(const QString& folder, const Log& log);

// What became of the replacement of the executable; message is the text of the box to show
// (empty when it worked).
struct Replacement {
    enum Outcome { Replaced, UnknownProduct, NotDelivered, CannotDelete, CannotRename };
    Outcome outcome = Replaced;
    QString message;
};
// Puts the new executable the package delivered in the place of the product executable, in one
// rename over it: at no moment does the folder lack an executable. When the package did not
// deliver it, the old executable stays.
Replacement SubstituirExecutavel(const QString& folder, const QString& nomeExecutavel);

} // namespace package
