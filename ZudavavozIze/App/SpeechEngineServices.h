#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "Platform/Defaults/UserDefaults.h"
#include "Platform/Speech/SpeechRecognitionSystem.h"
#include "Platform/Whisper/WhisperFacility.h"
#include "ZudavavozIze/App/WhisperModelProviding.h"

#include <functional>
#include <memory>

namespace quillotte {

// What the speech-engine factories build engines with.
struct SpeechEngineServices {
    std::function<SerialExecutor&()> makeActorExecutor;
    BlockingPool* blocking = nullptr;
    std::shared_ptr<platform::SpeechRecognitionSystem> recognition;
    std::shared_ptr<WhisperModelProviding> whisperModels;
    std::shared_ptr<platform::WhisperFacility> whisperFacility;
    std::shared_ptr<platform::UserDefaults> defaults;
    ContinuousClock* clock = nullptr;
    // The clock of model load and warm-up times; none: the system's uptime.
    const UptimeClock* uptime = nullptr;
    // The stable id of the microphone chosen for dictation (any thread);
    // empty or none: the default input.
    std::function<std::string()> microphone = {};
};

} // namespace quillotte
