/*
 * Checks how dictionary terms and sample texts become a plan of counted phrases, accepted and
 * rejected pronunciations, and a fingerprint. Each test writes its sources by hand, plans them
 * against a small set of phonemes and compares the outcome. Phrases from terms come before those
 * from samples, and a sample whose key a term already has is dropped. The last test covers the
 * equality of the value types, on which the comparisons in the other tests rest.
 */
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillotte {
namespace {

using Term = CustomLanguageModelSources::Term;
using Sample = CustomLanguageModelSources::Sample;
using Phrase = CustomLanguageModelPlan::Phrase;

// A small set chosen for the cases below: T is in it so that a changed pronunciation stays valid,
// while Q and X are absent so that they cause a rejection.
PhonemeSymbolSet phones() { return PhonemeSymbolSet{"en_US", {"K", "AA", "M", "B", "UW", "CH", "AH", "T"}}; }

// Leaves the last field empty, so that a test can set it on its own to get sources that differ.
CustomLanguageModelSources sources(std::vector<Term> terms, std::vector<Sample> samples = {}) {
    return CustomLanguageModelSources{"en_US", std::move(terms), std::move(samples), std::nullopt};
}

// Keeps the order of the plan, which lets a test show that two plans list their phrases
// differently.
std::vector<std::string> texts(const CustomLanguageModelPlan& plan) {
    std::vector<std::string> out;
    for (const auto& p : plan.phrases) out.push_back(p.text);
    return out;
}

// "é" is two bytes: lengths are counted in characters, not bytes.
std::string characters(std::size_t n) { return std::string("caf\u00e9 ") + std::string(n - 5, 'a'); }

// The fingerprint must not depend on the order of the input, yet has to change with each kind of
// content the plan holds. The fixed digests pin the exact bytes that are hashed, which comparing
// two plans with each other could not do.
TEST(CustomLanguageModelPlanner, TheFingerprintIsTheDigestOfTheSortedContent) {
    // The digests of "locale=en_US\n" and of "locale=en_US\np\x1f" "Kombucha\x1f" "3\n".
    const auto empty = CustomLanguageModelPlanner::plan(sources({}), phones());
    // A plan without phrases still has a fingerprint, made from the locale line alone.
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.fingerprint, "d0ba1ba87e2f038ac8aac68bd652db0897dfc0ac510ce632a26ae407ef552371");
    const auto one = CustomLanguageModelPlanner::plan(sources({{"Kombucha", "", 3}}), phones());
    EXPECT_EQ(one.fingerprint, "167929b0c55bade36139e7622c5534d1ad810492c1943e67f5c903dbc51b4065");

    const std::vector<Term> terms{{"Kombucha", "K AA M B UW CH AH", 3}, {"Zelda", "", 2}};
    const std::vector<Sample> samples{{"call mom later", 1}, {"see you at the gym", 4}};
    const auto base = CustomLanguageModelPlanner::plan(sources(terms, samples), phones());
    const auto reordered =
        CustomLanguageModelPlanner::plan(sources({terms[1], terms[0]}, {samples[1], samples[0]}), phones());
    EXPECT_EQ(reordered.fingerprint, base.fingerprint);
    EXPECT_NE(texts(reordered), texts(base)); // only the fingerprint's copies are sorted

    // A repeated key whose pronunciation is rejected changes nothing counted.
    auto repeated = terms;
    // This has the key of "Kombucha", so its count of 9 adds no phrase, and Q is not a known
    // symbol, so its pronunciation is rejected. Neither the dropped phrase nor the rejection
    // enters the fingerprint.
    repeated.push_back({"kombucha", "Q Q", 9});
    const auto withRepeat = CustomLanguageModelPlanner::plan(sources(repeated, samples), phones());
    EXPECT_EQ(withRepeat.fingerprint, base.fingerprint);
    EXPECT_EQ(withRepeat.rejectedPronunciations, std::vector<std::string>{"kombucha"});

    // Each variant differs from the base in a single place: a count of 3 for 2, a last symbol T
    // for AH, one word of a sample, or the locale.
    auto count = terms;
    count[1].count = 3;
    auto symbol = terms;
    symbol[0].pronunciation = "K AA M B UW CH T";
    auto text = samples;
    text[0].text = "call mom soon";
    auto locale = sources(terms, samples);
    locale.localeIdentifier = "en_GB";
    for (const auto& changed : {sources(count, samples), sources(symbol, samples), sources(terms, text), locale})
        EXPECT_NE(CustomLanguageModelPlanner::plan(changed, phones()).fingerprint, base.fingerprint);
}

TEST(CustomLanguageModelPlanner, TermsAreTrimmedBoundedAndKeptOncePerKey) {
    // clang-format off
    const std::vector<Term> terms{
        {"  Kombucha\n", "K AA M B UW CH AH", 3},
        {"kombucha", "K AA M B UW CH AH", 7},
        {"Kombu\u0301cha", "", 1},                // the same key with a combining accent
        {"   ", "K", 5},                          // blank: skipped with its pronunciation
        {"?!", "K", 5},                           // no key
        {characters(60), "", 0},                  // exactly 60 characters, count 0
        {characters(61), "K", 1},                 // too long: skipped with its pronunciation
        {"Zelda", "   ", 51},                     // spaces only: neither pronunciation nor rejection
        {"Yoshi", "K X", -4},                     // a symbol the model lacks
    };
    // clang-format on
    const auto plan = CustomLanguageModelPlanner::plan(sources(terms), phones());
    // Nine terms leave four phrases. Counts are held between 1 and 50, so 0 and -4 become 1 and 51
    // becomes 50. The text of 60 characters has 61 bytes and still fits. The later spellings of
    // Kombucha share the first one's key, and their counts are not added to its 3.
    EXPECT_EQ(plan.phrases, (std::vector<Phrase>{{"Kombucha", 3}, {characters(60), 1}, {"Zelda", 50}, {"Yoshi", 1}}));
    // A repeated key adds no phrase, but its valid pronunciation is kept under its own spelling.
    // That is why "kombucha" is here and not among the phrases.
    ASSERT_EQ(plan.pronunciations.size(), 2u);
    EXPECT_EQ(plan.pronunciations[0].grapheme, "Kombucha");
    EXPECT_EQ(plan.pronunciations[1].grapheme, "kombucha");
    EXPECT_EQ(plan.pronunciations[1].phonemes, (std::vector<std::string>{"K", "AA", "M", "B", "UW", "CH", "AH"}));
    // Yoshi loses only its pronunciation, since X is unknown; its phrase is still in the plan
    // above.
    EXPECT_EQ(plan.rejectedPronunciations, std::vector<std::string>{"Yoshi"});

    // One K and 64 more make 65 symbols. Each of them is known, so only their number can cause the
    // rejection.
    std::string sixtyFive = "K";
    for (int i = 1; i < 65; ++i) sixtyFive += " K";
    const auto tooMany = CustomLanguageModelPlanner::plan(sources({{"Koko", sixtyFive, 1}}), phones());
    EXPECT_EQ(tooMany.rejectedPronunciations, std::vector<std::string>{"Koko"});
    // With no known symbols no pronunciation can be accepted, but the term itself still gives a
    // phrase, so the plan is not empty.
    const auto noSymbols = CustomLanguageModelPlanner::plan(sources({{"Koko", "K", 1}}), PhonemeSymbolSet{"en_US", {}});
    EXPECT_EQ(noSymbols.rejectedPronunciations, std::vector<std::string>{"Koko"});
    EXPECT_FALSE(noSymbols.isEmpty());
}

// Samples are cleaned, filtered and then capped at 400, apart from the terms. Of the first seven,
// three remain: the one about mom, "ok" and the text of 300 characters. The single letter, the
// text of 301 characters and the two repeated keys are dropped.
TEST(CustomLanguageModelPlanner, SamplesBecomeOneLinePhrasesUpToFourHundred) {
    // clang-format off
    std::vector<Sample> samples{
        {"\ncall mom\nlater\n", 2}, // one line, its ends trimmed
        {"Zelda!", 1},              // a term's key spelled otherwise
        {"a", 1},                   // one character
        {"ok", 0},
        {characters(300), 60},
        {characters(301), 1},
        {"Call mom later.", 1},     // an earlier sample's key
    };
    // clang-format on
    for (int i = 0; i < 500; ++i) samples.push_back({"note number " + std::to_string(i), 1});
    const auto plan = CustomLanguageModelPlanner::plan(sources({{"zelda", "", 1}}, samples), phones());
    ASSERT_EQ(plan.phrases.size(), 1u + 400u);
    // The line break inside the text became a space, and those at its ends are gone.
    EXPECT_EQ(plan.phrases[1], (Phrase{"call mom later", 2}));
    EXPECT_EQ(plan.phrases[2], (Phrase{"ok", 1}));
    // A text of exactly 300 characters is allowed, and its count of 60 is cut to 50.
    EXPECT_EQ(plan.phrases[3], (Phrase{characters(300), 50}));
    // Three samples from the list and the notes 0 to 396, which are 397, make up the 400.
    EXPECT_EQ(plan.phrases.back().text, "note number 396"); // the skipped ones used none of the 400
}

// The two spellings of é differ in bytes but are the same text in Unicode, and equality treats
// them so in each type that holds a text.
TEST(CustomLanguageModelPlanner, ValuesCompareTextsAsCanonicallyEquivalent) {
    const std::string composed = "Caf\u00e9";    // é as one scalar
    const std::string decomposed = "Cafe\u0301"; // e and a combining acute accent
    EXPECT_EQ((Term{composed, "K AA", 2}), (Term{decomposed, "K AA", 2}));
    EXPECT_EQ((Sample{composed, 1}), (Sample{decomposed, 1}));
    EXPECT_EQ((Phrase{composed, 1}), (Phrase{decomposed, 1}));
    EXPECT_EQ((CustomLanguageModelPlan::Pronunciation{composed, {"K"}}),
              (CustomLanguageModelPlan::Pronunciation{decomposed, {"K"}}));
    // The rule also holds for texts inside the lists of terms and samples.
    EXPECT_EQ(sources({{composed, "", 1}}, {{decomposed, 1}}), sources({{decomposed, "", 1}}, {{composed, 1}}));

    // Every other field still counts, and texts that only look alike differ.
    EXPECT_NE((Term{composed, "K AA", 2}), (Term{composed, "K AA", 3}));
    EXPECT_NE((Term{composed, "K AA", 2}), (Term{composed, "K", 2}));
    EXPECT_NE((Phrase{composed, 1}), (Phrase{"Cafe", 1}));
    // Equality minds upper and lower case, unlike the keys that find repeated terms.
    EXPECT_NE((Phrase{composed, 1}), (Phrase{"caf\u00e9", 1}));
    EXPECT_NE(sources({{composed, "", 1}}), (CustomLanguageModelSources{"en_GB", {{composed, "", 1}}, {}, {}}));
    EXPECT_NE(sources({{composed, "", 1}}), (CustomLanguageModelSources{"en_US", {{composed, "", 1}}, {}, 0.5}));

    // One valid and one invalid pronunciation put at least one entry in each list of the plan, so
    // that the comparison covers them all.
    auto plan = CustomLanguageModelPlanner::plan(sources({{composed, "K", 1}, {"Koko", "Q", 1}}), phones());
    auto same = plan;
    same.phrases[0].text = decomposed;
    same.pronunciations[0].grapheme = decomposed;
    EXPECT_EQ(plan, same);
    // An added accent makes a different text here, although a key ignores it, as with the accented
    // Kombucha above.
    same.rejectedPronunciations = {"Kok\u00f3"};
    EXPECT_NE(plan, same);
}

} // namespace
} // namespace quillotte
