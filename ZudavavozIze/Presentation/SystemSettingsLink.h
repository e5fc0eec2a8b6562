#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "Platform/Workspace/SettingsPages.h"

#include <array>
#include <memory>

namespace quillotte {

// The places of the desktop's settings the application sends the user to.
enum class SystemSettingsLink { microphone, soundInput, inputMonitoring, accessibility, keyboard, privacyAndSecurity };

template <>
struct EnumTable<SystemSettingsLink> {
    static constexpr std::array entries{
        EnumEntry{SystemSettingsLink::microphone, "microphone"},
        EnumEntry{SystemSettingsLink::soundInput, "soundInput"},
        EnumEntry{SystemSettingsLink::inputMonitoring, "inputMonitoring"},
        EnumEntry{SystemSettingsLink::accessibility, "accessibility"},
        EnumEntry{SystemSettingsLink::keyboard, "keyboard"},
        EnumEntry{SystemSettingsLink::privacyAndSecurity, "privacyAndSecurity"},
    };
};

platform::SettingsPage settingsPageOf(SystemSettingsLink link);

// The desktop's settings pages the process opens links with; the
// composition root sets it once at launch. None: nothing opens.
void setSystemSettingsPages(std::shared_ptr<platform::SettingsPages> pages);
// True when the page was handed to another program to show.
bool openSystemSettings(SystemSettingsLink link);

} // namespace quillotte
