/*
 * Finds known phrases in a text by looking up windows of lower-cased words in a hash table, and
 * rebuilds the text with the replacements in place. `make` turns a phrase into a space-joined key,
 * and `findHits` builds keys of the same shape from the text's words, so a match is one lookup per
 * window. Both sides go through NFC before they meet. The scan reads the tokens and writes to a
 * separate result, so inserted replacements are not searched again.
 */
#include "DictationCore/Text/Phrases/PhraseEntry.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <unordered_map>

namespace quillotte {
namespace {

// Lower-cased and in NFC, so that canonically equivalent keys are equal bytes.
std::string wordKey(std::string_view word) { return nfc(lowercased(word)); }

} // namespace

// Ids and word positions must match exactly, while the texts may differ in bytes as long as they
// are canonically equivalent.
bool operator==(const PhraseHit& a, const PhraseHit& b) {
    return a.id == b.id && a.wordIndex == b.wordIndex && canonicallyEqual(a.matchedText, b.matchedText) &&
           canonicallyEqual(a.replacement, b.replacement);
}

bool operator==(const PhraseFindResult& a, const PhraseFindResult& b) {
    return canonicallyEqual(a.text, b.text) && a.hits == b.hits;
}

bool operator==(const PhraseEntry& a, const PhraseEntry& b) {
    return a.id == b.id && a.wordCount == b.wordCount && canonicallyEqual(a.phrase, b.phrase) &&
           canonicallyEqual(a.replacement, b.replacement) && canonicallyEqual(a.key, b.key);
}

std::optional<PhraseEntry> PhraseEntry::make(const Uuid& id, std::string_view phrase, std::string_view replacement) {
    const std::vector<std::string> words = WordTokenizer::words(phrase);
    if (words.empty()) return std::nullopt;
    std::string key;
    // The key is lower-cased but not yet normalized; `findHits` does that when it fills its table.
    for (const auto& word : words) {
        if (!key.empty()) key += ' ';
        key += lowercased(word);
    }
    return PhraseEntry{id, std::string(phrase), std::string(replacement), std::move(key), words.size()};
}

PhraseFindResult PhraseEntry::findHits(std::string_view text, const std::vector<PhraseEntry>& entries) {
    PhraseFindResult unchanged{std::string(text), {}};
    if (entries.empty()) return unchanged;

    std::unordered_map<std::string, const PhraseEntry*> lookup;
    std::size_t longest = 0;
    for (const auto& entry : entries) {
        // `try_emplace` keeps the first entry of a key. The table points into `entries`, which
        // must stay unchanged during the scan.
        lookup.try_emplace(nfc(entry.key), &entry);
        longest = std::max(longest, entry.wordCount);
    }
    if (longest < 1) return unchanged;

    const TokenizedText tokens = WordTokenizer::tokenize(text);
    const std::size_t count = tokens.words.size();
    if (count == 0) return unchanged;

    std::vector<std::string> keys;
    keys.reserve(count);
    for (const auto& word : tokens.words) keys.push_back(wordKey(word));

    PhraseFindResult result{tokens.leading, {}};
    std::size_t i = 0;
    while (i < count) {
        const PhraseEntry* match = nullptr;
        // Longest window first. With "new york" and "new york city" as entries, "in new york city"
        // finds nothing at word 0, then tries three words at word 1 and takes the longer phrase.
        std::size_t size = std::min(count - i, longest);
        for (; size >= 1; --size) {
            bool spaced = true;
            // Only the separators inside the window count, `i` to `i + size - 2`; a single word
            // has none to check.
            for (std::size_t s = i; s + 1 < i + size && spaced; ++s)
                spaced = tokens.isWhitespaceSeparator(static_cast<std::ptrdiff_t>(s));
            if (!spaced) continue;
            std::string windowKey = keys[i];
            for (std::size_t w = i + 1; w < i + size; ++w) {
                windowKey += ' ';
                windowKey += keys[w];
            }
            if (const auto found = lookup.find(windowKey); found != lookup.end()) {
                match = found->second;
                break;
            }
        }
        if (match != nullptr) {
            std::string matched;
            for (std::size_t w = i; w < i + size; ++w) {
                matched += tokens.words[w];
                if (w + 1 < i + size) matched += tokens.separators[w];
            }
            result.hits.push_back({match->id, std::move(matched), match->replacement, i});
            result.text += match->replacement;
            // The separator after the last matched word belongs to the surrounding text and is
            // kept; those inside the match go only into `matchedText`.
            result.text += tokens.separators[i + size - 1];
            i += size;
        } else {
            result.text += tokens.words[i];
            result.text += tokens.separators[i];
            i += 1;
        }
    }
    return result;
}

} // namespace quillotte
