/*
 * Splits text into lines and words, reduces words to comparison forms and tests the marks they end
 * in. Words flow from forEachWordRange through normalizedWord into contentWords, while the
 * sentence and clause tests rest on finalMark. Several functions take a byte-wise shortcut for
 * ASCII input, and both branches have to give the same answer for it. No state changes between
 * calls: the word and mark sets are constants built on first use.
 */
#include "DictationCleanup/Text/CleanupText.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"


namespace quillotte {
namespace {

// The range from tab to CR takes in LF, vertical tab and form feed, so a line break separates
// words too.
bool isAsciiWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAsciiClosingMark(char c) { return c == '"' || c == '\'' || c == ')' || c == ']' || c == '}'; }

// Whether the last character of a non-empty text is its last byte: an ASCII
// byte after another ASCII byte (or alone) always ends a character of its
// own, CR LF apart, so no segmenting is needed to find it.
bool endsInAsciiCharacter(std::string_view text) {
    // The cast matters where plain char is signed: a byte of a multi-byte character would be
    // negative and pass for ASCII. The text must not be empty, or back() is undefined.
    const auto last = static_cast<unsigned char>(text.back());
    if (last >= 0x80) return false;
    if (text.size() == 1) return true;
    const auto before = static_cast<unsigned char>(text[text.size() - 2]);
    return before < 0x80 && !(before == '\r' && last == '\n');
}

// Calls `visit(range)` for each maximal run of characters that are not white
// space. ASCII text is split without segmenting.
template <class Visit>
void forEachWordRange(std::string_view text, Visit&& visit) {
    if (isAscii(text)) {
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && isAsciiWhiteSpace(text[i])) ++i;
            const std::size_t begin = i;
            while (i < text.size() && !isAsciiWhiteSpace(text[i])) ++i;
            if (i > begin) visit(ByteRange{begin, i});
        }
        return;
    }
    // `begin` is set only while a word is open. `end` follows the last character seen, so a word
    // that reaches the end of the text can still be closed after the loop. For " hi  you" the
    // ranges are 1 to 3 and 5 to 8.
    std::optional<std::size_t> begin;
    std::size_t end = 0;
    for (const ByteRange& range : characterRanges(text)) {
        if (isWhiteSpace(range.of(text))) {
            if (begin) visit(ByteRange{*begin, range.begin});
            begin.reset();
        } else if (!begin) {
            begin = range.begin;
        }
        end = range.end;
    }
    if (begin) visit(ByteRange{*begin, end});
}

} // namespace

const std::unordered_set<UnicodeScalar>& CleanupText::punctuation() {
    static const std::unordered_set<UnicodeScalar> set = [] {
        const std::u32string marks = U".,!?;:\"'()[]{}\u2018\u2019\u201C\u201D\u2026";
        return std::unordered_set<UnicodeScalar>(marks.begin(), marks.end());
    }();
    return set;
}

// The same marks as punctuation(), tested without a hash lookup; a mark added to one has to be
// added to the other. Hyphens and dashes are in neither, so a lone "-" counts as a word and not as
// a mark.
bool CleanupText::isPunctuation(UnicodeScalar scalar) {
    switch (scalar) {
    case U'.': case U',': case U'!': case U'?': case U';': case U':': case U'"': case U'\'':
    case U'(': case U')': case U'[': case U']': case U'{': case U'}':
    case U'\u2018': case U'\u2019': case U'\u201C': case U'\u201D': case U'\u2026':
        return true;
    default:
        return false;
    }
}

const std::unordered_set<std::string>& CleanupText::sentenceEnders() {
    static const std::unordered_set<std::string> set{".", "!", "?"};
    return set;
}

const std::unordered_set<std::string>& CleanupText::clauseEnders() {
    static const std::unordered_set<std::string> set{".", "!", "?", ",", ";", ":"};
    return set;
}

// finalMark spells out these marks itself and does not ask this set, so the two have to change
// together.
const std::unordered_set<std::string>& CleanupText::closingMarks() {
    static const std::unordered_set<std::string> set{"\"", "'", ")", "]", "}", "\u2019", "\u201D"};
    return set;
}

// Entries are lower case with a straight apostrophe, so look up the result of normalizedWord:
// "The" is not found, "the" is.
const std::unordered_set<std::string>& CleanupText::functionWords() {
    static const std::unordered_set<std::string> set{
        "a",     "an",    "the",   "and",   "or",    "but",  "so",    "if",    "then",   "than",  "that",
        "this",  "these", "those", "it",    "its",   "is",   "are",   "was",   "were",   "be",    "been",
        "being", "am",    "do",    "does",  "did",   "done", "have",  "has",   "had",    "will",  "would",
        "shall", "should", "can",  "could", "may",   "might", "must", "of",    "in",     "on",    "at",
        "to",    "for",   "with",  "from",  "by",    "about", "into", "over",  "after",  "before", "up",
        "down",  "out",   "off",   "i",     "you",   "he",   "she",   "we",    "they",   "me",    "him",
        "her",   "us",    "them",  "my",    "your",  "his",  "their", "our",   "as",     "not",   "no",
        "yes",   "just",  "very",  "too",   "also",  "there", "here", "what",  "when",   "where", "who",
        "why",   "how",   "which", "all",   "any",   "some", "more",  "most",  "let",    "lets",  "let's",
        "it's",  "im",    "i'm",   "we're", "please"};
    return set;
}

// The key has to be lower case with a straight apostrophe. It is cut at the first one and both
// halves must be listed: "they're" gives "they" and "re" and passes, "let's" fails on "let".
bool CleanupText::isContractedSubject(std::string_view key) {
    const std::size_t apostrophe = key.find('\'');
    if (apostrophe == std::string_view::npos) return false;
    static const std::unordered_set<std::string_view> pronouns{"i", "you", "he", "she", "it", "we", "they"};
    static const std::unordered_set<std::string_view> verbs{"ll", "m", "d", "re", "s", "ve"};
    return pronouns.contains(key.substr(0, apostrophe)) && verbs.contains(key.substr(apostrophe + 1));
}

bool CleanupText::isWhiteSpaceCharacter(std::string_view character) { return isWhiteSpace(character); }

bool CleanupText::isLineBreakCharacter(std::string_view character) { return isNewline(character); }

std::string CleanupText::lowercased(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out) c = asciiLower(c);
        return out;
    }
    // The namespace is needed: the bare name would find this member again and recurse without end.
    return quillotte::lowercased(text);
}

// Trimming stops at the first scalar from each end that is not a mark, so inner marks stay:
// "(don't)," becomes "don't". A word of marks only becomes empty.
std::string CleanupText::trimmingPunctuation(std::string_view word) {
    if (isAscii(word)) {
        std::size_t begin = 0;
        std::size_t end = word.size();
        while (begin < end && isPunctuation(static_cast<unsigned char>(word[begin]))) ++begin;
        while (end > begin && isPunctuation(static_cast<unsigned char>(word[end - 1]))) --end;
        return std::string(word.substr(begin, end - begin));
    }
    return trimmingScalars(word, &CleanupText::isPunctuation);
}

// Gives at least one line, since the last is added even when empty: "" is one empty line and "a\n"
// is "a" and an empty one.
std::vector<std::string> CleanupText::lines(std::string_view text) {
    std::vector<std::string> result;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only a CR right before an LF is dropped; a lone CR stays in its line and does not break
        // it.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n') {
            result.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is cleared before the next line
            // is gathered.
            current.clear();
        } else {
            current += c;
        }
    }
    result.push_back(std::move(current));
    return result;
}

std::string CleanupText::joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

// Only spaces and tabs are squeezed here, a narrower set than the white space that words() splits
// at; a no-break space stays inside its piece.
std::string CleanupText::normalizeSpacing(std::string_view text) {
    std::vector<std::string> kept;
    int emptyRun = 0;
    for (const std::string& line : lines(text)) {
        std::string tidy;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            const std::size_t begin = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i > begin) {
                if (!tidy.empty()) tidy += ' ';
                tidy.append(line, begin, i - begin);
            }
        }
        if (tidy.empty()) {
            ++emptyRun;
            // The first empty line of a run stays as the paragraph break and the rest go: three
            // empty lines between "a" and "b" leave one.
            if (emptyRun == 1) kept.push_back(std::move(tidy));
        } else {
            emptyRun = 0;
            kept.push_back(std::move(tidy));
        }
    }
    // Runs are already single, but one empty line may still stand at each end; if nothing else was
    // kept, `first` meets `last` and the result is empty.
    std::size_t first = 0;
    while (first < kept.size() && kept[first].empty()) ++first;
    std::size_t last = kept.size();
    while (last > first && kept[last - 1].empty()) --last;
    std::string out;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first) out += '\n';
        out += kept[i];
    }
    return out;
}

std::vector<std::string> CleanupText::words(std::string_view text) {
    std::vector<std::string> result;
    forEachWordRange(text, [&](ByteRange range) { result.emplace_back(range.of(text)); });
    return result;
}

// The form in which words are compared. The ASCII branch trims and lowercases a single copy and
// has to match what the general path gives: "(Hello)," becomes "hello" either way.
std::string CleanupText::normalizedWord(std::string_view word) {
    if (isAscii(word)) {
        std::size_t begin = 0;
        std::size_t end = word.size();
        while (begin < end && isPunctuation(static_cast<unsigned char>(word[begin]))) ++begin;
        while (end > begin && isPunctuation(static_cast<unsigned char>(word[end - 1]))) --end;
        std::string out(word.substr(begin, end - begin));
        for (char& c : out) c = asciiLower(c);
        return out;
    }
    return lowercased(trimmingPunctuation(word));
}

// Has one entry for each entry of words(text), in the same order. A word of marks only leaves an
// empty string and is not dropped: "wait ... no" gives "wait", "" and "no". Callers that want real
// words filter the empty ones out.
std::vector<std::string> CleanupText::normalizedWords(std::string_view text) {
    std::vector<std::string> result;
    forEachWordRange(text, [&](ByteRange range) { result.push_back(normalizedWord(range.of(text))); });
    return result;
}

// An empty word answers true, as no scalar speaks against it; malformed UTF-8 answers false.
bool CleanupText::isPunctuationOnly(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size()) {
        const DecodedScalar d = decodeScalarAt(word, i);
        if (!d.wellFormed || !isPunctuation(d.scalar)) return false;
        i += d.length;
    }
    return true;
}

// Steps back over closing quotes and brackets and returns the character before them, whatever it
// is: a full stop for "(He left.)", but "t" for "left". Trailing white space is not skipped, so
// "left. " gives the space. Empty when the text is empty or holds closing marks only. The result
// is a view into `text` and must not outlive it.
std::string_view CleanupText::finalMark(std::string_view text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        if (endsInAsciiCharacter(rest)) {
            if (!isAsciiClosingMark(rest.back())) return rest.substr(rest.size() - 1);
            rest.remove_suffix(1);
            continue;
        }
        const std::optional<ByteRange> last = lastCharacterRange(rest);
        if (!last) return {};
        const std::string_view character = last->of(rest);
        // A one-byte character can match only the ASCII marks, a longer one only the two curly
        // closing quotes.
        const bool closing = character.size() == 1 ? isAsciiClosingMark(character.front())
                                                   : character == "\u2019" || character == "\u201D";
        if (!closing) return character;
        rest = rest.substr(0, last->begin);
    }
    return {};
}

// Not limited to punctuation: it copies whatever finalMark finds, so "left" gives "t". None means
// that nothing but closing marks was there.
std::optional<std::string> CleanupText::trimmedPunctuation(std::string_view text) {
    const std::string_view mark = finalMark(text);
    if (mark.empty()) return std::nullopt;
    return std::string(mark);
}

bool CleanupText::isSentenceEnder(std::string_view mark) { return mark == "." || mark == "!" || mark == "?"; }

bool CleanupText::isClauseEnder(std::string_view mark) {
    return isSentenceEnder(mark) || mark == "," || mark == ";" || mark == ":";
}

// Because finalMark looks through closing marks, "(Stop.)" ends a sentence just as "Stop." does.
bool CleanupText::endsSentence(std::string_view text) { return isSentenceEnder(finalMark(text)); }

bool CleanupText::endsClause(std::string_view text) { return isClauseEnder(finalMark(text)); }

// The first letter or decimal digit settles the result. Opening marks before it are kept, so
// "(hello" becomes "(Hello", and text with neither comes back unchanged.
std::string CleanupText::capitalisingFirstLetter(std::string_view text) {
    for (const ByteRange& range : characterRanges(text)) {
        const std::string_view character = range.of(text);
        // A digit ends it: "2nd place" stays, not "2Nd place". A fraction
        // or a superscript is passed over like any other mark.
        if (isDecimalDigit(character)) return std::string(text);
        if (!isLetter(character)) continue;
        // The first letter is already a capital or has no case; later letters are not looked at.
        if (!isLowercase(character)) return std::string(text);
        std::string out(text.substr(0, range.begin));
        out += uppercased(character);
        out += text.substr(range.end);
        return out;
    }
    return std::string(text);
}

// Lower case is used only to compare; the entry is returned as first written, in the order of
// first appearance. "NASA" followed by "Nasa" gives just "NASA".
std::vector<std::string> CleanupText::uniqueLowercased(const std::vector<std::string>& list) {
    std::vector<std::string> result;
    std::unordered_set<std::string> seen;
    for (const std::string& entry : list)
        if (seen.insert(lowercased(entry)).second) result.push_back(entry);
    return result;
}

// Collects runs of number characters together with the points and commas inside them, each
// distinct token once. "1,250.50 and 3." gives "1,250.50" and "3", while "10:30" splits into "10"
// and "30".
std::vector<std::string> CleanupText::numberTokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    // Closes the open token. Whether a point belongs to the number or ends the sentence shows only
    // once the run is over, so outer separators are cut here; an empty run adds nothing.
    const auto finish = [&] {
        std::size_t begin = 0;
        std::size_t end = current.size();
        while (begin < end && (current[begin] == '.' || current[begin] == ',')) ++begin;
        while (end > begin && (current[end - 1] == '.' || current[end - 1] == ',')) --end;
        if (end > begin) tokens.push_back(current.substr(begin, end - begin));
        current.clear();
    };
    for (const ByteRange& range : characterRanges(text)) {
        const std::string_view character = range.of(text);
        if (isNumber(character)) {
            current += character;
        } else if ((character == "." || character == ",") && !current.empty()) {
            current += character;
        } else {
            finish();
        }
    }
    // A number at the very end of the text has no later character to close it.
    finish();
    return uniqueLowercased(tokens);
}

// Length is counted in characters and not bytes, so an accented two-letter word is still too
// short. The same test drops the empty strings left by words of marks only. Repeated words stay,
// in text order.
std::vector<std::string> CleanupText::contentWords(std::string_view text) {
    std::vector<std::string> result;
    for (std::string& word : normalizedWords(text))
        if (characterCount(word) >= 3 && !functionWords().contains(word)) result.push_back(std::move(word));
    return result;
}

std::vector<std::string> CleanupText::numericContentWords(std::string_view text) {
    std::vector<std::string> result;
    for (std::string& word : contentWords(text)) {
        bool hasNumber = false;
        for (const std::string& character : characters(word)) hasNumber = hasNumber || isNumber(character);
        if (!hasNumber) result.push_back(std::move(word));
    }
    return result;
}

// Picks out the words whose capitals carry meaning. A capital after the first character is enough
// anywhere; a leading capital counts only away from a sentence start. "We met Anna at NASA." gives
// "Anna" and "NASA", since "We" opens the sentence. Words of one character, such as "I", are
// passed over.
std::vector<std::string> CleanupText::requiredTokens(std::string_view text) {
    std::vector<std::string> collected;
    bool sentenceStart = true;
    for (const std::string& word : words(text)) {
        const std::string candidate = trimmingPunctuation(word);
        const std::vector<std::string> chars = characters(candidate);
        if (chars.size() >= 2) {
            bool hasLetter = false;
            bool innerCapital = false;
            for (std::size_t i = 0; i < chars.size(); ++i) {
                hasLetter = hasLetter || isLetter(chars[i]);
                if (i > 0 && isUppercase(chars[i])) innerCapital = true;
            }
            if (hasLetter && (innerCapital || (isUppercase(chars[0]) && !sentenceStart))) collected.push_back(candidate);
        }
        // Asks the untrimmed word, because `candidate` has lost its final mark. An abbreviation
        // counts as a sentence end too: in "Ask Dr. Smith", "Dr" is collected but "Smith" is taken
        // for a sentence start and left out.
        sentenceStart = endsSentence(word);
    }
    return uniqueLowercased(collected);
}

} // namespace quillotte
