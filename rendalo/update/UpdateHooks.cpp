#include "rendalo/update/UpdateHooks.h"

#include "rendalo/update/TF_Atualizar.h"
#include "rendalo/update/UpdateCheck.h"

#include <memory>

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
    // Never shown: the window hosts the FTP client for one refresh and goes with it.
    const auto window = std::make_unique<TF_Atualizar>(owner);
    window->BTverifVersaoClick();
}

void setStartupCheck(std::function<void()> check) {
    checkOverride() = std::move(check);
}
void setVersionRefresh(std::function<void(QWidget*)> refresh) {
    refreshOverride() = std::move(refresh);
}

} // namespace update
