#pragma once

#include "DictationCore/Pill/PillProgressHint.h"

#include <string>

namespace quillotte {

// What the pill announces for a state: its presentation's accessibility
// label and urgency.
struct PillAnnouncement {
    std::string label;
    PillAnnouncementPriority priority = PillAnnouncementPriority::medium;
};

} // namespace quillotte
