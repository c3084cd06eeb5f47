/*
 * Builds an uninitialised string of the input's length and fills each code unit from the same
 * position of the input.
 */
#include "rendalo/access/Scramble.h"

QString EnDecryptString(const QString& text, quint16 key) {
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = QChar(static_cast<char16_t>(key - text[i].unicode() - 1));
    return result;
}
