/*
 * Pairs each utterance with an action to run at its end. speak() files the action under a fresh
 * id, and the synthesizer's report brings that id back to utteranceEnded(), which removes and runs
 * it. The mutex guards the table and the id counter.
 */
#include "DictationSpeech/Teach/SynthesizerVoice.h"

namespace quillotte {

SynthesizerVoice::SynthesizerVoice(std::unique_ptr<platform::SpeechSynthesizer> synthesizer)
    : synthesizer_(std::move(synthesizer)) {
    synthesizer_->setEndReporter(
        [this](platform::SpeechSynthesizer::UtteranceId id, platform::SpeechSynthesizer::UtteranceEnd) {
            utteranceEnded(id);
        });
}

SynthesizerVoice::~SynthesizerVoice() = default;

bool SynthesizerVoice::isSpeaking() const { return synthesizer_->isSpeaking(); }

void SynthesizerVoice::speak(std::string text, float rate, std::function<void()> ended) {
    platform::SpeechSynthesizer::UtteranceId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        endings_.emplace(id, std::move(ended));
    }
    // Called after the lock is released, as a report made from inside this call would need the
    // same mutex.
    synthesizer_->speak(id, std::move(text), rate);
}

void SynthesizerVoice::stopSpeaking() { synthesizer_->stopSpeaking(); }

std::size_t SynthesizerVoice::pendingEndsForTesting() const {
    std::lock_guard lock(mutex_);
    return endings_.size();
}

void SynthesizerVoice::utteranceEnded(platform::SpeechSynthesizer::UtteranceId id) {
    std::function<void()> ended;
    {
        std::lock_guard lock(mutex_);
        const auto found = endings_.find(id);
        if (found == endings_.end()) return;
        // Taken out under the lock, so a repeated report finds no entry and the action runs at
        // most once.
        ended = std::move(found->second);
        endings_.erase(found);
    }
    if (ended) ended();
}

} // namespace quillotte
