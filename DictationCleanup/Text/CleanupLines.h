#pragma once

#include "DictationCleanup/Text/CleanupWord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// A text as the word passes of one clean-up hand it on to each other: its
// lines (cut at each LF, a CR LF pair counting as one), each the list of its
// words. Its text has the words of a line joined with one space and the lines
// joined with LF, which is what each pass would make of it on its own.
struct CleanupLines {
    std::vector<CleanupLine> lines;

    static CleanupLines of(std::string_view text);

    std::string text() const;
    std::size_t wordCount() const;
    // Every word in text order, the lines run together.
    CleanupLine allWords() const;
    // A run of empty lines becomes one, and empty lines at both ends go: what
    // CleanupText::normalizeSpacing makes of the text.
    void normalizeBlankLines();

    friend bool operator==(const CleanupLines&, const CleanupLines&) = default;
};

} // namespace quillotte
