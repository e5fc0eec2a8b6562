#pragma once

#include "Platform/Cloud/CloudError.h"

#include "DictationCore/Calendar/Date.h"

#include <optional>

namespace quillotte::platform {

// One event of a store's cloud mirror: an operation started (no end date) or
// ended, successfully or not.
struct CloudMirroringEvent {
    // The mirror's raw event type: 0 setup, 1 import, 2 export.
    long type = 0;
    std::optional<Date> endDate;
    bool succeeded = false;
    std::optional<CloudError> error;
};

// A notification the mirror posts: it carries an event, or (seen from time
// to time) nothing usable.
struct MirroringNotification {
    std::optional<CloudMirroringEvent> event;
};

} // namespace quillotte::platform
