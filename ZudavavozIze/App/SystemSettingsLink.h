#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// The pages of the desktop's settings the application sends the user to.
enum class SystemSettingsLink { microphone, soundInput, inputMonitoring, accessibility, keyboard, privacyAndSecurity };

template <>
struct EnumTable<SystemSettingsLink> {
    static constexpr std::array entries{EnumEntry{SystemSettingsLink::microphone, "microphone"},
                                        EnumEntry{SystemSettingsLink::soundInput, "soundInput"},
                                        EnumEntry{SystemSettingsLink::inputMonitoring, "inputMonitoring"},
                                        EnumEntry{SystemSettingsLink::accessibility, "accessibility"},
                                        EnumEntry{SystemSettingsLink::keyboard, "keyboard"},
                                        EnumEntry{SystemSettingsLink::privacyAndSecurity, "privacyAndSecurity"}};
};

// Opens one page of the desktop's settings. Main executor.
class SystemSettingsOpening {
public:
    virtual ~SystemSettingsOpening() = default;
    // True when the page was handed to the desktop (or our own help page
    // was shown).
    virtual bool open(SystemSettingsLink link) = 0;
};

} // namespace quillotte
