#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// The fixed file version every executable of ours carries: four 16-bit numbers behind a marker,
// embedded at build time (rendalo_add_version_block, one block per executable, with that
// executable's version) and readable from the file without running it.
struct FileVersion {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;
    bool operator==(const FileVersion&) const = default;
};

// The version as its text shows it: "%d.%d.%d.%d".
QString versionText(const FileVersion& version);

// The version block of the file, or nothing when the file has none or cannot be read.
std::optional<FileVersion> readFileVersion(const QString& file);

// The version this program was built with: the block of the running executable.
FileVersion builtVersion();

// The bytes of a version block as they stand in an executable (for writing fixture files).
QByteArray versionBlockBytes(const FileVersion& version);
