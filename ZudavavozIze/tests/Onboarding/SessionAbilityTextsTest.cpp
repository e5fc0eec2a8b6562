/*
 * Checks the sentences that tell a user what dictation can do in the current desktop session. A
 * table pairs made-up session abilities with phrases that must and must not appear in the joined
 * lines, and a second test covers the title and detail of the trigger step, which exist for
 * Wayland sessions and not for X11. The texts are computed from the abilities passed in, so no
 * real desktop session is needed.
 */
#include "ZudavavozIze/Onboarding/SessionAbilityTexts.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using platform::DesktopSessionType;
using platform::SessionAbilities;
using platform::TriggerSource;

// Every line gets its own line break, so a phrase of the table cannot match by accident across the
// end of one line and the start of the next.
std::string joined(const SessionAbilities& abilities) {
    std::string all;
    for (const std::string& line : SessionAbilityTexts::lines(abilities, "right Alt")) all += line + "\n";
    return all;
}

// Each session is told what works there in its own terms, and never in
// another session's: no X server on Wayland, no compositor on X11.
struct Row {
    const char* name;
    // Filled by position. A third value in the trigger is the limitation of the edit chord; where
    // a row leaves it out, lines() gives four lines instead of five.
    SessionAbilities abilities;
    // Fragments and not whole sentences, so the wording around them can change without touching
    // the table.
    std::vector<const char*> says;
    std::vector<const char*> neverSays;
};

// clang-format off
const Row kRows[] = {
    {"x11", {DesktopSessionType::x11, {TriggerSource::xInput2, ""}, true, true, true},
     {"right Alt, seen through the X server", "Typing: through the X server", "Pasting: through the clipboard"},
     {"compositor", "input group", "keyboard shortcuts settings"}},
    {"waylandPortal", {DesktopSessionType::wayland, {TriggerSource::shortcutsPortal, "hold Ctrl first"}, true, true, true},
     {"shortcut \"Hold to dictate\", asked for right Alt", "keyboard shortcuts settings", "Note: hold Ctrl first.",
      "compositor's virtual keyboard", "compositor's clipboard control"},
     {"X server"}},
    {"waylandPortalAndEditChord", {DesktopSessionType::wayland, {TriggerSource::shortcutsPortal, "", "hold Ctrl first"}, true, true, true},
     {"shortcut \"Hold to dictate\"", "Edit by voice: your desktop's shortcut \"Hold to edit by voice\"",
      "Note: hold Ctrl first."},
     {"X server"}},
    {"waylandDevices", {DesktopSessionType::wayland, {TriggerSource::inputDevices, ""}, true, false, false},
     {"read from the keyboard devices", "offers no virtual keyboard", "nor copied while one of them has the focus"},
     {"X server"}},
    {"waylandClipboardControlWithoutKeyboard", {DesktopSessionType::wayland, {TriggerSource::inputDevices, ""}, true, false, false, true},
     {"no virtual keyboard to press Ctrl+V with", "only copied for you to paste"},
     {"X server", "nor copied"}},
    {"waylandNothing", {DesktopSessionType::wayland, {TriggerSource::none, ""}, false, true, false},
     {"cannot be read on this Wayland session", "sudo usermod -aG input $USER", "accessibility bus is off"},
     {"X server"}},
};
// clang-format on

TEST(SessionAbilityTexts, SayWhatWorksOnEachSessionInItsOwnTerms) {
    for (const Row& row : kRows) {
        // Names the row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(row.name);
        const std::string all = joined(row.abilities);
        // A line for the edit chord only where the desktop binds it.
        EXPECT_EQ(SessionAbilityTexts::lines(row.abilities, "right Alt").size(),
                  row.abilities.trigger.editChordLimitation ? 5u : 4u);
        for (const char* text : row.says) EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
        // Here npos is the wanted result: the phrase was found nowhere in the text.
        for (const char* text : row.neverSays) EXPECT_EQ(all.find(text), std::string::npos) << text << "\n" << all;
    }
}

TEST(SessionAbilityTexts, TheTriggerStepIsWordedForWaylandOnly) {
    const SessionAbilities x11{DesktopSessionType::x11, {TriggerSource::xInput2, ""}, true, true, true};
    EXPECT_FALSE(SessionAbilityTexts::triggerStepTitle(x11, "right Alt"));
    EXPECT_FALSE(SessionAbilityTexts::triggerStepDetail(x11, "right Alt"));

    const SessionAbilities portal{DesktopSessionType::wayland,
                                  {TriggerSource::shortcutsPortal, "the desktop's shortcuts cannot name the fn key"},
                                  true,
                                  true,
                                  true};
    EXPECT_EQ(SessionAbilityTexts::triggerStepTitle(portal, "fn"), "Give the trigger its keys.");
    // A missing detail becomes an empty text, so the searches below fail with a message instead of
    // reading an empty optional.
    const std::string detail = SessionAbilityTexts::triggerStepDetail(portal, "fn").value_or("");
    EXPECT_NE(detail.find("choose fn"), std::string::npos) << detail;
    // The limitation goes in as a sentence of its own: a space before it, its first letter raised
    // and a full stop added.
    EXPECT_NE(detail.find(" The desktop's shortcuts cannot name the fn key."), std::string::npos) << detail;

    // With an empty trigger the step asks for access to the key itself, so the detail gives the
    // input group command and not the desktop's shortcut settings.
    const SessionAbilities none{DesktopSessionType::wayland, {}, true, true, true};
    EXPECT_EQ(SessionAbilityTexts::triggerStepTitle(none, "right Alt"), "Let Quillotte see the right Alt key.");
    EXPECT_NE(SessionAbilityTexts::triggerStepDetail(none, "right Alt").value_or("").find("sudo usermod -aG input"),
              std::string::npos);
}

} // namespace
} // namespace quillotte
