/*
 * Flattens and counts the phrases of a configuration's groups, and compares two configurations.
 * Locale, group names and phrases compare under canonical equivalence, not byte by byte.
 */
#include "DictationCore/Speech/SpeechEngineConfiguration.h"

#include "DictationCore/Text/CanonicalEquality.h"

#include <algorithm>

namespace quillotte {

std::vector<std::string> SpeechEngineConfiguration::allContextualStrings() const {
    std::vector<std::string> all;
    // Groups of 3 and 2 phrases reserve 5, so the inserts never reallocate.
    all.reserve(contextualStringCount());
    for (const auto& [group, phrases] : contextualStrings) all.insert(all.end(), phrases.begin(), phrases.end());
    return all;
}

std::size_t SpeechEngineConfiguration::contextualStringCount() const {
    std::size_t count = 0;
    for (const auto& entry : contextualStrings) count += entry.second.size();
    return count;
}

bool operator==(const SpeechEngineConfiguration& a, const SpeechEngineConfiguration& b) {
    // Both maps iterate in the same canonical order, so walking them in step pairs equal names;
    // std::equal with both ends also rejects differing group counts.
    const auto sameGroup = [](const auto& x, const auto& y) {
        return canonicallyEqual(x.first, y.first) && canonicallyEqualList(x.second, y.second);
    };
    return canonicallyEqual(a.locale, b.locale) &&
           std::equal(a.contextualStrings.begin(), a.contextualStrings.end(), b.contextualStrings.begin(),
                      b.contextualStrings.end(), sameGroup) &&
           a.atypicalSpeech == b.atypicalSpeech && a.preset == b.preset &&
           a.customLanguageModel == b.customLanguageModel;
}

} // namespace quillotte
