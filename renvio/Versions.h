#pragma once

#include <QString>

// The updater's rules for version texts and for the values of settings files.

// Whether the server's version text is newer than the local one: both are split at "." and
// filled up with "0" to four parts; the first four parts are compared as whole numbers in order,
// the first difference decides, parts after the fourth are ignored. A part that is not a whole
// number counts as 0 ("1.a" equals "1.0"). Equal versions are not newer.
bool VersaoMaior(const QString& servidor, const QString& local);

// 1 when A is the greater version, -1 when B is, 0 when they are equal. The texts are split at
// every "." (only the dot separates); as many positions are compared as the longer text has, a
// missing part counting as 0. Each part is read as a whole number after blanks around it are
// taken off; a part that is not one (blanks inside, letters, beyond the 32-bit range) counts as 0,
// so "1.5" is less than "1.25" and two dotted file names compare equal.
int CompareVersion(const QString& a, const QString& b);

// Reads a number typed with a decimal comma or a decimal point, without thousands separators:
// first in the Brazilian format ("1,5"), then with every comma turned into a point and the point
// as decimal separator ("1.5"), then with every point of the text turned into a comma. Blanks
// around the text are ignored; "nan" and infinities are not numbers. False when no attempt reads
// the text; value is then left as it was.
bool TryParseFloatAny(const QString& text, double& value);
