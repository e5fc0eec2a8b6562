#pragma once

#include "DictationUI/Motion/Animation.h"
#include "DictationUI/Motion/PillMotion.h"

#include <string_view>
#include <vector>

namespace quillotte {

// How a shown number changes into another: its characters are lined up from
// the right (a number grows on its left), and each place whose character
// changed rolls, counting up (the old character leaves upwards as the new
// one comes in from below, both fading) or, for a countdown, the other way. Places that keep their character
// stand still. Under Reduce Motion the old text simply fades into the new.
// Plain data, no display needed.
namespace NumericRoll {

// One place of the longer of the two texts, leftmost first; 0 where the
// shorter text has no character there.
struct Place {
    char32_t from = 0;
    char32_t to = 0;
    bool changes() const { return from != to; }
    friend constexpr bool operator==(const Place&, const Place&) = default;
};

std::vector<Place> places(std::u32string_view from, std::u32string_view to);

// The roll plays the pill's count-up; its reduced form is the shared fade.
constexpr Animation animation(bool reduceMotion) {
    return reduceMotion ? PillMotion::reducedFade : PillMotion::countUp;
}

// Where a changing place's characters stand at progress p (0 to 1), in line
// heights below their resting line. Counting up, the old one rises out (0 to
// −1) and the new one rises in (1 to 0); counting down they move the other
// way, the old one sinking out (0 to 1) as the new one comes down from above
// (−1 to 0). Both stay on the line under Reduce Motion.
constexpr double leavingOffset(double progress, bool reduceMotion, bool countsDown = false) {
    if (reduceMotion) return 0;
    return countsDown ? progress : -progress;
}
constexpr double enteringOffset(double progress, bool reduceMotion, bool countsDown = false) {
    if (reduceMotion) return 0;
    return countsDown ? progress - 1 : 1 - progress;
}

} // namespace NumericRoll

} // namespace quillotte
