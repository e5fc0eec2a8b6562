#pragma once

#include "DictationSpeech/Teach/SystemVoice.h"
#include "Platform/SpeechSynthesis/SpeechSynthesizer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace quillotte {

// The system voice over the platform synthesizer: files each utterance's end
// action under its id before handing it over, and runs it (outside the lock)
// when the synthesizer reports that utterance finished or cancelled. A
// report for an utterance without an entry is ignored.
class SynthesizerVoice final : public SystemVoice {
public:
    explicit SynthesizerVoice(std::unique_ptr<platform::SpeechSynthesizer> synthesizer);
    ~SynthesizerVoice() override;

    bool isSpeaking() const override;
    void speak(std::string text, float rate, std::function<void()> ended) override;
    void stopSpeaking() override;

    std::size_t pendingEndsForTesting() const;

private:
    void utteranceEnded(platform::SpeechSynthesizer::UtteranceId id);

    mutable std::mutex mutex_;
    std::map<platform::SpeechSynthesizer::UtteranceId, std::function<void()>> endings_;
    std::uint64_t nextId_ = 1;
    // Last, so it goes first: its reports stop before the table does.
    std::unique_ptr<platform::SpeechSynthesizer> synthesizer_;
};

} // namespace quillotte
