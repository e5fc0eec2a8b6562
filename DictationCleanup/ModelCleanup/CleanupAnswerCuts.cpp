/*
 * Works out where a language model's answer has to be cut, without cutting it: the functions
 * return byte offsets into the answer, or nothing when there is no clear case. For the start,
 * echoedText decides on normalised text whether the answer repeats what stands before the cursor,
 * echoEnd carries that finding back to an offset in the raw answer, and echoProblem words it as a
 * message. For the end, addedEndingStart works on its own, aligning the answer's words with the
 * spoken ones in order. No state is kept between calls.
 */
#include "DictationCleanup/ModelCleanup/CleanupAnswerCuts.h"

#include "DictationCleanup/ModelCleanup/CleanupAnswerContentChecks.h"

#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace quillotte {
namespace {

bool isLetterOrNumber(std::string_view character) { return isLetter(character) || isNumber(character); }

std::string trimSpacesAndTabs(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// `text` begins with the characters of `prefix` (both NFC) and goes on, if at
// all, with a character that is neither a letter nor a number.
bool beginsAtWordBoundary(std::string_view text, std::string_view prefix) {
    // A byte match alone is not enough, since a combining mark after the prefix would belong to
    // its last character. With the prefix "cat", "cat, then" passes and "cats" does not.
    if (!text.starts_with(prefix) || !isCharacterBoundary(text, prefix.size())) return false;
    if (text.size() == prefix.size()) return true;
    const std::optional<ByteRange> next = firstCharacterRange(text.substr(prefix.size()));
    return !next || !isLetterOrNumber(next->of(text.substr(prefix.size())));
}

// Word pieces in NFC, so that pieces in another normal form still match.
std::vector<std::string> canonicalPieces(std::string_view word) {
    std::vector<std::string> pieces = CleanupAnswerContentChecks::wordPieces(word);
    for (std::string& piece : pieces) piece = nfc(piece);
    return pieces;
}

// One comparable part of an input word. A filler may be left over after the last match; a
// droppable piece, which includes the fillers, may be absent from the answer without counting as
// missing.
struct InputPiece {
    std::string text;
    bool filler = false;
    bool droppable = false;
};

// The text is a view into the answer, which must outlive it; the end is a byte offset in that same
// answer, usable directly as a cut.
struct AnswerWord {
    std::string_view text;
    std::size_t end = 0;
};

std::vector<AnswerWord> answerWords(std::string_view answer) {
    std::vector<AnswerWord> words;
    const std::vector<ByteRange> ranges = characterRanges(answer);
    std::size_t i = 0;
    while (i < ranges.size()) {
        while (i < ranges.size() && isWhiteSpace(ranges[i].of(answer))) ++i;
        if (i == ranges.size()) break;
        const std::size_t begin = ranges[i].begin;
        while (i < ranges.size() && !isWhiteSpace(ranges[i].of(answer))) ++i;
        const std::size_t end = ranges[i - 1].end;
        words.push_back({answer.substr(begin, end - begin), end});
    }
    return words;
}

} // namespace

std::string CleanupAnswerCuts::echoForm(std::string_view text) {
    // NFC comes last because lower-casing can leave text that is no longer normalised.
    return nfc(CleanupText::joined(CleanupText::words(CleanupText::lowercased(text)), " "));
}

std::optional<std::string> CleanupAnswerCuts::echoedText(std::string_view answer, std::string_view input,
                                                         std::string_view alreadyWritten) {
    const std::string w = echoForm(alreadyWritten);
    if (w.empty()) return std::nullopt;
    const std::string o = echoForm(answer);
    const std::string i = echoForm(input);
    const std::size_t total = characterCount(w);
    // The whole text is tried first, then ever shorter tails, so the longest echo wins. With 45
    // characters the lengths are 45 down to 40; with 40 or fewer only the whole text is tried, as
    // a short tail could match by chance.
    std::vector<std::size_t> lengths{total};
    if (total > echoWindow)
        for (std::size_t length = total - 1; length >= echoWindow; --length) lengths.push_back(length);
    for (std::size_t length : lengths) {
        const std::string s = trimSpacesAndTabs(characterSuffix(w, length));
        if (s.empty()) continue;
        // If the input opens with the same words, the speaker said them again and they must stay.
        if (beginsAtWordBoundary(o, s) && !beginsAtWordBoundary(i, s)) return s;
    }
    return std::nullopt;
}

std::optional<std::size_t> CleanupAnswerCuts::echoEnd(std::string_view answer, std::string_view input,
                                                      std::string_view alreadyWritten) {
    const std::optional<std::string> echoed = echoedText(answer, input, alreadyWritten);
    if (!echoed) return std::nullopt;
    const std::string& s = *echoed;
    // The echo is lower-cased and normalised, so its length does not fit the raw answer; both are
    // walked together instead. For the echo "hello world" and the answer "Hello  World again", one
    // space consumes both blanks and the result is 12, just before the blank ahead of "again". Any
    // mismatch gives nothing rather than a doubtful offset.
    const std::vector<ByteRange> ranges = characterRanges(answer);
    std::size_t place = 0; // index into ranges
    while (place < ranges.size() && isWhiteSpace(ranges[place].of(answer))) ++place;
    std::size_t position = 0; // byte offset into s
    while (position < s.size()) {
        if (place == ranges.size()) return std::nullopt;
        if (s[position] == ' ') {
            if (!isWhiteSpace(ranges[place].of(answer))) return std::nullopt;
            while (place < ranges.size() && isWhiteSpace(ranges[place].of(answer))) ++place;
            ++position;
            continue;
        }
        const std::string lower = nfc(CleanupText::lowercased(ranges[place].of(answer)));
        if (s.compare(position, lower.size(), lower) != 0) return std::nullopt;
        position += lower.size();
        ++place;
    }
    return place == ranges.size() ? answer.size() : ranges[place].begin;
}

std::optional<std::string> CleanupAnswerCuts::echoProblem(std::string_view input, std::string_view answer,
                                                          const std::optional<std::string>& alreadyWritten) {
    if (!alreadyWritten) return std::nullopt;
    const std::optional<std::string> echoed = echoedText(answer, input, *alreadyWritten);
    if (!echoed) return std::nullopt;
    return fmt::format("output repeats {} character(s) written before the cursor", characterCount(*echoed));
}

// Input pieces are matched greedily and in order; the first answer word that fails starts the
// suspected ending. For "send the report today" and "Send the report today. Thanks everyone." the
// result is 22, just after "today.".
std::optional<std::size_t> CleanupAnswerCuts::addedEndingStart(std::string_view input, std::string_view answer,
                                                               const std::vector<std::string>& meantWords) {
    const std::vector<std::string> inputWords = CleanupText::words(input);
    const std::vector<std::size_t> fillerPositions = RestartDetection::fillerIndices(inputWords);
    const std::set<std::size_t> fillers(fillerPositions.begin(), fillerPositions.end());
    std::set<std::size_t> restartPositions;
    for (const RestartSpan& span : RestartDetection::restarts(inputWords)) {
        for (std::size_t k = span.abandoned.lower; k < span.abandoned.upper; ++k) restartPositions.insert(k);
        for (std::size_t k = span.marker.lower; k < span.marker.upper; ++k) restartPositions.insert(k);
    }
    std::vector<InputPiece> pieces;
    for (std::size_t k = 0; k < inputWords.size(); ++k) {
        for (std::string& text : canonicalPieces(inputWords[k])) {
            // Pieces with digits are skipped on both sides, so "20" written for a spoken "twenty"
            // does not start an ending.
            if (hasNumberCharacter(text)) continue;
            InputPiece piece;
            piece.filler = fillers.contains(k) || RestartDetection::fillerSounds().contains(text);
            piece.droppable = piece.filler || restartPositions.contains(k) ||
                              CleanupAnswerContentChecks::leadInWords().contains(text);
            piece.text = std::move(text);
            pieces.push_back(std::move(piece));
        }
    }
    if (pieces.empty()) return std::nullopt;

    // Normalised like the pieces, so that a corrected mishearing is not taken for an added word.
    std::unordered_set<std::string> meant;
    for (const std::string& word : meantWords)
        meant.insert(nfc(CleanupText::lowercased(CleanupText::trimmingPunctuation(word))));

    std::size_t cursor = 0;
    std::vector<bool> matched(pieces.size(), false);
    std::vector<std::string> pending;
    std::optional<std::size_t> lastMatchEnd;
    bool anyMatched = false;
    for (const AnswerWord& word : answerWords(answer)) {
        std::vector<std::string> texts;
        for (std::string& text : canonicalPieces(word.text))
            if (!hasNumberCharacter(text) && !meant.contains(text)) texts.push_back(std::move(text));
        // Once one word has failed, all later pieces are collected too, even those that would
        // match again.
        if (!pending.empty()) {
            pending.insert(pending.end(), texts.begin(), texts.end());
            continue;
        }
        if (texts.empty()) continue;
        std::vector<std::size_t> found;
        std::size_t from = cursor;
        // Every piece of a hyphenated word must be found, in order, before any is marked; a
        // partial find leaves the cursor where it was.
        for (const std::string& text : texts) {
            std::size_t at = from;
            while (at < pieces.size() && pieces[at].text != text) ++at;
            if (at == pieces.size()) break;
            found.push_back(at);
            from = at + 1;
        }
        if (found.size() == texts.size()) {
            for (std::size_t at : found) matched[at] = true;
            cursor = found.back() + 1;
            lastMatchEnd = word.end;
            anyMatched = true;
        } else {
            pending = std::move(texts);
        }
    }
    if (!anyMatched || pending.empty()) return std::nullopt;
    // Spoken words other than fillers are still unmatched here, so the tail may be a rewording of
    // them and not an addition.
    for (std::size_t k = cursor; k < pieces.size(); ++k)
        if (!pieces[k].filler) return std::nullopt;

    std::map<std::string, std::size_t> unmatched;
    std::map<std::string, std::size_t> droppable;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (!matched[k]) ++unmatched[pieces[k].text];
        if (pieces[k].droppable) ++droppable[pieces[k].text];
    }
    // Counted per text: a word unmatched three times with one droppable occurrence adds two.
    std::size_t missing = 0;
    for (const auto& [text, count] : unmatched) {
        const std::size_t drop = droppable[text];
        if (count > drop) missing += count - drop;
    }
    // The division is whole, so below 20 pieces no word may be missing, and with 45 two may.
    // Beyond that the alignment is too poor to justify a cut.
    if (missing > pieces.size() / 20) return std::nullopt;
    // Each pending piece uses up one unmatched spoken piece. Only a piece with none left proves an
    // addition; if all are covered, words were merely moved and nothing is cut.
    for (const std::string& text : pending) {
        auto it = unmatched.find(text);
        if (it == unmatched.end() || it->second == 0) return lastMatchEnd;
        --it->second;
    }
    return std::nullopt;
}

} // namespace quillotte
