// Texts that sit beside other texts or facts on one screen, each checked
// against what that screen shows next to it.
#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"
#include "DictationUI/Voice/VoiceFrontView.h"
#include "ZudavavozIze/SettingsWindow/CleanupPaneModel.h"
#include "ZudavavozIze/SettingsWindow/VoicePaneModel.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

using A = CleanupEngineAvailability;
const std::string onDevice(appleOnDeviceCleanupIdentifier);
const std::string rules(ruleBasedCleanupIdentifier);
const std::optional<std::string> noProblem;
const std::optional<std::string> didNotLoad = std::string("The clean-up model did not load: model.gguf is cut short");

struct Row {
    const char* name;
    std::string shown;
    std::string expected;
};

TEST(ShownTexts, SayWhatIsTrueBesideThem) {
    const TeachCourseSize passedOver{220, 44, false};
    // clang-format off
    const Row rows[] = {
        // The Clean-up pane: a model that cannot run is not said to be on, nor
        // to be what cleans up; the rules do then.
        {"cleanupWithModel",         CleanupPaneModel::cleaningUpWith(A::available(), noProblem).value,                "On this device"},
        {"cleanupNoModelFile",       CleanupPaneModel::cleaningUpWith(A::modelNotReady(), noProblem).value,            "Built-in rules"},
        {"cleanupWithBrokenFile",    CleanupPaneModel::cleaningUpWith(A::available(), didNotLoad).value,               "Built-in rules"},
        {"cleanupWithNotAskedYet",   CleanupPaneModel::cleaningUpWith(std::nullopt, noProblem).value,                  "Checking\u2026"},
        {"cleanupNoModelFileStatus", CleanupPaneModel::modelStatus(A::modelNotReady(), noProblem).value,               "No model file"},
        {"cleanupModelDidNotLoad",   CleanupPaneModel::modelStatus(A::available(), didNotLoad).value,                  *didNotLoad},
        {"cleanupModelReady",        CleanupPaneModel::modelStatus(A::available(), noProblem).value,                   "On"},
        {"cleanupNotAskedYet",       CleanupPaneModel::modelStatus(std::nullopt, noProblem).value,                     "Checking\u2026"},
        {"cleanupNoComputer",        CleanupPaneModel::modelStatus(A::deviceNotEligible(), noProblem).value,           "This computer cannot run it"},
        {"cleanupUnknownCase",       CleanupPaneModel::modelStatus(A::unavailable("unknown availability case"), noProblem).value, "unknown availability case"},
        {"cleanupModelFooter",       CleanupPaneModel::engineSummary(onDevice),                                        "A language model on this computer tidies the words. Needs its model file."},
        {"cleanupRulesChosenFooter", CleanupPaneModel::engineSummary(rules),                                           "No model at all. Removes fillers and fixes casing and punctuation."},
        {"cleanupUnknownEngine",     CleanupPaneModel::engineName("apple.private-cloud"),                              "apple.private-cloud"},
        // Version 0.1.0 (build 0) has no version 1 to speak of.
        {"cloudSlot",                std::string(VoicePaneModel::cloudSlotFooter),                                      "The slot is here on purpose and is empty in this version. Everything runs on this computer."},
        // Under the switch that says how a fix becomes a suggestion.
        {"nothingSuggested",         PersonalizationPaneTexts::emptyTab(LearnedRuleState::suggested),                  "Nothing suggested yet. Fix a dictation in History and it shows up here."},
        // Plain digits on the 24-hour clock.
        {"busiestHourAfternoon",     InsightsWording::busiestHourText(13),                                             "13 to 14"},
        {"busiestHourMidnight",      InsightsWording::busiestHourText(23),                                             "23 to 0"},
        // Beside "220 sentences in 44 small levels".
        {"deepSetEyebrowPassedOver", VoiceFrontView::deepSetEyebrow(1, 5, passedOver),                                 "Level 1 \u00B7 Chapter 1"},
        {"deepSetLine",              TeachScreenCopy::deepLine(passedOver),                                             "220 sentences in 44 small levels, a few minutes each. Chapters 9 to 11 and the last level, written from what it hears you miss, have no sentences on this computer yet and are passed over; the rest of chapter 12 is the short set again, so the change is a number."},
        // Level 60 stands in "The short set again", whose sentences are here.
        {"lastLevelPassedOver",      TeachStrings::text(TeachStrings::Key::pathPassedOverMisses),                       "Skipped: written from your misses, none yet"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.shown, row.expected);
    }
}

} // namespace
} // namespace quillotte
