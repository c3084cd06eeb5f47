#include "rendalo/update/UpdateHooks.h"

#include "rendalo/update/UpdateCheck.h"

namespace update {
namespace {
std::function<void()>& checkOverride() {
    static std::function<void()> f;
    return f;
}
std::function<void(QWidget*)>& refreshOverride() {
    static std::function<void(QWidget*)> f;
    return f;
}
} // namespace

void startupCheck() {
    if (checkOverride()) {
        checkOverride()();
        return;
    }
    checkAtStartup();
}

void refreshVersionFile(QWidget* owner) {
    if (refreshOverride()) {
        refreshOverride()(owner);
        return;
    }
    // Fetching the published version file comes with the updater.
}

void setStartupCheck(std::function<void()> check) {
    checkOverride() = std::move(check);
}
void setVersionRefresh(std::function<void(QWidget*)> refresh) {
    refreshOverride() = std::move(refresh);
}

} // namespace update
