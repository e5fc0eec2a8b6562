/*
 * Finds heard texts that sound like dictionary terms in past dictations and ranks them as
 * suggestions. mine() prepares the usable terms, notes where each is first written, then compares
 * one- and two-word spans of the raw transcripts with them by phonetic key and gathers evidence
 * per pair. suggestions() filters those candidates by excluded pairs, known words and evidence,
 * then scores, sorts and cuts them. The order of the dictations matters, because a term written in
 * an earlier one counts as nearby for the later ones.
 */
#include "DictationCore/Personalization/MishearingMiner.h"

#include "DictationCore/Personalization/PersonalizationKey.h"
#include "DictationCore/Personalization/PersonalizationLimits.h"
#include "DictationCore/Personalization/RulePromotion.h"
#include "DictationCore/Personalization/WordAlignment.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Fuzzy/EditDistance.h"
#include "DictationCore/Text/Fuzzy/PhoneticKey.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

namespace quillotte {
namespace {

using Miner = MishearingMiner;

// The added spaces make a substring search match at word boundaries only: " ann " is not found in
// " anna ".
std::string padded(std::string_view key) { return " " + std::string(key) + " "; }

std::int64_t length(std::string_view text) { return static_cast<std::int64_t>(characterCount(text)); }

// A term with the forms derived from it, computed once because each is compared with many spans.
// `term` points into the vector passed to mine(), so entries must not outlive it.
struct Entry {
    const Miner::Term* term;
    std::string phonetic;
    std::vector<std::string> phoneticCharacters;
    std::string keyForm;
    std::string paddedKey;
    std::int64_t textLength;
};

std::vector<Entry> termEntries(const std::vector<Miner::Term>& terms) {
    std::vector<Entry> entries;
    std::unordered_set<std::string> seen;
    for (const auto& term : terms) {
        const std::string trimmed = trimmingWhiteSpaceAndNewlines(term.text);
        const std::int64_t chars = length(trimmed);
        if (chars < 2 || chars > PersonalizationLimits::termLengthLimit) continue;
        if (static_cast<std::int64_t>(WordTokenizer::words(trimmed).size()) > PersonalizationLimits::termWordLimit)
            continue;
        // The first of several terms with the same key wins, together with its star and spelling.
        if (!seen.insert(personalizationKey(trimmed)).second) continue;
        std::string phonetic = PhoneticKey::keys(term.text);
        std::string keyForm = personalizationKey(term.text);
        if (phonetic.empty() || keyForm.empty()) continue;
        std::vector<std::string> phoneticCharacters = characters(phonetic);
        std::string paddedKey = padded(keyForm);
        entries.push_back({&term, std::move(phonetic), std::move(phoneticCharacters), std::move(keyForm),
                           std::move(paddedKey), length(term.text)});
    }
    return entries;
}

// `known` must already hold lower-cased NFC words, as suggestions() prepares it.
bool allKnown(std::string_view text, const std::unordered_set<std::string>& known) {
    const std::vector<std::string> words = WordTokenizer::words(text);
    // Without this test an empty text would count as known, since the loop would find no word to
    // object to.
    if (words.empty() || known.empty()) return false;
    for (const auto& w : words)
        if (!known.contains(nfc(lowercased(w)))) return false;
    return true;
}

double confidence(const Miner::Candidate& c, bool heardKnown) {
    double base = heardKnown ? 0.45 : 0.70;
    if (c.keysMatchExactly) base += 0.10;
    if (c.isStarredTerm) base += 0.10;
    if (c.termAppearsNearby) base += 0.05;
    // The first dictation earns no bonus, and the cap of 0.15 is reached at evidence 4.
    const double bonus = std::min(0.05 * static_cast<double>(std::max<std::int64_t>(c.evidenceCount() - 1, 0)), 0.15);
    return std::clamp(base + bonus, 0.0, 1.0);
}

} // namespace

bool operator==(const Miner::Term& a, const Miner::Term& b) {
    return canonicallyEqual(a.text, b.text) && a.isStarred == b.isStarred && a.usageCount == b.usageCount;
}

bool operator==(const Miner::Dictation& a, const Miner::Dictation& b) {
    return a.identifier == b.identifier && canonicallyEqual(a.rawTranscript, b.rawTranscript) &&
           canonicallyEqual(a.cleanedText, b.cleanedText);
}

bool operator==(const Miner::Candidate& a, const Miner::Candidate& b) {
    return canonicallyEqual(a.heard, b.heard) && canonicallyEqual(a.meant, b.meant) &&
           a.dictationIdentifiers == b.dictationIdentifiers && a.isStarredTerm == b.isStarredTerm &&
           a.keysMatchExactly == b.keysMatchExactly && a.keyLength == b.keyLength &&
           a.termAppearsNearby == b.termAppearsNearby;
}

bool operator==(const Miner::Suggestion& a, const Miner::Suggestion& b) {
    return canonicallyEqual(a.heard, b.heard) && canonicallyEqual(a.meant, b.meant) &&
           a.evidenceCount == b.evidenceCount && a.confidence == b.confidence;
}

// Pairs to exclude should be built here, because suggestions() looks up the normalized form and
// not the text as written.
Miner::PairKey Miner::PairKey::normalized(std::string_view heard, std::string_view meant) {
    return {personalizationKey(heard), personalizationKey(meant)};
}

std::vector<Miner::Candidate> Miner::mine(const std::vector<Term>& terms, const std::vector<Dictation>& dictations) {
    if (terms.empty() || dictations.empty()) return {};
    const std::vector<Entry> entries = termEntries(terms);
    if (entries.empty()) return {};

    // The padded key forms of each dictation's texts, computed once.
    std::vector<std::string> cleanedKeys;
    std::vector<std::string> rawKeys;
    cleanedKeys.reserve(dictations.size());
    rawKeys.reserve(dictations.size());
    for (const auto& d : dictations) {
        cleanedKeys.push_back(padded(personalizationKey(d.cleanedText)));
        rawKeys.push_back(padded(personalizationKey(d.rawTranscript)));
    }

    // Where each term is first written; only "before this dictation" is asked.
    std::unordered_map<std::string, std::size_t> firstSighting;
    std::unordered_set<std::string> termKeys;
    for (const auto& e : entries) {
        termKeys.insert(e.keyForm);
        for (std::size_t i = 0; i < dictations.size(); ++i) {
            if (cleanedKeys[i].find(e.paddedKey) != std::string::npos ||
                rawKeys[i].find(e.paddedKey) != std::string::npos) {
                firstSighting.try_emplace(e.keyForm, i);
                break;
            }
        }
    }

    std::vector<Candidate> found;
    // Maps a pair to its position in `found`; a pointer would dangle once push_back reallocates.
    std::unordered_map<PairKey, std::size_t> index;
    struct SpanInfo {
        std::string phonetic;
        std::vector<std::string> phoneticCharacters;
        std::string key;
        std::int64_t length = 0;
    };
    std::unordered_map<std::string, SpanInfo> spanInfo;
    // Lives across dictations, so a word that recurs is normalized once per run.
    std::unordered_map<std::string, std::string> wordKeyCache;

    for (std::size_t i = 0; i < dictations.size(); ++i) {
        const std::vector<std::string> words = WordTokenizer::words(dictations[i].rawTranscript);
        if (words.empty()) continue;
        std::vector<std::string> wordKeys;
        wordKeys.reserve(words.size());
        for (const auto& w : words) {
            auto [cached, isNew] = wordKeyCache.try_emplace(w);
            if (isNew) cached->second = personalizationKey(w);
            wordKeys.push_back(cached->second);
        }

        struct Span {
            std::string text;
            std::size_t first;
            std::size_t count;
        };
        std::vector<Span> spans;
        // n words give n single spans and n - 1 adjacent pairs: 4 words make 7 spans.
        spans.reserve(words.size() * 2);
        for (std::size_t w = 0; w < words.size(); ++w) spans.push_back({words[w], w, 1});
        for (std::size_t w = 0; w + 1 < words.size(); ++w) spans.push_back({words[w] + " " + words[w + 1], w, 2});

        for (const auto& span : spans) {
            // Dictations repeat their words, so each distinct span is keyed once per run.
            auto [known, isNew] = spanInfo.try_emplace(span.text);
            SpanInfo& info = known->second;
            if (isNew) {
                info.phonetic = PhoneticKey::keys(span.text);
                info.phoneticCharacters = characters(info.phonetic);
                info.key = personalizationKey(span.text);
                info.length = length(span.text);
            }
            const std::string& phonetic = info.phonetic;
            const std::vector<std::string>& phoneticCharacters = info.phoneticCharacters;
            // A phonetic key of one character would match too many unrelated words.
            if (phoneticCharacters.size() < 2) continue;
            const std::string& spanKey = info.key;
            if (spanKey.empty()) continue;
            // A span that contains a term written correctly is no mishearing of another one. The
            // lookup goes word by word, so a term of two words is left to the comparison with
            // keyForm below.
            bool holdsTerm = false;
            for (std::size_t w = span.first; w < span.first + span.count; ++w)
                holdsTerm = holdsTerm || termKeys.contains(wordKeys[w]);
            if (holdsTerm) continue;
            const bool single = span.count < 2;
            const std::int64_t spanLength = info.length;

            for (const auto& e : entries) {
                if (spanKey == e.keyForm) continue;
                const bool exact = phonetic == e.phonetic;
                if (!exact) {
                    // Keys that differ may still match by one edit, but only for a single word,
                    // with the same first character and at least five characters in the shorter
                    // key. Keys of 5 and 6 characters can pass; keys of 4 and 5 cannot. The cheap
                    // tests come first, so the distance is computed for few pairs.
                    const std::size_t shorter = std::min(phoneticCharacters.size(), e.phoneticCharacters.size());
                    const bool nearMiss = shorter >= 5 && phoneticCharacters.front() == e.phoneticCharacters.front() &&
                                          single && EditDistance::bounded(phoneticCharacters, e.phoneticCharacters, 1) <= 1;
                    if (!nearMiss) continue;
                }
                // termEntries measured the trimmed term, whereas textLength counts it as written,
                // with any surrounding white space.
                if (spanLength < 2 || spanLength > PersonalizationLimits::termLengthLimit ||
                    e.textLength > PersonalizationLimits::termLengthLimit)
                    continue;
                if (RulePromotion::isInflectionVariant(span.text, e.term->text)) continue;
                const auto sighted = firstSighting.find(e.keyForm);
                // In the current dictation only the cleaned text counts; in earlier ones either
                // text does. With a first sighting at index 3, dictation 5 is nearby, but
                // dictation 3 is so only if its own cleaned text holds the term.
                const bool nearby = cleanedKeys[i].find(e.paddedKey) != std::string::npos ||
                                    (sighted != firstSighting.end() && sighted->second < i);
                PairKey key{spanKey, e.keyForm};
                // A pair seen again keeps its first spelling. Repeats within one dictation add no
                // new identifier, and once nearby is true it stays true.
                if (const auto it = index.find(key); it != index.end()) {
                    Candidate& c = found[it->second];
                    c.dictationIdentifiers.insert(dictations[i].identifier);
                    c.termAppearsNearby = c.termAppearsNearby || nearby;
                    continue;
                }
                // The size is read before push_back, when it equals the position the new candidate
                // will take.
                index.emplace(std::move(key), found.size());
                found.push_back({span.text, e.term->text, {dictations[i].identifier}, e.term->isStarred, exact,
                                 static_cast<std::int64_t>(std::min(phoneticCharacters.size(), e.phoneticCharacters.size())),
                                 nearby});
            }
        }
    }

    // Most evidence first, then by heard text in NFC, so that the order does not depend on how
    // accents are encoded; remaining ties keep the order of discovery.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.evidenceCount() != b.evidenceCount()) return a.evidenceCount() > b.evidenceCount();
        return nfc(a.heard) < nfc(b.heard);
    });
    return found;
}

// Gathers the words of both sides as written, without folding. The known ones among them can be
// passed to suggestions(), which folds them itself.
std::unordered_set<std::string> Miner::vocabulary(const std::vector<Candidate>& candidates) {
    std::unordered_set<std::string> words;
    for (const auto& c : candidates) {
        for (auto& w : WordTokenizer::words(c.heard)) words.insert(std::move(w));
        for (auto& w : WordTokenizer::words(c.meant)) words.insert(std::move(w));
    }
    return words;
}

std::vector<Miner::Suggestion> Miner::suggestions(const std::vector<Candidate>& candidates,
                                                  const std::unordered_set<std::string>& knownWords,
                                                  const std::unordered_set<PairKey>& excludedPairs,
                                                  std::int64_t limit) {
    // Also keeps a negative limit away from the unsigned cast below.
    if (limit <= 0) return {};
    std::unordered_set<std::string> known;
    for (const auto& w : knownWords) known.insert(nfc(lowercased(w)));

    std::vector<Suggestion> out;
    for (const auto& c : candidates) {
        if (excludedPairs.contains(PairKey::normalized(c.heard, c.meant))) continue;
        const bool heardKnown = allKnown(c.heard, known);
        // Ordinary words were probably meant as spoken, so they pass only when the term is nearby
        // and the shorter phonetic key has at least five characters.
        if (heardKnown && !(c.termAppearsNearby && c.keyLength >= 5)) continue;
        // A term made of ordinary words needs an exact phonetic match or a sighting nearby.
        if (allKnown(c.meant, known) && !(c.keysMatchExactly || c.termAppearsNearby)) continue;
        const std::int64_t evidence = c.evidenceCount();
        // One dictation is enough for a starred term; any other needs two.
        if (evidence < (c.isStarredTerm ? 1 : 2)) continue;
        out.push_back({c.heard, c.meant, evidence, confidence(c, heardKnown)});
    }
    std::stable_sort(out.begin(), out.end(), [](const Suggestion& a, const Suggestion& b) {
        if (a.confidence != b.confidence) return a.confidence > b.confidence;
        if (a.evidenceCount != b.evidenceCount) return a.evidenceCount > b.evidenceCount;
        return nfc(a.heard) < nfc(b.heard);
    });
    // Cut only after sorting, so the weakest suggestions are the ones dropped.
    if (static_cast<std::int64_t>(out.size()) > limit) out.resize(static_cast<std::size_t>(limit));
    return out;
}

std::vector<Miner::Suggestion> Miner::suggestions(const std::vector<Term>& terms,
                                                  const std::vector<Dictation>& dictations,
                                                  const std::unordered_set<std::string>& knownWords,
                                                  const std::unordered_set<PairKey>& excludedPairs,
                                                  std::int64_t limit) {
    return suggestions(mine(terms, dictations), knownWords, excludedPairs, limit);
}

} // namespace quillotte

// Hashes both strings as they are, so spellings that should meet must be normalized beforehand.
std::size_t std::hash<quillotte::MishearingMiner::PairKey>::operator()(
    const quillotte::MishearingMiner::PairKey& k) const noexcept {
    return quillotte::Hasher().combine(k.heard).combine(k.meant).finalize();
}
