#pragma once

#include "DictationCore/Support/Duration.h"

namespace quillotte {

// The re-decode cadence of one live preview: decides on each tick whether a
// re-decode may start, and drops to half rate while decodes take longer than
// a tick. Lives for one held trigger; owned by the preview loop.
struct PreviewCadence {
    Duration cadence{};
    bool isDecoding = false;
    // The last re-decode took longer than one tick: only every second tick may start one.
    bool isHalfRate = false;
    int startedDecodes = 0;
    int droppedTicks = 0;
    int ticksSinceStart = 0;

    PreviewCadence() = default;
    explicit PreviewCadence(Duration interval) : cadence(interval) {}

    // Called once per tick; true when a re-decode starts now.
    bool tick();

    // Called with how long the re-decode took; returns the new half-rate flag.
    bool decodeFinished(Duration took);

    friend bool operator==(const PreviewCadence&, const PreviewCadence&) = default;
};

} // namespace quillotte
