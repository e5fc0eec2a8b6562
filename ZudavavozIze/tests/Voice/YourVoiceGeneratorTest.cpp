/*
 * Checks that summaries come from the model when its draft passes validation, and from a fixed
 * template otherwise. The generator's coroutine runs on a hand-driven scheduler against a scripted
 * model, so a test queues the answers, runs the scheduler until idle, then compares the summary,
 * the recorded requests and the captured log. The tests after those call the static helpers for
 * validation, prompt and template directly, with no scheduler or model. Expected strings are
 * compared whole, so a change of wording in the generator has to be made here too.
 */
#include "ZudavavozIze/Voice/YourVoiceGenerator.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Support/DecodingError.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <deque>

namespace quillotte {
namespace {

// A language model that answers from a script.
class ScriptedModel final : public VoiceSummaryModel {
public:
    bool available = true;
    // Used up front to back, one per request. A test must queue as many as the generator will ask
    // for, because front() on an empty deque is undefined behaviour.
    std::deque<tl::expected<VoiceSummaryDraft, AnyError>> answers;
    std::vector<VoiceSummaryRequest> requests;

    Task<bool> isAvailable() override { co_return available; }
    Task<tl::expected<VoiceSummaryDraft, AnyError>> respond(VoiceSummaryRequest request) override {
        // Recorded before the answer is taken, so an attempt that ends in an error or a rejected
        // draft counts as well.
        requests.push_back(request);
        auto answer = answers.front();
        answers.pop_front();
        co_return answer;
    }
};

VoiceSummaryInput facts() {
    VoiceSummaryInput input;
    input.appNames = {"Atlas", "Notes", "Mail"};
    // One count fewer than there are names: the prompt test expects the missing one to be written
    // as "Mail | 0".
    input.appCounts = {40, 12};
    input.totalWords = 5120;
    input.dictationCount = 64;
    input.currentStreak = -2;
    input.medianWordsPerMinute = 131;
    input.peakHour = 9;
    input.mostUsedWord = "";
    input.mostCorrectedWord = "Siobhan";
    return input;
}

// Member order matters: the generator's initialiser uses the scheduler and the model, so both must
// be declared above it. The model pointer is shared so that a test can still script and inspect it
// afterwards.
struct GeneratorFixture {
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    std::shared_ptr<ScriptedModel> model = std::make_shared<ScriptedModel>();
    YourVoiceGenerator generator{scheduler.makeStrand(), model};

    VoiceSummary run(VoiceSummaryInput input = facts()) {
        auto handle = spawn(scheduler.main(), generator.generate(std::move(input), Date{1234.5}));
        // Drives the coroutine to its end on this thread; the result below can be read only after
        // that.
        scheduler.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        return *handle.finishedValue();
    }
};

TEST(YourVoiceGenerator, AValidDraftIsTheModelsTrimmedText) {
    GeneratorFixture f;
    f.model->answers.push_back(VoiceSummaryDraft{"Atlas", "morning", "\n  You dictate into Atlas most mornings.  \n"});
    EXPECT_EQ(f.run(), (VoiceSummary{"You dictate into Atlas most mornings.", true, Date{1234.5}}));
    ASSERT_EQ(f.model->requests.size(), 1u);
    const VoiceSummaryRequest& request = f.model->requests[0];
    // Pins the exact length of the instructions, so even a one-character edit to them shows up
    // here.
    EXPECT_EQ(request.instructions.size(), 355u);
    EXPECT_TRUE(request.instructions.ends_with("- Write in the second person: \"You dictate...\"."));
    EXPECT_TRUE(request.includesSchemaInPrompt);
    EXPECT_TRUE(request.greedy);
    EXPECT_FALSE(request.maximumResponseTokens);
    // Hour 9 reaches the model as the word "morning", the negative streak goes through unclamped,
    // and the last line has no newline after it.
    EXPECT_EQ(request.prompt,
              "Apps this person dictates into, one per line, with the number of dictations:\n"
              "- Atlas | 40\n- Notes | 12\n- Mail | 0\n"
              "\n"
              "Total words dictated: 5120\nDictations: 64\nCurrent streak in days: -2\n"
              "Median words per minute: 131\nUsual time of day: morning\nMost used word: \n"
              "Most corrected word: Siobhan");
    EXPECT_TRUE(f.logs->messages("YourVoice").empty());
}

TEST(YourVoiceGenerator, FailedAttemptsFallBackToTheTemplate) {
    GeneratorFixture f;
    // An error uses up one attempt and the next draft is still asked for. That draft passes
    // although "Notes" is not the first app and "evening" disagrees with hour 9: the top app need
    // only be listed, and the time is not compared.
    f.model->answers.push_back(tl::unexpected(AnyError(DecodingError{})));
    f.model->answers.push_back(VoiceSummaryDraft{"Notes", "evening", "You dictate into Notes."});
    EXPECT_TRUE(f.run().isFromModel);
    EXPECT_EQ(f.logs->messages("YourVoice"), std::vector<std::string>{"summary generation failed: DecodingError"});

    // The capture keeps messages across runs, and the checks compare the whole list.
    f.logs->clear();
    f.model->answers.push_back(VoiceSummaryDraft{"atlas", "", "You dictate into atlas."}); // the name's case differs
    f.model->answers.push_back(VoiceSummaryDraft{"Atlas", "", "You dictate into AtlasNotes."});
    const VoiceSummary fallback = f.run();
    EXPECT_FALSE(fallback.isFromModel);
    EXPECT_EQ(fallback.text, YourVoiceGenerator::templateSummary(facts()));
    EXPECT_EQ(f.logs->messages("YourVoice"), (std::vector<std::string>{"summary attempt 1 failed validation",
                                                                       "summary attempt 2 failed validation"}));
    // Two runs of two attempts each; after the second rejected draft the template is used without
    // a third request.
    EXPECT_EQ(f.model->requests.size(), 4u);

    f.logs->clear();
    f.model->available = false;
    EXPECT_EQ(f.run(), (VoiceSummary{YourVoiceGenerator::templateSummary(facts()), false, Date{1234.5}}));
    // Still 4: an unavailable model is never sent a request, which matters as no answers are left
    // in the queue.
    EXPECT_EQ(f.model->requests.size(), 4u);
    EXPECT_EQ(f.logs->messages("YourVoice"), std::vector<std::string>{"model unavailable, using the template"});

    ManualScheduler scheduler;
    YourVoiceGenerator withoutModel(scheduler.makeStrand(), nullptr);
    auto handle = spawn(scheduler.main(), withoutModel.generate(VoiceSummaryInput{}, Date{0}));
    scheduler.runUntilIdle();
    EXPECT_EQ(handle.finishedValue()->text, "There is not enough here yet to describe how you dictate.");
}

TEST(YourVoiceGenerator, ChecksTheDraftAgainstTheFacts) {
    // A word is rejected when it starts with a listed name and goes on with something other than
    // an accepted ending: "AtlasNotes" fails, "Atlasing", "Atlases" and "Atlas's" pass. A slash
    // does not split words, so "Atlas/Notesy" is judged as one. "Mailbox" passes beside the
    // four-letter "Mail", while the five-letter names are checked. The top app must match a listed
    // name exactly, case included.
    const std::vector<std::string> apps{"Atlas", "Notes"};
    struct Row {
        const char* name;
        const char* summary;
        const char* top;
        std::vector<std::string> apps;
        bool valid;
    };
    // clang-format off
    const Row rows[] = {
        {"plain",            "You dictate into Atlas.",          "Atlas", apps, true},
        {"blank",            " \n\t",                            "Atlas", apps, false},
        {"topNotListed",     "You dictate into Atlas.",          "Slack", apps, false},
        {"topOtherCase",     "You dictate into Atlas.",          "ATLAS", apps, false},
        {"joinedNames",      "You dictate into AtlasNotes.",     "Atlas", apps, false},
        {"joinedWithSlash",  "Atlas/Notesy in the morning.",     "Atlas", apps, false},
        {"allowedEndings",   "Atlasing Atlases Atlas's notes.",  "Atlas", apps, true},
        {"longerNameListed", "You dictate into Atlas.",          "Atlas", {"Atlas", "AtlasPro"}, true},
        {"noApps",           "Anything at all.",                 "",      {}, true},
        {"shortNamesNeverFlag", "You use Mailbox.",              "Mail",  {"Mail"}, true},
    };
    // clang-format on
    for (const Row& row : rows) EXPECT_EQ(YourVoiceGenerator::isValid(row.summary, row.top, row.apps), row.valid) << row.name;
    // Offending words come back in text order as written, punctuation included; "Atlas." is not
    // among them, as its full stop is ignored in the comparison.
    EXPECT_EQ(YourVoiceGenerator::inventedNames("Try AtlasNotes. and Notesx, or Atlas.", apps),
              (std::vector<std::string>{"AtlasNotes.", "Notesx,"}));
    // The key keeps lower-cased letters and digits and drops the apostrophe, space, hyphen and
    // symbol.
    EXPECT_EQ(YourVoiceGenerator::nameKey("Atlas's Notes-2 ✓"), "atlassnotes2");
}

TEST(YourVoiceGenerator, TemplateAndTimeOfDay) {
    // clang-format off
    const std::pair<std::int64_t, const char*> hours[] = {
        {4, "night"}, {5, "morning"}, {11, "morning"}, {12, "afternoon"}, {16, "afternoon"},
        {17, "evening"}, {21, "evening"}, {22, "night"}, {-3, "night"}, {30, "night"},
    };
    // clang-format on
    for (const auto& [hour, word] : hours) {
        VoiceSummaryInput input;
        input.peakHour = hour;
        // Both edges of each range are tried: 5 to 11, 12 to 16, 17 to 21. Everything else is
        // night, even hours outside the clock such as -3 and 30.
        EXPECT_EQ(input.timeOfDay(), word) << hour;
    }
    // An hour that was never set differs from one out of range, which gives "night".
    EXPECT_EQ(VoiceSummaryInput{}.timeOfDay(), "no usual time");
    // The template names just the first app and leaves out the totals, the streak and the
    // corrected word.
    EXPECT_EQ(YourVoiceGenerator::templateSummary(facts()),
              "You dictate most into Atlas. Your usual time is the morning. You speak about 131 words a minute. "
              "Your most used word is \"\".");
    // Each sentence depends on its own fact, so one known fact gives one sentence with no filler
    // around it.
    VoiceSummaryInput onlyWord;
    onlyWord.mostUsedWord = "actually";
    EXPECT_EQ(YourVoiceGenerator::templateSummary(onlyWord), "Your most used word is \"actually\".");
    EXPECT_EQ(YourVoiceGenerator::templateSummary(VoiceSummaryInput{}),
              "There is not enough here yet to describe how you dictate.");
    // Unset speed and words lose their lines, while the totals and streak print as 0 and the app
    // heading stays with nothing under it.
    EXPECT_EQ(YourVoiceGenerator::factsPrompt(VoiceSummaryInput{}),
              "Apps this person dictates into, one per line, with the number of dictations:\n\n"
              "Total words dictated: 0\nDictations: 0\nCurrent streak in days: 0\nUsual time of day: no usual time");
}

} // namespace
} // namespace quillotte
