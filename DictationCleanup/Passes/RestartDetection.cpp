#include "DictationCleanup/Passes/RestartDetection.h"

#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/Graphemes.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte {
namespace {

struct Marker {
    RestartDetection::Phrase words;
    std::string_view name;
};

const std::vector<Marker>& strongMarkers() {
    static const std::vector<Marker> markers{
        {{"no", "sorry"}, "no sorry"}, {{"sorry", "no"}, "sorry no"}, {{"i", "mean"}, "i mean"},
        {{"i", "meant"}, "i meant"},   {{"no", "wait"}, "no wait"},   {{"wait", "no"}, "wait no"},
        {{"or", "rather"}, "or rather"}, {{"scratch"}, "scratch"}};
    return markers;
}

const std::vector<Marker>& softMarkers() {
    static const std::vector<Marker> markers{{{"actually"}, "actually"}, {{"rather"}, "rather"}};
    return markers;
}

bool isSpokenNumberWord(std::string_view word) {
    static const std::unordered_set<std::string_view> set{
        "zero",     "oh",      "one",    "two",     "three",   "four",     "five",    "six",     "seven",
        "eight",    "nine",    "ten",    "eleven",  "twelve",  "thirteen", "fourteen", "fifteen", "sixteen",
        "seventeen", "eighteen", "nineteen", "twenty", "thirty", "forty",  "fifty",   "sixty",   "seventy",
        "eighty",   "ninety",  "hundred", "thousand", "million", "billion", "point",  "dot",     "and"};
    return set.contains(word);
}

struct FoundMarker {
    std::string_view name;
    std::size_t length = 0;
    bool strong = true;
};

std::optional<FoundMarker> markerAt(const std::vector<std::string>& words, std::size_t position) {
    for (const Marker& m : strongMarkers())
        if (auto n = RestartDetection::matchPhrase({m.words}, words, position)) return FoundMarker{m.name, *n, true};
    for (const Marker& m : softMarkers())
        if (auto n = RestartDetection::matchPhrase({m.words}, words, position)) return FoundMarker{m.name, *n, false};
    return std::nullopt;
}

std::size_t clauseStart(const std::vector<std::string>& words, std::size_t position) {
    for (std::size_t k = position; k-- > 0;)
        if (CleanupText::endsClause(words[k])) return k + 1;
    return 0;
}

std::size_t sentenceEnd(const std::vector<std::string>& words, std::size_t position) {
    for (std::size_t k = position; k < words.size(); ++k)
        if (CleanupText::endsSentence(words[k])) return k + 1;
    return words.size();
}

std::vector<std::string> contentKeys(const std::vector<std::string>& words, WordRange range) {
    std::vector<std::string> keys;
    for (std::size_t k = range.lower; k < range.upper && k < words.size(); ++k) {
        std::string key = CleanupText::normalizedWord(words[k]);
        if (characterCount(key) >= 3 && !CleanupText::functionWords().contains(key)) keys.push_back(std::move(key));
    }
    return keys;
}

bool sharesContentWord(const std::vector<std::string>& words, WordRange first, WordRange second) {
    const std::vector<std::string> a = contentKeys(words, first);
    if (a.empty()) return false;
    for (const std::string& key : contentKeys(words, second))
        if (std::find(a.begin(), a.end(), key) != a.end()) return true;
    return false;
}

} // namespace

bool RestartDetection::isFillerWord(std::string_view word) {
    static const std::unordered_set<std::string_view> set{"um",  "uh",   "uhm", "erm",       "er",        "ah",     "hmm",
                                                          "mm",  "mhm",  "uhh", "basically", "literally", "anyway", "like"};
    return set.contains(word);
}

const std::vector<RestartDetection::Phrase>& RestartDetection::fillerPhrases() {
    static const std::vector<Phrase> phrases{{"you", "know"}, {"sort", "of"}, {"kind", "of"}};
    return phrases;
}

std::optional<std::size_t> RestartDetection::matchPhrase(const std::vector<Phrase>& phrases,
                                                         const std::vector<std::string>& words, std::size_t position) {
    std::vector<const Phrase*> ordered;
    for (const Phrase& p : phrases) ordered.push_back(&p);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Phrase* a, const Phrase* b) { return a->size() > b->size(); });
    for (const Phrase* phrase : ordered) {
        if (phrase->empty() || position + phrase->size() > words.size()) continue;
        bool match = true;
        for (std::size_t k = 0; k < phrase->size() && match; ++k)
            match = CleanupText::normalizedWord(words[position + k]) == (*phrase)[k];
        if (match) return phrase->size();
    }
    return std::nullopt;
}

std::vector<RestartSpan> RestartDetection::restarts(const std::vector<std::string>& words) {
    std::vector<RestartSpan> found;
    std::size_t position = 0;
    while (position < words.size()) {
        const auto marker = markerAt(words, position);
        if (!marker) {
            ++position;
            continue;
        }
        const std::size_t markerEnd = position + marker->length;
        const std::size_t start = clauseStart(words, position);
        bool record = start != position && markerEnd < words.size();
        if (record && !marker->strong)
            record = sharesContentWord(words, {start, position}, {markerEnd, sentenceEnd(words, markerEnd)});
        if (record) found.push_back(RestartSpan{{start, position}, {position, markerEnd}, std::string(marker->name)});
        position = markerEnd;
    }
    return found;
}

std::vector<std::size_t> RestartDetection::fillerIndices(const std::vector<std::string>& words) {
    std::vector<std::size_t> indices;
    std::size_t position = 0;
    while (position < words.size()) {
        if (const auto n = matchPhrase(fillerPhrases(), words, position)) {
            for (std::size_t k = 0; k < *n; ++k) indices.push_back(position + k);
            position += *n;
            continue;
        }
        if (isFillerWord(CleanupText::normalizedWord(words[position]))) indices.push_back(position);
        ++position;
    }
    return indices;
}

std::size_t RestartDetection::spokenNumberSurplus(const std::vector<std::string>& words) {
    std::size_t surplus = 0;
    std::size_t run = 0;
    for (const std::string& word : words) {
        if (isSpokenNumberWord(CleanupText::normalizedWord(word))) {
            ++run;
            continue;
        }
        if (run >= 2) surplus += run - 1;
        run = 0;
    }
    if (run >= 2) surplus += run - 1;
    return surplus;
}

TranscriptAnalysis RestartDetection::analyze(std::string_view text, const std::vector<std::string>& scratchedWords,
                                             std::size_t prePassRemovedWordCount) {
    const std::vector<std::string> words = CleanupText::words(text);
    TranscriptAnalysis analysis;
    analysis.restarts = restarts(words);
    for (const RestartSpan& span : analysis.restarts)
        for (std::size_t k = span.abandoned.lower; k < span.abandoned.upper && k < words.size(); ++k)
            if (std::string key = CleanupText::normalizedWord(words[k]); !key.empty())
                analysis.abandonedKeys.insert(std::move(key));
    analysis.wordCount = words.size();
    analysis.fillerIndices = fillerIndices(words);
    for (const std::string& word : scratchedWords)
        if (std::string key = CleanupText::normalizedWord(word); !key.empty()) analysis.scratchedKeys.insert(std::move(key));
    analysis.prePassRemovedWordCount = prePassRemovedWordCount;
    analysis.spokenNumberSurplus = spokenNumberSurplus(words);
    return analysis;
}

std::size_t RestartDetection::coveredLength(const TranscriptAnalysis& analysis) {
    std::size_t covered = analysis.fillerIndices.size() + analysis.spokenNumberSurplus;
    for (const RestartSpan& span : analysis.restarts) covered += span.length();
    return covered;
}

std::size_t RestartDetection::remainingLength(const TranscriptAnalysis& analysis) {
    const std::size_t covered = coveredLength(analysis);
    return analysis.wordCount > covered ? analysis.wordCount - covered : 0;
}

} // namespace quillotte
