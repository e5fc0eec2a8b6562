#pragma once

#include "DictationCore/Support/Duration.h"

namespace quillotte {

// Attack/release smoothing of the input level shown in meters: rises with
// the attack time constant, falls (or holds) with the release one.
struct LevelSmoother {
    Duration attack{};
    Duration release{};
    double value = 0;

    // Moves toward `target` over `elapsed`; snaps to the target within
    // 0.0005, and whenever the time constant or the elapsed time is zero.
    double update(double target, Duration elapsed);
    void reset() { value = 0; }

    friend bool operator==(const LevelSmoother&, const LevelSmoother&) = default;
};

} // namespace quillotte
