/*
 * Checks the order of the set-up steps, the numbers they are stored under and the texts shown on
 * them. Three shared flows serve the navigation tests: one without the speech model step, one with
 * it and one with no steps at all. They are constants, so the tests can run in any order. The text
 * tests compare whole sentences, so a change of wording has to be made here too.
 */
#include "ZudavavozIze/Onboarding/SetupFlow.h"
#include "Platform/Whisper/WhisperError.h"
#include "ZudavavozIze/Onboarding/SetupStepTexts.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using S = OnboardingStep;
const SetupFlow five(false);
const SetupFlow six(true);
const SetupFlow empty(std::vector<OnboardingStep>{});

TEST(SetupFlow, TheSpeechModelStepIsTheOnlyOneLeftOut) {
    EXPECT_EQ(five.steps, (std::vector{S::welcome, S::microphone, S::inputMonitoring, S::accessibility, S::done}));
    EXPECT_EQ(six.steps,
              (std::vector{S::welcome, S::microphone, S::inputMonitoring, S::accessibility, S::speechModel, S::done}));
}

TEST(SetupFlow, ARequestLandsOnTheStepOrTheNextOneTheFlowHolds) {
    // A step the flow lacks leads forward to the next one it holds: speechModel would stand
    // between accessibility and done, so done is taken.
    EXPECT_EQ(five.nearestStep(S::speechModel), S::done);
    EXPECT_EQ(six.nearestStep(S::speechModel), S::speechModel);
    EXPECT_EQ(five.nearestStep(S::microphone), S::microphone);
    // With no steps to choose from the answer is still a step, done, and not an empty value.
    EXPECT_EQ(empty.nearestStep(S::welcome), S::done);
    // Nothing at or after accessibility is held here, so the last step of the flow is taken.
    EXPECT_EQ(SetupFlow(std::vector{S::welcome, S::microphone}).nearestStep(S::accessibility), S::microphone);
}

TEST(SetupFlow, PositionsAndNextSteps) {
    // Positions count from 1, and a step outside the flow also gives 1, so a result of 1 does not
    // prove that the step is the first.
    EXPECT_EQ(five.position(S::speechModel), 1);
    EXPECT_EQ(five.position(S::done), 5);
    EXPECT_EQ(six.position(S::done), 6);
    EXPECT_EQ(empty.position(S::done), 1);
    EXPECT_EQ(six.stepAfter(S::accessibility), S::speechModel);
    EXPECT_EQ(five.stepAfter(S::accessibility), S::done);
    EXPECT_EQ(six.stepAfter(S::done), std::nullopt);
    // A missing step has no successor, just like the last one; nearestStep() has to be asked first
    // to get from it to a held step.
    EXPECT_EQ(five.stepAfter(S::speechModel), std::nullopt);
}

TEST(SetupFlow, StoredStepsAndTheirRawValues) {
    // Stored values run from 1 to 6; 0 and 7 are the nearest numbers outside that range.
    for (const std::int64_t none : {0, 7, -1}) EXPECT_EQ(onboardingStepFromStoredValue(none), std::nullopt) << none;
    EXPECT_EQ(onboardingStepFromStoredValue(1), S::welcome);
    EXPECT_EQ(onboardingStepFromStoredValue(6), S::done);
    // Each step must survive the way to its number and back, or a stored step would be read as
    // another one.
    for (const S step : allCases<S>()) EXPECT_EQ(onboardingStepFromStoredValue(rawValue(step)), step);
    // The number is fixed because it is stored: inserting a step before this one would change what
    // saved values mean.
    EXPECT_EQ(rawValue(S::inputMonitoring), 3);
}

TEST(SetupFlow, TextsNameTheTriggerTheyAreGiven) {
    EXPECT_EQ(stepTitle(S::welcome, "right Alt"), "Hold right Alt, talk, let go.");
    EXPECT_EQ(stepDetail(S::microphone, "Ctrl+Alt"), "Quillotte listens only while you hold Ctrl+Alt.");
    // The key name is itself the placeholder. Inserted text must not be searched again, or the
    // replacing would never come to an end.
    EXPECT_EQ(withKeyName("{key} or {key}", "{key}"), "{key} or {key}");
    EXPECT_EQ(stepDetail(S::speechModel, "fn"), "One download, about 150 MB. Everything stays on this computer.");
    EXPECT_EQ(stepActionTitle(S::microphone), "Allow the microphone");
    EXPECT_EQ(stepSymbolName(S::accessibility), "text.insert");
}

// A failed download says why in words and what to do, never only that it
// stopped.
TEST(SetupStepTexts, AFailedDownloadSaysWhyAndWhatToDo) {
    using platform::WhisperError;
    using platform::WhisperFailure;
    // For hubUnreachable the address before the reason is dropped, and for writeFailed the reason
    // is kept as it is. The details of a checksum mismatch, an unlisted model and a cancelled
    // download do not reach the user. A foreign error has no wording of its own, so its message is
    // used.
    const std::vector<std::pair<AnyError, std::string>> cases{
        {WhisperFailure{WhisperError::hubUnreachable,
                        "https://huggingface.co/api/models/ggerganov/whisper.cpp: Couldn't resolve host name"},
         "The download stopped: the model hub could not be reached (Couldn't resolve host name). Check the internet "
         "connection, then try the download again."},
        {WhisperFailure{WhisperError::checksumMismatch, "ggml-model.bin is 1000 bytes, the download listed 2000"},
         "The download stopped: the model arrived damaged or cut short. To fetch it again, try the download again."},
        {WhisperFailure{WhisperError::writeFailed, "No space left on device"},
         "The download stopped: the model could not be saved (No space left on device). Free some disk space, then "
         "try the download again."},
        {WhisperFailure{WhisperError::variantNotListed, "no base.en"},
         "The download stopped: the model hub does not offer this model right now. Later, try the download again."},
        {WhisperFailure{WhisperError::cancelled, "cancelled"},
         "The download was cancelled. To start it once more, try the download again."},
        {AnyError::foreign("hub", 7, "the hub did not answer"),
         "The download stopped: the hub did not answer. To try once more, try the download again."},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(SetupStepTexts::downloadFailureText(error), text);
        // Set-up says "Try the download again", Settings "Try again": no button is named.
        EXPECT_EQ(SetupStepTexts::downloadFailureText(error).find("press"), std::string::npos);
    }
}

TEST(SetupFlow, TheCountdownLine) {
    EXPECT_EQ(restartCountdownText(1), "Restarting in 1 second.");
    EXPECT_EQ(restartCountdownText(2), "Restarting in 2 seconds.");
    // Only 1 takes the singular, so zero reads "seconds".
    EXPECT_EQ(restartCountdownText(0), "Restarting in 0 seconds.");
}

} // namespace
} // namespace quillotte
