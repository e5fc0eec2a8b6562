/*
 * Carries a spoken edit of selected text from what was heard to what may be pasted. isRealSpeech
 * filters out noise, classifyIntent tells an instruction from a replacement word, and prompt words
 * the request accordingly. checkReply then unwraps the reply and hands it to checkRewrite, which
 * names the first reason to turn it down. sentenceReplacement covers the user who repeats part of
 * the sentence with a new word in it, and needs no reply at all. Nothing here keeps state between
 * calls.
 */
#include "DictationCleanup/EditByVoice/EditByVoiceTemplate.h"

#include "DictationCleanup/Commands/SelectionCommand.h"
#include "DictationCleanup/EditByVoice/RewriteFacts.h"
#include "DictationCleanup/ModelCleanup/CleanupPostChecks.h"
#include "DictationCleanup/ModelCleanup/PreambleStripper.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"
#include "DictationCore/Text/Words/TextNormalizer.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <fmt/format.h>

#include <vector>

namespace quillotte {

namespace {

using Rejection = EditByVoiceTemplate::Rejection;

// Apostrophes are missing here on purpose of the result: a replacement such as "dogs'" keeps its
// last mark when it is cleaned.
bool isEdgePunctuation(UnicodeScalar c) {
    switch (c) {
    case U'.':
    case U',':
    case U';':
    case U':':
    case U'!':
    case U'?':
    case U'\u2026':
    case U'"':
    case U'\u201C':
    case U'\u201D':
        return true;
    default:
        return false;
    }
}

// Takes in both apostrophes, which isEdgePunctuation leaves alone, so a word in single quotes gets
// the same key as the bare word.
bool isComparisonPunctuation(UnicodeScalar c) {
    switch (c) {
    case U'.':
    case U',':
    case U';':
    case U':':
    case U'!':
    case U'?':
    case U'\u2019':
    case U'\'':
    case U'"':
    case U'\u201C':
    case U'\u201D':
        return true;
    default:
        return false;
    }
}

bool isBlank(UnicodeScalar c) { return isHorizontalWhiteSpace(c); }

bool isNotLetterDigitOrBlank(UnicodeScalar c) { return !(isLetter(c) || isDecimalDigit(c) || isBlank(c)); }

std::string trim(std::string_view text) { return trimmingWhiteSpaceAndNewlines(text); }

std::vector<std::string> wordsOf(std::string_view text) { return WordTokenizer::tokenize(text).words; }

// Only the ends are trimmed, so marks inside a word stay: "Don't," becomes "don't".
std::string normalisedWord(std::string_view word) { return trimmingScalars(lowercased(word), isEdgePunctuation); }

// Gives one entry for each word, even one that trims to nothing, so an index here is also an index
// into wordsOf for the same text.
std::vector<std::string> normalisedWords(std::string_view text) {
    std::vector<std::string> out;
    for (const std::string& w : wordsOf(text)) out.push_back(normalisedWord(w));
    return out;
}

} // namespace

// Entries must be in lower case, since the words looked up have been through normalisedWord.
const std::set<std::string, std::less<>>& EditByVoiceTemplate::instructionVerbs() {
    static const std::set<std::string, std::less<>> verbs{
        "make", "change", "capitalise", "capitalize", "remove",  "delete",  "add",    "replace",
        "turn", "put",    "fix",        "spell",      "rewrite", "shorten", "expand", "translate"};
    return verbs;
}

// Compared with the whole transcript after isRealSpeech has lowered it and trimmed its ends, so
// entries are in lower case without outer marks. "[BLANK_AUDIO]" matches "blank_audio" because the
// inner underscore is not trimmed.
const std::set<std::string, std::less<>>& EditByVoiceTemplate::nothingHeardPhrases() {
    static const std::set<std::string, std::less<>> phrases{"thank you",
                                                            "thanks",
                                                            "thanks for watching",
                                                            "thank you for watching",
                                                            "you",
                                                            "bye",
                                                            "the",
                                                            "uh",
                                                            "um",
                                                            "music",
                                                            "blank_audio",
                                                            "silence"};
    return phrases;
}

std::string_view EditByVoiceTemplate::sentence(Rejection rejection) {
    switch (rejection) {
    case Rejection::emptySelection:
        return "Select some text first.";
    case Rejection::emptyInstruction:
        return "Nothing heard. Hold the keys and say what to change.";
    case Rejection::emptyReplacement:
        return "The model returned nothing. Nothing was changed.";
    case Rejection::tooShort:
        return "That rewrite dropped too much. Nothing was changed.";
    case Rejection::tooLong:
        return "That rewrite added too much. Nothing was changed.";
    case Rejection::looksLikeRefusal:
        return "The model would not do that. Nothing was changed.";
    case Rejection::addedFacts:
        return "That rewrite added something you did not say. Nothing was changed.";
    case Rejection::sameWord:
        return "That came back as the same word. Try spelling it out.";
    case Rejection::unclear:
        return "I could not tell if that was a replacement or an instruction. Nothing was changed.";
    case Rejection::notCaught:
        return "Did not catch that. Say it again, or spell it out.";
    case Rejection::sentenceUnchanged:
        return "That was the same sentence. Say just the new word.";
    case Rejection::sayTheWord:
        return "Say just the word you want, not the sentence.";
    }
    // The switch has no default, so a compiler can warn when a new rejection lacks its sentence; a
    // value outside the cases gives an empty one.
    return {};
}

// Wider than a verb as the first word: that rule pasted most instructions said
// over a short selection in place of the user's words (2 of the test's 10 read
// right, against 8 of 10 with the polite openings and style requests).
bool EditByVoiceTemplate::looksLikeInstruction(std::string_view text) {
    std::vector<std::string> words = wordsOf(text);
    for (std::string& w : words) w = normalisedWord(w);
    if (words.empty()) return false;
    // "please fix the typo", "can you make it shorter"
    std::size_t verb = 0;
    if (words[0] == "please")
        verb = 1;
    else if (words.size() >= 2 && (words[0] == "can" || words[0] == "could") && words[1] == "you")
        verb = 2;
    // `verb` can equal the number of words: "please" alone gives index 1 of one word, and the
    // bounds test stops the read past the end.
    if (verb < words.size() && instructionVerbs().contains(words[verb])) return true;
    // "blue instead" asks for a change, while "instead" alone may be the word the user wants.
    if (words.size() >= 2 && words.back() == "instead") return true;
    // "shorter", "more formal", "in French"
    return RewriteFacts::isStyleRequest(text);
}

// True means an instruction, false a replacement for the selection, and no value that nothing
// usable was said.
std::optional<bool> EditByVoiceTemplate::classifyIntent(std::string_view selection, std::string_view spoken) {
    const std::size_t selected = wordsOf(selection).size();
    // Only a selection of one to three words can be replaced by saying another. This test comes
    // first, so silence over a longer selection still counts as an instruction, and checkReply
    // rejects it as an empty one.
    if (selected == 0 || selected > 3) return true;
    if (looksLikeInstruction(spoken)) {
        // "formal" said over a selected "casual" is the word meant instead.
        const bool styleOverStyle = RewriteFacts::isStyleWording(selection) && RewriteFacts::isStyleWording(spoken);
        if (!styleOverStyle) return true;
    }
    if (wordsOf(spoken).empty()) return std::nullopt;
    return false;
}

std::string EditByVoiceTemplate::prompt(std::string_view selection, std::string_view spoken, bool isInstruction) {
    // Both texts are passed as arguments and not as part of the format, so braces in the user's
    // words are not read as fields.
    if (isInstruction)
        return fmt::format("SELECTED TEXT:\n{}\n\nINSTRUCTION:\n{}\n\nREWRITTEN TEXT:", selection, spoken);
    // The numbered fields let the selection appear three times from one argument.
    return fmt::format("The user is replacing the word \"{0}\".\n\nWHAT THEY SAID:\n{1}\n\nWrite only the replacement "
                       "for \"{0}\". Not a sentence, not punctuation, and never \"{0}\" itself.\n\nREPLACEMENT:",
                       selection, spoken);
}

// Removes at most one pair of quotes, the first in the list that fits, so quotes nested inside it
// stay.
std::string EditByVoiceTemplate::stripWrapping(std::string_view reply) {
    const std::string text = trim(PreambleStripper::strip(reply).text);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> pairs{
        {{"\"", "\""}, {"\u201C", "\u201D"}, {"'", "'"}, {"\u2018", "\u2019"}}};
    if (characterCount(text) >= 2) {
        for (const auto& [open, close] : pairs) {
            // The size test keeps one mark from serving as both the opening and the closing one. A
            // reply of just two quotes passes and becomes empty, which checkReply reports as an
            // empty replacement.
            if (text.starts_with(open) && text.ends_with(close) && text.size() >= open.size() + close.size())
                return trim(std::string_view(text).substr(open.size(), text.size() - open.size() - close.size()));
        }
    }
    return text;
}

// No value means that the rewrite may be used. The tests run in order and the first that fails
// decides which sentence the user gets.
std::optional<Rejection> EditByVoiceTemplate::checkRewrite(std::string_view reply, std::string_view selection,
                                                           std::string_view instruction,
                                                           const platform::Thesaurus* thesaurus) {
    const std::string trimmed = trim(reply);
    if (trimmed.empty()) return Rejection::emptyReplacement;
    // The checks beyond the refusal, length and added-word tests keep a reply from pasting over the user's text
    // what they did not say, or without a fact they wrote; a selection that itself opens like a refusal is no refusal.
    if (CleanupPostChecks::opensWithRefusal(trimmed) && !RewriteFacts::echoesSelection(trimmed, selection))
        return Rejection::looksLikeRefusal;
    // An answer addressed to the user is never pasted, however short.
    if (RewriteFacts::isChatAnswer(trimmed, selection)) return Rejection::addedFacts;
    const std::size_t selectedWords = wordsOf(selection).size();
    // Must come before the length test below, which returns early for the short selections this
    // one is about.
    if (selectedWords >= 1 && selectedWords <= 3 &&
        SelectionRewriteCheck::isUnchanged(trimmed, selection, looksLikeInstruction(instruction)))
        return Rejection::sameWord;
    const std::size_t n = characterCount(trim(selection));
    // In a short text one new word swings the ratio widely: "cat" to "hippopotamus" is already
    // 4.0. Selections under 20 characters therefore skip the length and fact tests, and the
    // division never sees zero.
    if (n < 20) return std::nullopt;
    const double r = double(characterCount(trimmed)) / double(n);
    // For a selection of 100 characters, replies of 40 to 300 pass, 39 is too short and 301 too
    // long.
    if (r < 0.4) return Rejection::tooShort;
    if (r > 3.0) return Rejection::tooLong;
    if (!RewriteFacts::addedFacts(trimmed, selection, instruction, thesaurus).empty()) return Rejection::addedFacts;
    // A name, number, date or decision of the selection that is gone.
    if (!RewriteFacts::droppedFacts(trimmed, selection, instruction).empty()) return Rejection::tooShort;
    return std::nullopt;
}

// Exactly one half of the result is set: the cleaned reply or the reason against it.
EditByVoiceTemplate::ReplyCheck EditByVoiceTemplate::checkReply(std::string_view reply, std::string_view selection,
                                                                std::string_view instruction,
                                                                const platform::Thesaurus* thesaurus) {
    if (trim(selection).empty()) return {std::nullopt, Rejection::emptySelection};
    if (trim(instruction).empty()) return {std::nullopt, Rejection::emptyInstruction};
    // Unwrapping comes first, so that a preamble or quotes around the reply do not count towards
    // its length or hide a refusal.
    std::string cleaned = stripWrapping(reply);
    if (cleaned.empty()) return {std::nullopt, Rejection::emptyReplacement};
    if (auto rejection = checkRewrite(cleaned, selection, instruction, thesaurus)) return {std::nullopt, rejection};
    return {std::move(cleaned), std::nullopt};
}

std::string EditByVoiceTemplate::lettersAndDigits(std::string_view text) {
    std::string out;
    for (UnicodeScalar c : decodeScalars(text))
        if (isLetter(c) || isDecimalDigit(c)) appendScalar(out, c);
    return out;
}

bool EditByVoiceTemplate::isRealSpeech(std::string_view transcript) {
    const std::string trimmed = trim(transcript);
    // A transcript of marks alone, such as "...", holds no letter or digit and is not speech.
    if (trimmed.empty() || lettersAndDigits(trimmed).empty()) return false;
    // The first trim stops at blanks, so a second one is needed: "- thanks" becomes " thanks" and
    // then "thanks". Only a transcript that consists wholly of a listed phrase is refused; "thanks
    // for the book" is kept.
    const std::string core =
        trimmingHorizontalWhiteSpace(trimmingScalars(lowercased(trimmed), isNotLetterDigitOrBlank));
    return !nothingHeardPhrases().contains(core);
}

// Outer blanks go first because they would shield the marks, and the last trim takes blanks that
// stood behind a mark: " cat . " becomes "cat .", then "cat ", then "cat".
std::string EditByVoiceTemplate::cleanReplacement(std::string_view heard) {
    return trim(trimmingScalars(trim(heard), isEdgePunctuation));
}

std::string EditByVoiceTemplate::comparisonKey(std::string_view text) {
    return trimmingScalars(trim(lowercased(text)), isComparisonPunctuation);
}

// The limit counts the characters of the collapsed text, without the quotes and the ellipsis: with
// a limit of 5, "abcdefg" shows as its first five letters and an ellipsis.
std::string EditByVoiceTemplate::quotedPreview(std::string_view text, std::size_t limit) {
    const std::string collapsed = TextNormalizer::collapsingWhitespace(text);
    if (characterCount(collapsed) <= limit) return fmt::format("\u201C{}\u201D", collapsed);
    return fmt::format("\u201C{}\u2026\u201D", characterPrefix(collapsed, limit));
}

// Slides the n spoken words along the sentence and looks for a place where they differ only inside
// the selection. With "cat" selected in "the cat sat down" and "the dog sat" spoken, the first
// window is "the cat sat". The selection stands at position 1 and the only difference is at 1, so
// the result is built from "dog".
EditByVoiceTemplate::SentenceMatch
EditByVoiceTemplate::sentenceReplacement(std::string_view spoken, std::string_view selection, std::string_view sentence,
                                         const std::set<std::string>& dictionaryWords,
                                         const ReplacementCapital::NameInRange& isName) {
    const std::vector<std::string> s = wordsOf(spoken);
    const std::vector<std::string> x = normalisedWords(selection);
    const std::vector<std::string> y = normalisedWords(sentence);
    const std::size_t n = s.size(), k = x.size(), m = y.size();
    // One spoken word is no repeated sentence, and the selection must fit into the spoken words
    // and these into the sentence. The loop bounds below rely on this: with k <= n, every index
    // into `s` and `y` stays in range.
    if (n < 2 || k == 0 || k > n || m < n) return SentenceMatch::noAlignment();
    std::vector<std::string> spokenNormalised;
    for (const std::string& w : s) spokenNormalised.push_back(normalisedWord(w));
    bool unchanged = false, several = false;
    for (std::size_t i = 0; i + n <= m; ++i) {
        // Places in this window where the whole selection stands; there are several when the
        // sentence repeats it.
        std::vector<std::size_t> positions;
        for (std::size_t j = 0; j + k <= n; ++j) {
            bool equal = true;
            for (std::size_t t = 0; t < k && equal; ++t) equal = y[i + j + t] == x[t];
            if (equal) positions.push_back(j);
        }
        if (positions.empty()) continue;
        std::vector<std::size_t> differences;
        for (std::size_t q = 0; q < n; ++q)
            if (y[i + q] != spokenNormalised[q]) differences.push_back(q);
        // When not one word agrees, the speech was not a repeat of this stretch.
        if (differences.size() == n) continue;
        if (differences.empty()) {
            unchanged = true;
            // No window follows this one, so the answer is final. An equal window further left is
            // only noted, as a later one may still yield a replacement.
            if (i + n == m) return SentenceMatch::sentenceUnchanged();
            continue;
        }
        for (std::size_t j : positions) {
            // The differences are in ascending order, so checking the first and the last covers
            // those between. For a selection of two words at position 1, they must lie within 1
            // and 2.
            const bool inside = differences.front() >= j && differences.back() <= j + k - 1;
            if (!inside) continue;
            std::string joined;
            for (std::size_t t = 0; t < k; ++t) {
                if (t) joined += ' ';
                // Taken from the words as spoken, not the normalised ones, so their capitals and
                // inner marks reach the replacement.
                joined += s[j + t];
            }
            return SentenceMatch::replacement(
                ReplacementCapital::apply(cleanReplacement(joined), selection, sentence, dictionaryWords, isName));
        }
        // The words differ outside the selection as well, which is remembered while later windows
        // get their chance.
        several = true;
    }
    // An exact repeat outranks a window with stray differences, so the user is told that the
    // sentence was the same.
    if (unchanged) return SentenceMatch::sentenceUnchanged();
    if (several) return SentenceMatch::severalDifferences();
    return SentenceMatch::noAlignment();
}

} // namespace quillotte
