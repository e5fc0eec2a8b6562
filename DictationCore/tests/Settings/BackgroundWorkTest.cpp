/*
 * Checks the wording of a list that tells the user what the app does in the background. Each test
 * fills a plain set of facts, asks for the lines and compares their ids, states and reasons, so
 * the exact sentences are part of the contract. Facts that were never set matter as much as those
 * that were: they can drop a line or turn its state into "Not known". The duration wording used
 * for the microphone window is tested separately.
 */
#include "DictationCore/Settings/BackgroundWork.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillotte {
namespace {

// Reducing the lines to their ids lets one comparison cover both which lines are present and their
// order.
std::vector<std::string> ids(const std::vector<BackgroundWorkLine>& lines) {
    std::vector<std::string> result;
    for (const auto& line : lines) result.push_back(line.id);
    return result;
}

TEST(BackgroundWork, LinesInOrderWithOptionalOnesOnlyWhenKnown) {
    BackgroundWorkFacts facts;
    facts.microphoneWindowName = "Hands-free session";
    EXPECT_EQ(ids(BackgroundWork::lines(facts)),
              (std::vector<std::string>{"microphone", "cleanup", "sync", "learning"}));

    facts.buildsSpeechModel = true;
    // False is still a known answer, so the login line appears with the state "Off"; leaving the
    // fact unset drops the line, as above.
    facts.startsAtLogin = false;
    const auto lines = BackgroundWork::lines(facts);
    EXPECT_EQ(ids(lines),
              (std::vector<std::string>{"microphone", "speech-model", "cleanup", "sync", "learning", "login"}));
    // No window length has been set, so the state reads "until you stop it" and the reason is the
    // default one.
    EXPECT_EQ(lines[0], (BackgroundWorkLine{"microphone", "The microphone", "Hands-free session, until you stop it",
                                            std::string(BackgroundWork::Microphone::keptOpenReason)}));
    // Whether the model is built was never set, which is reported differently from a model known
    // not to be built.
    EXPECT_EQ(lines[1].state, "Not known");
    EXPECT_EQ(lines[2].state, "Not known") << "an empty engine name";
    EXPECT_EQ(lines[2].reason, "The text goes to a private cloud service and is not kept there.");
    EXPECT_EQ(lines[3], (BackgroundWorkLine{"sync", "Sync", "Off",
                                            "Nothing is sent anywhere. Everything stays on this device."}));
    EXPECT_EQ(lines[4].state, "Off");
    EXPECT_EQ(lines[5],
              (BackgroundWorkLine{"login", "Starting at login", "Off", "Quillotte starts only when you open it."}));
}

TEST(BackgroundWork, StatesFollowTheFacts) {
    BackgroundWorkFacts facts;
    facts.microphoneWindow = seconds(30);
    facts.microphoneWindowName = "Hands-free session";
    facts.microphoneWindowReason = std::string(BackgroundWork::Microphone::dictationOnlyReason);
    facts.buildsSpeechModel = true;
    facts.speechModelIsBuilt = true;
    facts.speechModelBuildWaitsForCharger = true;
    facts.syncIsOn = true;
    facts.learnsFromEdits = true;
    facts.cleanupEngineName = "Language model, on this computer";
    facts.cleanupRunsOnDevice = true;
    facts.startsAtLogin = true;
    auto lines = BackgroundWork::lines(facts);
    // Stops the test here on a wrong count, since the checks below index up to the sixth line.
    ASSERT_EQ(lines.size(), 6u);
    // With a length set, the name is followed by the duration text: 30 seconds gives ", 30
    // seconds".
    EXPECT_EQ(lines[0].state, "Hands-free session, 30 seconds");
    EXPECT_EQ(lines[0].reason, BackgroundWork::Microphone::dictationOnlyReason);
    // Two facts are joined in one sentence: the first half says whether the model is built, the
    // second when building may run.
    EXPECT_EQ(lines[1].state, "Built for this version, and it runs on a charger");
    EXPECT_EQ(lines[2].state, "Language model, on this computer");
    EXPECT_EQ(lines[2].reason, "The text never leaves this device.");
    EXPECT_EQ(lines[3].state, "On") << "an empty sync detail";
    EXPECT_EQ(lines[4].state, "On");
    EXPECT_EQ(lines[5].reason, "Quillotte opens when you log in, so the key works straight away.");

    // Set to false rather than left unset, so the line now says "Not built yet" instead of "Not
    // known".
    facts.speechModelIsBuilt = false;
    facts.speechModelBuildWaitsForCharger = false;
    facts.syncDetail = "Copied 2 minutes ago";
    lines = BackgroundWork::lines(facts);
    EXPECT_EQ(lines[1].state, "Not built yet for this version, and it runs on battery too");
    EXPECT_EQ(lines[3].state, "Copied 2 minutes ago");
}

TEST(BackgroundWork, WhereTheTextAndTheAudioStaySayThisDevice) {
    struct Row {
        bool syncIsOn;
        bool cleanupRunsOnDevice;
        const char* id;
        const char* reason;
    };
    // clang-format off
    const Row rows[] = {
        {false, true,  "cleanup", "The text never leaves this device."},
        {false, false, "cleanup", "The text goes to a private cloud service and is not kept there."},
        {true,  false, "sync",    "Your dictations, your dictionary and your kinds are copied to your own sync store so "
                                  "the other device has them. Audio never leaves this device."},
        {false, false, "sync",    "Nothing is sent anywhere. Everything stays on this device."},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Starts from fresh facts for each row, so no setting carries over from the row before.
        BackgroundWorkFacts facts;
        facts.syncIsOn = row.syncIsOn;
        facts.cleanupRunsOnDevice = row.cleanupRunsOnDevice;
        const auto lines = BackgroundWork::lines(facts);
        // Looks the line up by id because its position shifts when optional lines are present.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.id == row.id; });
        // Must stop the test on a miss, because the next line dereferences the iterator.
        ASSERT_NE(line, lines.end()) << row.id;
        EXPECT_EQ(line->reason, row.reason) << row.id;
    }
}

TEST(BackgroundWork, DurationText) {
    // Units are cut down, not rounded: 1999 ms is "1 second" and 119 s is "1 minute". Sixty whole
    // minutes read "1 hour", so 3659 s does too, while 7200 s stays in minutes as "120 minutes".
    struct Row {
        Duration duration;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {seconds(0),    "0 seconds"},  {seconds(1),    "1 second"},   {seconds(59),  "59 seconds"},
        {seconds(60),   "1 minute"},   {seconds(61),   "1 minute"},   {seconds(90),  "1 minute"},
        {seconds(119),  "1 minute"},   {seconds(120),  "2 minutes"},  {seconds(3599), "59 minutes"},
        {seconds(3600), "1 hour"},     {seconds(3659), "1 hour"},     {seconds(7200), "120 minutes"},
        {milliseconds(1999), "1 second"},
    };
    // clang-format on
    for (const auto& row : rows) EXPECT_EQ(BackgroundWork::durationText(row.duration), row.text);
}

TEST(BackgroundWorkFacts, EqualOnlyWhenOptionalsMatch) {
    BackgroundWorkFacts a, b;
    EXPECT_EQ(a, b);
    // An answer of "no" is not the same as no answer, so one side unset and the other false must
    // differ.
    b.startsAtLogin = false;
    EXPECT_NE(a, b);
    a.startsAtLogin = false;
    // The login answers now agree, which leaves the window length as the only difference.
    a.microphoneWindow = seconds(5);
    EXPECT_NE(a, b);
}

} // namespace
} // namespace quillotte
