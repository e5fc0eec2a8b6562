#include "Platform/Input/PortalShortcut.h"

#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "DictationCore/Hotkey/VirtualKeyCodes.h"

#include <array>
#include <vector>

namespace quillotte::platform {

namespace {

constexpr const char* triggerDescription = "Hold to dictate";
constexpr const char* editChordDescription = "Hold to edit by voice";

std::string chooseInSettings(const std::string& description) {
    return "choose the keys for \"" + description + "\" in the desktop's keyboard shortcuts settings";
}

// A chord's modifiers in the order a shortcut text lists them, each with
// its portal modifier, the xkb name of its left key, that key's code and
// the name printed on it.
struct Modifier {
    std::uint64_t flag;
    const char* portalName;
    const char* keyName;
    std::int64_t keyCode;
    const char* printed;
};
constexpr std::array<Modifier, 4> modifiers{{
    {KeyEventFlags::control, "CTRL", "Control_L", VirtualKeyCodes::control, "Ctrl"},
    {KeyEventFlags::option, "ALT", "Alt_L", VirtualKeyCodes::option, "Alt"},
    {KeyEventFlags::shift, "SHIFT", "Shift_L", VirtualKeyCodes::shift, "Shift"},
    {KeyEventFlags::command, "LOGO", "Super_L", VirtualKeyCodes::command, "Super"},
}};

PortalShortcut shortcutFor(const char* id, const char* description, const TriggerDescriptor& trigger) {
    PortalShortcut shortcut;
    shortcut.id = id;
    shortcut.description = description;
    const std::string name = TriggerKeyName::of(trigger);
    if (trigger.keyCodes.contains(VirtualKeyCodes::function)) {
        shortcut.keyCode = VirtualKeyCodes::function;
        // A chord with fn (fn+Shift) is held with all of its modifiers.
        shortcut.flags = trigger.requiredFlags | KeyEventFlags::secondaryFn;
        shortcut.limitation = "the desktop's shortcuts cannot name the fn key: " + chooseInSettings(description);
        return shortcut;
    }
    if (trigger.keyCodes.size() == 1 && trigger.keyCodes.contains(VirtualKeyCodes::rightOption)) {
        shortcut.preferredTrigger = "Alt_R";
        shortcut.keyCode = VirtualKeyCodes::rightOption;
        shortcut.flags = KeyEventFlags::option;
        return shortcut;
    }
    // A chord of modifiers: the last one listed is the key, the others are
    // held with it. A shortcut names no side of a modifier, and the
    // desktop sees the chord only when that key goes down last.
    std::vector<const Modifier*> held;
    for (const Modifier& modifier : modifiers)
        if (trigger.requiredFlags & modifier.flag) held.push_back(&modifier);
    if (held.empty()) {
        shortcut.keyCode = VirtualKeyCodes::rightOption;
        shortcut.flags = trigger.requiredFlags;
        shortcut.limitation = "no shortcut names the trigger " + name + ": " + chooseInSettings(description);
        return shortcut;
    }
    for (std::size_t i = 0; i + 1 < held.size(); ++i)
        shortcut.preferredTrigger += std::string(held[i]->portalName) + "+";
    shortcut.preferredTrigger += held.back()->keyName;
    shortcut.keyCode = held.back()->keyCode;
    shortcut.flags = trigger.requiredFlags;
    if (held.size() > 1) {
        std::string first;
        for (std::size_t i = 0; i + 1 < held.size(); ++i)
            first += (first.empty() ? "" : "+") + std::string(held[i]->printed);
        shortcut.limitation = "the desktop sees " + name + " only when " + held.back()->printed +
                              " goes down last: hold " + first + " first";
    }
    return shortcut;
}

} // namespace

PortalShortcut PortalShortcut::of(const TriggerDescriptor& trigger) {
    return shortcutFor(triggerId, triggerDescription, trigger);
}

PortalShortcut PortalShortcut::editChord(const TriggerDescriptor& chord) {
    return shortcutFor(editChordId, editChordDescription, chord);
}

} // namespace quillotte::platform
