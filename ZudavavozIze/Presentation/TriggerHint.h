#pragma once

#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"

#include <string>

namespace quillotte {

// The line that tells what to hold, or why holding it does nothing yet.
struct TriggerHint {
    static std::string text(const std::string& triggerName, const HotkeyMonitorAvailability& availability);
};

} // namespace quillotte
