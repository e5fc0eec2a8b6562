/*
 * Settles the case of text put in place of a selection, in two passes. The first shapes the whole
 * replacement after the replaced text; the second looks at the words as they were recognised and
 * overrules the shape where a word has a case of its own. Both versions are cut into pieces by the
 * same method, and a recognised word is matched to its shaped twin by position alone. Apart from a
 * constant word list, no state is kept between calls.
 */
#include "DictationCleanup/Capitalisation/ReplacementCapital.h"

#include "DictationCleanup/Continuation/SentenceContinuation.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace quillotte {
namespace {

bool hasLetter(std::string_view text) {
    for (const std::string& c : characters(text))
        if (isLetter(c)) return true;
    return false;
}

bool hasCapitalAfterFirst(std::string_view text) {
    const std::vector<std::string> chars = characters(text);
    for (std::size_t i = 1; i < chars.size(); ++i)
        if (isUppercase(chars[i])) return true;
    return false;
}

// Refers to the arguments and locals of apply without copying them, so it must not outlive that
// call.
struct Inputs {
    const std::vector<ReplacementCapital::Piece>& recognised;
    std::string_view replaced;
    std::string_view context;
    const std::set<std::string>& terms;
    const std::map<std::string, std::string>& spelling;
    const ReplacementCapital::NameInRange& isName;
};

bool isNameInContext(const std::string& cap, std::size_t index, const Inputs& in) {
    // Calling an empty std::function would throw, so without a name test no word counts as a name.
    if (!in.isName) return false;
    std::string candidate;
    std::size_t offset = 0;
    for (std::size_t k = 0; k < in.recognised.size(); ++k) {
        const ReplacementCapital::Piece& p = in.recognised[k];
        if (k == index) {
            offset = characterCount(candidate) + characterCount(p.lead);
            candidate += p.lead + cap + p.trail;
        } else {
            // The other words keep the capitals they were recognised with, even where the shaped
            // text has lowered them.
            candidate += p.lead + p.core + p.trail;
        }
    }
    std::string tested = candidate;
    if (!in.replaced.empty()) {
        const std::size_t at = in.context.find(in.replaced);
        if (at != std::string_view::npos) {
            tested = std::string(in.context.substr(0, at)) + candidate +
                     std::string(in.context.substr(at + in.replaced.size()));
            offset += characterCount(in.context.substr(0, at));
        }
    }
    const std::size_t length = characterCount(cap);
    // Joined text can hold fewer characters than its parts, as when a combining mark merges with
    // the character before it, so the range is checked against the joined text.
    if (offset + length > characterCount(tested)) return false;
    return in.isName(tested, offset, offset + length);
}

// The first rule that applies wins, and nullopt leaves the shaped word alone. Terms come before
// inner capitals, so with the term "pH" a recognised "PH" becomes "pH" instead of staying as it
// is. The name test comes last and runs only for words that no earlier rule settled.
std::optional<std::string> wordCase(const std::string& word, std::size_t index, const Inputs& in) {
    if (!hasLetter(word)) return std::nullopt;
    const std::string lower = lowercased(word);
    if (const auto found = in.spelling.find(lower); found != in.spelling.end()) return found->second;
    if (hasCapitalAfterFirst(word)) return word;
    const std::string cap = CleanupText::capitalisingFirstLetter(word);
    if (ReplacementCapital::isCalendarName(lower)) return cap;
    if (SentenceContinuation::keepsCapital(cap, in.terms)) return cap;
    if (isNameInContext(cap, index, in)) return cap;
    return std::nullopt;
}

} // namespace

// Expects lower case. "mondays" and "monday's" match once the ending is cut off; "march" and "may"
// are not in the list, so this test gives them no capital.
bool ReplacementCapital::isCalendarName(std::string_view w) {
    static const std::unordered_set<std::string_view> names{
        "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday",
        "january", "february", "april", "june", "july", "august", "september", "october", "november", "december"};
    std::vector<std::string_view> candidates{w};
    if (w.ends_with("'s")) candidates.push_back(w.substr(0, w.size() - 2));
    // The curly apostrophe takes three bytes in UTF-8, so four bytes go with the "s".
    if (w.ends_with("\u2019s")) candidates.push_back(w.substr(0, w.size() - 4));
    if (w.ends_with("s")) candidates.push_back(w.substr(0, w.size() - 1));
    return std::any_of(candidates.begin(), candidates.end(), [](std::string_view c) { return names.contains(c); });
}

std::string ReplacementCapital::matchingCase(std::string_view replacement, std::string_view replaced) {
    const std::string t = trimmingWhiteSpaceAndNewlines(replaced);
    if (!hasLetter(t)) return std::string(replacement);
    // Past this line only the first character of the replacement can be upper case, so lowercasing
    // it below touches no other capital.
    if (hasCapitalAfterFirst(replacement)) return std::string(replacement);
    // Must come before the small-letter test: text in a script without case equals both its forms,
    // and would otherwise lower the replacement.
    if (t == uppercased(t)) return std::string(replacement);
    if (t == lowercased(t)) return lowercased(replacement);
    // The trimmed text holds a letter here, so it has a first character.
    const auto first = firstCharacterRange(t);
    const std::string_view rest = std::string_view(t).substr(first->end);
    // "Hello world" passes and gives the replacement a capital; "Hello World" does not, and leaves
    // it as it came.
    if (isUppercase(first->of(t)) && rest == lowercased(rest)) {
        if (replacement.empty()) return {};
        return uppercasingFirstCharacter(replacement);
    }
    return std::string(replacement);
}

// Lead, core and trail joined in order give the text back unchanged, which apply relies on.
// "(don't)," becomes lead "(", core "don't" and trail "),", since marks inside the word stay in
// its core.
std::vector<ReplacementCapital::Piece> ReplacementCapital::pieces(std::string_view text) {
    std::vector<Piece> result;
    const std::vector<ByteRange> chars = characterRanges(text);
    std::size_t i = 0;
    while (i < chars.size()) {
        const bool space = isWhiteSpace(chars[i].of(text));
        std::size_t j = i;
        while (j < chars.size() && isWhiteSpace(chars[j].of(text)) == space) ++j;
        if (space) {
            result.push_back(Piece{{}, std::string(text.substr(chars[i].begin, chars[j - 1].end - chars[i].begin)), {}, false});
        } else {
            std::optional<std::size_t> first;
            std::size_t last = i;
            for (std::size_t k = i; k < j; ++k) {
                if (CleanupText::isPunctuationOnly(chars[k].of(text))) continue;
                if (!first) first = k;
                last = k;
            }
            const auto slice = [&](std::size_t from, std::size_t to) {
                if (from >= to) return std::string();
                return std::string(text.substr(chars[from].begin, chars[to - 1].end - chars[from].begin));
            };
            if (first) {
                result.push_back(Piece{slice(i, *first), slice(*first, last + 1), slice(last + 1, j), true});
            } else {
                // A run of marks alone goes into the lead and is no word, so apply passes over it.
                result.push_back(Piece{slice(i, j), {}, {}, false});
            }
        }
        i = j;
    }
    return result;
}

std::string ReplacementCapital::apply(std::string_view replacement, std::string_view replaced, std::string_view context,
                                      const std::set<std::string>& terms, const NameInRange& isName) {
    const std::string shapedText = matchingCase(replacement, replaced);
    const std::vector<Piece> recognised = pieces(replacement);
    std::vector<Piece> shaped = pieces(shapedText);
    // Words are matched by index, so if the change of case altered the number of pieces, the shape
    // alone is returned.
    if (recognised.size() != shaped.size()) return shapedText;

    std::vector<std::string> sorted(terms.begin(), terms.end());
    std::sort(sorted.begin(), sorted.end(), CanonicalLess{});
    std::map<std::string, std::string> spelling;
    // emplace keeps the entry already there, so of terms that differ only in case the first in
    // sorted order gives the spelling.
    for (const std::string& term : sorted) spelling.emplace(lowercased(term), term);

    const Inputs inputs{recognised, replaced, context, terms, spelling, isName};
    for (std::size_t i = 0; i < recognised.size(); ++i) {
        if (!recognised[i].isWord) continue;
        // Only the core is replaced. Putting "Friday" in place of "lunch" first shapes it to
        // "friday", and the calendar rule then restores "Friday".
        if (auto cased = wordCase(recognised[i].core, i, inputs)) shaped[i].core = std::move(*cased);
    }
    std::string out;
    for (const Piece& p : shaped) out += p.lead + p.core + p.trail;
    return out;
}

} // namespace quillotte
