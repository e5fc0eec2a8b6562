#pragma once

#include "DictationCore/Support/Duration.h"
#include "DictationCore/Text/Normalization.h"

#include <optional>
#include <string>

namespace quillotte {

// The outcome of one transcription.
struct TranscriptResult {
    std::string text;
    // How long speech was actually heard (the union of the recognised
    // segments' audio ranges); absent when the engine cannot tell.
    std::optional<Duration> speechDuration;
    // The model's probability that the audio held no speech, where it gives one.
    std::optional<double> noSpeechProbability;

    friend bool operator==(const TranscriptResult& a, const TranscriptResult& b) {
        return canonicallyEqual(a.text, b.text) && a.speechDuration == b.speechDuration &&
               a.noSpeechProbability == b.noSpeechProbability;
    }
};

} // namespace quillotte
