#pragma once

#include "DictationCore/Text/Normalization.h"
#include "DictationUI/Guide/GuideExpression.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Where the guide stands on one surface: its slot, size (and narrow size),
// expression, what the surface shows there when the guide is off, and
// whether the slot then closes up.
struct GuidePlacement {
    std::string screen;
    std::string slot;
    double size = 0;
    std::optional<double> narrowSize;
    GuideExpression expression = GuideExpression::rest;
    std::string offShows;
    bool collapsesWhenOff = false;
    // Texts compare by canonical equivalence, as every text of the system does.
    friend bool operator==(const GuidePlacement& a, const GuidePlacement& b) {
        return canonicallyEqual(a.screen, b.screen) && canonicallyEqual(a.slot, b.slot) && a.size == b.size &&
               a.narrowSize == b.narrowSize && a.expression == b.expression &&
               canonicallyEqual(a.offShows, b.offShows) && a.collapsesWhenOff == b.collapsesWhenOff;
    }
};

// The design record of every surface the guide may appear on, and of those
// it never appears on (some name surfaces this application does not have).
namespace GuidePlacements {

const std::vector<GuidePlacement>& all();
// The first row whose screen is exactly `screen`.
std::optional<GuidePlacement> placement(std::string_view screen);
const std::set<std::string, CanonicalLess>& absent();

} // namespace GuidePlacements

} // namespace quillotte

template <>
struct std::hash<quillotte::GuidePlacement> {
    std::size_t operator()(const quillotte::GuidePlacement& placement) const noexcept;
};
