/*
 * Runs a take as one loop over the capture session's audio, which ends when that audio ends. The
 * stop signal, the ceiling and stop() therefore never touch the loop: they go through
 * stopSessionOf, which stops the session. What they share with record is the recording flag, the
 * open-session flag and the take number, read there after a hop to the recorder's executor. Once
 * the loop is over, record closes the engine's feed, cancels the helper tasks and waits for the
 * text.
 */
#include "DictationSpeech/Teach/TeachTakeRecorder.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Teach/TeachTakeAudio.h"

#include <chrono>

namespace quillotte {
namespace {

// Ends with the level stream or when a cancelled wait gives nothing. Without a callback the levels
// are still drained.
Task<void> forwardLevels(AsyncStream<AudioLevel> levels, TeachTaking::LevelCallback onLevel) {
    while (true) {
        std::optional<AudioLevel> level = co_await levels.next();
        if (!level) break;
        if (onLevel) onLevel(level->value);
    }
}

} // namespace

std::shared_ptr<TeachTakeRecorder> TeachTakeRecorder::make(Environment environment) {
    return std::shared_ptr<TeachTakeRecorder>(new TeachTakeRecorder(environment));
}

TeachTakeRecorder::TeachTakeRecorder(Environment environment) : env_(environment) {}

Task<void> TeachTakeRecorder::hear(std::string text, bool hearFirst) {
    co_await hop(env_.executor);
    if (!hearFirst) co_return;
    std::shared_ptr<TeachSpeaker> speaker = env_.speaker;
    // Without a speaker nothing is spoken, but the pause of 450 + 150 = 600 ms still follows.
    if (speaker) co_await speaker->speak(std::move(text));
    auto paused = co_await sleep(env_.clock, afterVoicePause);
    (void)paused;
}

// Static and given a weak pointer, so a watch that sleeps for up to 45 seconds does not keep the
// recorder alive. The clock is held by reference and must outlive the watch.
Task<void> TeachTakeRecorder::watchCeiling(std::weak_ptr<TeachTakeRecorder> weak, ContinuousClock& clock,
                                           std::int64_t take) {
    auto slept = co_await sleep(clock, takeCeiling);
    // The second test catches a cancellation that arrives after the sleep has already run its full
    // time.
    if (!slept || isCancelled()) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    co_await self->stopSessionOf(take);
}

Task<void> TeachTakeRecorder::watchStopSignal(std::weak_ptr<TeachTakeRecorder> weak, TeachTaking::StopSignal stopSignal,
                                              std::int64_t take) {
    if (stopSignal) co_await stopSignal();
    // A signal that returns because the take ended and this watch was
    // cancelled must not stop anything.
    if (isCancelled()) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    co_await self->stopSessionOf(take);
}

Task<void> TeachTakeRecorder::stopSessionOf(std::int64_t take) {
    co_await hop(env_.executor);
    // The number ties a request to its take: if the ceiling of take 3 wakes while take 4 runs, 3
    // differs from 4 and nothing is stopped.
    if (!isRecording_ || !sessionOpen_ || take != takeNumber_) co_return;
    std::shared_ptr<AudioCaptureEngine> capture = env_.capture;
    co_await capture->stopSession();
}

Task<void> TeachTakeRecorder::stop() {
    co_await hop(env_.executor);
    // Passes the current number, so the two flags alone decide; with no take running this does
    // nothing.
    co_await stopSessionOf(takeNumber_);
}

Task<bool> TeachTakeRecorder::isRecording() {
    co_await hop(env_.executor);
    co_return isRecording_;
}

Task<double> TeachTakeRecorder::peak() {
    co_await hop(env_.executor);
    co_return peak_;
}

Task<tl::expected<TeachTakeResult, AnyError>> TeachTakeRecorder::record(
    VoiceSentence sentence, std::shared_ptr<SpeechEngine> engine, std::shared_ptr<TeachAudioSink> sink,
    std::optional<std::filesystem::path> audioURL, TeachTaking::LevelCallback onLevel,
    TeachTaking::StopSignal stopSignal, std::optional<platform::AudioFormat> captureFormat) {
    co_await hop(env_.executor);
    // Its state belongs to one take: a second one would leave the first
    // without anyone to stop its session.
    if (isRecording_) co_return tl::unexpected(AnyError(TeachRecorderError::microphoneUnavailable));
    // Set with no suspension since the test above, so a second record that arrives during prepare
    // already finds it true. Every return from here on must clear it, or all later takes would be
    // refused.
    isRecording_ = true;
    peak_ = 0;
    const std::int64_t take = ++takeNumber_;
    std::shared_ptr<AudioCaptureEngine> capture = env_.capture;

    tl::expected<void, AudioCaptureError> prepared = co_await capture->prepare(captureFormat);
    if (!prepared) {
        isRecording_ = false;
        co_return tl::unexpected(AnyError(prepared.error()));
    }
    tl::expected<AudioCaptureEngine::Session, AudioCaptureError> opened = co_await capture->startSession();
    if (!opened) {
        isRecording_ = false;
        co_return tl::unexpected(AnyError(TeachRecorderError::microphoneUnavailable));
    }
    AudioCaptureEngine::Session session = std::move(*opened);
    sessionOpen_ = true;

    // Unbounded, so chunks queue up instead of being dropped when the engine falls behind the
    // microphone.
    auto feed = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    const WallClock::TimePoint startedAt = env_.wall.now();
    TaskHandle<std::string> transcription = spawn(defaultPool(), transcribeTakeStream(engine, std::move(feed.stream)));
    TaskHandle<void> levels = spawn(defaultPool(), forwardLevels(session.levels, std::move(onLevel)));
    // Started only after the session has opened, so the time spent preparing does not count
    // towards the 45 seconds.
    TaskHandle<void> ceiling = spawn(env_.executor, watchCeiling(weak_from_this(), env_.clock, take));
    TaskHandle<void> stopWatch = spawn(env_.executor, watchStopSignal(weak_from_this(), std::move(stopSignal), take));

    std::int64_t frames = 0;
    bool writeFailed = false;
    AsyncStream<AudioChunk> audio = session.audio;
    while (true) {
        std::optional<AudioChunk> chunk = co_await audio.next();
        if (!chunk) break;
        frames += static_cast<std::int64_t>(chunk->samples.size());
        // The first failure is logged once and ends the writing only; the chunks still go to the
        // engine and the take still gives its text.
        if (!writeFailed && sink && !sink->write(*chunk)) {
            log_.error("teach take audio could not be written");
            writeFailed = true;
        }
        const double chunkPeak = takeChunkPeak(*chunk);
        if (peak_ <= chunkPeak) peak_ = chunkPeak;
        feed.continuation.yield(std::move(*chunk));
    }
    if (isCancelled()) {
        // The take's task was cancelled: its session must not stay open.
        co_await capture->stopSession();
        co_await hop(env_.executor);
    }
    // Cleared before the wait for the text below, so a stop that arrives during that wait leaves
    // the capture engine alone.
    sessionOpen_ = false;
    // The transcription can end only after its input has, so this must come before its value is
    // awaited.
    feed.continuation.finish();
    ceiling.cancel();
    stopWatch.cancel();
    levels.cancel();
    if (sink) sink->finish();
    std::string text = co_await transcription.value();

    double duration = 0;
    // The frames give the length where they can: 96000 frames at 48000 Hz make 2 s. Otherwise it
    // is taken from the wall clock.
    if (frames > 0 && session.sampleRate > 0)
        duration = double(frames) / session.sampleRate;
    else
        duration = std::chrono::duration<double>(env_.wall.now() - startedAt).count();
    log_.notice("teach take kept, %{public}ld s", static_cast<long>(duration));

    TeachTakeResult result;
    result.sentenceID = sentence.id;
    result.reference = sentence.text;
    result.rawTranscript = std::move(text);
    result.peakLevel = peak_;
    result.duration = duration;
    // TeachTakeService reads a missing location as a sign to delete the partial file instead of
    // renaming it.
    result.audioURL = writeFailed ? std::nullopt : audioURL;
    result.measuredFromTheClock = false;
    // Held until the text is in, so a new take is refused while the last one is still being
    // transcribed.
    isRecording_ = false;
    co_return result;
}

} // namespace quillotte
