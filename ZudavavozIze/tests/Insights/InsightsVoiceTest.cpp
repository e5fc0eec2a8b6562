// The voice tab's summary, written through the insights model: by the
// template when no language model is in place, and by the on-device model
// (llama.cpp over a generated GGUF model) when one is, its answer checked
// as the generator checks it.
#include "ZudavavozIze/Insights/InsightsModel.h"

#include "DictationData/tests/support/StoreFixtures.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Voice/LanguageModelVoiceSummary.h"
#include "ZudavavozIze/Voice/YourVoiceGenerator.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Every fourth dictation, starting with the first, goes to Evolution and the rest to Firefox: 100
// dictations give 25 and 75. Evolution comes first in the list but is used less, so a test can
// tell order of use from order of appearance.
InsightsInputs inputsOf(std::int64_t dictations, std::int64_t wordsEach) {
    InsightsInputs inputs;
    for (std::int64_t i = 0; i < dictations; ++i) {
        SessionSummary s;
        s.dayKey = DayKey{2026, 3, 14};
        s.hourOfDay = 9;
        s.bundleIdentifier = i % 4 == 0 ? "org.gnome.Evolution" : "org.mozilla.firefox";
        s.insertedWordCount = wordsEach;
        s.wordsPerMinute = 140;
        inputs.summaries.push_back(s);
    }
    inputs.texts = {"send the report to the team before lunch"};
    inputs.speakingSeconds = 600;
    return inputs;
}

struct VoiceFixture {
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;

    // Returns a model that has already loaded, since the summary is written from loaded figures. A
    // null `language` selects the template.
    std::shared_ptr<InsightsModel> model(std::shared_ptr<VoiceSummaryModel> language, InsightsInputs inputs) {
        InsightsModel::Services services;
        services.main = &scheduler.main();
        services.work = &scheduler.pool();
        services.reading = [inputs](Date) -> Task<tl::expected<InsightsInputs, InsightsReadError>> {
            co_return inputs;
        };
        services.generator = std::make_shared<YourVoiceGenerator>(scheduler.makeStrand(), std::move(language));
        // The same day as the summaries from `inputsOf`, so they count as today's dictations.
        services.now = [] { return Date::fromUnixSeconds(1773489600); }; // 2026-03-14 12:00 UTC
        services.timeZone = [] { return TimeZone::utc(); };
        services.appName = [](const std::string& id) {
            return std::string(id == "org.mozilla.firefox" ? "Firefox" : "Evolution");
        };
        auto m = InsightsModel::make(services);
        m->load();
        scheduler.runUntilIdle();
        return m;
    }
    // Starting only schedules the writing; running the scheduler finishes it before the caller
    // looks at the card.
    void write(InsightsModel& m) {
        m.startWritingVoiceSummary();
        scheduler.runUntilIdle();
    }
};

TEST(InsightsVoice, WithoutAModelTheTemplateWritesTheCardAndBelow2000WordsNothingIsWritten) {
    VoiceFixture f;
    auto few = f.model(nullptr, inputsOf(10, 199)); // 1,990 words
    f.write(*few);
    EXPECT_FALSE(few->voiceSummary.get());

    // 100 dictations of 20 words make exactly 2,000, so the limit itself is enough for a summary.
    auto enough = f.model(nullptr, inputsOf(100, 20));
    f.write(*enough);
    ASSERT_TRUE(enough->voiceSummary.get());
    EXPECT_FALSE(enough->summaryIsFromModel());
    EXPECT_EQ(enough->voiceSummary.get()->text, YourVoiceGenerator::templateSummary(enough->voiceSummaryInput()));
    EXPECT_EQ(enough->voiceSummaryInput().appNames, (std::vector<std::string>{"Firefox", "Evolution"}));
    // Both models log into the same capture, so the single message also shows that the attempt
    // below the limit logged nothing.
    EXPECT_EQ(f.logs->messages("Insights"), std::vector<std::string>{"summary written, from model false"});
}

TEST(InsightsVoice, TheOnDeviceModelWritesTheCardWhenItsAnswerHoldsUp) {
    VoiceFixture f;
    // Declared before the language model, so the folder with the model file is removed after the
    // model is gone.
    testing::TemporaryFolder folder;
    const auto file = folder.path() / "model.gguf";
    const std::string summary = "You dictate mostly into Firefox, in the morning. Your dictations are short.";
    // The summary is pasted into the JSON as it stands, so it must not contain quotes or
    // backslashes. The app and time of day match `inputsOf`: mostly Firefox, at hour 9.
    quillotte::testing::GeneratedLanguageModel::writeScripted(
        file, R"({"topAppName": "Firefox", "timeOfDay": "morning", "summary": ")" + summary + R"("})");
    // The scheduler's blocking executor is passed in so that `runUntilIdle` also drives the
    // generation.
    auto llama = platform::LlamaLanguageModel::make({file, 4096, 1, &f.scheduler.blocking(), {}});
    auto m = f.model(std::make_shared<LanguageModelVoiceSummary>(llama), inputsOf(100, 20));
    f.write(*m);
    ASSERT_TRUE(m->voiceSummary.get());
    const VoiceSummary& written = *m->voiceSummary.get();
    const VoiceSummaryInput input = m->voiceSummaryInput();
    EXPECT_TRUE(written.isFromModel);
    EXPECT_TRUE(YourVoiceGenerator::isValid(written.text, input.appNames.front(), input.appNames)) << written.text;
    // Equality with the scripted text shows that the answer was used unchanged; a fallback to the
    // template would also fail the `isFromModel` check.
    EXPECT_EQ(written.text, summary);
    EXPECT_FALSE(m->isGeneratingVoiceSummary.get());
}

// Text before the JSON object is skipped, as a language model may add a greeting. An answer with
// no object, or an object without a summary, gives no draft.
TEST(LanguageModelVoiceSummary, ReadsTheDraftFromTheAnswersObject) {
    auto draft = LanguageModelVoiceSummary::parseDraft(
        "Sure.\n{\"topAppName\": \"Slack\", \"timeOfDay\": \"night\", \"summary\": \"You dictate at night.\"}");
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->topAppName, "Slack");
    EXPECT_EQ(draft->summary, "You dictate at night.");
    EXPECT_FALSE(LanguageModelVoiceSummary::parseDraft("no object here"));
    EXPECT_FALSE(LanguageModelVoiceSummary::parseDraft("{\"topAppName\": \"Slack\"}")) << "a draft needs its summary";
    EXPECT_NE(LanguageModelVoiceSummary::promptWithSchema("Facts.").find("\"summary\" (a string)"), std::string::npos);
}

} // namespace
} // namespace quillotte
