#pragma once

#include "Platform/Audio/PulseAudioPcmPlayer.h"
#include "Platform/SpeechSynthesis/SpeechSynthesizer.h"

#include <memory>

namespace quillotte::platform {

// The system voice over espeak-ng, played through libpulse. A worker thread
// of its own takes the queued utterances one at a time: it synthesises the
// whole text into a buffer (espeak-ng's synchronous mode, 22050 Hz), plays
// it, waits for the playback to end, and reports the end from that thread.
// A stop aborts a synthesis in progress (its callback answers 1), stops the
// playback and cancels what is queued.
//
// espeak-ng keeps one voice for the whole process and is not thread-safe:
// it is initialised once, and every call into it is serialised. The default
// voice reads plain text (neither markup nor phoneme codes are read).
class EspeakSpeechSynthesizer final : public SpeechSynthesizer {
public:
    // None when espeak-ng or its voice data cannot be loaded.
    static std::unique_ptr<EspeakSpeechSynthesizer> create(std::shared_ptr<PulseAudioPcmPlayer> player);
    // Cancels what is left (reported as cancelled) and joins the worker.
    ~EspeakSpeechSynthesizer() override;

    void setEndReporter(EndReporter reporter) override;
    void speak(UtteranceId id, std::string text, float rate) override;
    bool isSpeaking() const override;
    void stopSpeaking() override;

    // The rate espeak-ng synthesises at.
    int sampleRate() const;

private:
    struct Impl;
    explicit EspeakSpeechSynthesizer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace quillotte::platform
