/*
 * Runs one spoken instruction at a time from microphone to text. beginListening starts the
 * capture, prepares the speech engine and feeds it the audio through a relay that adds the
 * silence; finishListening stops the capture and returns the engine's trimmed result. Two
 * background tasks run alongside on the pool, one forwarding levels and one emptying the engine's
 * updates. Each member coroutine hops to the executor first, and the generation counter tells a
 * resumed begin whether a newer one has replaced it.
 */
#include "ZudavavozIze/EditByVoice/CaptureInstructionListener.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationSpeech/SystemTranscriber/AppleTranscriberEngine.h"
#include "DictationSpeech/Whisper/WhisperEngine.h"

#include <algorithm>

namespace quillotte {

namespace {

constexpr Duration tailAfterRelease = milliseconds(250);

AudioChunk silence(double seconds, double rate, MonotonicTime at) {
    // The sample count is truncated to a whole number: 0.4 s at 16000 Hz gives 6400 zero samples.
    return AudioChunk{std::vector<float>(std::size_t(seconds * rate), 0.0f), rate, at};
}

} // namespace

// The capture is not kept ready between instructions. The 450 ms pre-roll has to fit in the ring,
// which holds one second.
AudioCaptureEngine::Options CaptureInstructionListener::captureOptions(std::optional<std::string> inputDeviceUID) {
    AudioCaptureEngine::Options o;
    o.alwaysReady = false;
    o.preRoll = milliseconds(450);
    o.ringCapacity = seconds(1);
    o.voiceProcessing = false;
    o.inputDeviceUID = std::move(inputDeviceUID);
    o.buildsVoiceProcessingUnitDuringDictation = false;
    o.ringWarmWindow = AudioCaptureEngine::zeroDuration;
    return o;
}

CaptureInstructionListener::CaptureInstructionListener(Dependencies dependencies) : d_(std::move(dependencies)) {}

Task<void> CaptureInstructionListener::useInputDevice(std::optional<std::string> uid) {
    co_await hop(d_.executor);
    std::shared_ptr<AudioCaptureEngine> capture = d_.capture;
    AudioCaptureEngine::Options options = co_await capture->currentOptions();
    // An unchanged device returns here, so the capture is not handed new options for nothing.
    if (options.inputDeviceUID == uid) co_return;
    options.inputDeviceUID = std::move(uid);
    co_await capture->updateOptions(std::move(options));
}

Task<void> CaptureInstructionListener::prepareInstruction() {
    co_await hop(d_.executor);
    if (auto configurable = std::dynamic_pointer_cast<ConfigurableSpeechEngine>(d_.speech)) {
        SpeechEngineConfiguration configuration;
        configuration.locale = std::string(locale);
        // The configuration takes the locale with an underscore, so en-US becomes en_US; prepare
        // is given the hyphenated form.
        std::replace(configuration.locale.begin(), configuration.locale.end(), '-', '_');
        configuration.atypicalSpeech = false;
        configuration.preset = SpeechEnginePreset::longDictation;
        co_await configurable->configure(std::move(configuration));
    }
    if (auto whisper = std::dynamic_pointer_cast<WhisperEngine>(d_.speech))
        co_await whisper->setDecoding(WhisperDecodingSettings::instructionDefault);
}

// Used where a session is abandoned. finishListening does not call it, since cancelling pump_ that
// early would cut off the engine's result.
void CaptureInstructionListener::endListening() {
    pump_.cancelAndClear();
    levelPump_.cancelAndClear();
    if (onListeningEnded) onListeningEnded();
}

Task<void> CaptureInstructionListener::pumpLevels(AsyncStream<AudioLevel> levels, std::function<void(double)> onLevel) {
    while (true) {
        const std::optional<AudioLevel> level = co_await levels.next();
        if (!level) co_return;
        if (onLevel) onLevel(level->value);
    }
}

// Reads the updates and throws them away: the instruction's text comes from finish(), but the
// stream still needs a reader until then.
Task<void> CaptureInstructionListener::drain(AsyncStream<TranscriptUpdate> updates) {
    while (true) {
        const std::optional<TranscriptUpdate> update = co_await updates.next();
        if (!update) co_return;
    }
}

Task<void> CaptureInstructionListener::feed(AsyncStream<AudioChunk> audio, AsyncStream<AudioChunk>::Continuation out) {
    std::optional<AudioChunk> last;
    while (true) {
        std::optional<AudioChunk> chunk = co_await audio.next();
        if (!chunk) break;
        // The leading silence is stamped to end where the speech begins: a first chunk captured at
        // 2.0 s gets silence starting at 1.6 s.
        if (!last) out.yield(silence(0.4, chunk->sampleRate, MonotonicTime{chunk->capturedAt.nanoseconds - 400'000'000}));
        // Copied before the chunk is moved on, because the trailing silence needs its rate, length
        // and time.
        last = *chunk;
        if (out.yield(std::move(*chunk)) == YieldResult::terminated) co_return;
    }
    if (last) {
        // 1600 samples at 16000 Hz last 0.1 s, so the silence starts 0.1 s after that chunk's
        // capture time. A rate of zero counts as no length instead of dividing by it.
        const double length = last->sampleRate > 0 ? double(last->samples.size()) / last->sampleRate : 0.0;
        const MonotonicTime after{last->capturedAt.nanoseconds + std::int64_t(length * 1e9)};
        out.yield(silence(0.5, last->sampleRate, after));
    }
    // Reached with no audio at all too; the reader then gets an ended stream without any silence.
    out.finish();
}

AsyncStream<AudioChunk> CaptureInstructionListener::relayAudio(AsyncStream<AudioChunk> audio, Executor& pool) {
    auto parts = AsyncStream<AudioChunk>::make(AsyncStream<AudioChunk>::Buffering::unbounded());
    TaskHandle<void> feeding = spawn(pool, feed(std::move(audio), parts.continuation));
    // When the reader lets go of the relayed stream, the feeding task is cancelled instead of
    // waiting on the microphone stream.
    parts.continuation.onTermination([feeding](StreamTermination) { feeding.cancel(); });
    return parts.stream;
}

Task<tl::expected<void, AnyError>> CaptureInstructionListener::beginListening() {
    co_await hop(d_.executor);
    std::shared_ptr<AudioCaptureEngine> capture = d_.capture;
    std::shared_ptr<SpeechEngine> speech = d_.speech;
    // A session still open is abandoned first. Raising the generation here makes an earlier begin
    // that is still suspended see that it has been replaced.
    if (isListening_) {
        ++generation_;
        isListening_ = false;
        endListening();
        co_await capture->stopSessionAndDiscardRing();
        co_await speech->cancel();
    }
    const std::int64_t g = ++generation_;
    // The capture is prepared once, in the format the engine prefers. The Apple engine may have no
    // format to offer until it is prepared, so it is prepared and asked again; for other engine
    // types the format stays empty. A failure leaves isPrepared_ false, and the next begin
    // retries.
    if (!isPrepared_) {
        std::optional<platform::AudioFormat> format;
        if (std::dynamic_pointer_cast<WhisperEngine>(speech)) {
            format = WhisperEngine::preferredFormat();
        } else if (auto apple = std::dynamic_pointer_cast<AppleTranscriberEngine>(speech)) {
            format = co_await apple->preferredFormat();
            if (!format) {
                const tl::expected<void, SpeechEngineError> prepared = co_await speech->prepare(std::string(locale));
                if (!prepared) co_return tl::unexpected(AnyError(prepared.error()));
                format = co_await apple->preferredFormat();
            }
        }
        const tl::expected<void, AudioCaptureError> ready = co_await capture->prepare(format);
        if (!ready) co_return tl::unexpected(AnyError(ready.error()));
        isPrepared_ = true;
    }
    tl::expected<AudioCaptureEngine::Session, AudioCaptureError> session = co_await capture->startSession();
    if (!session) co_return tl::unexpected(AnyError(session.error()));
    // Recording starts before the speech engine is prepared, so the capture does not wait for the
    // engine.
    isListening_ = true;
    levelPump_.replaceCancelling(spawn(d_.pool, pumpLevels(session->levels, d_.onLevel)));

    // Ends the session only if it is still this call's own; a newer generation owns the capture by
    // then. The inner coroutine takes its state as parameters because a lambda's captures live in
    // the lambda object, not in the coroutine frame.
    auto giveUp = [this, g](AnyError error) -> Task<tl::expected<void, AnyError>> {
        return [](CaptureInstructionListener* self, std::int64_t gen, AnyError e,
                  std::shared_ptr<AudioCaptureEngine> c) -> Task<tl::expected<void, AnyError>> {
            if (self->generation_ == gen) {
                self->isListening_ = false;
                self->endListening();
                co_await c->stopSessionAndDiscardRing();
            }
            co_return tl::unexpected(std::move(e));
        }(this, g, std::move(error), d_.capture);
    };

    const tl::expected<void, SpeechEngineError> prepared = co_await speech->prepare(std::string(locale));
    // During the wait another begin may have taken over, or finishListening may have cleared
    // isListening_; either way this attempt reports Cancelled.
    if (generation_ != g || !isListening_) {
        tl::expected<void, AnyError> cancelled = co_await giveUp(AnyError(Cancelled{}));
        co_return cancelled;
    }
    if (!prepared) {
        tl::expected<void, AnyError> failed = co_await giveUp(AnyError(prepared.error()));
        co_return failed;
    }
    tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError> updates =
        co_await speech->relayStream(relayAudio(session->audio, d_.pool));
    if (!updates) {
        if (generation_ != g) co_return tl::unexpected(AnyError(updates.error()));
        tl::expected<void, AnyError> failed = co_await giveUp(AnyError(updates.error()));
        co_return failed;
    }
    pump_.replaceCancelling(spawn(d_.pool, drain(std::move(*updates))));
    co_return tl::expected<void, AnyError>{};
}

Task<tl::expected<std::string, AnyError>> CaptureInstructionListener::finishListening() {
    co_await hop(d_.executor);
    if (!isListening_) co_return tl::unexpected(AnyError(Cancelled{}));
    // Cleared before the first wait after the check, so a second call returns Cancelled instead of
    // finishing the same session twice.
    isListening_ = false;
    std::shared_ptr<AudioCaptureEngine> capture = d_.capture;
    std::shared_ptr<SpeechEngine> speech = d_.speech;
    co_await capture->markKeyUp();
    (void)co_await sleep(d_.clock, tailAfterRelease);
    co_await capture->stopSession();
    // The level pump ends with the session's streams; the update drain must
    // run until the engine has read the trailing silence: a drain cancelled
    // first ends the engine's stream, and the instruction's last words are lost.
    levelPump_.cancelAndClear();
    // Called directly rather than through endListening, which would also cancel the drain.
    if (onListeningEnded) onListeningEnded();
    const tl::expected<TranscriptResult, SpeechEngineError> result = co_await speech->finish();
    pump_.cancelAndClear();
    if (!result) co_return tl::unexpected(AnyError(result.error()));
    co_return trimmingWhiteSpaceAndNewlines(result->text);
}

} // namespace quillotte
