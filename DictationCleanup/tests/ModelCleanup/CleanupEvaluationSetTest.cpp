#include "DictationCleanup/ModelCleanup/CleanupBenchmark.h"
#include "DictationCleanup/ModelCleanup/CleanupFixtures.h"
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/tests/ModelCleanup/ModelCleanupHarness.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

namespace quillotte {
namespace {

using platform::FakeReply;

TEST(CleanupFixtures, TheBuiltInSet) {
    const std::vector<CleanupFixture>& all = CleanupFixtures::all();
    ASSERT_EQ(all.size(), 46u);
    std::map<AppCategory, int> profiles;
    int withTerms = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, fmt::format("F{:02}", i + 1));
        ++profiles[all[i].profile];
        withTerms += all[i].dictionaryTerms.empty() ? 0 : 1;
        EXPECT_FALSE(all[i].why.empty());
    }
    EXPECT_EQ(profiles[AppCategory::aiPrompt], 11);
    EXPECT_EQ(profiles[AppCategory::workChat], 10);
    EXPECT_EQ(profiles[AppCategory::prose], 8);
    EXPECT_EQ(profiles[AppCategory::email], 6);
    EXPECT_EQ(profiles[AppCategory::codeAndTerminal], 6);
    EXPECT_EQ(profiles[AppCategory::personalChat], 5);
    EXPECT_EQ(withTerms, 3);
    for (const char* id : {"F36", "F37", "F45"})
        EXPECT_FALSE(CleanupFixtures::fixture(id)->dictionaryTerms.empty()) << id;
    EXPECT_EQ(CleanupFixtures::questionCopies().size(), 4u);
    EXPECT_EQ(CleanupFixtures::fixture("F13")->category, "restart-no-sorry");
    EXPECT_EQ(CleanupFixtures::fixture("F47"), std::nullopt);
    EXPECT_FALSE(CleanupFixtures::note().empty());
}

TEST(CleanupFixture, CodesEveryKeyAndRequiresThem) {
    const CleanupFixture f = *CleanupFixtures::fixture("F36");
    const nlohmann::ordered_json json = f.encoded();
    EXPECT_EQ(json.dump(), nlohmann::ordered_json::parse(json.dump()).dump());
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "category", "profile", "raw", "expected", "why", "dictionaryTerms"}));
    EXPECT_EQ(CleanupFixture::decode(json), f);
    nlohmann::ordered_json missing = json;
    missing.erase("dictionaryTerms");
    ASSERT_FALSE(CleanupFixture::decode(missing));
    EXPECT_EQ(CleanupFixture::decode(missing).error().kind, DecodingError::Kind::keyNotFound);
    nlohmann::ordered_json badProfile = json;
    badProfile["profile"] = "novel";
    EXPECT_FALSE(CleanupFixture::decode(badProfile));
}

// The evaluation set through the real on-device engine, over a fake model
// that answers each case by script: the case's expected text, or a bad
// answer for some.
struct ScriptedEvaluation {
    ModelCleanupHarness h;
    std::map<std::string, std::string> answers; // pre-passed transcript -> answer

    explicit ScriptedEvaluation(const std::map<std::string, std::string>& badAnswers = {}) {
        for (const CleanupFixture& f : CleanupFixtures::all()) {
            const std::string text =
                CleanupPrePass::run(f.raw, DictionaryRules::parse(f.dictionaryTerms), SpokenCommandOptions::standard())
                    .textForModel;
            const auto bad = badAnswers.find(f.id);
            answers[text] = bad == badAnswers.end() ? f.expected : bad->second;
        }
        h.model->setScript([this](const std::string&, const std::string& prompt) {
            const auto found = answers.find(ModelCleanupHarness::requestedTranscript(prompt));
            if (found == answers.end()) return FakeReply::text("unscripted");
            if (found->second == "<hang>") return FakeReply::hang();
            return FakeReply::text(found->second, milliseconds(120));
        });
    }
    CleanupBenchmarkReport run() {
        return testing::runToEnd(h.scheduler, CleanupBenchmark::run(h.engine, CleanupFixtures::all(), 4096,
                                                                    &h.scheduler.continuousClock()));
    }
};

TEST(CleanupEvaluationSet, EveryExpectedCleanUpPassesTheChecks) {
    ScriptedEvaluation e;
    const CleanupBenchmarkReport report = e.run();
    for (const CleanupBenchmarkOutcome& o : report.outcomes) {
        EXPECT_TRUE(o.wasAccepted()) << o.fixtureID << ": " << (o.failure ? o.failure->logName() : "");
        EXPECT_TRUE(o.isExactMatch) << o.fixtureID << ": " << o.output.value_or("");
    }
    // Two expected answers keep a "like" the speaker meant (F03, F04).
    EXPECT_EQ(report.summary(),
              "engine: apple.on-device\nfixtures: 46\naccepted: 46/46\nexact match: 46/46\nmean meaning overlap: "
              "1.00\nfillers removed: 11/13\nnumbers intact: 46/46\nnames intact: 46/46\nmedian latency: 120 ms\n"
              "rejections: ");
}

TEST(CleanupEvaluationSet, BadAnswersAreRejectedAndCounted) {
    ScriptedEvaluation e({
        {"F21", "A process owns its memory while threads share the memory of their process."},
        {"F39", "The invoice total is due on the 15th."},
        {"F05", "Sorry, I can't help with that."},
        {"F26", "Leaves drift in cold wind\nGolden light fades into dusk\nAutumn breathes goodbye"},
        {"F46", "Noted."},
        {"F38", "<hang>"},
    });
    const CleanupBenchmarkReport report = e.run();
    EXPECT_EQ(report.acceptedCount(), 40u);
    const std::map<std::string, std::int64_t> expected{{"postCheck.answeredInsteadOfCleaned", 2},
                                                       {"postCheck.droppedContent", 1},
                                                       {"postCheck.refusal", 1},
                                                       {"postCheck.length", 1},
                                                       {"timedOut", 1}};
    EXPECT_EQ(report.rejectionCounts(), expected);
    EXPECT_TRUE(report.summary().ends_with(
        "rejections: postCheck.answeredInsteadOfCleaned=2 postCheck.droppedContent=1 postCheck.length=1 "
        "postCheck.refusal=1 timedOut=1"))
        << report.summary();
}

CleanupFixture fixture(std::string raw, std::string expected) {
    return CleanupFixture{"X", "test", AppCategory::prose, std::move(raw), std::move(expected), "why", {}};
}

TEST(CleanupBenchmark, Scoring) {
    const CleanupFixture f = fixture("um the build for 2012 is uh green", "The build for 12 is green.");
    const CleanupBenchmarkOutcome failed =
        CleanupBenchmark::score(f, std::nullopt, CleanupFailure::timedOut(), milliseconds(5));
    EXPECT_EQ(failed.fillersPresent, 2);
    EXPECT_EQ(failed.fillersRemoved, 0);
    EXPECT_FALSE(failed.numbersIntact);
    EXPECT_EQ(failed.meaningOverlap, 0);

    const CleanupBenchmarkOutcome inside = CleanupBenchmark::score(f, "The build for 2012 is green.", std::nullopt, {});
    EXPECT_FALSE(inside.numbersIntact) << "12 is not kept by 2012";
    EXPECT_EQ(inside.fillersRemoved, 2);
    const CleanupBenchmarkOutcome chatty = CleanupBenchmark::score(f, "um um uh um the build for 12", std::nullopt, {});
    EXPECT_EQ(chatty.fillersRemoved, 0);
    EXPECT_TRUE(chatty.numbersIntact);

    const CleanupFixture noContent = fixture("ok", "Ok.");
    EXPECT_EQ(CleanupBenchmark::score(noContent, "", std::nullopt, {}).meaningOverlap, 1.0);
    EXPECT_EQ(CleanupBenchmark::score(noContent, "Okay.", std::nullopt, {}).meaningOverlap, 0.0);
    EXPECT_TRUE(CleanupBenchmark::score(fixture("a  b", "A\n\nB "), " A\n\n\nB", std::nullopt, {}).isExactMatch);
}

TEST(CleanupBenchmark, ReportFigures) {
    CleanupBenchmarkReport report{"x", {}};
    EXPECT_EQ(report.medianLatency(), Duration{});
    EXPECT_EQ(report.summary(), "engine: x\nfixtures: 0\naccepted: 0/0\nexact match: 0/0\nmean meaning overlap: 0.00\n"
                                "fillers removed: 0/0\nnumbers intact: 0/0\nnames intact: 0/0\nmedian latency: 0 ms\n"
                                "rejections: ");
    for (int ms : {40, 10, 30, 20}) {
        CleanupBenchmarkOutcome o;
        o.latency = milliseconds(ms);
        o.failure = ms == 10 ? CleanupFailure::postCheckRejected(PostCheckRejection::length) : CleanupFailure::timedOut();
        if (ms == 40) o.failure.reset();
        report.outcomes.push_back(o);
    }
    EXPECT_EQ(report.medianLatency(), milliseconds(30));
    report.outcomes.pop_back();
    EXPECT_EQ(report.medianLatency(), milliseconds(30)) << "40, 10, 30: the middle one";
    report.outcomes.erase(report.outcomes.begin());
    report.outcomes.push_back(report.outcomes.back());
    EXPECT_TRUE(report.summary().ends_with("rejections: postCheck.length=1 timedOut=2")) << report.summary();
    EXPECT_EQ(CleanupBenchmarkReport::rejectionLabel(CleanupFailure::other("cloudQuotaReached")), "cloudQuotaReached");
}

TEST(CleanupBenchmark, AnEmptyListAsksNothing) {
    ModelCleanupHarness h;
    const CleanupBenchmarkReport report =
        testing::runToEnd(h.scheduler, CleanupBenchmark::run(h.engine, {}, 4096, &h.scheduler.continuousClock()));
    EXPECT_TRUE(report.outcomes.empty());
    EXPECT_EQ(h.model->availabilityCalls(), 0);
}

} // namespace
} // namespace quillotte
