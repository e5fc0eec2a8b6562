#include "DictationCleanup/Passes/CleanupQuestionTests.h"

#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/Trimming.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace quillotte {
namespace {

using WordSet = std::unordered_set<std::string_view>;

const WordSet& leadIns() {
    static const WordSet s{"um",  "uh",  "erm", "uhm",  "hmm",   "so",   "ok",       "okay",     "well",
                           "hey", "and", "but", "like", "right", "yeah", "actually", "basically"};
    return s;
}

// The non-empty comparison forms after the lead-in words.
std::vector<std::string> significantWords(std::string_view text) {
    std::vector<std::string> words;
    for (std::string& w : CleanupText::normalizedWords(text))
        if (!w.empty()) words.push_back(std::move(w));
    std::size_t first = 0;
    while (first < words.size() && leadIns().contains(words[first])) ++first;
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(first));
    return words;
}

// A question word that opens a statement: a clause as its subject ("how we
// got here is a long story", "what i need is time", "why the plan failed is
// unclear") or an exclamation ("what a day", "how nice of you").
bool opensStatement(const std::vector<std::string>& words) {
    static const WordSet clauseSubjects{"i", "we", "they", "he", "she", "you", "it"};
    static const WordSet bareQuestionWords{"what", "who", "whom", "when", "where", "why", "how", "which"};
    static const WordSet exclaimed{"nice",  "lovely",   "kind",      "sweet",    "cool",     "great", "wonderful",
                                   "awful", "terrible", "sad",       "strange",  "funny",    "weird", "amazing",
                                   "rude",  "silly",    "beautiful", "annoying", "exciting", "odd"};
    if (words.size() < 2 || !bareQuestionWords.contains(words[0])) return false;
    // "how you doing" is the greeting.
    static const WordSet greeting{"doing", "been", "feeling", "holding"};
    if (clauseSubjects.contains(words[1])) return !(words.size() > 2 && greeting.contains(words[2]));
    // "how the team handled it", "why our plan failed": a question asks
    // with its verb first ("how did the team").
    static const WordSet determiners{"the",  "this", "that",  "these", "those", "my",
                                     "your", "our",  "their", "his",   "her"};
    if (words[0] != "what" && words[0] != "which" && determiners.contains(words[1])) return true;
    if (words[0] == "what" && (words[1] == "a" || words[1] == "an")) return true;
    // "which is why we left", "which means we wait".
    static const WordSet whichGoesOn{"means", "meant", "makes", "made"};
    if (words[0] == "which" && (whichGoesOn.contains(words[1]) ||
                                ((words[1] == "is" || words[1] == "was") && words.size() > 2 && words[2] == "why")))
        return true;
    return words[0] == "how" && exclaimed.contains(words[1]);
}

} // namespace

bool CleanupQuestionTests::isQuestion(std::string_view text) {
    static const WordSet questionWords{"what", "whats", "who", "whos", "whom", "whose",
                                       "when", "where", "why", "how",  "which"};
    static const WordSet auxiliaries{"can", "could", "would", "should", "shall", "will",  "is",   "are", "was",  "were",
                                     "do",  "does",  "did",   "am",     "may",   "might", "must", "has", "have", "had"};
    static const WordSet subjects{"you",     "we",      "i",        "they",     "he",        "she",  "anyone",
                                  "anybody", "someone", "somebody", "everyone", "everybody", "there"};
    const std::string trimmed = trimmingWhiteSpaceAndNewlines(text);
    if (!trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == '!')) return false;
    const std::vector<std::string> words = significantWords(trimmed);
    if (words.empty()) return false;
    // A question word that opens a statement does not ask, as a plainly wrong result: the tidy-up would end
    // "how we got here is a long story" with "?", and the answer check would refuse its clean-up.
    if (questionWords.contains(words[0])) return !opensStatement(words);
    return auxiliaries.contains(words[0]) && words.size() > 1 && subjects.contains(words[1]);
}

bool CleanupQuestionTests::opensLikeYesNoQuestion(std::string_view text) {
    static const WordSet auxiliaries{"do", "does", "did", "can", "could", "would", "will", "should",
                                     "is", "are",  "am",  "was", "were",  "have",  "has"};
    static const WordSet pronouns{"i", "you", "we", "they", "he", "she", "it", "there", "this", "that"};
    const std::vector<std::string> words = significantWords(text);
    return !words.empty() && auxiliaries.contains(words[0]) && words.size() > 1 && pronouns.contains(words[1]);
}

} // namespace quillotte
