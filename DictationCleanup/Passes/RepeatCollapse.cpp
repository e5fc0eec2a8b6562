/*
 * Drops stuttered words line by line, building each line anew from the words it keeps. At each
 * position collapseLines first asks repeatedPhraseLength whether the coming words repeat the end
 * of the kept ones, and only then compares the single word with the last kept one. Since both
 * tests look back at kept words and not at the original neighbours, a third copy goes as well.
 * Words are compared by key, while sentence ends are read from the text as written.
 */
#include "DictationCleanup/Passes/RepeatCollapse.h"

#include "DictationCleanup/Text/CleanupText.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte {
namespace {

constexpr std::size_t kLongestPhrase = 4;

// A letter said on its own: "b", "j". Not "a" and "i", which are words.
bool isSpelledLetter(std::string_view key) {
    // The size test comes first so that key[0] is not read on an empty key.
    return key.size() == 1 && key[0] >= 'a' && key[0] <= 'z' && key != "a" && key != "i";
}

} // namespace

// "not" among them: one of "not not important" dropped would turn the
// sentence round.
bool RepeatCollapse::isLegitimateDouble(std::string_view word) {
    static const std::unordered_set<std::string_view> set{
        "had",   "that",  "very", "really", "so",  "no",   "long", "ha",   "bye",  "yeah", "hey",
        "night", "again", "more", "less",   "far", "well", "run",  "went", "come", "go",   "not"};
    return set.contains(word);
}

bool RepeatCollapse::isNumberWord(std::string_view word) {
    static const std::unordered_set<std::string_view> set{
        "zero",    "oh",       "one",      "two",     "three",   "four",    "five",    "six",     "seven",
        "eight",   "nine",     "ten",      "eleven",  "twelve",  "thirteen", "fourteen", "fifteen", "sixteen",
        "seventeen", "eighteen", "nineteen", "twenty", "thirty", "forty",   "fifty",   "sixty",   "seventy",
        "eighty",  "ninety",   "hundred",  "thousand"};
    if (set.contains(word)) return true;
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool RepeatCollapse::isSpokenSymbol(std::string_view word) {
    static const std::unordered_set<std::string_view> set{"dash",     "hyphen", "minus", "dot",  "slash",
                                                          "backslash", "underscore", "star", "asterisk", "equals",
                                                          "plus",     "colon",  "pipe",  "ampersand", "hash"};
    return set.contains(word);
}

std::optional<std::size_t> RepeatCollapse::repeatedPhraseLength(const std::vector<std::string>& kept,
                                                                const std::vector<std::string>& words,
                                                                std::size_t index) {
    // Converts both whole lists on each call; collapseLines uses the other overload, whose words
    // already carry their keys.
    CleanupLine keptWords;
    for (const std::string& w : kept) keptWords.emplace_back(w);
    CleanupLine allWords;
    for (const std::string& w : words) allWords.emplace_back(w);
    return repeatedPhraseLength(keptWords, allWords, index);
}

std::optional<std::size_t> RepeatCollapse::repeatedPhraseLength(const CleanupLine& kept, const CleanupLine& words,
                                                                std::size_t index) {
    // Keeps words.size() - index from wrapping round. An index equal to the size passes, but
    // leaves a longest of 0 and so no repeat.
    if (index > words.size()) return std::nullopt;
    const std::size_t longest = std::min({kLongestPhrase, words.size() - index, kept.size()});
    if (longest < 2) return std::nullopt;
    // With "we go to" kept and "go to town" coming, longest is min(4, 3, 3) = 3; "we go to" does
    // not match, then n = 2 finds "go to" and 2 is returned.
    for (std::size_t n = longest; n >= 2; --n) {
        const std::size_t tailStart = kept.size() - n;
        bool repeats = true;
        for (std::size_t k = 0; k < n && repeats; ++k) {
            // Empty keys match nothing, not even each other. The sentence test covers each word of
            // the first copy, its last one included, so "we go. we go" stays.
            const CleanupWord& tailWord = kept[tailStart + k];
            repeats = !tailWord.key.empty() && tailWord.key == words[index + k].key &&
                      !CleanupText::endsSentence(tailWord.text);
        }
        if (!repeats) continue;
        // Each flag asks that the whole phrase be of one kind: "one two one two" stays, while
        // "room two room two" becomes "room two".
        bool allSymbols = true;
        bool allNumbers = true;
        bool allLetters = true;
        for (std::size_t k = 0; k < n; ++k) {
            allSymbols = allSymbols && isSpokenSymbol(kept[tailStart + k].key);
            allNumbers = allNumbers && isNumberWord(kept[tailStart + k].key);
            allLetters = allLetters && isSpelledLetter(kept[tailStart + k].key);
        }
        // A number or a code read out digit by digit or letter by letter repeats; collapsed, it would lose them.
        if (!allSymbols && !allNumbers && !allLetters) return n;
    }
    return std::nullopt;
}

RepeatCollapseResult RepeatCollapse::collapse(std::string_view text) {
    CleanupLines lines = CleanupLines::of(text);
    // Hands the text back exactly as it came, without a round trip through lines.
    if (lines.wordCount() < 2) return RepeatCollapseResult{std::string(text), 0};
    const std::size_t removed = collapseLines(lines);
    return RepeatCollapseResult{lines.text(), removed};
}

std::size_t RepeatCollapse::collapseLines(CleanupLines& lines) {
    if (lines.wordCount() < 2) return 0;
    std::size_t removed = 0;
    for (CleanupLine& words : lines.lines) {
        // Starts empty for each line, which is what keeps a repeat from matching across a line
        // break.
        CleanupLine kept;
        kept.reserve(words.size());
        std::size_t i = 0;
        while (i < words.size()) {
            // The repeated words never enter `kept`, so the next round compares with the same
            // tail: "to go to go to go" keeps 2 words and removes 4.
            if (const auto n = repeatedPhraseLength(kept, words, i)) {
                i += *n;
                removed += *n;
                continue;
            }
            CleanupWord& word = words[i];
            bool keep = true;
            if (!kept.empty() && !CleanupText::endsSentence(kept.back().text)) {
                const std::string& lastKey = kept.back().key;
                // "five five", "k k": the repeat is the number or the spelling; dropped, it would change it.
                if (!lastKey.empty() && lastKey == word.key && !isLegitimateDouble(word.key) &&
                    !isSpokenSymbol(word.key) && !isNumberWord(word.key) && !isSpelledLetter(word.key))
                    keep = false;
            }
            if (keep) {
                // The moved-from word is not read again: later steps look ahead from the next
                // index and look back through `kept`.
                kept.push_back(std::move(word));
            } else {
                ++removed;
            }
            ++i;
        }
        words = std::move(kept);
    }
    return removed;
}

} // namespace quillotte
