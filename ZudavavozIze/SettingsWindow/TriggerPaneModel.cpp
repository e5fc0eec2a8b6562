/*
 * Turns the trigger settings, the hold threshold and the edit chord's availability into the texts
 * and choices a pane shows. The functions keep no state between calls, and each works from its
 * arguments alone. The trigger's keys are named through one descriptor and one naming function, so
 * two texts about the same trigger agree.
 */
#include "ZudavavozIze/SettingsWindow/TriggerPaneModel.h"

#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "Platform/Input/PortalShortcut.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>
#include <cmath>

namespace quillotte::TriggerPaneModel {

std::vector<TriggerKind> offeredKinds(TriggerKind) {
    return {TriggerKind::fnHold, TriggerKind::rightOptionHold, TriggerKind::chord};
}

// A Linux keyboard has no Globe key and no Option key (its right Alt stands in), and no
// Globe key settings to set first: those words would be untrue here.
std::string kindLabel(TriggerKind kind) {
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added. The empty text after it answers a value outside the listed ones.
    switch (kind) {
    case TriggerKind::fnHold: return "Hold the fn key";
    case TriggerKind::rightOptionHold: return "Hold the right Alt key";
    case TriggerKind::chord: return "Hold a modifier chord";
    }
    return {};
}

std::string kindDetail(TriggerKind kind) {
    switch (kind) {
    case TriggerKind::fnHold: return "Only keyboards that send the fn key to the desktop can use it.";
    case TriggerKind::rightOptionHold: return "No system setting to change. The left Alt key keeps working as usual.";
    case TriggerKind::chord: return "Hold two modifiers together. Use this if a key is taken by something else.";
    }
    return {};
}

std::string rightNow(const AppSettings& settings) { return TriggerKeyName::of(settings.triggerDescriptor()); }

// Empty unless the desktop binds the trigger. The limitation is appended as a sentence of its own,
// so it has to arrive without a closing full stop.
std::optional<std::string> desktopShortcutNote(const AppSettings& settings, bool isDesktopShortcut) {
    if (!isDesktopShortcut) return std::nullopt;
    const TriggerDescriptor trigger = settings.triggerDescriptor();
    std::string note = "Your desktop holds the trigger as its shortcut \"Hold to dictate\". Quillotte asks it for " +
                       TriggerKeyName::of(trigger) + "; its keyboard shortcuts settings change the keys.";
    std::string limitation = platform::PortalShortcut::of(trigger).limitation;
    if (!limitation.empty()) {
        // Plain ASCII arithmetic, independent of the locale: 'c' is 99, and 99 - 97 + 65 gives 67,
        // 'C'. A first character outside a to z is left as it is.
        if (limitation[0] >= 'a' && limitation[0] <= 'z') limitation[0] = char(limitation[0] - 'a' + 'A');
        note += " " + limitation + ".";
    }
    return note;
}

std::string holdText(std::int64_t milliseconds) { return std::to_string(milliseconds) + " ms"; }
std::string holdAccessibilityValue(std::int64_t milliseconds) {
    return std::to_string(milliseconds) + " milliseconds";
}
std::int64_t storedHold(double value) {
    // Rounds before clamping: 349.6 is stored as 350, 90 becomes 120 and 750 becomes 600.
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::round(value)), 120, 600);
}

const std::vector<std::string>& editChords() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const std::vector<std::string> chords{"fn+shift", "fn+control", "control+option", "control+shift"};
    return chords;
}

// One text for every cause would name the wrong cause (and Input Monitoring, which this desktop
// does not have): each cause says its own and sends where it is fixed.
std::optional<Problem> problem(const std::optional<HotkeyMonitorAvailability>& availability) {
    using A = HotkeyMonitorAvailability;
    // No availability at all and a running chord both mean there is nothing to report.
    if (!availability || availability->is<A::Available>()) return std::nullopt;
    if (const auto* unavailable = availability->getIf<A::Unavailable>())
        return Problem{"Could not start", unavailable->reason, std::nullopt};
    if (availability->is<A::MissingInputMonitoringPermission>())
        return Problem{"The keyboard cannot be read", {}, SystemSettingsLink::inputMonitoring};
    if (availability->is<A::MissingAccessibilityPermission>())
        return Problem{"Accessibility is off",
                       "Rewriting the selected text needs the desktop's accessibility support.",
                       SystemSettingsLink::accessibility};
    // Reached by any cause not matched above, so a new alternative of the availability type would
    // get this text until it has a branch of its own.
    return Problem{"Quit and open Quillotte again",
                   "The right to type into other apps takes effect after Quillotte starts again.", std::nullopt};
}

} // namespace quillotte::TriggerPaneModel
