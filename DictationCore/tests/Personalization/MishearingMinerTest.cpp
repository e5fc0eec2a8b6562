/*
 * Checks how misheard spellings of dictionary terms are found in past dictations and turned into
 * suggestions. Mining compares phonetic keys of spoken spans with those of the terms and gathers
 * sightings into candidates; a second step drops weak, excluded or ordinary pairs, scores the rest
 * and cuts the ranked list to a limit. Many tests run the two steps apart, so that a candidate can
 * be inspected or altered before it is scored.
 */
#include "DictationCore/Personalization/MishearingMiner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

using Miner = MishearingMiner;

Uuid idOf(int n) {
    Uuid id;
    // The number goes into one byte, so identifiers are distinct only for 0 to 255; 256 would wrap
    // to 0.
    id.bytes[0] = static_cast<std::uint8_t>(n);
    return id;
}

Miner::Dictation dictation(int n, std::string raw, std::string cleaned = {}) {
    // The copy has to be made before raw is moved from below. Because an empty cleaned text is
    // replaced here, a test that needs one must build the dictation directly.
    if (cleaned.empty()) cleaned = raw;
    return {idOf(n), std::move(raw), std::move(cleaned)};
}

TEST(MishearingMiner, TwoWordSpanMatchingTheTermsKeyExactly) {
    const std::vector<Miner::Term> terms = {{"Tolvane", false, 0}, {"tolvane", true, 9}};
    const std::vector<Miner::Dictation> dictations = {
        dictation(1, "send it to toll vane today, toll vane", "Send it to Tolvane today, Tolvane."),
        dictation(2, "ask toll vane", "Ask Tolvane."), dictation(3, "toll vane again", "Tolvane again.")};
    const auto candidates = Miner::mine(terms, dictations);
    ASSERT_EQ(candidates.size(), 1u);
    // After the identifiers come starred, exact key match, key length and whether the term appears
    // nearby. The first dictation holds the span twice but its identifier is stored once, so the
    // evidence is 3, not 4.
    const Miner::Candidate expected{"toll vane", "Tolvane", {idOf(1), idOf(2), idOf(3)}, false, true, 4, true};
    EXPECT_EQ(candidates[0], expected) << "the second, starred spelling of the term is never used";
    EXPECT_EQ(candidates[0].evidenceCount(), 3);

    const auto suggestions = Miner::suggestions(candidates, {}, {}, 5);
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0].evidenceCount, 3);
    // The score is 0.70 to start with, 0.10 for an exact key, 0.05 for the term nearby and 0.10
    // for three dictations.
    EXPECT_NEAR(suggestions[0].confidence, 0.95, 1e-9);
    EXPECT_EQ(Miner::suggestions(terms, dictations, {}, {}, 5), suggestions);
    // A heard span is split into its words, while the term goes in whole and with its own
    // capitals.
    EXPECT_EQ(Miner::vocabulary(candidates), (std::unordered_set<std::string>{"toll", "vane", "Tolvane"}));
}

TEST(MishearingMiner, SingleWordsMatchByOneEditOfALongKey) {
    const std::vector<Miner::Term> terms = {{"Zorbex", true, 0}};
    // "zormex" is one key edit from "zorbex" with keys of five characters.
    const auto candidates =
        Miner::mine(terms, {dictation(1, "the zormex build", "the Zorbex build"), dictation(2, "no zorm mex here")});
    // The second dictation has nearly the same sounds split over two words and gives no candidate:
    // the one-edit allowance is for single words.
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].heard, "zormex");
    EXPECT_FALSE(candidates[0].keysMatchExactly);
    EXPECT_TRUE(candidates[0].termAppearsNearby);
    EXPECT_EQ(candidates[0].keyLength, 5);

    // Evidence 1 is enough for a starred term.
    const auto suggestions = Miner::suggestions(candidates, {}, {}, 5);
    ASSERT_EQ(suggestions.size(), 1u);
    // The parts are 0.70, 0.10 for the star and 0.05 for the term nearby. A single dictation adds
    // nothing.
    EXPECT_NEAR(suggestions[0].confidence, 0.85, 1e-9);
}

TEST(MishearingMiner, SpansThatAreNoMishearing) {
    const std::vector<Miner::Term> terms = {{"Tolvane", false, 0}, {"Zorbex", false, 0}, {"x", false, 0},
                                            {std::string(61, 'k'), false, 0}, {"one two three four five", false, 0}};
    const auto candidates = Miner::mine(
        terms, {dictation(1, "the tolvane report and tolvane"),  // holds a term: never a candidate
                dictation(2, "many zorbexes", "many Zorbex"),              // only an inflectional ending apart
                dictation(3, "one two three four fife", "one two three four five")});  // five words: never used
    EXPECT_TRUE(candidates.empty());
    EXPECT_TRUE(Miner::mine({}, {dictation(1, "a")}).empty());
    EXPECT_TRUE(Miner::mine(terms, {}).empty());
}

TEST(MishearingMiner, LaterSightingsKeepTheFirstSightingsFields) {
    const std::vector<Miner::Term> terms = {{"Tolvane", false, 0}};
    const auto candidates =
        Miner::mine(terms, {dictation(1, "Toll vane first", "Tolvane first"), dictation(2, "I wrote Tolvane"),
                            dictation(3, "toll vane again", "Tolvane again")});
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].heard, "Toll vane");
    // The second dictation contains the term itself and no misheard span, so its identifier is
    // left out.
    EXPECT_EQ(candidates[0].dictationIdentifiers, (std::set<Uuid>{idOf(1), idOf(3)}));
    EXPECT_TRUE(candidates[0].termAppearsNearby);
}

// A sighting is the span in the raw transcript; what the cleaned text made
// of it plays no part.
TEST(MishearingMiner, EverySightingInTheRawTranscriptCounts) {
    const std::vector<Miner::Term> terms = {{"Tolvane", false, 0}};
    // clang-format off
    const struct { const char* name; const char* raw; const char* cleaned; } rows[] = {
        {"replaced",         "ask toll vane about it",        "Ask Tolvane about it."},
        {"replacedAndMoved", "so toll vane said no",          "Tolvane said no."},
        {"keptAsHeard",      "the toll vane is up",           "The toll vane is up."},
        {"elsewhere",        "pay the toll vane at Tolvane",  "Pay the toll vane at Tolvane."},
        {"cleanedAway",      "toll vane",                     ""},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Built without the helper, which would replace the empty cleaned text of the last row
        // with the raw one.
        const auto candidates = Miner::mine(terms, {{idOf(1), row.raw, row.cleaned}});
        ASSERT_EQ(candidates.size(), 1u);
        EXPECT_EQ(candidates[0].heard, "toll vane");
    }
}

TEST(MishearingMiner, OrdinaryWordsAndExcludedPairs) {
    const std::vector<Miner::Term> terms = {{"Zorbex", false, 0}};
    // "sore backs" has the key of "Zorbex" and is made of ordinary words.
    const std::vector<Miner::Dictation> nearby = {dictation(1, "Zorbex"), dictation(2, "sore backs", "Zorbex"),
                                                  dictation(3, "my sore backs", "my Zorbex")};
    // The odd capitals show that known words are compared without regard to case.
    const std::unordered_set<std::string> known = {"Sore", "BACKS", "my"};
    const auto candidates = Miner::mine(terms, nearby);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_GE(candidates[0].keyLength, 5);
    const auto kept = Miner::suggestions(candidates, known, {}, 5);
    ASSERT_EQ(kept.size(), 1u);
    // A span made only of known words starts from 0.45 and not 0.70. Added to it are 0.10 for the
    // exact key, 0.05 for the term nearby and 0.05 for two dictations; the first dictation holds
    // only the term and is no evidence.
    EXPECT_NEAR(kept[0].confidence, 0.45 + 0.10 + 0.05 + 0.05, 1e-9);

    auto notNearby = candidates;
    notNearby[0].termAppearsNearby = false;
    EXPECT_EQ(Miner::suggestions(notNearby, {}, {}, 5).size(), 1u);
    // Known words need the term nearby as well as a long key. The same candidate passes one line
    // above, where no word is known.
    EXPECT_TRUE(Miner::suggestions(notNearby, known, {}, 5).empty());

    // Normalizing ignores case, punctuation and repeated spaces, so this untidy pair still
    // excludes "sore backs" heard for "Zorbex".
    const std::unordered_set<Miner::PairKey> excluded = {Miner::PairKey::normalized("Sore  Backs!", "ZORBEX")};
    EXPECT_TRUE(Miner::suggestions(terms, nearby, known, excluded, 5).empty());
    EXPECT_TRUE(Miner::suggestions(terms, nearby, {}, {}, 0).empty());
}

// An ordinary word heard for a term with a short phonetic key is never
// suggested, however often it was seen.
TEST(MishearingMiner, AnOrdinaryWordHeardForAShortKeyIsNotSuggested) {
    const std::vector<Miner::Term> terms = {{"JSON", false, 0}};
    const std::vector<Miner::Dictation> dictations = {dictation(1, "parse the jason file", "Parse the JSON file."),
                                                      dictation(2, "send jason to the api", "Send JSON to the API."),
                                                      dictation(3, "call jason at noon", "Call Jason at noon.")};
    const auto candidates = Miner::mine(terms, dictations);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].heard, "jason");
    // The third dictation counts too, although its cleaned text kept the name "Jason".
    EXPECT_EQ(candidates[0].dictationIdentifiers, (std::set<Uuid>{idOf(1), idOf(2), idOf(3)}));
    // These two checks make sure that the empty result below comes from the short key and not from
    // a term that is missing nearby.
    ASSERT_TRUE(candidates[0].termAppearsNearby);
    ASSERT_LT(candidates[0].keyLength, 5);

    const std::unordered_set<std::string> known = {"jason", "parse", "the", "file", "send", "to", "call", "at", "noon"};
    EXPECT_TRUE(Miner::suggestions(candidates, known, {}, 5).empty());
    // The same evidence is enough once "jason" is not a known word, so it is the word list that
    // blocks the suggestion.
    const auto unknown = Miner::suggestions(candidates, {}, {}, 5);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].meant, "JSON");
    EXPECT_EQ(unknown[0].evidenceCount, 3);
}

TEST(MishearingMiner, ConfidenceRankingAndLimit) {
    const auto candidate = [](std::string heard, int evidence, bool exact, bool starred, bool nearby) {
        // Key length is fixed at 5 and the term is the same throughout, so the rows differ only in
        // what the score and order depend on.
        Miner::Candidate c{std::move(heard), "Meant", {}, starred, exact, 5, nearby};
        // Identifiers start at 1 for each candidate; they need to differ only within one set,
        // whose size is the evidence.
        for (int i = 0; i < evidence; ++i) c.dictationIdentifiers.insert(idOf(i + 1));
        return c;
    };
    // clang-format off
    const std::vector<Miner::Candidate> candidates = {
        candidate("h", 2, false, false, false),  // 0.70 + 0.05
        candidate("g", 9, true,  true,  true),   // 0.95 + 0.15, capped at 1
        candidate("f", 2, true,  false, false),  // 0.80 + 0.05
        candidate("e", 3, true,  false, false),  // 0.80 + 0.10
        candidate("d", 2, false, true,  false),  // 0.80 + 0.05
        candidate("c", 2, false, false, true),   // 0.75 + 0.05
        candidate("b", 1, true,  false, false),  // evidence too low
        candidate("a", 4, false, false, false),  // 0.70 + 0.15
    };
    // clang-format on
    const auto top = Miner::suggestions(candidates, {}, {}, 5);
    std::vector<std::string> heard;
    for (const auto& s : top) heard.push_back(s.heard);
    // "a", "d" and "f" all score 0.85. "a" leads with four dictations against two, and "d" comes
    // before "f" although the input has them the other way round. "c" at 0.80 and "h" at 0.75 fall
    // past the limit of five.
    EXPECT_EQ(heard, (std::vector<std::string>{"g", "e", "a", "d", "f"}));
    // The sum would be 1.10; the cap gives exactly 1, so plain equality is enough.
    EXPECT_EQ(top[0].confidence, 1.0);
    // With room for all of them only "b" is missing: one dictation is too few for a term without a
    // star.
    EXPECT_EQ(Miner::suggestions(candidates, {}, {}, 100).size(), 7u);
}

} // namespace
} // namespace quillotte
