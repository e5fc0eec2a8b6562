// Texts that sit beside other texts or facts on one screen, each checked
// against what that screen shows next to it.
#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"
#include "DictationUI/Teach/TeachStrings.h"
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
    const std::string rulesFooter =
        "Until the language model can run, the built-in rules tidy the words: they remove fillers and fix casing and "
        "punctuation.";
    const TeachCourseSize passedOver{220, 44, false};
    // clang-format off
    const Row rows[] = {
        // The Clean-up pane beside History's and General's "Built-in rules".
        {"cleanupNoModelFile",       CleanupPaneModel::cleaningUpWith(onDevice, A::modelNotReady(), noProblem).value,  "Built-in rules"},
        {"cleanupNoModelFileFooter", CleanupPaneModel::engineFooter(onDevice, A::modelNotReady(), noProblem),          rulesFooter},
        {"cleanupModelDidNotLoad",   CleanupPaneModel::cleaningUpWith(onDevice, A::available(), didNotLoad).value,     "Built-in rules"},
        {"cleanupModelReady",        CleanupPaneModel::cleaningUpWith(onDevice, A::available(), noProblem).value,      "Language model"},
        {"cleanupModelReadyFooter",  CleanupPaneModel::engineFooter(onDevice, A::available(), noProblem),              CleanupPaneModel::engineSummary(onDevice)},
        {"cleanupNotAskedYet",       CleanupPaneModel::cleaningUpWith(onDevice, std::nullopt, noProblem).value,        "Checking\u2026"},
        {"cleanupRulesChosen",       CleanupPaneModel::cleaningUpWith(rules, A::modelNotReady(), noProblem).value,     "Built-in rules"},
        {"cleanupRulesChosenFooter", CleanupPaneModel::engineFooter(rules, A::modelNotReady(), noProblem),             CleanupPaneModel::engineSummary(rules)},
        // Version 0.1.0 (build 0) has no version 1 to speak of.
        {"cloudSlot",                std::string(VoicePaneModel::cloudSlotFooter),                                      "The slot is here on purpose and is empty in this version. Everything runs on this computer."},
        // The pane says a fix must be made twice before it is suggested.
        {"nothingSuggested",         PersonalizationPaneTexts::emptyTab(LearnedRuleState::suggested),                  "Nothing suggested yet. Make the same fix in History in two dictations and it shows up here."},
        // On the 12-hour clock the rest of the page uses.
        {"busiestHourAfternoon",     InsightsWording::busiestHourText(13, "en_US"),                                    "1\u202fPM to 2\u202fPM"},
        {"busiestHourMidnight",      InsightsWording::busiestHourText(23, "en_US"),                                    "11\u202fPM to 12\u202fAM"},
        {"busiestHour24HourClock",   InsightsWording::busiestHourText(23, "en_GB"),                                    "23 to 00"},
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
