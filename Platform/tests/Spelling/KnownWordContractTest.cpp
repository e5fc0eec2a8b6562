/*
 * Runs the shared known-word contract over a small in-memory word list and over Hunspell's en_US
 * dictionary, then tests what only the Hunspell class offers. Its factories must report a missing
 * dictionary as an error value, and its answers, wrapped as a predicate, must hold back the fuzzy
 * replacement pass. Where en_US cannot be loaded, the contract and the fuzzy test are skipped.
 */
#include "Platform/tests/Spelling/KnownWordContract.h"

#include "DictationCore/Personalization/ReplacementEngine.h"
#include "DictationCore/Personalization/WordListKnownWords.h"
#include "Platform/Spelling/HunspellKnownWords.h"

namespace quillotte::platform {
namespace {

struct WordListMaker {
    static std::unique_ptr<KnownWordTest> make() {
        // The words are listed in lower case only, so "House" and "NOTEBOOK" pass only if case is
        // ignored. "note" and "book" are listed so that "note book" is refused for its space and
        // not for an unknown part.
        return std::make_unique<WordListKnownWords>(
            std::initializer_list<std::string_view>{"house", "running", "notebook", "the", "note", "book"});
    }
};

struct HunspellMaker {
    static std::unique_ptr<KnownWordTest> make() {
        auto made = HunspellKnownWords::create("en_US");
        if (!made) return nullptr;
        // The pointer inside the result is move-only and changes to the base type on the way out.
        return std::move(*made);
    }
};

using Backends = ::testing::Types<WordListMaker, HunspellMaker>;
INSTANTIATE_TYPED_TEST_SUITE_P(Spelling, KnownWordContract, Backends);

TEST(HunspellKnownWords, MissingOrUnsafeDictionaries) {
    EXPECT_EQ(HunspellKnownWords::create("xx_NOPE").error(), SpellingError::dictionaryNotFound);
    // A name that climbs out of the dictionary folder gets the same error as a name that does not
    // exist.
    EXPECT_EQ(HunspellKnownWords::create("../hunspell/en_US").error(), SpellingError::dictionaryNotFound);
    EXPECT_EQ(HunspellKnownWords::create("").error(), SpellingError::dictionaryNotFound);
    EXPECT_EQ(HunspellKnownWords::createFromFiles("/nonexistent.aff", "/nonexistent.dic").error(),
              SpellingError::dictionaryNotFound);
}

// Spelled through Hunspell, a fuzzy dictionary rule leaves real words alone
// and still mends a near miss.
TEST(HunspellKnownWords, DrivesTheFuzzyPass) {
    auto english = HunspellKnownWords::create("en_US");
    if (!english) GTEST_SKIP() << "hunspell-en-us is not installed";
    const std::vector<ReplacementRule> rules = {{Uuid::random(), "Notion", "Notion", true, true}};
    const std::string text = "the nation in motion";
    // Without the predicate the text must change, or the unchanged text expected below would prove
    // nothing.
    ASSERT_NE(ReplacementEngine::applyWithPhrases(text, rules, true).text, text) << "the words are near misses";

    const KnownWordPredicate known = knownWordPredicate(**english);
    EXPECT_EQ(ReplacementEngine::applyWithPhrases(text, rules, true, known).text, text);
    // "notoin" is no dictionary word, so the predicate does not protect it and the rule still
    // applies.
    EXPECT_EQ(ReplacementEngine::applyWithPhrases("open notoin now", rules, true, known).text, "open Notion now");

    // Two real words are not joined into a dictionary word they happen to spell.
    const std::vector<ReplacementRule> joined = {{Uuid::random(), "intune", "Intune", true, true}};
    EXPECT_EQ(ReplacementEngine::applyWithPhrases("I am in tune with the team", joined, true, known).text,
              "I am in tune with the team");
}

} // namespace
} // namespace quillotte::platform
