#pragma once

#include <QUrl>

#include <functional>

// The desktop's "open" action for a document: the file goes to the application the user chose
// for its type. The opener is replaceable, so that tests record the address instead of starting
// a viewer.
namespace desktop {

using Opener = std::function<bool(const QUrl&)>;

// Asks the desktop to open the address; false when no application took it.
bool openUrl(const QUrl& url);

// Replaces the opener; an empty function restores the desktop's own.
void setOpener(Opener opener);

} // namespace desktop
