#pragma once

#include "DictationCore/Support/Duration.h"

#include <span>

namespace quillotte {

// Attack/release smoothing of the input level shown in meters: rises with
// the attack time constant, falls (or holds) with the release one.
struct LevelSmoother {
    Duration attack{};
    Duration release{};
    double value = 0;

    // Moves toward `target` over `elapsed`; snaps to the target within
    // 0.0005, and whenever the time constant or the elapsed time is zero.
    double next(Duration elapsed, double target);
    // 0 for no samples and for a result that is not a positive normal number.
    static float rootMeanSquare(std::span<const float> samples);
    // 0...1 above the floor in dB.
    static double normalizedLevel(float rms, float floorDecibels);
    void reset() { value = 0; }

    friend bool operator==(const LevelSmoother&, const LevelSmoother&) = default;
};

} // namespace quillotte
