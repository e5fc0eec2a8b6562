#pragma once

#include <functional>
#include <string>

namespace quillotte {

// The synthesizer as the speaker needs it. Callable from any thread.
class SystemVoice {
public:
    virtual ~SystemVoice() = default;

    virtual bool isSpeaking() const = 0;
    // Starts speaking and returns at once. `ended` runs once, on any thread,
    // when this utterance has finished or was cancelled.
    virtual void speak(std::string text, float rate, std::function<void()> ended) = 0;
    // Stops all speaking at once.
    virtual void stopSpeaking() = 0;
};

} // namespace quillotte
