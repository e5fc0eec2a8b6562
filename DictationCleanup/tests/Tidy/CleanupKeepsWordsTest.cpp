// Whatever a clean-up drops, it drops by a rule: fillers, a restart's marker
// and the words its correction repairs, the second copy of a stutter. Every
// other word the speaker said comes out, however long the dictation and
// however often a phrase comes back.
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "DictationCleanup/tests/support/DictationCorpus.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::CorpusDictation;
using testing::DictationCorpus;

std::string tidied(const CorpusDictation& dictation) {
    return RuleBasedTidyUp::tidy(dictation.text(), dictation.kind, {}, SpokenCommandOptions::standard(),
                                 QuestionMarkRule::openingWord);
}

TEST(CleanupKeepsWords, PhrasesSaidAgainAroundARestart) {
    const struct {
        const char* name;
        const char* text;
        const char* expected;
    } rows[] = {
        {"sameRestartTwice",
         "call the client or rather email them first then please send me your notes from the review before lunch "
         "and check the logs on the staging server call the client or rather email them first",
         "Call the email them first then please send me your notes from the review before lunch and check the logs "
         "on the staging server call the email them first."},
        {"correctionWordSaidLongBefore",
         "send the draft to anna and the budget to tom and ask marco to print the slides for the review on tuesday "
         "no wait wednesday",
         "Send the draft to anna and the budget to tom and ask marco to print the slides for the review on "
         "Wednesday."},
        {"softMarkerFarFromItsSharedWord",
         "the report is long and we will send it today but the numbers are actually fine",
         "The report is long and we will send it today but the numbers are actually fine."},
        {"repeatOnlyWhenAdjacent", "check the logs check the logs then check the build and check the logs",
         "Check the logs then check the build and check the logs."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RuleBasedTidyUp::tidy(row.text, AppCategory::email, {}, SpokenCommandOptions::standard(),
                                        QuestionMarkRule::openingWord),
                  row.expected);
    }
}

// Mixed e-mails, chat and notes of 200 to 20,000 words, with fillers,
// stutters, a restart every 40 words or so and phrases said again far apart.
TEST(CleanupKeepsWords, EveryWordNoRuleNamesComesOut) {
    const std::vector<CorpusDictation> corpus = DictationCorpus::corpus(46, 100);
    std::size_t words = 0, restarts = 0;
    for (const CorpusDictation& dictation : corpus) {
        words += dictation.wordCount();
        restarts += dictation.restartCount;
        const std::string text = dictation.text();
        const std::string cleaned = tidied(dictation);
        SCOPED_TRACE(std::to_string(dictation.wordCount()) + " words");
        EXPECT_EQ(DictationCorpus::lostWords(dictation, cleaned), std::nullopt);
        // The model clean-up's pre-pass collapses stutters and applies the
        // spoken commands; it too keeps the speaker's words.
        const PrePassResult prePass = CleanupPrePass::run(text, {}, SpokenCommandOptions::standard());
        EXPECT_EQ(DictationCorpus::lostWords(dictation, prePass.textForModel), std::nullopt);
        // The rules did their work: no hesitation is left.
        for (const std::string& key : CleanupText::normalizedWords(cleaned))
            ASSERT_TRUE(key != "um" && key != "uh" && key != "er" && key != "hmm" && key != "umm") << cleaned;
    }
    EXPECT_GE(words, 400'000u);
    EXPECT_GE(restarts, words / 60);
}

// The corpus itself: the tags are what the check reads, so they must be
// right. A hand-tagged dictation loses nothing; dropping a word that no rule
// names is caught, with the place.
TEST(CleanupKeepsWords, TheCheckFindsALostWord) {
    const CorpusDictation dictation = DictationCorpus::marked(
        "~um so the review is ~on ~monday ~no ~wait on friday\nthanks ~thanks", AppCategory::email);
    EXPECT_EQ(dictation.text(), "um so the review is on monday no wait on friday\nthanks thanks");
    EXPECT_EQ(tidied(dictation), "So the review is on Friday\nThanks.");
    EXPECT_EQ(DictationCorpus::lostWords(dictation, tidied(dictation)), std::nullopt);
    const auto lost = DictationCorpus::lostWords(dictation, "So the review is on Friday.");
    ASSERT_TRUE(lost);
    EXPECT_NE(lost->find("lost \"thanks\", word 12 of 13"), std::string::npos) << *lost;

    const CorpusDictation generated = DictationCorpus::generate(7, 2000);
    EXPECT_GE(generated.wordCount(), 2000u);
    EXPECT_EQ(DictationCorpus::generate(7, 2000).text(), generated.text());
    EXPECT_GT(generated.restartCount, 20u);
}

} // namespace
} // namespace quillotte
