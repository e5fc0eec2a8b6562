#pragma once

#include "DictationCore/Personalization/KnownWordTest.h"
#include "DictationCore/Personalization/ReplacementRule.h"
#include "DictationCore/Support/Uuid.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// One replacement the engine made.
struct AppliedReplacement {
    Uuid ruleID;
    // The replaced span as it stood: one word, or the words of a phrase or a
    // joined pair with the separators between them.
    std::string matched;
    std::string replacement;
    bool wasFuzzy = false;

    friend bool operator==(const AppliedReplacement& a, const AppliedReplacement& b);
};

struct ReplacementResult {
    std::string text;
    // Exact matches in text order, then fuzzy single words, then fuzzy joined
    // pairs, each in word order.
    std::vector<AppliedReplacement> applied;

    friend bool operator==(const ReplacementResult& a, const ReplacementResult& b);
};

// Puts the personal dictionary to work on a text: exact matches of the rules'
// words (ignoring case, leftmost and longest; a match of one word with marks
// around it, such as ".NET" or "C#", is not taken for its bare word, which
// is an ordinary one), and for one-word rules that
// allow it, near misses of a single word or that word split in two. Words the
// known-word test accepts, words of any enabled rule, and a match said with
// an ending or as a possessive ("kelvos", "kelvo's") are never replaced
// fuzzily, nor joined when both halves of the pair are known words. Pure;
// safe on any thread.
struct ReplacementEngine {
    // The exact pass alone.
    static ReplacementResult apply(std::string_view text, const std::vector<ReplacementRule>& rules);

    // The exact pass, then (when `allowsFuzzy`) the fuzzy pass on its text
    // with distance 1 and words of at least 4 characters.
    static ReplacementResult applyWithPhrases(std::string_view text, const std::vector<ReplacementRule>& rules,
                                              bool allowsFuzzy, const KnownWordPredicate& isKnownWord = {});

    // The fuzzy pass alone.
    static ReplacementResult applyFuzzy(std::string_view text, const std::vector<ReplacementRule>& rules,
                                        int maxDistance, int minimumLength,
                                        const KnownWordPredicate& isKnownWord = {});

    static std::size_t resultCount(const ReplacementResult& result) { return result.applied.size(); }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::AppliedReplacement> {
    std::size_t operator()(const quillotte::AppliedReplacement& r) const noexcept;
};
