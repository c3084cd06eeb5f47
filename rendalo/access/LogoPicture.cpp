/*
 * Carries a logo import from file to saved JPEG, in two steps. prepareLogo picks a decoder from
 * the extension, decodes the file, reduces it to logo::MaxSize and encodes it, recording each
 * result and an outcome in LogoWork. saveLogo then writes the bytes with saveReplacing, but only
 * when prepareLogo left the record Saved.
 */
#include "rendalo/access/LogoPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

QImage decodeLogo(const QString& file, logo::Decoder decoder) {
    QByteArray format;
    // Each readable Decoder is mapped to a Qt image format name; the refused kinds give a null
    // picture.
    switch (decoder) {
    case logo::Decoder::Bitmap:
        format = "bmp";
        break;
    case logo::Decoder::Jpeg:
        format = "jpeg";
        break;
    case logo::Decoder::Png:
        format = "png";
        break;
    case logo::Decoder::Gif:
        format = "gif";
        break;
    default:
        return {};
    }
    QImageReader reader(file, format);
    // The type is the one the name says: a file that is not one cannot be read.
    reader.setAutoDetectImageFormat(false);
    // Orientation metadata stored in the file is applied, so the picture is turned the way it
    // should be viewed.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // RGB32 drops any alpha channel before the picture is reduced and encoded.
    return picture.convertToFormat(QImage::Format_RGB32);
}

QByteArray encodeJpeg(const QImage& picture, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded into memory, so nothing touches disk until saveReplacing.
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(picture))
        return {};
    return bytes;
}

bool saveReplacing(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in place only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write discards the temporary file, leaving the destination untouched.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void prepareLogo(LogoWork& work) {
    const logo::Decoder decoder = logo::decoderFor(work.Extensao);
    // Refused before the file is opened, and Extensao still names the type for refusalMessage.
    if (decoder == logo::Decoder::NotYetSupported || decoder == logo::Decoder::Unsupported) {
        work.outcome = LogoWork::Outcome::Refused;
        return;
    }
    work.Bmp = decodeLogo(work.origem, decoder);
    if (work.Bmp.isNull()) {
        work.outcome = LogoWork::Outcome::Undecodable;
        return;
    }
    // A 1132 by 712 picture gets factor 0.5 and becomes 566 by 356.
    const QSize size = logo::fittedSize(work.Bmp.size());
    work.Proporcao = logo::scaleFactor(work.Bmp.size());
    work.NovoLargura = size.width();
    work.NovoAltura = size.height();
    // Drawn stretched onto a picture of the fitted size; the picture itself when it fits.
    work.BmpRedimensionado = size == work.Bmp.size() ? work.Bmp
                                                     : work.Bmp.scaled(size, Qt::IgnoreAspectRatio,
                                                                       Qt::SmoothTransformation);
    work.Jpg = encodeJpeg(work.BmpRedimensionado);
    // An encoding failure is reported as NotWritten; nothing has been written at that point.
    work.outcome = work.Jpg.isEmpty() ? LogoWork::Outcome::NotWritten : LogoWork::Outcome::Saved;
}

void saveLogo(LogoWork& work) {
    // Records that are not Saved pass through unchanged, so a refusal or decode failure survives.
    if (work.outcome == LogoWork::Outcome::Saved && !saveReplacing(work.CaminhoDestino, work.Jpg))
        work.outcome = LogoWork::Outcome::NotWritten;
}
