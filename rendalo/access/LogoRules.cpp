/*
 * Holds the logo rules that need no picture. extensionOf normalises a file name's extension,
 * decoderFor sorts it into readable, not yet supported or unsupported kinds, and refusalMessage
 * words the last two. scaleFactor and fittedSize reduce a size to fit MaxSize, rounding through
 * roundHalfEven. The destination folder and file are derived from app::path.
 */
#include "rendalo/access/LogoRules.h"

#include "platform/Application.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace logo {

QString extensionOf(const QString& file) {
    // The suffix is what follows the last dot, so "logo.tar.png" gives ".png".
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.isEmpty())
        return {};
    return QLatin1Char('.') + suffix.toLower();
}

Decoder decoderFor(const QString& extensao) {
    // The comparisons are exact, so the extension must already be lower case, as extensionOf gives
    // it.
    if (extensao == QStringLiteral(".bmp"))
        return Decoder::Bitmap;
    if (extensao == QStringLiteral(".jpg") || extensao == QStringLiteral(".jpeg"))
        return Decoder::Jpeg;
    if (extensao == QStringLiteral(".png"))
        return Decoder::Png;
    if (extensao == QStringLiteral(".gif"))
        return Decoder::Gif;
    if (extensao == QStringLiteral(".tiff") || extensao == QStringLiteral(".tif") ||
        extensao == QStringLiteral(".heic"))
        return Decoder::NotYetSupported;
    return Decoder::Unsupported;
}

QString refusalMessage(const QString& extensao) {
    // Readable types give an empty message.
    switch (decoderFor(extensao)) {
    case Decoder::NotYetSupported:
        return QStringLiteral("Formato \"") + extensao +
               QStringLiteral("\" ainda não suportado. Use BMP, JPG, PNG ou GIF.");
    case Decoder::Unsupported:
        return QStringLiteral("Formato de imagem não suportado! Use BMP, JPG, PNG ou GIF.");
    default:
        return {};
    }
}

int roundHalfEven(double value) {
    // For 178.5, floor is 178 and rest is 0.5; 178 is even, so the result is 178. For 179.5 the
    // odd 179 gives 180.
    const double lower = std::floor(value);
    const double rest = value - lower;
    double rounded = lower;
    if (rest > 0.5)
        rounded = lower + 1;
    else if (rest == 0.5)
        rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return static_cast<int>(rounded);
}

double scaleFactor(const QSize& size) {
    // A picture no larger than MaxSize is never enlarged.
    if (size.width() <= MaxSize.width() && size.height() <= MaxSize.height())
        return 1.0;
    // The tighter side decides: 1000 by 500 gives min(0.566, 0.712), which is 0.566.
    return std::min(double(MaxSize.width()) / size.width(),
                    double(MaxSize.height()) / size.height());
}

QSize fittedSize(const QSize& size) {
    const double proporcao = scaleFactor(size);
    if (proporcao == 1.0)
        return size;
    // 1000 by 500 at 0.566 gives 566 by 283.
    return {roundHalfEven(size.width() * proporcao), roundHalfEven(size.height() * proporcao)};
}

QString destinationFolder() {
    return app::path(QStringLiteral("LOGO"));
}

QString destinationFile() {
    return app::path(QStringLiteral("LOGO/LogoVion6.jpg"));
}

} // namespace logo
