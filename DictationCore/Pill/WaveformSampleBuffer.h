#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace quillotte {

// The recent input levels the pill's waveform draws, oldest first. A fixed
// number of levels, each in [0, 1].
struct WaveformSampleBuffer {
    std::vector<double> levels;
    std::size_t capacity = 1;

    // A capacity below 1 gives a buffer of one level.
    explicit WaveformSampleBuffer(std::ptrdiff_t capacity_ = 1)
        : levels(static_cast<std::size_t>(std::max<std::ptrdiff_t>(capacity_, 1)), 0.0),
          capacity(static_cast<std::size_t>(std::max<std::ptrdiff_t>(capacity_, 1))) {}

    // Drops the oldest level and appends the new one, clamped to [0, 1]; a
    // level that is not a number counts as 0.
    void push(double level) {
        levels.erase(levels.begin());
        levels.push_back(std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0));
    }
    // Every level back to 0; the capacity stays.
    void reset() { std::fill(levels.begin(), levels.end(), 0.0); }

    friend bool operator==(const WaveformSampleBuffer&, const WaveformSampleBuffer&) = default;
};

} // namespace quillotte
