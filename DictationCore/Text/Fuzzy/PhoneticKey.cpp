/*
 * Judges whether two words sound alike by reducing them to consonant keys and comparing at several
 * levels of strictness. A word is first folded to bare letters, then rewritten by spelling rules,
 * thinned of its weak letters and stripped of repeats. The looser key starts from the finished
 * strict key and merges voiced with unvoiced consonants. The match tries the exact tests first and
 * falls back to edit distance on the letters, then on the keys.
 */
#include "DictationCore/Text/Fuzzy/PhoneticKey.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Fuzzy/EditDistance.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"

#include <algorithm>
#include <vector>

namespace quillotte {
namespace {

// Keeps one of each run of equal neighbours; equal characters further apart both stay.
std::vector<std::string> collapsedRuns(const std::vector<std::string>& characters) {
    std::vector<std::string> out;
    for (const auto& c : characters)
        if (out.empty() || out.back() != c) out.push_back(c);
    return out;
}

std::string joined(const std::vector<std::string>& characters) {
    std::string out;
    for (const auto& c : characters) out += c;
    return out;
}

// The characters of the key; letters() is NFC, so equal characters are equal bytes.
std::vector<std::string> keyCharacters(std::string_view word) {
    const std::vector<std::string> letters = characters(PhoneticKey::letters(word));
    if (letters.empty()) return {};

    std::vector<std::string> output;
    const std::size_t count = letters.size();
    std::size_t i = 0;
    // Pair rules consume two letters and come before the single-letter rules. Soft "c" must be
    // tested before the general "c", or "cell" would start with "k" instead of sharing the key
    // "sl" with "sell".
    while (i < count) {
        const std::string& c = letters[i];
        const std::string* next = i + 1 < count ? &letters[i + 1] : nullptr;
        auto nextIs = [next](std::string_view s) { return next != nullptr && *next == s; };
        if (c == "p" && nextIs("h")) {
            output.emplace_back("f");
            i += 2;
        } else if (c == "c" && nextIs("k")) {
            output.emplace_back("k");
            i += 2;
        } else if (c == "g" && nextIs("h")) {
            // "gh" writes nothing: "night" and "knight" both end up as "nt".
            i += 2;
        } else if (c == "k" && nextIs("n") && i == 0) {
            output.emplace_back("n");
            i += 2;
        } else if (c == "w" && nextIs("r") && i == 0) {
            output.emplace_back("r");
            i += 2;
        } else if (c == "q" && nextIs("u")) {
            // The "w" matters only next to the start; the drop step below removes it again, so
            // "quick" becomes k, w, i, k and finally "k".
            output.emplace_back("k");
            output.emplace_back("w");
            i += 2;
        } else if (c == "c" && (nextIs("e") || nextIs("i") || nextIs("y"))) {
            output.emplace_back("s");
            i += 1;
        } else if (c == "c" || c == "q") {
            output.emplace_back("k");
            i += 1;
        } else if (c == "x") {
            output.emplace_back("k");
            output.emplace_back("s");
            i += 1;
        } else if (c == "z") {
            output.emplace_back("s");
            i += 1;
        } else if (c == "v") {
            output.emplace_back("f");
            i += 1;
        } else {
            output.push_back(c);
            i += 1;
        }
    }

    std::vector<std::string> kept;
    const auto& dropped = PhoneticKey::droppedLetters();
    // Position 0 is that of the rewritten output, not of the word: "ghost" loses its "gh", so its
    // "o" comes first and is kept, giving "ost".
    for (std::size_t k = 0; k < output.size(); ++k)
        if (k == 0 || !dropped.contains(output[k])) kept.push_back(output[k]);
    // Collapsing comes after dropping, because removing a vowel can bring two equal consonants
    // together.
    return collapsedRuns(kept);
}

} // namespace

const std::unordered_set<std::string>& PhoneticKey::droppedLetters() {
    static const std::unordered_set<std::string> set{"a", "e", "i", "o", "u", "y", "h", "w"};
    return set;
}

// Non-letters vanish, so "O'Brien" and "obrien" yield the same letters; text without letters
// yields an empty string.
std::string PhoneticKey::letters(std::string_view text) {
    const std::string folded = comparisonFold(text);
    std::string kept;
    for (const ByteRange& character : characterRanges(folded))
        if (isLetter(character.of(folded))) kept += character.of(folded);
    return nfc(lowercased(kept));
}

std::string PhoneticKey::key(std::string_view word) { return joined(keyCharacters(word)); }

std::string PhoneticKey::keys(std::string_view word) {
    std::vector<std::string> loose = keyCharacters(word);
    for (auto& c : loose) {
        if (c == "d") c = "t";
        else if (c == "b") c = "p";
        else if (c == "g") c = "k";
    }
    // Merging can create new repeats: "width" has the key "wdt", which becomes "wtt" and then
    // "wt".
    return joined(collapsedRuns(loose));
}

bool PhoneticKey::fuzzyMatch(std::string_view a, std::string_view b) {
    const std::string lettersA = letters(a);
    const std::string lettersB = letters(b);
    if (lettersA.empty() || lettersB.empty()) return false;
    if (lettersA == lettersB) return true;

    const std::string keyA = key(a);
    const std::string keyB = key(b);
    // A word can have letters and still an empty key, as "gh" does; two empty keys must not count
    // as a match.
    if (!keyA.empty() && keyA == keyB) return true;

    const std::string looseA = keys(a);
    if (!looseA.empty() && looseA == keys(b)) return true;

    const auto charsA = canonicalCharacters(lettersA);
    const auto charsB = canonicalCharacters(lettersB);
    // The longer word sets the tolerance: lengths 4 and 5 allow 2 edits.
    const int tolerance = EditDistance::tolerance(static_cast<int>(std::max(charsA.size(), charsB.size())));
    if (EditDistance::bounded(charsA, charsB, tolerance) <= tolerance) return true;

    const auto keyCharsA = canonicalCharacters(keyA);
    const auto keyCharsB = canonicalCharacters(keyB);
    // In a two-character key a single edit would change half of it, so short keys get no second
    // chance.
    if (std::min(keyCharsA.size(), keyCharsB.size()) < 3) return false;
    return EditDistance::bounded(keyCharsA, keyCharsB, 1) < 2;
}

} // namespace quillotte
