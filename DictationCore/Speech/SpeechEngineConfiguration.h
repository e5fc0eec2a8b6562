#pragma once

#include "DictationCore/Speech/CustomLanguageModel.h"
#include "DictationCore/Speech/SpeechEnginePreset.h"
#include "DictationCore/Text/Normalization.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Everything a configurable engine is set up with for its next transcription.
struct SpeechEngineConfiguration {
    // Phrases to favour, grouped by where they came from; the phrases of a
    // group keep their order. Group names are keys under canonical
    // equivalence, ordered by the Unicode scalars of their NFC forms.
    using ContextualStrings = std::map<std::string, std::vector<std::string>, CanonicalLess>;

    // Locale identifier of the language to recognise, for example "en_US".
    std::string locale;
    ContextualStrings contextualStrings;
    // Expect atypical speech.
    bool atypicalSpeech = false;
    SpeechEnginePreset preset = SpeechEnginePreset::longDictation;
    std::optional<CustomLanguageModel> customLanguageModel;

    // Advisory only: a configuration above it is logged and still sent whole.
    static constexpr std::size_t contextualStringCap = 100;

    // Every phrase: the groups in ascending order of their names, each
    // group's phrases in their stored order.
    std::vector<std::string> allContextualStrings() const;
    std::size_t contextualStringCount() const;
    bool exceedsContextualStringCap() const { return contextualStringCount() > contextualStringCap; }

    friend bool operator==(const SpeechEngineConfiguration& a, const SpeechEngineConfiguration& b);
};

} // namespace quillotte
