/*
 * Finds the two- or three-word phrase that recurs most across the texts. A first pass over all
 * texts collects likely names; a second slides windows over each text's folded words and tallies
 * the acceptable ones in a hash map. A final scan of that map picks the winner by a chain of
 * tie-breaks. Phrases are joined with single spaces, and the helpers that count words in them
 * split at that same space.
 */
#include "DictationCore/Insights/Voice/PhraseCount.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <unordered_map>
#include <vector>

namespace quillotte {

namespace {

// Names, window words and map keys all pass through this one folding, which is what makes them
// comparable by bytes.
std::string lowerWord(std::string_view word) { return nfc(lowercased(word)); }

bool hasNumber(std::string_view word) {
    for (const auto& range : characterRanges(word))
        if (isNumber(range.of(word))) return true;
    return false;
}

// Counts the words of a phrase that are not stop words: "send the report" gives 2 when "the" is a
// stop word.
std::int64_t contentWords(std::string_view phrase, const std::unordered_set<std::string>& stopWords) {
    std::int64_t count = 0;
    std::size_t start = 0;
    while (start <= phrase.size()) {
        const std::size_t space = phrase.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? phrase.size() : space;
        // An empty piece, from a doubled, leading or trailing space, is not counted.
        if (end > start && !stopWords.contains(std::string(phrase.substr(start, end - start)))) count += 1;
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return count;
}

} // namespace

std::int64_t PhraseCount::wordCount(std::string_view phrase) {
    std::int64_t count = 0;
    bool inWord = false;
    for (const char c : phrase) {
        if (c == ' ') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            count += 1;
        }
    }
    return count;
}

std::unordered_set<std::string> PhraseCount::properNames(std::span<const std::string> texts) {
    std::unordered_set<std::string> capitalised;
    std::unordered_set<std::string> lower;
    for (const auto& text : texts) {
        const auto words = WordTokenizer::words(text);
        for (std::size_t j = 0; j < words.size(); ++j) {
            const auto first = firstCharacter(words[j]);
            // Words that begin with a digit or another non-letter are no evidence either way.
            if (!first || !isLetter(*first)) continue;
            if (isUppercase(*first)) {
                // The first word of a text is capitalised anyway and says nothing.
                if (j >= 1) capitalised.insert(lowerWord(words[j]));
            } else {
                lower.insert(lowerWord(words[j]));
            }
        }
    }
    // One lower-case use anywhere cancels a name: "Mark" in mid-text counts as a name until some
    // text has "mark". This is why the sets are compared after all texts are read.
    std::unordered_set<std::string> names;
    for (const auto& word : capitalised)
        if (!lower.contains(word)) names.insert(word);
    return names;
}

std::optional<PhraseCount> PhraseCount::catchphrase(std::span<const std::string> texts, std::int64_t minimumCount,
                                                    const std::unordered_set<std::string>& stopWords) {
    const auto names = properNames(texts);
    std::unordered_map<std::string, std::int64_t> table;
    for (const auto& text : texts) {
        std::vector<std::string> words;
        for (const auto& word : WordTokenizer::words(text)) words.push_back(lowerWord(word));
        // Flags are worked out once per word, since a word can fall into as many as five windows:
        // two pairs and three triples.
        std::vector<bool> numeric(words.size()), stop(words.size()), name(words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            numeric[i] = hasNumber(words[i]);
            stop[i] = stopWords.contains(words[i]);
            name[i] = names.contains(words[i]);
        }
        // Windows overlap but do not cross from one text into the next. Four words give three
        // pairs and two triples, and "no no no" adds 2 to "no no".
        for (std::size_t n = 2; n <= 3; ++n) {
            if (words.size() < n) continue;
            for (std::size_t i = 0; i + n <= words.size(); ++i) {
                bool skip = false;
                bool allStop = true;
                for (std::size_t k = i; k < i + n; ++k) {
                    if (numeric[k] || name[k]) skip = true;
                    if (!stop[k]) allStop = false;
                }
                // A single number or name rejects the window, whereas stop words reject it only
                // when they fill it.
                if (skip || (!stopWords.empty() && allStop)) continue;
                std::string phrase = words[i];
                for (std::size_t k = i + 1; k < i + n; ++k) phrase += " " + words[k];
                table[std::move(phrase)] += 1;
            }
        }
    }

    std::optional<PhraseCount> best;
    std::int64_t bestContent = 0;
    std::int64_t bestWords = 0;
    // Map order is unspecified, so the comparison must settle every tie. At equal counts "send the
    // report" (two content words) beats "the report" (one), and "thank you" beats "thank you so"
    // if "so" is a stop word, having as many content words in fewer words.
    for (const auto& [phrase, count] : table) {
        if (count < minimumCount) continue;
        const std::int64_t content = contentWords(phrase, stopWords);
        const std::int64_t total = wordCount(phrase);
        bool better = !best;
        if (best) {
            if (count != best->count) better = count > best->count;
            else if (content != bestContent) better = content > bestContent;
            else if (total != bestWords) better = total < bestWords;
            else better = phrase < best->phrase; // NFC, so byte order is scalar order
        }
        if (better) {
            best = PhraseCount{phrase, count};
            bestContent = content;
            bestWords = total;
        }
    }
    return best;
}

} // namespace quillotte
