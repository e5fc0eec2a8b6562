#pragma once

#include "DictationUI/Pill/PillModel.h"

namespace quillotte {

// The pill host's rules that do not need a display.
namespace PillHostRules {

// Whether the panel takes mouse clicks: while the notice offers an undo, or
// while the visible capsule cancels on click or has a button. Everywhere
// else clicks pass through to the windows below.
bool acceptsMouse(const PillModel& model);

// The list marker shows only over a visible capsule.
bool showsListMarker(const PillModel& model);

} // namespace PillHostRules

} // namespace quillotte
