#pragma once

#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Audio/AudioLevel.h"
#include "DictationCore/Concurrency/AsyncStream.h"

namespace quillotte {

// The audio of one capture as the session sees it: the chunks for the speech
// engine, smoothed levels for the pill's waveform, and the chunks' rate.
struct CapturedSession {
    AsyncStream<AudioChunk> audio;
    AsyncStream<AudioLevel> levels;
    double sampleRate = 0;
};

} // namespace quillotte
