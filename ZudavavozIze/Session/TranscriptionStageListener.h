#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "ZudavavozIze/Session/SessionStageHost.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quillotte {

// What the transcription stage asks of the coordinator.
class TranscriptionStageListener : public virtual SessionStageHost {
public:
    // The engine in use now.
    virtual const std::shared_ptr<SpeechEngine>& speechEngine() const = 0;
    virtual bool isCurrentSession(std::uint64_t session) const = 0;
    // Runs the transcript as a spoken command on the previous dictation;
    // false: it is no command, and its words are to be typed.
    virtual Task<bool> runStandaloneCommand(StageTicket stage, std::string text) = 0;
};

} // namespace quillotte
