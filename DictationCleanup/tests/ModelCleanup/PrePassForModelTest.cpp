/*
 * Runs the pre-pass from raw dictation to finished result, then tests the separate filter that
 * picks out relevant mishearings. Each pre-pass case hands text, dictionary rules and the standard
 * spoken command options to one static call. The single result carries both the text for the model
 * and an analysis of what was taken out. Rules may arrive already parsed or inside a context, and
 * both routes must agree. The cases share no state, so they can run in any order.
 */
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Rules/DictionaryRules.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(PrePassForModel, LineBreaksSurviveTheDictionaryRules) {
    const auto rules = DictionaryRules::parse({"kube => Kubernetes", "Jira"});
    const PrePassResult result =
        CleanupPrePass::run("deploy kube today\nthen file it in jira\n\nthanks", rules, SpokenCommandOptions::standard());
    EXPECT_EQ(result.textForModel, "deploy Kubernetes today\nthen file it in Jira\n\nthanks");
    // The spaces around a spoken command go with it, so a bare line break stands between "milk"
    // and "eggs".
    const PrePassResult spoken = CleanupPrePass::run("milk new line eggs new line bread", std::vector<DictionaryRule>{},
                                                     SpokenCommandOptions::standard());
    EXPECT_EQ(spoken.textForModel, "milk\neggs\nbread") << "spoken lines reach the model as lines";
}

TEST(PrePassForModel, RemovedWordsReachTheAnalysis) {
    const PrePassResult empty =
        CleanupPrePass::run("", std::vector<DictionaryRule>{}, SpokenCommandOptions::standard());
    EXPECT_EQ(empty.textForModel, "");
    EXPECT_EQ(empty.collapsedWordCount, 0);
    EXPECT_EQ(empty.analysis.prePassRemovedWordCount, 0u);
    const PrePassResult collapsed =
        CleanupPrePass::run("ship ship it", std::vector<DictionaryRule>{}, SpokenCommandOptions::standard());
    // Three words go in and two come out, so the analysis reports 1.
    EXPECT_EQ(collapsed.analysis.prePassRemovedWordCount, 1u);
    // One spoken word written as two: nothing removed, never a negative count.
    const PrePassResult grown = CleanupPrePass::run("call sf now", DictionaryRules::parse({"sf => San Francisco"}),
                                                    SpokenCommandOptions::standard());
    EXPECT_EQ(grown.analysis.prePassRemovedWordCount, 0u);
}

TEST(PrePassForModel, AContextGivesItsDictionaryRules) {
    CleanupContext context;
    context.dictionaryTerms = {"kube => Kubernetes", "Jira"};
    // Compares whole results, so a difference in counts or analysis fails even where the text
    // agrees.
    EXPECT_EQ(CleanupPrePass::run("ship ship kube to jira", context, SpokenCommandOptions::standard()),
              CleanupPrePass::run("ship ship kube to jira", DictionaryRules::parse(context.dictionaryTerms),
                                  SpokenCommandOptions::standard()));
    EXPECT_EQ(CleanupPrePass::run("ship ship kube to jira", context, SpokenCommandOptions::standard()).textForModel,
              "ship Kubernetes to Jira");
}

TEST(RelevantMishearings, KeepsThoseWhoseHeardWordsAllOccur) {
    // The "..." and empty entries contain no words. They must not count as trivially matched, so
    // neither turns up in an answer below.
    const std::vector<CleanupMishearing> all{{"grey day", "Graydon"}, {"...", "x"}, {"jason", "JSON"}, {"", "y"}};
    // Order, case and punctuation are ignored: "Day, GREY!" holds both words of "grey day".
    EXPECT_EQ(CleanupPrePass::relevantMishearings(all, "Day, GREY! we met"),
              (std::vector<CleanupMishearing>{{"grey day", "Graydon"}}));
    EXPECT_EQ(CleanupPrePass::relevantMishearings(all, "a grey sky"), std::vector<CleanupMishearing>{});
    EXPECT_EQ(CleanupPrePass::relevantMishearings(all, "parse the jason file"),
              (std::vector<CleanupMishearing>{{"jason", "JSON"}}));
    EXPECT_EQ(CleanupPrePass::relevantMishearings(all, ""), std::vector<CleanupMishearing>{});
}

} // namespace
} // namespace quillotte
