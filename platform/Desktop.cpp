/*
 * Sends every open request through one process-wide opener, falling back to QDesktopServices while
 * none is set.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>

namespace desktop {
namespace {
Opener& current() {
    static Opener opener;
    return opener;
}
} // namespace

bool openUrl(const QUrl& url) {
    // An empty std::function tests false, which is how setOpener with an empty function restores
    // the desktop.
    if (current())
        return current()(url);
    return QDesktopServices::openUrl(url);
}

void setOpener(Opener opener) {
    current() = std::move(opener);
}

} // namespace desktop
