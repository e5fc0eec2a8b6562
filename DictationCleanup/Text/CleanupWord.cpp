/*
 * Splits text into words paired with their comparison keys and joins the written forms back into
 * text.
 */
#include "DictationCleanup/Text/CleanupWord.h"

#include "DictationCleanup/Text/CleanupText.h"

namespace quillotte {

// Reads the member because the parameter is already moved from; text must stay declared before
// key.
CleanupWord::CleanupWord(std::string written) : text(std::move(written)), key(CleanupText::normalizedWord(text)) {}

void CleanupWord::rewrite(std::string written) {
    text = std::move(written);
    key = CleanupText::normalizedWord(text);
}

void CleanupWord::appendMark(std::string_view mark) { text += mark; }

void CleanupWord::dropFinalMark() {
    // Takes off one byte, so a multi-byte mark such as … would be cut mid-character.
    if (!text.empty()) text.pop_back();
}

CleanupLine cleanupWords(std::string_view text) {
    CleanupLine words;
    for (std::string& word : CleanupText::words(text)) words.emplace_back(std::move(word));
    return words;
}

std::string joinedText(const CleanupLine& words) {
    std::size_t size = 0;
    // Counts a space for each word, one to spare: "a" and "bc" reserve 5 bytes and fill 4.
    for (const CleanupWord& word : words) size += word.text.size() + 1;
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ' ';
        out += words[i].text;
    }
    return out;
}

std::vector<std::string> writtenWords(const CleanupLine& words) {
    std::vector<std::string> out;
    out.reserve(words.size());
    for (const CleanupWord& word : words) out.push_back(word.text);
    return out;
}

} // namespace quillotte
