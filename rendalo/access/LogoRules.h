#pragma once

#include <QSize>
#include <QString>

// The rules of a logo import that need no picture: which decoder reads a file, the message for a
// type that is refused, the size the picture is reduced to, and where it is saved.
namespace logo {

// The largest logo: a picture is reduced to fit this box, keeping its proportions.
inline constexpr QSize MaxSize{566, 356};
// The JPEG quality the logo is saved with.
inline constexpr int JpegQuality = 85;

enum class Decoder {
    Bitmap,
    Jpeg,
    Png,
    Gif,
    NotYetSupported, // .tiff, .tif, .heic: named in the message
    Unsupported,     // anything else
};

// The file's extension in lower case with its dot (".png" for "FOTO.PNG"); empty when the name
// has none.
QString extensionOf(const QString& file);
Decoder decoderFor(const QString& extensao);
// The message for a refused type; empty for a type that is read.
QString refusalMessage(const QString& extensao);

// Halves go to the even neighbour (178.5 gives 178, 179.5 gives 180).
int roundHalfEven(double value);
// 1 for a picture that fits MaxSize, else the smaller of the two ratios MaxSize / size.
double scaleFactor(const QSize& size);
// The picture's own size when it fits MaxSize, else the size scaled by scaleFactor, each side
// rounded with roundHalfEven.
QSize fittedSize(const QSize& size);

// The folder LOGO of the application folder, and the logo file in it.
QString destinationFolder();
QString destinationFile();

} // namespace logo
