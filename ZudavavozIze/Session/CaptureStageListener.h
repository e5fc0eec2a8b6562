#pragma once

#include "DictationCore/Speech/SpeechEngine.h"
#include "ZudavavozIze/Session/SessionStageHost.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quillotte {

// What the capture stage asks of and reports to the coordinator.
class CaptureStageListener : public virtual SessionStageHost {
public:
    // The engine in use now.
    virtual const std::shared_ptr<SpeechEngine>& speechEngine() const = 0;
    // The session still listens or takes its final words.
    virtual bool isCapturing(std::uint64_t session) const = 0;
    // The session's target and personalization are in its record.
    virtual void targetKnown(std::uint64_t session) = 0;
    // What the session has heard so far, volatile words included.
    virtual void wordsHeard(const std::string& text) = 0;
};

} // namespace quillotte
