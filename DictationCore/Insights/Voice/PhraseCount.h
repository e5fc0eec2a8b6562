#pragma once

#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quillotte {

// A run of two or three words and how often it occurs across the user's
// dictated texts; the best one is the user's catchphrase.
struct PhraseCount {
    std::string phrase; // lower-cased words joined by single spaces
    std::int64_t count = 0;

    // Counts every two- and three-word window, leaving out windows with a
    // number, windows of stop words only and windows with a name, keeps those
    // seen at least `minimumCount` times and picks the best: higher count,
    // then more content words, then fewer words, then text order.
    static std::optional<PhraseCount> catchphrase(std::span<const std::string> texts, std::int64_t minimumCount,
                                                  const std::unordered_set<std::string>& stopWords);
    // Lower-cased words that the texts write with a capital (after the first
    // word of a text) and never in lower case.
    static std::unordered_set<std::string> properNames(std::span<const std::string> texts);
    // The phrase split at spaces, empty pieces dropped.
    static std::int64_t wordCount(std::string_view phrase);

    friend bool operator==(const PhraseCount& a, const PhraseCount& b) {
        return a.count == b.count && canonicallyEqual(a.phrase, b.phrase);
    }
    friend std::ostream& operator<<(std::ostream& os, const PhraseCount& p) { return os << p.phrase << "x" << p.count; }
};

} // namespace quillotte
