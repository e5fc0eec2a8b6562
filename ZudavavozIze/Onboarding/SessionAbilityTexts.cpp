#include "ZudavavozIze/Onboarding/SessionAbilityTexts.h"

#include <optional>

namespace quillotte::SessionAbilityTexts {

namespace {

using platform::DesktopSessionType;
using platform::TriggerSource;

constexpr const char* inputGroupFix = "add yourself to the input group (sudo usermod -aG input $USER), then log out "
                                      "and in again";

std::string triggerLine(const SessionAbilities& a, std::string_view key) {
    const std::string name(key);
    switch (a.trigger.source) {
    case TriggerSource::xInput2:
        return "The trigger: " + name + ", seen through the X server.";
    case TriggerSource::shortcutsPortal: {
        std::string line = "The trigger: your desktop's shortcut \"Hold to dictate\", asked for " + name +
                           "; change its keys in the desktop's keyboard shortcuts settings.";
        if (!a.trigger.limitation.empty()) line += " Note: " + a.trigger.limitation + ".";
        return line;
    }
    case TriggerSource::inputDevices:
        return "The trigger: " + name + ", read from the keyboard devices (you are in the input group).";
    case TriggerSource::none:
        break;
    }
    if (a.session == DesktopSessionType::wayland)
        return "The trigger cannot be read on this Wayland session: the desktop offers no global shortcuts, and "
               "the keyboard devices are closed to you. Use a desktop that offers global shortcuts, or " +
               std::string(inputGroupFix) + ".";
    return "The trigger cannot be read: there is no X server with XInput 2.2, and the keyboard devices are closed "
           "to you.";
}

} // namespace

std::vector<std::string> lines(const SessionAbilities& a, std::string_view triggerName) {
    const bool wayland = a.session == DesktopSessionType::wayland;
    std::vector<std::string> out{triggerLine(a, triggerName)};
    if (a.trigger.source == TriggerSource::shortcutsPortal && a.trigger.editChordLimitation) {
        std::string line = "Edit by voice: your desktop's shortcut \"Hold to edit by voice\", asked for the edit "
                           "chord; change its keys in the same settings.";
        if (!a.trigger.editChordLimitation->empty()) line += " Note: " + *a.trigger.editChordLimitation + ".";
        out.push_back(std::move(line));
    }
    out.push_back(a.accessibility
                      ? "Writing into fields: through the accessibility bus."
                      : "Writing into fields: the accessibility bus is off; switch on the assistive technologies in "
                        "the desktop's accessibility settings.");
    if (wayland)
        out.push_back(a.typing ? "Typing: through the compositor's virtual keyboard."
                               : "Typing: the compositor offers no virtual keyboard, so nothing is typed into other "
                                 "applications.");
    else
        out.push_back(a.typing ? "Typing: through the X server." : "Typing: the X server does not let Quillotte type.");
    if (wayland && a.paste)
        out.push_back("Pasting: through the compositor's clipboard control.");
    else if (wayland && a.clipboardControl)
        out.push_back("Pasting: the compositor offers no virtual keyboard to press Ctrl+V with, so the text is only "
                      "copied for you to paste.");
    else if (wayland)
        out.push_back("Pasting: the compositor offers no clipboard control, so nothing is pasted into other "
                      "applications, nor copied while one of them has the focus; the text stays in History.");
    else
        out.push_back(a.paste ? "Pasting: through the clipboard and the X server."
                              : "Pasting: the text is only copied for you to paste.");
    return out;
}

std::optional<std::string> triggerStepTitle(const SessionAbilities& a, std::string_view triggerName) {
    if (a.session != DesktopSessionType::wayland) return std::nullopt;
    if (a.trigger.source == TriggerSource::shortcutsPortal) return "Give the trigger its keys.";
    return "Let Quillotte see the " + std::string(triggerName) + " key.";
}

std::optional<std::string> triggerStepDetail(const SessionAbilities& a, std::string_view triggerName) {
    if (a.session != DesktopSessionType::wayland) return std::nullopt;
    const std::string name(triggerName);
    switch (a.trigger.source) {
    case TriggerSource::shortcutsPortal: {
        std::string detail = "Your desktop keeps the keys of \"Hold to dictate\". When it asks, choose " + name +
                             "; later, change them in its keyboard shortcuts settings.";
        if (!a.trigger.limitation.empty()) {
            std::string note = a.trigger.limitation;
            note[0] = char(note[0] >= 'a' && note[0] <= 'z' ? note[0] - 'a' + 'A' : note[0]);
            detail += " " + note + ".";
        }
        return detail;
    }
    case TriggerSource::inputDevices:
        return "Quillotte reads " + name + " from the keyboard devices, as a member of the input group.";
    case TriggerSource::xInput2:
    case TriggerSource::none:
        break;
    }
    return "On Wayland only a desktop's global shortcuts or the input group can see the keyboard. Your desktop "
           "offers no global shortcuts: " +
           std::string(inputGroupFix) + ".";
}

} // namespace quillotte::SessionAbilityTexts
