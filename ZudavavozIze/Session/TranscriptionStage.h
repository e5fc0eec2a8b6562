#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "DictationCore/Personalization/KnownWordTest.h"
#include "DictationCore/Pill/PillProgressHint.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Session/AudioCapturing.h"
#include "ZudavavozIze/Session/PersonalizationReading.h"
#include "ZudavavozIze/Session/PillPresenting.h"
#include "ZudavavozIze/Session/SpokenDictionaryWords.h"
#include "ZudavavozIze/Session/TranscriptionStageListener.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// From the trigger's release to the final transcript: the engine's finish
// within its time limit, the silence gate, a spoken command on the previous
// dictation, and the cues, dictionary fixes and snippet triggers of the
// final words; and how slow the wait has become. Owned by the coordinator;
// its tasks hold it through the handle given to attach(), which keeps the
// owner alive while they run. Main executor only.
class TranscriptionStage {
public:
    struct Collaborators {
        MainExecutor& main;
        ContinuousClock* continuousClock;
        std::shared_ptr<AudioCapturing> capture;
        std::shared_ptr<PersonalizationReading> personalization; // none without a store
        std::shared_ptr<PillPresenting> pill;
        // Words the dictionary's near matches leave alone; none: no word is known.
        std::shared_ptr<const KnownWordTest> knownWords;
    };

    TranscriptionStage(Collaborators collaborators, TranscriptionStageListener& listener);
    TranscriptionStage(const TranscriptionStage&) = delete;
    TranscriptionStage& operator=(const TranscriptionStage&) = delete;
    void attach(std::weak_ptr<TranscriptionStage> self) { self_ = std::move(self); }

    // The stage's body, for the coordinator to run as its stage task.
    Task<void> finish(StageTicket stage) { return runFinish(self_, stage); }
    // Applies the spoken cues, the dictionary's replacements and the snippet
    // triggers to the final words, noting in the session's record what they
    // did; words to add to the dictionary are saved.
    std::string prepareFinalTranscript(const std::string& text);
    void clearUnknownEmojiNames() {
        if (unknownEmojiNameCount_.get() != 0) unknownEmojiNameCount_.set(0);
    }

    // The hint starts on time and turns slow, then very slow, while the
    // session waits for its transcript or its clean-up.
    PillProgressHint progressHint() const { return progressHint_.get(); }
    void restartProgressHint();
    void stopProgressHint() { progressTask_.cancelAndClear(); }
    void resetProgressHint() { progressHint_.set(PillProgressHint::onTime); }

private:
    using Weak = std::weak_ptr<TranscriptionStage>;

    void noteUnknownEmojiNames(std::int64_t count);
    static Task<void> runFinish(Weak weak, StageTicket stage);
    static Task<void> finishTranscription(Weak weak, StageTicket stage, std::string text, float peak,
                                          std::optional<double> noSpeechProbability);
    static Task<void> runProgressHint(Weak weak, ContinuousClock* clock);

    MainExecutor& main_;
    ContinuousClock* continuousClock_;
    const std::shared_ptr<AudioCapturing> capture_;
    const std::shared_ptr<SpokenDictionaryWords> spokenWords_;
    const std::shared_ptr<const KnownWordTest> knownWords_;
    TranscriptionStageListener& listener_;
    Weak self_;
    const platform::Logger log_{"Coordinator"};

    Observable<PillProgressHint> progressHint_{PillProgressHint::onTime};
    Observable<std::int64_t> unknownEmojiNameCount_{0};
    TaskField<void> progressTask_;
};

} // namespace quillotte
