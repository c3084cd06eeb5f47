#pragma once

#include "rendalo/access/LogoRules.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture work of a logo import: decoding, reducing, encoding and saving. Runs on any thread
// (it touches no window).

// One import's working record.
struct LogoWork {
    enum class Outcome {
        Saved,       // the reduced picture is in CaminhoDestino
        Refused,     // a type the program does not read: Extensao names it
        Undecodable, // the file could not be read as its type says
        NotWritten,  // the destination could not be written; it is unchanged
    };

    QString origem;         // the chosen file
    QString Extensao;       // its extension in lower case, with the dot
    QString CaminhoDestino; // the JPEG file written
    QImage Bmp;             // the decoded picture
    QImage BmpRedimensionado;
    int NovoLargura = 0;
    int NovoAltura = 0;
    double Proporcao = 1.0;
    QByteArray Jpg; // the encoded JPEG, as saved
    Outcome outcome = Outcome::Undecodable;
};

// The file read with the decoder its type names; a null picture when it cannot be read.
QImage decodeLogo(const QString& file, logo::Decoder decoder);
// The picture as JPEG of the given quality; empty when it cannot be encoded.
QByteArray encodeJpeg(const QImage& picture, int quality = logo::JpegQuality);
// Replaces the file with the bytes in one step: the file holds either its old contents or all
// of the new ones, never a part. False (file unchanged) when it cannot be written.
bool saveReplacing(const QString& path, const QByteArray& bytes);

// Decodes, reduces and encodes the chosen file into the record; saving is left to the caller
// (Saved here means ready to save).
void prepareLogo(LogoWork& work);
// Saves a prepared record's JPEG into CaminhoDestino with saveReplacing; a record that cannot be
// written becomes NotWritten. A record that is not ready to save is left as it is.
void saveLogo(LogoWork& work);
