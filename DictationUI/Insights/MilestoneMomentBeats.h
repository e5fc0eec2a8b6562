#pragma once

#include "DictationCore/Insights/Records/Milestone.h"
#include "DictationUI/Motion/Animation.h"

#include <optional>

namespace quillotte {

// The beats of a milestone moment, counted in seconds from the moment the
// banner comes on screen: a short wait, the mark's symbol drawing itself on
// (over 1.1 s for a large milestone, 0.7 s otherwise), and for a large one a
// second bounce 1.52 s after the draw began. Under Reduce Motion the symbol
// only fades in over 0.2 s, at once and without a bounce; with motion frozen
// there is no wait and no bounce, the draw keeps its length. Plain values,
// without a display.
struct MilestoneMomentBeats {
    // How long a bounce of the symbol lasts.
    static constexpr double bounceDuration = 0.5;

    // When the symbol begins to show.
    double drawStart = 0;
    // How it comes in from there: PillMotion::sweep.
    Animation draw;
    // Whether it draws itself on from its leading edge (else it fades in).
    bool drawsOn = true;
    // When the second bounce begins; none for a milestone that is not large,
    // under Reduce Motion and with motion frozen.
    std::optional<double> bounceStart;

    static MilestoneMomentBeats make(const Milestone& milestone, bool reduceMotion, bool motionFrozen);

    // Whether the symbol shows at all `seconds` in (the draw has begun).
    bool isDrawn(double seconds) const { return seconds >= drawStart; }
    // How much of the symbol shows, 0 to 1.
    double drawnProgress(double seconds) const;
    // How often the symbol has bounced a second time: 0 or 1.
    int secondBeat(double seconds) const { return bounceStart && seconds >= *bounceStart ? 1 : 0; }
    // The symbol's scale: 1 at rest, larger during the bounce.
    double symbolScale(double seconds) const;
    // When nothing moves any more.
    double end() const;
};

} // namespace quillotte
