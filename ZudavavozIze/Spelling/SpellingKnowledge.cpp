/*
 * Reads spoken letter names as a word and screens words before a spelling check. lettersFromNames
 * drives the first job: words splits the utterance, each piece is taken as a mark, a single letter
 * or a letter name, and applyCasing joins the result in the casing of the reference. The tables
 * are built on first use and handed out as const references. isCorrectlySpelled stands apart from
 * that path.
 */
#include "ZudavavozIze/Spelling/SpellingKnowledge.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"

namespace quillotte::SpellingKnowledge {

// Keys are lower case because words() lower-cases the utterance before the lookup. Several names
// may lead to one letter, as "zed" and "zee" do.
const std::map<std::string, char, std::less<>>& letterNames() {
    static const std::map<std::string, char, std::less<>> names{
        {"ay", 'a'},  {"bee", 'b'},   {"cee", 'c'},      {"dee", 'd'},     {"ee", 'e'}, {"eff", 'f'},
        {"gee", 'g'}, {"aitch", 'h'}, {"haitch", 'h'},   {"jay", 'j'},     {"kay", 'k'}, {"ell", 'l'},
        {"el", 'l'},  {"em", 'm'},    {"en", 'n'},       {"oh", 'o'},      {"pee", 'p'}, {"cue", 'q'},
        {"queue", 'q'}, {"ess", 's'}, {"tee", 't'},      {"vee", 'v'},     {"double-u", 'w'},
        {"doubleu", 'w'}, {"ex", 'x'}, {"wye", 'y'},     {"zed", 'z'},     {"zee", 'z'},
    };
    return names;
}

const std::set<std::string, std::less<>>& capitalWords() {
    static const std::set<std::string, std::less<>> words{"capital", "cap", "uppercase", "upper"};
    return words;
}

const std::set<std::string, std::less<>>& lowercaseWords() {
    static const std::set<std::string, std::less<>> words{"lowercase", "lower", "small"};
    return words;
}

std::vector<std::string> words(std::string_view utterance) {
    const std::string lower = lowercased(utterance);
    std::vector<std::string> pieces;
    std::string current;
    for (std::size_t i = 0; i < lower.size();) {
        const DecodedScalar d = decodeScalarAt(lower, i);
        const char32_t s = d.scalar;
        const bool separator = isWhiteSpace(s) || s == U'.' || s == U',' || s == U';' || s == U':' || s == U'-' ||
                               s == U'\u2013' || s == U'\u2014';
        if (separator) {
            // In "a, b" the space after the comma finds current empty, so no empty piece is added.
            // The clear() after the move puts the string back into a known state before it is
            // reused.
            if (!current.empty()) pieces.push_back(std::move(current));
            current.clear();
        } else {
            current.append(lower, i, d.length);
        }
        // Steps by the decoded length, so a character of several bytes is copied whole and the two
        // long dashes are recognised.
        i += d.length;
    }
    if (!current.empty()) pieces.push_back(std::move(current));

    // "double-u" falls apart at its hyphen and the recogniser writes "double
    // you": left apart, no spelled word could hold a w.
    std::vector<std::string> merged;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // "double-u ay ex" arrives as double, u, ay, ex and leaves as doubleu, ay, ex, which later
        // reads as w, a, x. A "double" before any other word, or at the end, is kept as it is and
        // makes lettersFromNames give up.
        if (pieces[i] == "double" && i + 1 < pieces.size() && (pieces[i + 1] == "u" || pieces[i + 1] == "you")) {
            merged.emplace_back("doubleu");
            ++i;
        } else {
            merged.push_back(std::move(pieces[i]));
        }
    }
    return merged;
}

// "USA" gives allCaps and "O'Neil" capitalised, the apostrophe being skipped. "iPhone" gives
// lower, because the first letter decides once the letters are not all upper case.
Casing casing(const std::optional<std::string>& reference) {
    if (!reference) return Casing::lower;
    std::vector<std::string> letters;
    for (auto& c : characters(*reference))
        if (isLetter(c)) letters.push_back(std::move(c));
    if (letters.empty()) return Casing::lower;
    const bool firstUpper = isUppercase(letters.front());
    // A lone capital would also pass the all-upper test below. Deciding it here makes the
    // reference "I" turn j, o, e into "Joe" and not "JOE".
    if (letters.size() < 2) return firstUpper ? Casing::capitalised : Casing::lower;
    bool allUpper = true;
    for (const auto& l : letters) allUpper = allUpper && isUppercase(l);
    if (allUpper) return Casing::allCaps;
    return firstUpper ? Casing::capitalised : Casing::lower;
}

std::string applyCasing(const std::vector<std::string>& letters, const std::map<std::size_t, bool>& marks,
                        const std::optional<std::string>& reference) {
    const Casing style = casing(reference);
    std::string result;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        bool upper = i == 0 ? style != Casing::lower : style == Casing::allCaps;
        // An explicit mark beats the reference: with the reference "USA" and the mark {1: false},
        // the letters a, b, c become "AbC".
        if (const auto mark = marks.find(i); mark != marks.end()) upper = mark->second;
        result += upper ? uppercased(letters[i]) : lowercased(letters[i]);
    }
    return result;
}

std::optional<std::string> lettersFromNames(std::string_view utterance, const std::optional<std::string>& reference) {
    const std::vector<std::string> spoken = words(utterance);
    if (spoken.size() < 2) return std::nullopt;
    std::vector<std::string> letters;
    std::map<std::size_t, bool> marks;
    enum class Mark { none, capital, lower } pending = Mark::none;
    for (std::size_t i = 0; i < spoken.size(); ++i) {
        const std::string& word = spoken[i];
        const bool last = i + 1 == spoken.size();
        // A mark waits in pending for the next letter, and a later mark replaces an earlier one:
        // "capital small ay" gives a lower-case a.
        if (capitalWords().contains(word) || lowercaseWords().contains(word)) {
            pending = capitalWords().contains(word) ? Mark::capital : Mark::lower;
            if (last) return std::nullopt;
            continue;
        }
        std::string letter;
        if (characterCount(word) == 1 && isLetter(word)) letter = word;
        else if (const auto named = letterNames().find(word); named != letterNames().end())
            letter = std::string(1, named->second);
        else return std::nullopt;
        // letters.size() is the index the letter is about to take, so the mark must be stored
        // before the push_back below.
        if (pending != Mark::none) marks[letters.size()] = pending == Mark::capital;
        pending = Mark::none;
        letters.push_back(letter);
    }
    // Marks count as words in the first length test, so "capital ay" passes there with two words
    // and is refused here with one letter.
    if (letters.size() < 2) return std::nullopt;
    return applyCasing(letters, marks, reference);
}

bool isCorrectlySpelled(std::string_view word, const KnownWordTest& checker) {
    const std::string trimmed = trimmingWhiteSpaceAndNewlines(word);
    if (trimmed.empty()) return false;
    // "don't" goes on to the checker, while a digit, a hyphen or an inner space ends the test at
    // once.
    for (const auto& c : characters(trimmed))
        if (!isLetter(c) && c != "'") return false;
    return checker.isKnownWord(trimmed);
}

} // namespace quillotte::SpellingKnowledge
