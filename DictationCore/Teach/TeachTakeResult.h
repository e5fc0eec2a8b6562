#pragma once

#include "DictationCore/Text/Normalization.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillotte {

// What one recorded take returns to the recording controller.
struct TeachTakeResult {
    std::string sentenceID;
    std::string reference;
    // What the recogniser heard, unprocessed; empty when it heard nothing or
    // the transcription failed.
    std::string rawTranscript;
    // The largest absolute sample (full scale is 1).
    double peakLevel = 0;
    // Seconds.
    double duration = 0;
    // Where the audio was written; none when no file was.
    std::optional<std::filesystem::path> audioURL;
    bool measuredFromTheClock = false;

    // Doubles by value, so a result whose peak or duration is not a number
    // equals none.
    friend bool operator==(const TeachTakeResult& a, const TeachTakeResult& b) {
        return canonicallyEqual(a.sentenceID, b.sentenceID) && canonicallyEqual(a.reference, b.reference) &&
               canonicallyEqual(a.rawTranscript, b.rawTranscript) && a.peakLevel == b.peakLevel &&
               a.duration == b.duration && a.audioURL == b.audioURL && a.measuredFromTheClock == b.measuredFromTheClock;
    }
};

} // namespace quillotte
