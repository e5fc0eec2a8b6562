#pragma once

#include "DictationCore/Audio/AudioFormat.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "ZudavavozIze/Session/SessionSettingsPage.h"

#include <memory>
#include <optional>

namespace quillotte {

// The application a session runs in: what it knows of its engines and what
// it does when a session cannot go on. Made by the composition root; main
// executor only.
class SessionHost {
public:
    virtual ~SessionHost() = default;
    // The capture format an engine that is not itself a
    // PreferredAudioFormatProviding wants; none when it has none yet. Asked
    // anew whenever capture is prepared.
    virtual Task<std::optional<AudioFormat>> captureFormatFor(std::shared_ptr<SpeechEngine> engine) = 0;
    virtual void openSettingsPage(SessionSettingsPage page) = 0;
    virtual void restartApplication() = 0;
};

} // namespace quillotte
