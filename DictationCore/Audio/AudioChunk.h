#pragma once

#include "DictationCore/Concurrency/MonotonicTime.h"
#include "DictationCore/Support/Duration.h"

#include <cstdint>
#include <vector>

namespace quillotte {

// One block of captured audio on its way from the capture to a speech engine:
// mono samples, nominally in [-1, 1], at the rate the engine asked for.
// A plain value, safe to send between executors.
struct AudioChunk {
    std::vector<float> samples;
    double sampleRate = 0;
    MonotonicTime capturedAt;

    // The sample count over the rate, in seconds; zero for a rate not above
    // zero. A whole rate divides exactly, so chunks add up without drift.
    Duration duration() const {
        if (!(sampleRate > 0)) return Duration{};
        const Int128 count = Int128(samples.size());
        if (sampleRate == double(std::int64_t(sampleRate)))
            return Duration(count * attosecondsPerSecond / Int128(std::int64_t(sampleRate)));
        return secondsDouble(double(samples.size()) / sampleRate);
    }

    // Plain floating-point equality, element by element.
    friend bool operator==(const AudioChunk&, const AudioChunk&) = default;
};

} // namespace quillotte
