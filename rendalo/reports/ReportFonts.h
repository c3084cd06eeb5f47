#pragma once

#include <QString>

// The typefaces the reports and their dialogs name (Arial, Verdana, Tahoma, Calibri) are drawn
// with metric-compatible free fonts where the named ones are missing: Liberation Sans for Arial,
// DejaVu Sans for Verdana and Tahoma, Carlito for Calibri. The free font files are loaded into
// the application's font database and set as substitutes, so that the choice never depends on the
// machine's font configuration. Safe to call any number of times; the work is done once.
namespace reportfonts {

void ensureInstalled();

// The family that a font of the given name is drawn with ("Liberation Sans" for "Arial" where
// Arial itself is missing).
QString resolvedFamily(const QString& family);

} // namespace reportfonts
