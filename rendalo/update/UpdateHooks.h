#pragma once

#include <functional>

class QWidget;

// The two moments at which start-up touches the update machinery.
namespace update {

// The start-up update check, run while the splash is shown. It may end the program.
void startupCheck();
// The refresh of the local version file from the update server, owned by the given window.
void refreshVersionFile(QWidget* owner);

// Replace either step (tests count the calls); an empty function restores the program's own.
void setStartupCheck(std::function<void()> check);
void setVersionRefresh(std::function<void(QWidget*)> refresh);

} // namespace update
