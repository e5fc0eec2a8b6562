// The application's texts people read name what is true on this desktop.
// The trigger-key texts ("Hold fn ...") are another change's to reword; they
// name no other platform's vendor or device, so the scan passes them.
#include "DictationCleanup/ModelCleanup/AppleCleanupModel.h"
#include "DictationCore/Support/ForeignPlatformWords.h"
#include "DictationSpeech/CoreAI/CoreAIEngine.h"
#include "DictationUI/Pill/PillPresentation.h"
#include "Platform/Whisper/CurlWhisperModelHub.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/CommandLine.h"
#include "ZudavavozIze/Onboarding/OnboardingWindowModel.h"
#include "ZudavavozIze/Onboarding/SetupFlow.h"
#include "ZudavavozIze/Onboarding/SetupStepTexts.h"
#include "ZudavavozIze/Presentation/MenuBarMenu.h"

#include <gtest/gtest.h>

#include <regex>

namespace quillotte {
namespace {

// Gathers the texts of every source into one list and scans them together at the end, so a new
// source only has to push its texts here. Where a text names the trigger key, the test hands in
// "right Alt", a key of this desktop.
TEST(TextsTrueOfLinux, SetUpPillCommandLineAndEngineTexts) {
    std::vector<std::string> texts{OnboardingWindowModel::appleModelTitle, CommandLine::helpText(),
                                   CommandLine::usageText()};
    // Each step adds five texts: title, detail, action title, and the status both before and after
    // it is granted.
    for (const OnboardingStep step : allCases<OnboardingStep>()) {
        texts.emplace_back(stepTitle(step, "right Alt"));
        texts.emplace_back(stepDetail(step, "right Alt"));
        texts.emplace_back(stepActionTitle(step));
        for (const bool granted : {false, true}) texts.push_back(SetupStepTexts::statusText(step, granted));
    }
    // These errors are listed by hand because some carry an argument, so an error added later has
    // to be added here too. The engine failure appears twice, since its text may depend on the
    // stage it is given.
    for (const SessionError& error :
         {SessionError::speechEngineFailed("empty"), SessionError::speechEngineFailed("finalise"),
          SessionError::insertionFailed(InsertionError{}), SessionError::microphonePermissionDenied(),
          SessionError::microphoneUnavailable(), SessionError::inputMonitoringPermissionDenied(),
          SessionError::speechEngineUnavailable(), SessionError::cancelled()}) {
        texts.push_back(PillPresentation::errorText(error));
        // An error without an action has no button title, and value_or keeps the list one of plain
        // strings.
        texts.push_back(PillPresentation::errorActionTitle(error).value_or(""));
    }
    for (const BlockedInsertionReason& reason :
         {BlockedInsertionReason::secureInputActive(), BlockedInsertionReason::appOnDenyList("org.gnome.Terminal"),
          BlockedInsertionReason::secureTextField(), BlockedInsertionReason::copyOnlyMode(),
          BlockedInsertionReason::postEventNotGranted(), BlockedInsertionReason::noStrategyAvailable(),
          BlockedInsertionReason::copyFailed()})
        texts.push_back(PillPresentation::blockedText(reason));
    // The same trigger problem is worded in two places, the hint and the first row of the menu, so
    // both wordings are collected.
    for (const HotkeyMonitorAvailability& problem : {HotkeyMonitorAvailability::missingInputMonitoringPermission(),
                                                     HotkeyMonitorAvailability::missingAccessibilityPermission(),
                                                     HotkeyMonitorAvailability::needsRestartToTypeIntoOtherApps()}) {
        texts.push_back(AppEnvironment::triggerHintText("right Alt", problem));
        texts.push_back(MenuBarMenu::triggerItem(problem).title);
    }
    for (const AppleCleanupModel model : {AppleCleanupModel::onDevice, AppleCleanupModel::privateCloud})
        texts.emplace_back(AppleCleanupModels::displayName(model));
    // Only an Unavailable answer carries a reason. For any other answer getIf gives null and
    // nothing is added.
    for (const bool supported : {false, true}) {
        const SpeechEngineAvailability availability = CoreAIEngine::decideAvailability(
            true, supported, supported ? std::optional<std::string>("x") : std::nullopt);
        if (const auto* unavailable = availability.getIf<SpeechEngineAvailability::Unavailable>())
            texts.push_back(unavailable->reason);
    }
    // EXPECT rather than ASSERT lets the scan go on after a hit, so one run shows every text that
    // names a foreign word.
    for (const std::string& text : texts) EXPECT_EQ(foreignPlatformWord(text), std::nullopt) << text;
}

// The set-up step promises a download size that the model hub offers on a
// computer without a graphics processor.
TEST(TextsTrueOfLinux, TheSpeechModelStepsSizeIsOneTheHubOffers) {
    // The text is kept in a named string because the smatch points into it, so it must live as
    // long as the match is read.
    const std::string detail(stepDetail(OnboardingStep::speechModel, "right Alt"));
    std::smatch size;
    // Stops here when no size is found: the capture would be empty and stoll would throw on it.
    ASSERT_TRUE(std::regex_search(detail, size, std::regex("about ([0-9]+) MB"))) << detail;
    // A megabyte counts as a million bytes here, so "about 150 MB" would be compared as
    // 150,000,000. stoll gives a long long, which leaves room for sizes past the 32-bit range.
    EXPECT_LE(std::stoll(size[1]) * 1'000'000, platform::CurlWhisperModelHub::Settings{}.largestModelBytes);
    EXPECT_EQ(platform::CurlWhisperModelHub::Settings{}.defaultVariant, "base.en") << "the model the size is of";
}

} // namespace
} // namespace quillotte
