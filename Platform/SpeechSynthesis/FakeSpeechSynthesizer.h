#pragma once

#include "Platform/SpeechSynthesis/SpeechSynthesizer.h"

#include <mutex>
#include <optional>
#include <vector>

namespace quillotte::platform {

// A synthesizer for tests: utterances wait until the test finishes them (or
// stopSpeaking cancels them); reports come on the thread that ended them.
class FakeSpeechSynthesizer final : public SpeechSynthesizer {
public:
    struct Utterance {
        UtteranceId id = 0;
        std::string text;
        float rate = 0;
    };

    void setEndReporter(EndReporter reporter) override;
    void speak(UtteranceId id, std::string text, float rate) override;
    bool isSpeaking() const override;
    void stopSpeaking() override;

    // Knobs.
    // Finishes the oldest pending utterance; false when none is.
    bool finishNext();
    // Every utterance finishes as soon as it is spoken.
    void finishAtOnce(bool on);
    // Reports an end for an utterance of this id, whatever is pending.
    void reportForTesting(UtteranceId id, UtteranceEnd end);

    // Observations.
    std::vector<Utterance> spoken() const;
    std::vector<Utterance> pending() const;
    int stopCount() const;

private:
    void report(const std::vector<std::pair<UtteranceId, UtteranceEnd>>& ends);

    mutable std::mutex mutex_;
    EndReporter reporter_;
    std::vector<Utterance> spoken_;
    std::vector<Utterance> pending_;
    bool finishAtOnce_ = false;
    int stops_ = 0;
};

} // namespace quillotte::platform
