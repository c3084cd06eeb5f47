#pragma once

#include <QString>

// The key user passwords are scrambled with, everywhere.
inline constexpr quint16 PasswordKey = 628;

// Scrambles a text unit by unit: each UTF-16 code unit c becomes (key - c - 1) modulo 65536.
// Applying it twice with the same key gives the text back; the length never changes.
QString EnDecryptString(const QString& text, quint16 key);
