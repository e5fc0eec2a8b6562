#pragma once

#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Speech/SpeechEngineAvailability.h"
#include "DictationCore/Speech/SpeechEngineError.h"
#include "DictationCore/Speech/SpeechModelPreparationPlan.h"
#include "DictationCore/Speech/SpeechServingPlan.h"
#include "DictationCore/Speech/TranscriptResult.h"
#include "DictationCore/Speech/TranscriptUpdate.h"

#include <tl/expected.hpp>

#include <functional>
#include <string>

namespace quillotte {

// A speech recogniser as the session drives it, whichever engine it is.
// Engines are actors: every operation but `identifier` is awaited, and the
// caller keeps the engine alive until the await ends. The optional
// operations have defaults, so an engine supplies only what it really does.
// Every failure is a SpeechEngineError: engines convert any other error with
// SpeechEngineError::from before it leaves them.
//
// One session: relayStream with the capture's chunks, whose updates feed the
// live preview; the chunk stream ends when the trigger is released; then
// finish, or cancel when the session is abandoned.
class SpeechEngine {
public:
    using ServingPlanObserver = std::function<void(SpeechServingPlan)>;

    virtual ~SpeechEngine() = default;

    // The stable identifier stored in the speech engine setting
    // ("apple.speech-transcriber"). Read from any thread without waiting.
    virtual std::string identifier() const = 0;

    virtual Task<SpeechEngineAvailability> availability() = 0;

    // Loads or compiles the model for the locale ("en_US"). May be called
    // again; a model already loaded is reused.
    [[nodiscard]] virtual Task<tl::expected<void, SpeechEngineError>> prepare(std::string locale) = 0;

    // Asked before prepare, to tell a cold, long first load from a warm one.
    // Default: SpeechModelPreparationPlan::fallback (warm, 1.4 s).
    virtual Task<SpeechModelPreparationPlan> preparationPlan();

    // Starts slow background work that makes the model faster later, and
    // returns without waiting for it. Default: nothing to do.
    virtual Task<void> specialiseInBackground();

    // Whether such background work is still due. Default: false.
    virtual Task<bool> needsSpecialisation();

    // Where the model runs now. Default: apple.
    virtual Task<SpeechServingPlan> servingPlan();

    // Registers the observer to call whenever the serving plan changes. It
    // may be called on any thread and hands its work to the main executor
    // itself. Default: calls it once, at once, with servingPlan(), and keeps
    // nothing.
    virtual Task<void> observeServingPlan(ServingPlanObserver observer);

    // Starts one transcription fed by the audio and returns at once with the
    // stream of updates, which ends when the engine ends the transcription.
    // Configurable engines share one relay (ConfigurableSpeechEngine).
    [[nodiscard]] virtual Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> relayStream(
        AsyncStream<AudioChunk> audio) = 0;

    // Called after the audio stream has ended: waits until every chunk is
    // processed and gives the final result.
    [[nodiscard]] virtual Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() = 0;

    // Abandons the transcription in flight; no result follows.
    virtual Task<void> cancel() = 0;

    // The identity of the model build in use, stored with each dictation.
    // Default: empty.
    virtual Task<std::string> modelBuild();
};

} // namespace quillotte
