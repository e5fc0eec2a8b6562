#pragma once

#include "DictationCore/Text/Utf8.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillotte {

// The word and punctuation rules every clean-up pass shares, so that all
// passes agree on what a word is, how words compare and which marks end a
// sentence. A word is a maximal run of characters that are not white space;
// its comparison form is the word with the punctuation marks trimmed from
// both ends, lower-cased. Character classes follow the Unicode properties,
// never the locale.
//
// Pure functions; any thread. The sets are built once on first use.
struct CleanupText {
    // The 19 marks trimmed from words: . , ! ? ; : " ' ( ) [ ] { } ‘ ’ “ ” …
    static const std::unordered_set<UnicodeScalar>& punctuation();
    static bool isPunctuation(UnicodeScalar scalar);
    // ".", "!", "?".
    static const std::unordered_set<std::string>& sentenceEnders();
    // The sentence enders and ",", ";", ":". The ellipsis is in neither.
    static const std::unordered_set<std::string>& clauseEnders();
    // Marks that may follow the last real character of a word:
    // " ' ) ] } ’ ”.
    static const std::unordered_set<std::string>& closingMarks();
    // 104 lower-case English function words.
    static const std::unordered_set<std::string>& functionWords();
    // A subject pronoun with its verb joined on ("i'll", "we're", "it's",
    // "she'd"), in comparison form: the subject of its clause, never an
    // object.
    static bool isContractedSubject(std::string_view key);

    // Spaces and tabs inside a line collapse to one space, CR LF becomes LF,
    // runs of blank lines become one, blank lines at both ends go.
    static std::string normalizeSpacing(std::string_view text);
    static std::vector<std::string> words(std::string_view text);
    static std::string normalizedWord(std::string_view word);
    // One entry per word, aligned with `words` (a word of marks only gives "").
    static std::vector<std::string> normalizedWords(std::string_view text);
    // Every scalar is a punctuation mark; true for the empty word.
    static bool isPunctuationOnly(std::string_view word);
    // The last character once closing marks are dropped from the end; none
    // for an empty text or one of closing marks only. White space is not
    // skipped.
    static std::optional<std::string> trimmedPunctuation(std::string_view text);
    // The same character as a view into the text; empty for none.
    static std::string_view finalMark(std::string_view text);
    static bool isSentenceEnder(std::string_view mark);
    static bool isClauseEnder(std::string_view mark);
    static bool endsSentence(std::string_view text);
    static bool endsClause(std::string_view text);
    // The first letter upper-cased when it is lower-case. Quotes, brackets
    // and spaces before it are passed over; a decimal digit before it ends
    // the search and the text stays as it is ("2nd place" is not "2Nd
    // place"), while "½" or "²" is passed over.
    static std::string capitalisingFirstLetter(std::string_view text);
    // First occurrences by lower-cased form, each in its own spelling.
    static std::vector<std::string> uniqueLowercased(const std::vector<std::string>& list);
    static std::vector<std::string> numberTokens(std::string_view text);
    static std::vector<std::string> contentWords(std::string_view text);
    // The content words that hold no number character.
    static std::vector<std::string> numericContentWords(std::string_view text);
    // The same list, under the name the answer checks ask for it by.
    static std::vector<std::string> nonNumericContentWords(std::string_view text) { return numericContentWords(text); }
    // Names and acronyms inside sentences that a clean-up must keep.
    static std::vector<std::string> requiredTokens(std::string_view text);

    // Helpers the passes share.
    static bool isWhiteSpaceCharacter(std::string_view character);
    static bool isLineBreakCharacter(std::string_view character);
    static std::string lowercased(std::string_view text);
    static std::string trimmingPunctuation(std::string_view word);
    // The text with every CR LF pair replaced by LF, cut at each LF.
    static std::vector<std::string> lines(std::string_view text);
    static std::string joined(const std::vector<std::string>& pieces, std::string_view separator);
};

} // namespace quillotte
