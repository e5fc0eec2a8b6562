#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Support/Duration.h"
#include "DictationSpeech/Teach/SystemVoice.h"
#include "DictationSpeech/Teach/TeachSpeaker.h"

#include <memory>

namespace quillotte {

// Speaks a sentence with the system voice and returns when the voice has
// ended, or at the ceiling at the latest, when it silences the voice. The
// caller's cancellation does not cut the wait short. Speaks at 0.92 times
// the voice's default rate.
class SystemVoiceSpeaker final : public TeachSpeaker {
public:
    static constexpr Duration defaultCeiling = seconds(30);
    static constexpr float rateFactor = 0.92f;

    // `pool` runs the ceiling's timer and the end's small task.
    SystemVoiceSpeaker(std::shared_ptr<SystemVoice> voice, ContinuousClock& clock, Executor& pool,
                       Duration ceiling = defaultCeiling);

    Task<void> speak(std::string text) override;

private:
    std::shared_ptr<SystemVoice> voice_;
    ContinuousClock& clock_;
    Executor& pool_;
    Duration ceiling_;
};

} // namespace quillotte
