#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillotte::platform {

// The system's text-to-speech voice. Utterances are spoken one after another
// in the order given; each one's end (spoken to its end, or cancelled) is
// reported once, on a thread of the synthesizer's choosing. Callable from
// any thread.
class SpeechSynthesizer {
public:
    // Chosen by the caller, unique per synthesizer, so the caller can file an
    // utterance before it starts.
    using UtteranceId = std::uint64_t;
    enum class UtteranceEnd { finished, cancelled };
    using EndReporter = std::function<void(UtteranceId, UtteranceEnd)>;

    // The default speaking rate, in words per minute.
    static constexpr float defaultRate = 175.0f;

    virtual ~SpeechSynthesizer() = default;

    // Where ends are reported; set it before the first speak.
    virtual void setEndReporter(EndReporter reporter) = 0;
    // Queues the text in the default voice at `rate` words per minute and
    // returns at once.
    virtual void speak(UtteranceId id, std::string text, float rate) = 0;
    // Something is being spoken or waits to be.
    virtual bool isSpeaking() const = 0;
    // Cuts the utterance being spoken off mid-word and cancels every queued one.
    virtual void stopSpeaking() = 0;
};

} // namespace quillotte::platform
