#pragma once

#include "DictationCore/Concurrency/Task.h"

namespace quillotte {

// A loaded model copy held by a SpeechModelSlot; shared, never copied.
class SpeechModelPayload {
public:
    virtual ~SpeechModelPayload() = default;
    // Gives the loaded model back; never fails.
    virtual Task<void> unload() = 0;
};

} // namespace quillotte
