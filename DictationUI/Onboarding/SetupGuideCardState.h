#pragma once

#include "DictationUI/Onboarding/SetupGuideCardSide.h"

#include <string>

namespace quillotte {

// What the guide card shows: the side it stands on, and its one line.
struct SetupGuideCardState {
    SetupGuideCardSide side = SetupGuideCardSide::right;
    std::string message;
};

} // namespace quillotte
