#include "ZudavavozIze/Presentation/SystemSettingsLink.h"

namespace quillotte {

namespace {

std::shared_ptr<platform::SettingsPages>& pages() {
    static std::shared_ptr<platform::SettingsPages> instance;
    return instance;
}

} // namespace

platform::SettingsPage settingsPageOf(SystemSettingsLink link) {
    using P = platform::SettingsPage;
    switch (link) {
    case SystemSettingsLink::microphone:
        return P::microphone;
    case SystemSettingsLink::soundInput:
        return P::soundInput;
    case SystemSettingsLink::inputMonitoring:
        return P::inputMonitoring;
    case SystemSettingsLink::accessibility:
        return P::accessibility;
    case SystemSettingsLink::keyboard:
        return P::keyboard;
    case SystemSettingsLink::privacyAndSecurity:
        return P::privacyAndSecurity;
    }
    return P::privacyAndSecurity;
}

void setSystemSettingsPages(std::shared_ptr<platform::SettingsPages> p) { pages() = std::move(p); }

bool openSystemSettings(SystemSettingsLink link) {
    const auto& opener = pages();
    return opener && opener->open(settingsPageOf(link));
}

} // namespace quillotte
