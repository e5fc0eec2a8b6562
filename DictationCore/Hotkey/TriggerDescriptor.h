#pragma once

#include "DictationCore/Hotkey/KeyEventFlags.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillotte {

// Which key events count as the trigger key: the key codes whose
// modifier-change events are looked at, and the modifier flags that must and
// must not be held. An immutable value.
struct TriggerDescriptor {
    // Shown in log lines and hints ("fn", "right option", "control+option",
    // or a parsed chord).
    std::string name;
    // Empty: every code of modifierKeyCodes().
    std::set<std::int64_t> keyCodes;
    std::uint64_t requiredFlags = 0;
    std::uint64_t forbiddenFlags = 0;

    static const TriggerDescriptor& fnHold();
    static const TriggerDescriptor& rightOptionHold();
    static const TriggerDescriptor& controlOptionChord();

    // The nine modifier key codes 55 to 63 (right Command, 54, is not one).
    static const std::set<std::int64_t>& modifierKeyCodes();
    static const std::set<std::int64_t>& arrowKeyCodes();
    static const std::set<std::int64_t>& functionKeyCodes();
    static const std::set<std::int64_t>& navigationKeyCodes();
    static const std::set<std::int64_t>& arrowFunctionAndNavigationKeyCodes();

    // Whether the modifier-change events of this key code are looked at.
    bool claims(std::int64_t keyCode) const;
    // Every required bit present and no forbidden bit present.
    bool matches(std::uint64_t flags) const;

    // Reads chord text such as "Control + Option" or "cmd+shift": at least
    // two words out of control/ctrl, option/alt, shift, command/cmd joined by
    // "+". None for anything else.
    static std::optional<TriggerDescriptor> parseChord(std::string_view text);

    friend bool operator==(const TriggerDescriptor&, const TriggerDescriptor&) = default;
};

} // namespace quillotte
