/*
 * Checks how bias terms and recent fixes are cleaned, ranked and shared out under a limit on the
 * number of strings. Entries are compared by their personalization key, so spellings that differ
 * in case count as one. Ranked terms go under the general tag, fixes that are not already terms go
 * under the recent fixes tag, and what finds no room is counted as dropped. The helpers make plain
 * input lists and look up a tag in the result.
 */
#include "DictationCore/Personalization/ContextualStringSelector.h"
#include "DictationCore/Personalization/PersonalizationKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

// The running number keeps the entries distinct, so none is lost as a duplicate and the expected
// sizes follow from the counts alone.
std::vector<std::string> numbered(const char* prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::string(prefix) + std::to_string(i));
    return out;
}

std::vector<BiasTerm> terms(const std::vector<std::string>& texts) {
    std::vector<BiasTerm> out;
    for (const auto& t : texts) out.push_back({t, false, 0});
    return out;
}

// The pointer leads into the selection, so the selection must outlive it. Null means that the tag
// is absent.
const std::vector<std::string>* tagged(const ContextualStringSelection& s, std::string_view tag) {
    const auto it = s.tagged.find(std::string(tag));
    return it == s.tagged.end() ? nullptr : &it->second;
}

TEST(PersonalizationKey, Examples) {
    // clang-format off
    const struct { const char* text; const char* key; } rows[] = {
        {"  St.   Louis ", "st louis"}, {"naïve", "naive"}, {"---", ""}, {"e-mail", "email"},
        {"Café  Noir", "cafe noir"}, {"a\tb", "ab"}, {"ÉCOLE", "ecole"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Accents and case go, runs of spaces shrink to one, and punctuation vanishes without
        // leaving a gap. A tab vanishes too, so "a\tb" becomes "ab" and not "a b".
        EXPECT_EQ(personalizationKey(row.text), row.key);
        // A key is its own key, so a stored key can be put through the function again without
        // changing.
        EXPECT_EQ(personalizationKey(personalizationKey(row.text)), row.key);
    }
}

TEST(ContextualStringSelector, UsableAndDuplicateTerms) {
    const std::vector<BiasTerm> input = {{" Kelvo ", false, 0},       {"kelvo", false, 3},    {"KELVO", true, 9},
                                         {"me@example.com", false, 0}, {"https://x.io", false, 0}, {"WWW.site", false, 0},
                                         {"v1.2 notes", false, 0},     {"...", false, 0},      {"   ", false, 0}};
    // The three spellings of Kelvo collapse into the first, trimmed. Addresses, links and texts
    // with an empty key are left out, but a dot inside a term such as "v1.2 notes" does no harm.
    EXPECT_EQ(ContextualStringSelector::rankTerms(input), (std::vector<std::string>{"Kelvo", "v1.2 notes"}));
    const auto selection = ContextualStringSelector::select(input, {"kelvo", " Zorbex "}, 100, 25);
    EXPECT_EQ(*tagged(selection, ContextualStringTag::general), (std::vector<std::string>{"Kelvo", "v1.2 notes"}));
    EXPECT_EQ(*tagged(selection, ContextualStringTag::recentFixes), (std::vector<std::string>{"Zorbex"}));
    // Duplicates and unusable entries do not count as dropped here, since they never competed for
    // room.
    EXPECT_EQ(selection.droppedCount, 0);
    EXPECT_EQ(selection.stringCount(), 3);
}

TEST(ContextualStringSelector, Ranking) {
    const std::vector<BiasTerm> input = {{"plain fifty", false, 50}, {"starred", true, 0},   {"one two three", false, 9},
                                         {"two words", false, 1},    {"five", false, 5},     {"three", false, 3},
                                         {"Banana", false, 0},       {"apple", false, 0}};
    // The flagged term leads, then the higher number wins: 50, 5, 3, 1, 0. The three-word term
    // comes last despite its 9. Ties go by letter without regard to case, as byte order would put
    // "Banana" before "apple".
    EXPECT_EQ(ContextualStringSelector::rankTerms(input),
              (std::vector<std::string>{"starred", "plain fifty", "five", "three", "two words", "apple", "Banana",
                                        "one two three"}));
    EXPECT_TRUE(ContextualStringSelector::ranksBefore({"a", true, 0}, {"b", false, 50}));
    // A term must not rank before its equal, because standard sorting needs a strict ordering.
    EXPECT_FALSE(ContextualStringSelector::ranksBefore({"a", false, 1}, {"a", false, 1}));
}

TEST(ContextualStringSelector, SharingTheLimit) {
    // clang-format off
    const struct { const char* name; int terms, fixes; std::int64_t limit; std::size_t general, recent; std::int64_t dropped; } rows[] = {
        {"roomGoesToFixes",  10,  40, 100, 10, 40, 0},
        {"reservedForFixes", 120, 30, 100, 75, 25, 50},
        {"noFixes",          3,   0,  100, 3,  0,  0},
        {"noTerms",          0,   5,  100, 0,  5,  0},
        {"zeroLimit",        3,   4,  0,   0,  0,  7},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The last argument is the number of places held for fixes. With 120 terms, 30 fixes and a
        // limit of 100, terms get 100 - 25 = 75 and fixes 25, so 150 - 100 = 50 are dropped. With
        // 10 terms, the fixes may use more than their 25.
        const auto s =
            ContextualStringSelector::select(terms(numbered("term", row.terms)), numbered("fix", row.fixes), row.limit, 25);
        const auto* general = tagged(s, ContextualStringTag::general);
        const auto* recent = tagged(s, ContextualStringTag::recentFixes);
        EXPECT_EQ(general ? general->size() : 0u, row.general);
        EXPECT_EQ(recent ? recent->size() : 0u, row.recent);
        EXPECT_EQ(general != nullptr, row.general > 0) << "an empty tag is absent";
        EXPECT_EQ(s.droppedCount, row.dropped);
    }
    EXPECT_EQ(ContextualStringSelection::empty().stringCount(), 0);
    // A zero limit counts every given entry as dropped, usable or not.
    EXPECT_EQ(ContextualStringSelector::select(terms({"---", "a@b"}), {""}, 0, 25).droppedCount, 3);
}

TEST(ContextualStringSelector, FixAlreadyATermIsNotOfferedEvenWhenTheTermDidNotFit) {
    std::vector<BiasTerm> input = terms(numbered("term", 5));
    input.push_back({"Kelvo", false, 0});
    const auto s = ContextualStringSelector::select(input, {"kelvo", "fresh"}, 2, 1);
    EXPECT_EQ(*tagged(s, ContextualStringTag::recentFixes), (std::vector<std::string>{"fresh"}));
    EXPECT_EQ(tagged(s, ContextualStringTag::general)->size(), 1u);
    // Six terms and one new fix compete for two places, which leaves 7 - 2 = 5. The fix "kelvo"
    // repeats a term and is not counted.
    EXPECT_EQ(s.droppedCount, 5);
    EXPECT_EQ(s, ContextualStringSelector::select(input, {"kelvo", "fresh"}, 2, 1));
    EXPECT_FALSE(s == ContextualStringSelection::empty());
}

} // namespace
} // namespace quillotte
