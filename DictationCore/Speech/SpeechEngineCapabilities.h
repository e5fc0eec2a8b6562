#pragma once

#include "DictationCore/Support/Hasher.h"

#include <functional>

namespace quillotte {

// What an engine supports; constant for each engine.
struct SpeechEngineCapabilities {
    // Uses the configuration's contextual strings (bias phrases).
    bool supportsContextualStrings = false;
    bool supportsCustomLanguageModel = false;
    bool supportsAtypicalSpeechHint = false;
    // The engine's text already carries punctuation.
    bool emitsPunctuation = false;
    // Sends provisional text before the final text.
    bool supportsVolatileResults = false;

    friend constexpr bool operator==(const SpeechEngineCapabilities&, const SpeechEngineCapabilities&) = default;
};

} // namespace quillotte

template <>
struct std::hash<quillotte::SpeechEngineCapabilities> {
    std::size_t operator()(const quillotte::SpeechEngineCapabilities& c) const noexcept {
        return quillotte::Hasher()
            .combine(c.supportsContextualStrings)
            .combine(c.supportsCustomLanguageModel)
            .combine(c.supportsAtypicalSpeechHint)
            .combine(c.emitsPunctuation)
            .combine(c.supportsVolatileResults)
            .finalize();
    }
};
