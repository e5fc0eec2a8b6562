#pragma once

#include "DictationCore/Session/TapToLockMode.h"
#include "DictationCore/Support/Duration.h"

namespace quillotte {

// The trigger key's timings. Durations are exact: a sub-nanosecond part is
// dropped only where the reducer says so (the hold deadline).
struct HotkeyConfiguration {
    // How long the trigger must be held before a dictation starts.
    Duration holdThreshold{};
    // After holding began, another key pressed within this time abandons the dictation.
    Duration otherKeyCancelWindow{};
    // The longest gap between two taps that count as a double tap.
    Duration doubleTapWindow{};
    TapToLockMode tapToLock = TapToLockMode::disabled;

    // The core's own default; the application builds its configuration from
    // the settings model instead.
    static constexpr HotkeyConfiguration standard() {
        return HotkeyConfiguration{milliseconds(280), seconds(1), milliseconds(400), TapToLockMode::disabled};
    }

    friend constexpr bool operator==(const HotkeyConfiguration&, const HotkeyConfiguration&) = default;
};

} // namespace quillotte
