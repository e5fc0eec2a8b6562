/*
 * Checks how spoken letter names become a word, and which words are put to a spelling checker. The
 * first part is a table of utterances, some with a reference word that can settle the capitals.
 * The second uses a checker that counts its calls, to show what is turned away before it, and the
 * last asks the installed Hunspell dictionary.
 */
#include "ZudavavozIze/Spelling/SpellingKnowledge.h"

#include "Platform/Spelling/HunspellKnownWords.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// No word means the utterance was not taken as a spelling: a single letter is too little, and one
// part that names no letter, as in "jay oh hello", refuses the whole. "capital" acts on the next
// letter only, so "jay capital oh ee" gives "jOe". The reference lends its capitals only when the
// letters agree: NASA does, Paris does not.
TEST(SpellingKnowledgeTest, LettersFromNames) {
    struct Row {
        const char* utterance;
        std::optional<std::string> reference;
        std::optional<std::string> word;
    };
    // clang-format off
    const Row rows[] = {
        {"bee",                  std::nullopt, std::nullopt},
        {"bee ee",               std::nullopt, "be"},
        {"capital jay oh ee",    std::nullopt, "Joe"},
        {"jay capital oh ee",    std::nullopt, "jOe"},
        {"cap en ay ess ay",     std::nullopt, "Nasa"},
        {"en ay ess ay",         "NASA",       "NASA"},
        {"en ay ess ay",         "Paris",      "Nasa"},
        {"jay oh hello",         std::nullopt, std::nullopt},
        {"jay oh capital",       std::nullopt, std::nullopt},
        {"d, oh, g.",            std::nullopt, "dog"},
        {"Jay-Oh-Ee",            std::nullopt, "joe"},
        {"i are you",            std::nullopt, std::nullopt},
        // The hyphen splits the name; the two halves still make a w.
        {"double-u ay ess",      std::nullopt, "was"},
        {"double you oh double u", std::nullopt, "wow"},
        {"doubleu ee",           std::nullopt, "we"},
        {"lower capital ay bee", std::nullopt, "Ab"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.utterance);
        EXPECT_EQ(SpellingKnowledge::lettersFromNames(row.utterance, row.reference), row.word);
    }
}

// Says yes to every word, so a "no" in the test can only come from the code in front of the
// checker. The counter is mutable because isKnownWord is const.
class CountingChecker final : public KnownWordTest {
public:
    bool isKnownWord(std::string_view) const override {
        ++calls;
        return true;
    }
    mutable int calls = 0;
};

TEST(SpellingKnowledgeTest, OnlyWordsOfLettersReachTheChecker) {
    CountingChecker checker;
    for (const char* word : {"", "   ", "abc1", "well-known"}) EXPECT_FALSE(SpellingKnowledge::isCorrectlySpelled(word, checker));
    EXPECT_EQ(checker.calls, 0);
    // The space and the line break around the word are no obstacle, and the apostrophe counts as
    // part of a word, unlike the digit and the hyphen above.
    EXPECT_TRUE(SpellingKnowledge::isCorrectlySpelled(" don't\n", checker));
    EXPECT_EQ(checker.calls, 1);
}

TEST(SpellingKnowledgeTest, HunspellKnowsEnglish) {
    auto hunspell = platform::HunspellKnownWords::create();
    // The result is asserted first because the checks below dereference it twice: once for the
    // result, once for the pointer it holds.
    ASSERT_TRUE(hunspell) << "the en_US dictionary is missing (hunspell-en-us)";
    EXPECT_TRUE(SpellingKnowledge::isCorrectlySpelled("dictation", **hunspell));
    EXPECT_TRUE(SpellingKnowledge::isCorrectlySpelled("don't", **hunspell));
    EXPECT_FALSE(SpellingKnowledge::isCorrectlySpelled("Quillotte", **hunspell));
    EXPECT_FALSE(SpellingKnowledge::isCorrectlySpelled("recieve", **hunspell));
}

} // namespace
} // namespace quillotte
