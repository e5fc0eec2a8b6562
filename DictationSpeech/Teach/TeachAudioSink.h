#pragma once

#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Teach/TeachRecorderError.h"

#include <tl/expected.hpp>

namespace quillotte {

// Where a take's audio goes while it is recorded.
class TeachAudioSink {
public:
    virtual ~TeachAudioSink() = default;
    [[nodiscard]] virtual tl::expected<void, TeachRecorderError> write(const AudioChunk& chunk) = 0;
    // Called once, when the take's audio has ended.
    virtual void finish() = 0;
};

} // namespace quillotte
