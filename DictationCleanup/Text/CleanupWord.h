#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// A word as written together with its comparison form (CleanupText's
// normalizedWord), worked out once: the passes of one clean-up hand these on
// to each other instead of trimming and lower-casing every word again in each
// pass. A pass that rewrites a word goes through `rewrite`, so the two never
// disagree.
struct CleanupWord {
    std::string text;
    std::string key;

    CleanupWord() = default;
    explicit CleanupWord(std::string written);

    void rewrite(std::string written);
    // Appends a clause or sentence mark. Such marks are trimmed from the
    // comparison form, so it stays as it is.
    void appendMark(std::string_view mark);
    // Drops the last byte, a clause or sentence mark; the form stays.
    void dropFinalMark();

    friend bool operator==(const CleanupWord&, const CleanupWord&) = default;
};

using CleanupLine = std::vector<CleanupWord>;

// The words of a text as CleanupText::words splits it.
CleanupLine cleanupWords(std::string_view text);
// The words as written, joined with one space.
std::string joinedText(const CleanupLine& words);
std::vector<std::string> writtenWords(const CleanupLine& words);

} // namespace quillotte
