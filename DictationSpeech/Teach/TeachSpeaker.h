#pragma once

#include "DictationCore/Concurrency/Task.h"

#include <string>

namespace quillotte {

// Reads a training sentence aloud and returns once the reading is over.
// Never fails.
class TeachSpeaker {
public:
    virtual ~TeachSpeaker() = default;
    virtual Task<void> speak(std::string text) = 0;
};

} // namespace quillotte
