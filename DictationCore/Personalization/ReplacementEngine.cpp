/*
 * Rewrites text by the user's rules, first exactly and then by likeness. The exact pass turns
 * rules into phrase entries and collects their hits; applyWithPhrases feeds its output to the
 * fuzzy pass and joins both lists of applied replacements. The fuzzy pass splits the text into
 * words and separators, tries single words, then neighbouring pairs, and changes something only
 * when exactly one rule fits. Words that rules match or write, and words the caller knows, hold it
 * back. Equality and hashing at both ends of the code treat canonically equivalent text as the
 * same.
 */
#include "DictationCore/Personalization/ReplacementEngine.h"

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Fuzzy/EditDistance.h"
#include "DictationCore/Text/Fuzzy/PhoneticKey.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Phrases/PhraseEntry.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_set>

namespace quillotte {
namespace {

// Normalizes after lowercasing, so canonically equivalent spellings become the same bytes for the
// set lookups and prefix tests below.
std::string lowerKey(std::string_view text) { return nfc(lowercased(text)); }

// A rule prepared once for the fuzzy pass, so its match is not folded, split and keyed again for
// every word. The rule pointer refers into the caller's vector, which must outlive the candidate.
struct Candidate {
    const ReplacementRule* rule;
    std::string lowered;
    std::vector<std::string> characters;
    std::string phoneticKey;
};

int characterLength(const std::vector<std::string>& characters) { return static_cast<int>(characters.size()); }

// The match said with an ending or as a possessive ("kelvos", "zorbexes",
// "kubernetes's"): the speaker's own word, one edit or one sound away from
// the match. Not replaced: the bare replacement would drop the speaker's ending (garbled words).
bool isEndingOf(std::string_view lowered, std::string_view match) {
    // A byte prefix can end inside a user-perceived character, for instance before a combining
    // mark; the boundary test keeps that from counting as match plus ending.
    if (lowered.size() <= match.size() || !lowered.starts_with(match) || !isCharacterBoundary(lowered, match.size()))
        return false;
    static constexpr std::string_view endings[] = {"s", "es", "ed", "d", "ing", "er", "ly", "'s", "\u2019s"};
    const std::string_view rest = lowered.substr(match.size());
    return std::find(std::begin(endings), std::end(endings), rest) != std::end(endings);
}

// A match of one word with marks around it that speech cannot say (".NET",
// "C#", "C++", "Dr."). Its key is the bare word, an ordinary word people say
// ("the net result", "a c on the test"); and where the text does show the
// marks, they stay outside the matched word and the replacement repeats them
// ("..NET", "C##"). Such a match is never taken as its bare word, which would
// garble ordinary words and double the marks. Matches of
// several words ("Node.js" said "node js") keep their key.
bool isOneWordWithMarks(std::string_view match) {
    const TokenizedText tokens = WordTokenizer::tokenize(match);
    if (tokens.words.size() != 1) return false;
    const auto hasMark = [](std::string_view around) {
        for (const ByteRange& range : characterRanges(around))
            if (!isWhiteSpace(range.of(around))) return true;
        return false;
    };
    // With a single word, leading and the first separator are all the text around it. "C#" has "#"
    // after its word and qualifies; a match with mere spaces around it does not.
    return hasMark(tokens.leading) || hasMark(tokens.separators.front());
}

} // namespace

bool operator==(const ReplacementRule& a, const ReplacementRule& b) {
    return a.id == b.id && canonicallyEqual(a.match, b.match) && canonicallyEqual(a.replacement, b.replacement) &&
           a.isEnabled == b.isEnabled && a.allowsFuzzyMatch == b.allowsFuzzyMatch;
}

bool operator==(const AppliedReplacement& a, const AppliedReplacement& b) {
    return a.ruleID == b.ruleID && canonicallyEqual(a.matched, b.matched) &&
           canonicallyEqual(a.replacement, b.replacement) && a.wasFuzzy == b.wasFuzzy;
}

bool operator==(const ReplacementResult& a, const ReplacementResult& b) {
    return canonicallyEqual(a.text, b.text) && a.applied == b.applied;
}

ReplacementResult ReplacementEngine::apply(std::string_view text, const std::vector<ReplacementRule>& rules) {
    std::vector<PhraseEntry> entries;
    for (const auto& rule : rules) {
        if (!rule.isEnabled || isOneWordWithMarks(rule.match)) continue;
        // A rule that yields no entry is left out and the others still apply.
        if (auto entry = PhraseEntry::make(rule.id, rule.match, rule.replacement)) entries.push_back(std::move(*entry));
    }
    PhraseFindResult found = PhraseEntry::findHits(text, entries);
    ReplacementResult result{std::move(found.text), {}};
    for (auto& hit : found.hits)
        result.applied.push_back({hit.id, std::move(hit.matchedText), std::move(hit.replacement), false});
    return result;
}

ReplacementResult ReplacementEngine::applyWithPhrases(std::string_view text, const std::vector<ReplacementRule>& rules,
                                                      bool allowsFuzzy, const KnownWordPredicate& isKnownWord) {
    ReplacementResult exact = apply(text, rules);
    if (!allowsFuzzy) return exact;
    // Runs on the exact pass's output, allowing one edit and only words of at least four
    // characters. Its replacements are listed after the exact ones.
    ReplacementResult fuzzy = applyFuzzy(exact.text, rules, 1, 4, isKnownWord);
    exact.text = std::move(fuzzy.text);
    for (auto& a : fuzzy.applied) exact.applied.push_back(std::move(a));
    return exact;
}

ReplacementResult ReplacementEngine::applyFuzzy(std::string_view text, const std::vector<ReplacementRule>& rules,
                                                int maxDistance, int minimumLength,
                                                const KnownWordPredicate& isKnownWord) {
    ReplacementResult unchanged{std::string(text), {}};

    std::vector<Candidate> candidates;
    for (const auto& rule : rules) {
        if (!rule.isEnabled || !rule.allowsFuzzyMatch) continue;
        // Matches of several words are left to the exact pass, since the loops below compare one
        // word or one joined pair with each candidate.
        if (WordTokenizer::words(rule.match).size() != 1) continue;
        std::string lowered = lowerKey(rule.match);
        std::vector<std::string> chars = canonicalCharacters(lowered);
        candidates.push_back({&rule, std::move(lowered), std::move(chars), PhoneticKey::key(rule.match)});
    }
    if (candidates.empty()) return unchanged;

    // Words no fuzzy match may touch. Every enabled rule adds to them, even one that allows no
    // fuzzy match; otherwise a term the exact pass has just written could be turned into a similar
    // term.
    std::unordered_set<std::string> protectedWords;
    for (const auto& rule : rules) {
        if (!rule.isEnabled) continue;
        protectedWords.insert(lowerKey(rule.match));
        for (const auto& word : WordTokenizer::words(rule.replacement)) protectedWords.insert(lowerKey(word));
    }
    // Without a predicate no word counts as known.
    const auto known = [&](std::string_view word) { return isKnownWord && isKnownWord(word); };

    TokenizedText tokens = WordTokenizer::tokenize(text);
    std::vector<AppliedReplacement> applied;

    // Single words.
    for (auto& word : tokens.words) {
        if (static_cast<int>(characterCount(word)) < minimumLength) continue;
        const std::string lowered = lowerKey(word);
        if (protectedWords.contains(lowered)) continue;
        if (known(word)) continue;
        const std::vector<std::string> chars = canonicalCharacters(lowered);
        const std::string wordKey = PhoneticKey::key(word);
        const Candidate* chosen = nullptr;
        int qualifying = 0;
        for (const auto& c : candidates) {
            // One wider than the edit limit, because words that sound alike may differ more in
            // length. With maxDistance 1, a word of 5 characters can still reach a match of 7, but
            // only through its phonetic key.
            if (std::abs(characterLength(chars) - characterLength(c.characters)) > maxDistance + 1) continue;
            if (isEndingOf(lowered, c.lowered)) continue;
            const int d = EditDistance::bounded(chars, c.characters, maxDistance);
            // Two empty keys say nothing about sound, so they must not count as a match.
            const bool keysMatch = !wordKey.empty() && wordKey == c.phoneticKey;
            if (d <= maxDistance || keysMatch) {
                chosen = &c;
                ++qualifying;
            }
        }
        // Several fitting rules leave the word as it is, since nothing here ranks them. Rules are
        // counted, not distinct matches, so two rules with the same match cancel each other.
        if (qualifying != 1) continue;
        applied.push_back({chosen->rule->id, word, chosen->rule->replacement, true});
        // Comes after the record above, which needs the word as it was spoken.
        word = chosen->rule->replacement;
    }

    // Joined pairs: a word the recogniser split in two.
    std::size_t i = 0;
    while (tokens.words.size() >= 2 && i + 1 < tokens.words.size()) {
        // Only whitespace may lie between the halves; a comma or other mark keeps them apart.
        if (!tokens.isWhitespaceSeparator(static_cast<std::ptrdiff_t>(i))) {
            ++i;
            continue;
        }
        // References into tokens.words, valid only until the merge below overwrites and erases
        // these elements.
        const std::string& first = tokens.words[i];
        const std::string& second = tokens.words[i + 1];
        const std::string firstLower = lowerKey(first);
        const std::string secondLower = lowerKey(second);
        const std::string joinedLower = firstLower + secondLower;
        // A pair must reach minimumLength + 2 characters, as short neighbours too easily resemble
        // a term. With 4, "zor" and "bex" join to 6 and go on, while "zor" and "be" stop at 5.
        const std::vector<std::string> joined = canonicalCharacters(joinedLower);
        // Two known words side by side are what was said ("in tune", "at wood"): joining them garbles them.
        if (characterLength(joined) < minimumLength + 2 || protectedWords.contains(firstLower) ||
            protectedWords.contains(secondLower) || known(first + second) || (known(first) && known(second))) {
            ++i;
            continue;
        }
        const Candidate* chosen = nullptr;
        int qualifying = 0;
        for (const auto& c : candidates) {
            // No extra character of leeway here, because pairs are judged by edit distance alone
            // and a larger length gap could never pass.
            if (std::abs(characterLength(joined) - characterLength(c.characters)) > maxDistance) continue;
            if (isEndingOf(joinedLower, c.lowered)) continue;
            if (EditDistance::bounded(joined, c.characters, maxDistance) <= maxDistance) {
                chosen = &c;
                ++qualifying;
            }
        }
        if (qualifying == 1) {
            // Must precede the assignment below: first refers to the element that is about to be
            // overwritten.
            applied.push_back({chosen->rule->id, first + tokens.separators[i] + second, chosen->rule->replacement, true});
            tokens.words[i] = chosen->rule->replacement;
            // The merged word takes the separator that followed the second half, and the space
            // between the halves disappears. Erasing one word and one separator keeps the two
            // lists in step.
            tokens.separators[i] = std::move(tokens.separators[i + 1]);
            tokens.words.erase(tokens.words.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            tokens.separators.erase(tokens.separators.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
        // Also steps past a merged word, so a fresh replacement is not tried as the first half of
        // another pair.
        ++i;
    }

    // Returns the input itself rather than text rebuilt from tokens when nothing was replaced.
    if (applied.empty()) return unchanged;
    return {tokens.text(), std::move(applied)};
}

} // namespace quillotte

// Text goes in through canonicalHash because equality is canonical: rules that differ only in
// composed or decomposed accents are equal and must hash alike.
std::size_t std::hash<quillotte::ReplacementRule>::operator()(const quillotte::ReplacementRule& r) const noexcept {
    return quillotte::Hasher()
        .combine(r.id)
        .combineHash(quillotte::canonicalHash(r.match))
        .combineHash(quillotte::canonicalHash(r.replacement))
        .combine(r.isEnabled)
        .combine(r.allowsFuzzyMatch)
        .finalize();
}

std::size_t std::hash<quillotte::AppliedReplacement>::operator()(
    const quillotte::AppliedReplacement& r) const noexcept {
    return quillotte::Hasher()
        .combine(r.ruleID)
        .combineHash(quillotte::canonicalHash(r.matched))
        .combineHash(quillotte::canonicalHash(r.replacement))
        .combine(r.wasFuzzy)
        .finalize();
}
