#pragma once

#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"
#include "ZudavavozIze/Settings/TriggerKind.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

class AppSettings;

// The texts and choices of the Trigger pane. Pure; any thread.
namespace TriggerPaneModel {

// The kinds offered, all three whatever is stored: fn stays selectable for
// keyboards that deliver it.
std::vector<TriggerKind> offeredKinds(TriggerKind stored);
std::string kindLabel(TriggerKind kind);
std::string kindDetail(TriggerKind kind);
// What the trigger listens for now, in the keys' printed names: "fn",
// "right Alt", or the chord ("Ctrl+Alt" for a chord that does not parse).
std::string rightNow(const AppSettings& settings);
// Where the desktop binds the trigger as its shortcut "Hold to dictate" (a
// Wayland session's global shortcuts portal): what it is asked for, and
// what it cannot bind of the chosen trigger. None elsewhere.
std::optional<std::string> desktopShortcutNote(const AppSettings& settings, bool isDesktopShortcut);
// "ms" and "milliseconds" texts of the hold threshold.
std::string holdText(std::int64_t milliseconds);
std::string holdAccessibilityValue(std::int64_t milliseconds);
// The chord names the stored text, rounded and kept in 120...600.
std::int64_t storedHold(double value);

// The edit chords offered, in the order the chooser lists them.
const std::vector<std::string>& editChords();

// Why the edit chord is not running and what fixes it. The keyboard that
// cannot be read says only that and sends to its settings; the other causes
// are not that, so each says its own and sends where it is fixed, if
// anywhere.
struct Problem {
    std::string value;
    std::string detail;
    std::optional<SystemSettingsLink> fix;
};
// None when the chord runs (or there is nothing to tell).
std::optional<Problem> problem(const std::optional<HotkeyMonitorAvailability>& availability);

} // namespace TriggerPaneModel

} // namespace quillotte
