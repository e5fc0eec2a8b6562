#pragma once

#include "DictationCore/Support/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillotte {

// Looks through past dictations for spans of the raw transcript that sound
// like a personal dictionary term without being it, and proposes them as
// mishearing rules, ranked by a confidence between 0 and 1. Three steps the
// caller runs in order: mine the candidates, ask its spelling knowledge which
// of their words (vocabulary) are ordinary words, then filter and rank them
// (suggestions). Pure; safe on any thread.
struct MishearingMiner {
    struct Term {
        std::string text;
        bool isStarred = false;
        std::int64_t usageCount = 0;

        friend bool operator==(const Term& a, const Term& b);
    };

    struct Dictation {
        Uuid identifier;
        std::string rawTranscript;
        // The user's final text when one was observed, else the inserted text.
        std::string cleanedText;

        friend bool operator==(const Dictation& a, const Dictation& b);
    };

    // A heard-to-meant pair in key form (personalizationKey of both).
    struct PairKey {
        std::string heard;
        std::string meant;

        static PairKey normalized(std::string_view heard, std::string_view meant);

        friend bool operator==(const PairKey&, const PairKey&) = default;
    };

    struct Candidate {
        // One word, or two words joined by one space, as written.
        std::string heard;
        // The term's text, unchanged.
        std::string meant;
        std::set<Uuid> dictationIdentifiers;
        bool isStarredTerm = false;
        // The phonetic keys were identical rather than one edit apart.
        bool keysMatchExactly = false;
        // Characters of the shorter of the two phonetic keys.
        std::int64_t keyLength = 0;
        // The term itself was written in that dictation or an earlier one.
        bool termAppearsNearby = false;

        std::int64_t evidenceCount() const { return static_cast<std::int64_t>(dictationIdentifiers.size()); }

        friend bool operator==(const Candidate& a, const Candidate& b);
    };

    struct Suggestion {
        std::string heard;
        std::string meant;
        std::int64_t evidenceCount = 0;
        double confidence = 0;

        friend bool operator==(const Suggestion& a, const Suggestion& b);
    };

    // Candidates by evidence, larger first, then by heard text (scalar order).
    static std::vector<Candidate> mine(const std::vector<Term>& terms, const std::vector<Dictation>& dictations);

    // The words of every candidate's heard and meant texts, as written.
    static std::unordered_set<std::string> vocabulary(const std::vector<Candidate>& candidates);

    // At most `limit` suggestions by confidence, then evidence, then heard
    // text. `knownWords` compare lower-cased; pairs in `excludedPairs` (made
    // with PairKey::normalized) are never suggested again. A heard text of
    // known words is kept only near the term and for a phonetic key of at
    // least 5 characters.
    static std::vector<Suggestion> suggestions(const std::vector<Candidate>& candidates,
                                               const std::unordered_set<std::string>& knownWords,
                                               const std::unordered_set<PairKey>& excludedPairs, std::int64_t limit);
    static std::vector<Suggestion> suggestions(const std::vector<Term>& terms, const std::vector<Dictation>& dictations,
                                               const std::unordered_set<std::string>& knownWords,
                                               const std::unordered_set<PairKey>& excludedPairs, std::int64_t limit);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::MishearingMiner::PairKey> {
    std::size_t operator()(const quillotte::MishearingMiner::PairKey& k) const noexcept;
};
