/*
 * Turns text into lists of words per line and back again. `of` and `text` are a pair: the round
 * trip keeps the line breaks but reduces the white space between words to one space.
 */
#include "DictationCleanup/Text/CleanupLines.h"

#include "DictationCleanup/Text/CleanupText.h"

namespace quillotte {

CleanupLines CleanupLines::of(std::string_view text) {
    CleanupLines result;
    for (const std::string& line : CleanupText::lines(text)) result.lines.push_back(cleanupWords(line));
    return result;
}

std::string CleanupLines::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes between lines only, so an empty last line still shows as a final LF.
        if (i > 0) out += '\n';
        out += joinedText(lines[i]);
    }
    return out;
}

std::size_t CleanupLines::wordCount() const {
    std::size_t count = 0;
    for (const CleanupLine& line : lines) count += line.size();
    return count;
}

CleanupLine CleanupLines::allWords() const {
    CleanupLine words;
    words.reserve(wordCount());
    for (const CleanupLine& line : lines) words.insert(words.end(), line.begin(), line.end());
    return words;
}

void CleanupLines::normalizeBlankLines() {
    std::vector<CleanupLine> kept;
    kept.reserve(lines.size());
    bool lastWasEmpty = false;
    for (CleanupLine& line : lines) {
        // Skipping empty lines while nothing is kept removes the leading ones; a run at the end
        // shrinks to one, which the pop below removes.
        if (line.empty() && (lastWasEmpty || kept.empty())) continue;
        lastWasEmpty = line.empty();
        kept.push_back(std::move(line));
    }
    if (!kept.empty() && kept.back().empty()) kept.pop_back();
    lines = std::move(kept);
}

} // namespace quillotte
