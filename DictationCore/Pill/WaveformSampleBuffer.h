#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quillotte {

// The recent input levels the pill's waveform draws, oldest first. A fixed
// number of levels, each in [0, 1].
struct WaveformSampleBuffer {
    std::vector<double> levels;
    std::size_t capacity = 1;

    explicit WaveformSampleBuffer(std::size_t capacity_ = 1)
        : levels(std::max<std::size_t>(capacity_, 1), 0.0), capacity(std::max<std::size_t>(capacity_, 1)) {}

    // Drops the oldest level and appends the new one, clamped to [0, 1].
    void push(double level) {
        levels.erase(levels.begin());
        levels.push_back(std::clamp(level, 0.0, 1.0));
    }
    // Every level back to 0; the capacity stays.
    void reset() { std::fill(levels.begin(), levels.end(), 0.0); }

    friend bool operator==(const WaveformSampleBuffer&, const WaveformSampleBuffer&) = default;
};

} // namespace quillotte
