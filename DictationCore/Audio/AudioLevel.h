#pragma once

#include "DictationCore/Concurrency/MonotonicTime.h"

namespace quillotte {

// One reading of the input level for meters and the waveform. `value` is the
// display level in [0, 1]; `rootMeanSquare` is the block's RMS before mapping.
struct AudioLevel {
    double value = 0;
    MonotonicTime measuredAt;
    double rootMeanSquare = 0;

    // Plain floating-point equality: a reading whose value is NaN equals none.
    friend bool operator==(const AudioLevel&, const AudioLevel&) = default;
};

} // namespace quillotte
