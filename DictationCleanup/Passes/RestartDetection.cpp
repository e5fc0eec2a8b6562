#include "DictationCleanup/Passes/RestartDetection.h"

#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/Graphemes.h"

#include <algorithm>
#include <unordered_map>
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

// Whether the phrase matches the comparison forms from `position`.
bool matchesAt(const RestartDetection::Phrase& phrase, const std::vector<std::string>& keys, std::size_t position) {
    if (phrase.empty() || position + phrase.size() > keys.size()) return false;
    for (std::size_t k = 0; k < phrase.size(); ++k)
        if (keys[position + k] != phrase[k]) return false;
    return true;
}

std::vector<std::string> keysOf(const std::vector<std::string>& words) {
    std::vector<std::string> keys;
    keys.reserve(words.size());
    for (const std::string& w : words) keys.push_back(CleanupText::normalizedWord(w));
    return keys;
}

std::optional<FoundMarker> markerAt(const std::vector<std::string>& keys, std::size_t position) {
    for (const Marker& m : strongMarkers())
        if (matchesAt(m.words, keys, position)) return FoundMarker{m.name, m.words.size(), true};
    for (const Marker& m : softMarkers())
        if (matchesAt(m.words, keys, position)) return FoundMarker{m.name, m.words.size(), false};
    return std::nullopt;
}

// What the restart search asks of every word, worked out once per call, so
// that each marker costs no more than the ranges it compares (a long text of
// markers would otherwise look back over the whole text at every marker).
struct WordFacts {
    // clauseStart[i]: the position just after the last word before i that ends
    // with . ! ? , ; or :, else 0.
    std::vector<std::size_t> clauseStart;
    // sentenceEnd[i]: the position just after the first word at or after i
    // that ends with . ! or ?, else the number of words.
    std::vector<std::size_t> sentenceEnd;
    // Whether the comparison form has three characters or more and is no
    // function word.
    std::vector<bool> isContent;

    WordFacts(const std::vector<std::string>& words, const std::vector<std::string>& keys)
        : clauseStart(words.size() + 1, 0), sentenceEnd(words.size() + 1, words.size()), isContent(words.size()) {
        for (std::size_t k = 0; k < words.size(); ++k) {
            clauseStart[k + 1] = CleanupText::endsClause(words[k]) ? k + 1 : clauseStart[k];
            isContent[k] = characterCount(keys[k]) >= 3 && !CleanupText::functionWords().contains(keys[k]);
        }
        for (std::size_t k = words.size(); k-- > 0;)
            sentenceEnd[k] = CleanupText::endsSentence(words[k]) ? k + 1 : sentenceEnd[k + 1];
    }
};

// Whether the abandoned clause and the rest of the sentence share a content
// word, asked for marker after marker. The two ranges move forward through
// the text (the clause grows while its start stays, the rest of the sentence
// shrinks while its end stays), so the counts are kept up to date rather than
// built again for every marker; a text made of little but markers stays
// linear.
class SharedContent {
public:
    SharedContent(const std::vector<std::string>& keys, const WordFacts& facts) : keys_(keys), facts_(facts) {}

    bool operator()(WordRange first, WordRange second) {
        if (first.lower != clause_.lower || first.upper < clause_.upper) {
            while (clause_.lower < clause_.upper) change(clause_.lower++, &Counts::inClause, -1);
            clause_ = {first.lower, first.lower};
        }
        while (clause_.upper < first.upper) change(clause_.upper++, &Counts::inClause, +1);
        if (second.upper != rest_.upper || second.lower < rest_.lower) {
            while (rest_.lower < rest_.upper) change(rest_.lower++, &Counts::inRest, -1);
            rest_ = {second.lower, second.lower};
            while (rest_.upper < second.upper) change(rest_.upper++, &Counts::inRest, +1);
        }
        while (rest_.lower < second.lower) change(rest_.lower++, &Counts::inRest, -1);
        return shared_ > 0;
    }

private:
    struct Counts {
        std::size_t inClause = 0;
        std::size_t inRest = 0;
    };

    void change(std::size_t k, std::size_t Counts::*side, int by) {
        if (k >= keys_.size() || !facts_.isContent[k]) return;
        Counts& counts = counts_[keys_[k]];
        const bool before = counts.inClause > 0 && counts.inRest > 0;
        counts.*side = by > 0 ? counts.*side + 1 : counts.*side - 1;
        const bool after = counts.inClause > 0 && counts.inRest > 0;
        if (after && !before) ++shared_;
        if (before && !after) --shared_;
    }

    const std::vector<std::string>& keys_;
    const WordFacts& facts_;
    std::unordered_map<std::string_view, Counts> counts_;
    std::size_t shared_ = 0;
    WordRange clause_{0, 0};
    WordRange rest_{0, 0};
};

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
    // Longest first; phrases of one length in their given order.
    std::size_t longest = 0;
    for (const Phrase& p : phrases) longest = std::max(longest, p.size());
    if (position >= words.size()) return std::nullopt;
    std::vector<std::string> keys;
    for (std::size_t k = position; k < words.size() && keys.size() < longest; ++k)
        keys.push_back(CleanupText::normalizedWord(words[k]));
    for (std::size_t n = longest; n > 0; --n)
        for (const Phrase& phrase : phrases)
            if (phrase.size() == n && matchesAt(phrase, keys, 0)) return n;
    return std::nullopt;
}

std::vector<RestartSpan> RestartDetection::restarts(const std::vector<std::string>& words) {
    std::vector<RestartSpan> found;
    const std::vector<std::string> keys = keysOf(words);
    const WordFacts facts(words, keys);
    SharedContent sharesContentWord(keys, facts);
    std::size_t position = 0;
    while (position < words.size()) {
        const auto marker = markerAt(keys, position);
        if (!marker) {
            ++position;
            continue;
        }
        const std::size_t markerEnd = position + marker->length;
        const std::size_t start = facts.clauseStart[position];
        bool record = start != position && markerEnd < words.size();
        if (record && !marker->strong)
            record = sharesContentWord({start, position}, {markerEnd, facts.sentenceEnd[markerEnd]});
        if (record) found.push_back(RestartSpan{{start, position}, {position, markerEnd}, std::string(marker->name)});
        position = markerEnd;
    }
    return found;
}

std::vector<std::size_t> RestartDetection::fillerIndices(const std::vector<std::string>& words) {
    std::vector<std::size_t> indices;
    const std::vector<std::string> keys = keysOf(words);
    std::size_t position = 0;
    while (position < words.size()) {
        std::optional<std::size_t> phrase;
        for (const Phrase& p : fillerPhrases())
            if (!phrase && matchesAt(p, keys, position)) phrase = p.size();
        if (phrase) {
            for (std::size_t k = 0; k < *phrase; ++k) indices.push_back(position + k);
            position += *phrase;
            continue;
        }
        if (isFillerWord(keys[position])) indices.push_back(position);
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
