/*
 * Reads and builds the version block, which is the 16-byte marker followed by two little-endian
 * 32-bit halves, each packing two 16-bit numbers. readFileVersion scans a whole file for the
 * marker copied out of this executable's own block. builtVersion unpacks that block directly.
 * versionBlockBytes emits the same layout, so its output is found again by readFileVersion.
 */
#include "platform/VersionInfo.h"
#include "platform/VersionBlock.h"

#include <QFile>

#include <algorithm>
#include <functional>

namespace {

// The marker is read from the embedded block itself, so that the only copy of its bytes in an
// executable is the block.
QByteArray marker() {
    // Through volatile, each of the 16 reads is performed on the block's own storage.
    const volatile unsigned char* bytes = rendaloFileVersionBlock.marker;
    QByteArray result(16, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i)
        result[i] = static_cast<char>(bytes[i]);
    return result;
}

quint32 readLE32(const uchar* p) {
    // The bytes 04 00 02 00 give 0x00020004.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

void writeLE32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

FileVersion fromHalves(quint32 ms, quint32 ls) {
    // Each half is split high word first: ms 0x00020004 gives major 2 and minor 4.
    return {quint16(ms >> 16), quint16(ms & 0xFFFF), quint16(ls >> 16), quint16(ls & 0xFFFF)};
}

} // namespace

std::optional<FileVersion> readFileVersion(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    const QByteArray pattern = marker();
    // 16 marker bytes plus 8 version bytes is 24; a shorter file cannot hold a block.
    const qint64 blockSize = pattern.size() + 8;
    if (size < blockSize)
        return std::nullopt;
    QByteArray contents;
    // When the file cannot be mapped it is read whole, and contents keeps those bytes alive while
    // data points into them.
    const uchar* data = file.map(0, size);
    if (!data) {
        contents = file.readAll();
        data = reinterpret_cast<const uchar*>(contents.constData());
    }
    const uchar* end = data + size;
    const auto* first = reinterpret_cast<const uchar*>(pattern.constData());
    const std::boyer_moore_horspool_searcher searcher(first, first + pattern.size());
    const uchar* found = std::search(data, end, searcher);
    // A marker found within the last 23 bytes leaves no room for both halves.
    if (found == end || end - found < blockSize)
        return std::nullopt;
    const uchar* numbers = found + pattern.size();
    return fromHalves(readLE32(numbers), readLE32(numbers + 4));
}

FileVersion builtVersion() {
    return fromHalves(rendaloFileVersionBlock.versionMS, rendaloFileVersionBlock.versionLS);
}

QByteArray versionBlockBytes(const FileVersion& v) {
    QByteArray out = marker();
    // Major 1 and minor 2 pack to 0x00010002, written as 02 00 01 00.
    writeLE32(out, quint32(v.major) << 16 | v.minor);
    writeLE32(out, quint32(v.release) << 16 | v.build);
    return out;
}

QString versionText(const FileVersion& version) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.release)
        .arg(version.build);
}
