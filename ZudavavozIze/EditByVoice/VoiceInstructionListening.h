#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <string>

namespace quillotte {

// Records and transcribes the instruction spoken while the edit chord is held.
class VoiceInstructionListening {
public:
    virtual ~VoiceInstructionListening() = default;
    // Readies the speech engine for an instruction; never fails.
    virtual Task<void> prepareInstruction() = 0;
    // Opens a capture session and starts transcribing it. Errors: the capture
    // engine's AudioCaptureError, the speech engine's SpeechEngineError, or
    // Cancelled when a newer attempt took over.
    [[nodiscard]] virtual Task<tl::expected<void, AnyError>> beginListening() = 0;
    // Ends the session and gives the trimmed transcript. Errors: Cancelled
    // without an open session, or the speech engine's SpeechEngineError.
    [[nodiscard]] virtual Task<tl::expected<std::string, AnyError>> finishListening() = 0;
};

} // namespace quillotte
