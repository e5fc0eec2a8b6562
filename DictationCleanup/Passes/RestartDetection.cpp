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
    static const std::vector<Marker> markers{{{"no", "sorry"}, "no sorry"},   {{"sorry", "no"}, "sorry no"},
                                             {{"i", "mean"}, "i mean"},       {{"i", "meant"}, "i meant"},
                                             {{"no", "wait"}, "no wait"},     {{"wait", "no"}, "wait no"},
                                             {{"or", "rather"}, "or rather"}, {{"scratch"}, "scratch"}};
    return markers;
}

const std::vector<Marker>& softMarkers() {
    static const std::vector<Marker> markers{{{"actually"}, "actually"}, {{"rather"}, "rather"}};
    return markers;
}

bool isSpokenNumberWord(std::string_view word) {
    static const std::unordered_set<std::string_view> set{
        "zero",      "oh",       "one",      "two",      "three",   "four",     "five",     "six",     "seven",
        "eight",     "nine",     "ten",      "eleven",   "twelve",  "thirteen", "fourteen", "fifteen", "sixteen",
        "seventeen", "eighteen", "nineteen", "twenty",   "thirty",  "forty",    "fifty",    "sixty",   "seventy",
        "eighty",    "ninety",   "hundred",  "thousand", "million", "billion",  "point",    "dot",     "and"};
    return set.contains(word);
}

// How many words of a correction may line up with the abandoned words.
constexpr std::size_t kAlignedWords = 3;
// How far before its marker a correction reaches: the most words a restart
// abandons; a little further where the correction says its first word again
// ("move the meeting to the big room actually move it").
constexpr std::size_t kRepairReach = 6;
constexpr std::size_t kFirstWordReach = 8;

struct FoundMarker {
    std::string_view name;
    std::size_t length = 0;
    bool strong = true;
};

// Whether the phrase matches the comparison forms from `position`.
bool matchesAt(const RestartDetection::Phrase& phrase, const CleanupLine& words, std::size_t position) {
    if (phrase.empty() || position + phrase.size() > words.size()) return false;
    for (std::size_t k = 0; k < phrase.size(); ++k)
        if (words[position + k].key != phrase[k]) return false;
    return true;
}

CleanupLine cleanupLine(const std::vector<std::string>& words) {
    CleanupLine line;
    line.reserve(words.size());
    for (const std::string& w : words) line.emplace_back(w);
    return line;
}

// "not", "never", "don't", "can't", "nothing": a word that turns its
// sentence round.
bool isNegation(std::string_view key) {
    static const std::unordered_set<std::string_view> set{"no",      "not",    "never",  "nothing", "none", "nobody",
                                                          "neither", "nor",    "cannot", "dont",    "cant", "wont",
                                                          "didnt",   "doesnt", "isnt",   "shouldnt"};
    return set.contains(key) || key.ends_with("n't") || key.ends_with("n\u2019t");
}

// Modals, auxiliaries, negations, "to" and "please": words a bare verb
// follows ("can't wait", "to wait", "please wait").
bool takesBareVerb(std::string_view key) {
    static const std::unordered_set<std::string_view> set{"to",    "please", "will",  "would", "can",  "could",
                                                          "shall", "should", "may",   "might", "must", "do",
                                                          "does",  "did",    "let's", "lets",  "let"};
    if (key == "no" || key == "nothing" || key == "none" || key == "nobody" || key == "neither" || key == "nor")
        return false;
    return set.contains(key) || isNegation(key) || key.ends_with("'ll") || key.ends_with("'d");
}

// Determiners and possessives that the function words leave out. Beside one
// of these, or beside a function word, "scratch" is a noun or a verb ("a
// scratch", "from scratch", "scratch the surface"), not a restart.
bool isDeterminer(std::string_view key) {
    static const std::unordered_set<std::string_view> set{"each", "every", "another", "either", "neither",
                                                          "both", "few",   "many",    "much",   "several",
                                                          "such", "whose", "one's"};
    return set.contains(key);
}

bool isPartOfPhraseAround(std::string_view key) {
    return CleanupText::functionWords().contains(std::string(key)) || isDeterminer(key);
}

// The tidy-up cuts what a restart abandons, so a marker that is the
// sentence's own words (each case below) would drop the speaker's words.
std::optional<FoundMarker> markerAt(const CleanupLine& words, std::size_t position) {
    const auto found = [&]() -> std::optional<FoundMarker> {
        for (const Marker& m : strongMarkers())
            if (matchesAt(m.words, words, position)) return FoundMarker{m.name, m.words.size(), true};
        for (const Marker& m : softMarkers())
            if (matchesAt(m.words, words, position)) return FoundMarker{m.name, m.words.size(), false};
        return std::nullopt;
    }();
    if (!found) return std::nullopt;
    const std::string* before = position > 0 ? &words[position - 1].key : nullptr;
    // "what I mean", "that I meant", "if I mean it": the words are the
    // sentence's own.
    if (words[position].key == "i" && before && (*before == "what" || *before == "that" || *before == "if"))
        return std::nullopt;
    // "told him no wait for me", "no wait until friday": "wait" is the verb of
    // the sentence, and the words after it say what to wait for.
    if (found->name == "no wait" && position + 2 < words.size()) {
        static const std::unordered_set<std::string_view> waitsFor{"for", "until", "till", "up", "around", "outside"};
        if (waitsFor.contains(words[position + 2].key)) return std::nullopt;
    }
    // "can't wait no matter what", "don't wait no sorry do": after a word
    // that takes a bare verb, "wait" is the verb of the sentence, and the
    // negation before it is no part of a correction.
    if (found->name == "wait no" && before && takesBareVerb(*before)) return std::nullopt;
    // "i mean it", "i meant to call", "i mean really good": what the speaker
    // means or stresses, not a correction.
    if ((found->name == "i mean" || found->name == "i meant") && position + 2 < words.size()) {
        static const std::unordered_set<std::string_view> meantAfter{
            "it",       "what",       "well",       "business", "to",     "every", "by",   "exactly",
            "whatever", "literally",  "seriously",  "honestly", "really", "truly", "very", "so",
            "totally",  "absolutely", "completely", "just",     "quite",  "no",    "harm", "that"};
        if (meantAfter.contains(words[position + 2].key)) return std::nullopt;
    }
    if (found->length == 1 && found->strong) {
        const std::size_t after = position + 1;
        if ((before && isPartOfPhraseAround(*before)) ||
            (after < words.size() && isPartOfPhraseAround(words[after].key)))
            return std::nullopt;
    }
    return found;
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

    explicit WordFacts(const CleanupLine& words)
        : clauseStart(words.size() + 1, 0), sentenceEnd(words.size() + 1, words.size()), isContent(words.size()) {
        for (std::size_t k = 0; k < words.size(); ++k) {
            clauseStart[k + 1] = CleanupText::endsClause(words[k].text) ? k + 1 : clauseStart[k];
            const std::string& key = words[k].key;
            isContent[k] = characterCount(key) >= 3 && !CleanupText::functionWords().contains(key);
        }
        for (std::size_t k = words.size(); k-- > 0;)
            sentenceEnd[k] = CleanupText::endsSentence(words[k].text) ? k + 1 : sentenceEnd[k + 1];
    }
};

// Whether the words before a soft marker and the words after it share a
// content word. Only the words the correction could repair are compared:
// an unpunctuated dictation is one sentence, so a word said again anywhere
// after "actually" would make it a restart and cut words nobody corrected.
bool sharesContentWord(const CleanupLine& words, const WordFacts& facts, WordRange before, WordRange after) {
    for (std::size_t i = before.lower; i < before.upper; ++i) {
        if (!facts.isContent[i]) continue;
        for (std::size_t k = after.lower; k < after.upper; ++k)
            if (facts.isContent[k] && words[k].key == words[i].key) return true;
    }
    return false;
}

bool isNumberKey(std::string_view key) {
    if (key == "and" || key == "oh" || key == "point" || key == "dot") return false;
    return isSpokenNumberWord(key) || std::any_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isFunctionKey(const std::string& key) { return key.empty() || CleanupText::functionWords().contains(key); }

// Two words one can stand for the other in a correction: two numbers, or two
// words that carry meaning ("tuesday" and "wednesday", "left" and "right").
bool alike(const std::string& a, const std::string& b) {
    if (isNumberKey(a) && isNumberKey(b)) return true;
    return !isFunctionKey(a) && !isFunctionKey(b) && !isNumberKey(a) && !isNumberKey(b);
}

struct RepairReach {
    // Nothing before it is repaired.
    std::size_t start = 0;
    // The same where the correction says its first word again.
    std::size_t firstWordStart = 0;
};

// Where the words a correction repairs begin, or none when the correction
// lines up with nothing before its marker ("i told him i mean it this
// time"): then nothing is abandoned, since cutting the clause would drop
// words the speaker did not take back.
// - The correction's first word, a word that carries meaning and no number,
//   said before ("put the chairs in the hall actually put them in the garden" repairs
//   from the first "put").
// - Otherwise the closest place where its first word, a function word
//   followed by a word like the one after it there ("for four no sorry for
//   five", "take the train or rather the bus"), or its second or third word,
//   a word that carries meaning ("two boxes no sorry three boxes"), lines up.
// - Otherwise, after a strong marker, the word just before it, when the
//   correction's first word can stand for it ("on tuesday no wait
//   wednesday", "at two or rather three", "from the uk i mean england").
// Nothing before `start` is repaired, and no word is left twice in a row
// (the word before the repaired ones is not the correction's first).
std::optional<std::size_t> repairStart(const CleanupLine& words,
                                       const std::unordered_map<std::string_view, std::size_t>& lastSeen,
                                       RepairReach reach, std::size_t position, std::size_t markerEnd, bool strong) {
    const std::size_t start = reach.start;
    const std::string& first = words[markerEnd].key;
    const auto seenAt = [&](const std::string& key) -> std::optional<std::size_t> {
        const auto it = lastSeen.find(key);
        if (it == lastSeen.end()) return std::nullopt;
        return it->second;
    };
    // Where a correction whose word k lines up at j takes over: at the words
    // before j when they can be its first words, else at j itself, when the
    // correction puts a word of meaning before a function word ("the car is
    // red i mean dark red" repairs "red", not "is red").
    const auto repairedFrom = [&](std::size_t j, std::size_t k) {
        if (k > 0 && !isFunctionKey(first) && isFunctionKey(words[j - k].key)) return j;
        return j - k;
    };
    std::optional<std::size_t> from;
    if (!isFunctionKey(first) && !isNumberKey(first))
        if (const auto j = seenAt(first); j && *j >= reach.firstWordStart) return *j;
    for (std::size_t k = 0; !from && k < kAlignedWords && markerEnd + k < words.size(); ++k) {
        const std::string& correction = words[markerEnd + k].key;
        if (correction.empty()) continue;
        const auto j = seenAt(correction);
        if (!j || *j < start + k) continue;
        if (k == 0) {
            // A function word lines up only with what follows it.
            const bool next = *j + 1 == position ||
                              (markerEnd + 1 < words.size() && alike(words[*j + 1].key, words[markerEnd + 1].key));
            if (!next) continue;
        } else if (isFunctionKey(correction) && !alike(words[*j - k].key, first)) {
            // A function word further on lines up only where the word it
            // repairs can stand for the correction's first ("cache the
            // results no wait memoize the function").
            continue;
        } else if (isFunctionKey(first) && !isFunctionKey(words[*j - k].key)) {
            // A correction that opens with a function word takes the place of
            // one: "a blue one" repairs "the red one", but "we have bread"
            // after "milk eggs and bread" is news, not a repair of "eggs".
            continue;
        }
        std::size_t candidate = repairedFrom(*j, k);
        for (std::size_t later = k + 1; later < kAlignedWords && markerEnd + later < words.size(); ++later) {
            const std::string& other = words[markerEnd + later].key;
            if (isFunctionKey(other)) continue;
            if (const auto o = seenAt(other); o && *o >= start + later && repairedFrom(*o, later) > candidate)
                candidate = repairedFrom(*o, later);
        }
        from = candidate;
    }
    // A negation stands only for a negation there: "don't" takes the place
    // of no "monday", nor "matter" of "don't".
    if (!from && strong && position > start && alike(words[position - 1].key, first) &&
        isNegation(words[position - 1].key) == isNegation(first))
        from = position - 1;
    if (!from) return std::nullopt;
    if (*from > start && words[*from - 1].key == first) --*from;
    return from;
}

} // namespace

bool RestartDetection::isFillerWord(std::string_view word) {
    static const std::unordered_set<std::string_view> set{
        "um", "uh", "uhm", "erm", "er", "ah", "hmm", "mm", "mhm", "uhh", "basically", "literally", "anyway", "like"};
    return set.contains(word);
}

const std::unordered_set<std::string>& RestartDetection::fillerSounds() {
    static const std::unordered_set<std::string> sounds{"um",  "uh", "uhm", "erm", "er", "ah",
                                                        "hmm", "mm", "mhm", "uhh", "umm"};
    return sounds;
}

const std::vector<RestartDetection::Phrase>& RestartDetection::fillerPhrases() {
    static const std::vector<Phrase> phrases{{"you", "know"}, {"sort", "of"}, {"kind", "of"}};
    return phrases;
}

std::optional<std::size_t> RestartDetection::matchPhrase(const std::vector<Phrase>& phrases,
                                                         const std::vector<std::string>& words, std::size_t position) {
    std::size_t longest = 0;
    for (const Phrase& p : phrases) longest = std::max(longest, p.size());
    if (position >= words.size()) return std::nullopt;
    CleanupLine window;
    for (std::size_t k = position; k < words.size() && window.size() < longest; ++k) window.emplace_back(words[k]);
    return matchPhrase(phrases, window, 0);
}

std::optional<std::size_t> RestartDetection::matchPhrase(const std::vector<Phrase>& phrases, const CleanupLine& words,
                                                         std::size_t position) {
    // Longest first; phrases of one length in their given order.
    std::size_t longest = 0;
    for (const Phrase& p : phrases) longest = std::max(longest, p.size());
    if (position >= words.size()) return std::nullopt;
    for (std::size_t n = longest; n > 0; --n)
        for (const Phrase& phrase : phrases)
            if (phrase.size() == n && matchesAt(phrase, words, position)) return n;
    return std::nullopt;
}

bool RestartDetection::phraseBelongsToSentence(const CleanupLine& words, std::size_t position, std::size_t length) {
    // After these the phrase is the object or the question of the sentence
    // ("let you know", "do you know", "as you know", "what kind of"); the
    // determiners make "kind of" and "sort of" nouns ("a kind of", "the sort
    // of").
    static const std::unordered_set<std::string_view> takesPhrase{
        "let",     "lets",  "let's", "do",   "does",    "did",   "don't", "doesn't", "didn't", "if",
        "what",    "as",    "would", "will", "won't",   "to",    "can",   "could",   "should", "might",
        "may",     "must",  "how",   "when", "whether", "that",  "a",     "an",      "the",    "this",
        "these",   "those", "which", "some", "any",     "every", "no",    "one",     "same",   "other",
        "another", "my",    "your",  "his",  "her",     "its",   "our",   "their"};
    // Before these the phrase goes on into the sentence: a question word or
    // "that" ("you know what", "you know how"), an object ("you know him",
    // "you know the way"). Not "it": "you know it was fine" is the filler.
    // Keeping a filler loses nothing; dropping the sentence's own words
    // garbles it, so the doubtful cases stay.
    static const std::unordered_set<std::string_view> continuesPhrase{
        "that",    "what", "how",  "why",   "where", "when", "who",  "whom", "whose", "which",
        "whether", "if",   "of",   "about", "him",   "her",  "them", "me",   "us",    "the",
        "a",       "an",   "this", "these", "those", "my",   "your", "his",  "our",   "their"};
    if (position > 0) {
        const CleanupWord& before = words[position - 1];
        if (!CleanupText::endsClause(before.text) && takesPhrase.contains(before.key)) return true;
    }
    const std::size_t end = position + length;
    if (end < words.size() && end > 0 && !CleanupText::endsClause(words[end - 1].text) &&
        continuesPhrase.contains(words[end].key))
        return true;
    return false;
}

std::vector<RestartSpan> RestartDetection::restarts(const std::vector<std::string>& words) {
    return restarts(cleanupLine(words));
}

std::vector<RestartSpan> RestartDetection::restarts(const CleanupLine& words) {
    std::vector<RestartSpan> found;
    const WordFacts facts(words);
    // The last position of each comparison form among the words before
    // `indexed`, filled in as the search moves on, so that looking back for
    // the corrected word costs the same at every marker.
    std::unordered_map<std::string_view, std::size_t> lastSeen;
    std::size_t indexed = 0;
    std::size_t position = 0;
    while (position < words.size()) {
        const auto marker = markerAt(words, position);
        if (!marker) {
            ++position;
            continue;
        }
        const std::size_t markerEnd = position + marker->length;
        const std::size_t clauseStart = facts.clauseStart[position];
        bool record = clauseStart != position && markerEnd < words.size();
        // A correction repairs the words next to its marker, never the whole
        // clause: an unpunctuated dictation is one clause from end to end,
        // and a phrase said again far before the marker is no part of the
        // repair ("call the client or rather email them ... call the client
        // or rather email them" abandons "client" twice, not all between).
        const std::size_t start = std::max(clauseStart, position > kRepairReach ? position - kRepairReach : 0);
        if (record && !marker->strong)
            record = sharesContentWord(words, facts, {start, position},
                                       {markerEnd, std::min(facts.sentenceEnd[markerEnd], markerEnd + kRepairReach)});
        if (record) {
            for (; indexed < position; ++indexed)
                if (!words[indexed].key.empty()) lastSeen[words[indexed].key] = indexed;
            const std::size_t farStart =
                std::max(clauseStart, position > kFirstWordReach ? position - kFirstWordReach : 0);
            const std::optional<std::size_t> from =
                repairStart(words, lastSeen, {start, farStart}, position, markerEnd, marker->strong);
            if (from) found.push_back(RestartSpan{{*from, position}, {position, markerEnd}, std::string(marker->name)});
        }
        position = markerEnd;
    }
    return found;
}

std::vector<std::size_t> RestartDetection::fillerIndices(const std::vector<std::string>& words) {
    return fillerIndices(cleanupLine(words));
}

std::vector<std::size_t> RestartDetection::fillerIndices(const CleanupLine& words) {
    std::vector<std::size_t> indices;
    std::size_t position = 0;
    while (position < words.size()) {
        std::optional<std::size_t> phrase;
        for (const Phrase& p : fillerPhrases())
            if (!phrase && matchesAt(p, words, position)) phrase = p.size();
        if (phrase && !phraseBelongsToSentence(words, position, *phrase)) {
            for (std::size_t k = 0; k < *phrase; ++k) indices.push_back(position + k);
            position += *phrase;
            continue;
        }
        if (isFillerWord(words[position].key)) indices.push_back(position);
        ++position;
    }
    return indices;
}

std::size_t RestartDetection::spokenNumberSurplus(const std::vector<std::string>& words) {
    return spokenNumberSurplus(cleanupLine(words));
}

std::size_t RestartDetection::spokenNumberSurplus(const CleanupLine& words) {
    std::size_t surplus = 0;
    std::size_t run = 0;
    for (const CleanupWord& word : words) {
        if (isSpokenNumberWord(word.key)) {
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
    return analyze(cleanupWords(text), scratchedWords, prePassRemovedWordCount);
}

TranscriptAnalysis RestartDetection::analyze(const CleanupLine& words, const std::vector<std::string>& scratchedWords,
                                             std::size_t prePassRemovedWordCount) {
    TranscriptAnalysis analysis;
    analysis.restarts = restarts(words);
    // Abandoned ranges may overlap; each word is looked at once.
    std::vector<int> coverage(words.size() + 1, 0);
    for (const RestartSpan& span : analysis.restarts) {
        ++coverage[std::min(span.abandoned.lower, words.size())];
        --coverage[std::min(span.abandoned.upper, words.size())];
    }
    int depth = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        depth += coverage[k];
        if (depth > 0 && !words[k].key.empty()) analysis.abandonedKeys.insert(words[k].key);
    }
    analysis.wordCount = words.size();
    analysis.fillerIndices = fillerIndices(words);
    for (const std::string& word : scratchedWords)
        if (std::string key = CleanupText::normalizedWord(word); !key.empty())
            analysis.scratchedKeys.insert(std::move(key));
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
