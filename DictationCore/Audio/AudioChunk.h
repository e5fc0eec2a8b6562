#pragma once

#include "DictationCore/Concurrency/MonotonicTime.h"

#include <vector>

namespace quillotte {

// One block of captured audio on its way from the capture to a speech engine:
// mono samples, nominally in [-1, 1], at the rate the engine asked for.
// A plain value, safe to send between executors.
struct AudioChunk {
    std::vector<float> samples;
    double sampleRate = 0;
    MonotonicTime capturedAt;

    // Plain floating-point equality, element by element.
    friend bool operator==(const AudioChunk&, const AudioChunk&) = default;
};

} // namespace quillotte
