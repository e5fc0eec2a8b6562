/*
 * Tests whether a list of words consists of nothing but fillers. isFillerOnly folds each word
 * once, then compares the joined text with the phrases before it tests the words singly. Both sets
 * hold lower-case text, so a lookup needs input folded the same way.
 */
#include "DictationCore/Personalization/FillerWords.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"

namespace quillotte {

const std::unordered_set<std::string>& FillerWords::words() {
    static const std::unordered_set<std::string> set = {
        "um",       "uh",       "erm",      "er",    "ah",   "eh",   "hmm",
        "mm",       "mhm",      "like",     "so",    "basically", "actually", "literally",
        "honestly", "right",    "okay",     "ok",    "well", "just", "really",
    };
    return set;
}

const std::unordered_set<std::string>& FillerWords::phrases() {
    static const std::unordered_set<std::string> set = {
        "you know", "i mean",       "sort of",     "kind of",
        "you see",  "or something", "or whatever", "if that makes sense",
    };
    return set;
}

bool FillerWords::isFillerOnly(const std::vector<std::string>& words) {
    if (words.empty()) return false;
    std::vector<std::string> lower;
    lower.reserve(words.size());
    std::string joined;
    for (const auto& w : words) {
        // One space between every two words, also after an empty one.
        if (!lower.empty()) joined += ' ';
        lower.push_back(nfc(lowercased(w)));
        joined += lower.back();
    }
    // Phrases go first because their words need not be fillers themselves: "you know" matches
    // here, while "you" would fail below.
    if (phrases().contains(joined)) return true;
    for (const auto& w : lower)
        if (!FillerWords::words().contains(w)) return false;
    return true;
}

} // namespace quillotte
