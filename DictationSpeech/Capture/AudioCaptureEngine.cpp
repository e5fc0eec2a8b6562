#include "DictationSpeech/Capture/AudioCaptureEngine.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Capture/SpeechLog.h"

namespace quillotte {

std::shared_ptr<AudioCaptureEngine> AudioCaptureEngine::make(Environment environment, Options options, Seams seams) {
    return std::shared_ptr<AudioCaptureEngine>(
        new AudioCaptureEngine(std::move(environment), std::move(options), std::move(seams)));
}

AudioCaptureEngine::AudioCaptureEngine(Environment environment, Options options, Seams seams)
    : env_(std::move(environment)), sink_(options.ringCapacity), options_(std::move(options)), seams_(std::move(seams)) {}

AudioCaptureEngine::~AudioCaptureEngine() {
    if (restartTask_) restartTask_->cancel();
    if (deviceTask_) deviceTask_->cancel();
    if (focusWatchTask_) focusWatchTask_->cancel();
    // A bring-up still running holds the graph; closing it keeps its tap
    // from writing into this engine's sink once the engine is gone.
    if (focusGraph_) focusGraph_->close();
    if (env_.input && !seams_.buildGraph) {
        env_.input->setChangeHandler(nullptr);
        env_.input->stop();
        env_.input->removeTap();
    }
}

Task<void> AudioCaptureEngine::updateOptions(Options next) {
    co_await hop(env_.executor);
    const Options old = options_;
    const bool deviceChanged = old.inputDeviceUID != next.inputDeviceUID;
    options_ = next;
    sink_.setRingCapacity(next.ringCapacity);
    if (!isPrepared_) co_return;
    if (old.voiceProcessing != next.voiceProcessing)
        log_.info("focus on my voice %{public}s: the idle graph stays plain, it applies at the next dictation",
                  next.voiceProcessing ? "on" : "off");
    if (deviceChanged) {
        co_await deferRebuild("options changed");
        co_return;
    }
    if (!next.alwaysReady) {
        if (old.alwaysReady && !hasSession_) stopKeepingWarm();
    } else if (!old.alwaysReady && !hasSession_) {
        if (ringWindDownTask_) ringWindDownTask_->cancel();
        ringWindDownTask_.reset();
        if (isGraphBuilt_) keepWarm();
    }
}

Task<AudioCaptureEngine::Options> AudioCaptureEngine::currentOptions() {
    co_await hop(env_.executor);
    co_return options_;
}

Task<double> AudioCaptureEngine::targetSampleRate() {
    co_await hop(env_.executor);
    co_return targetFormat_ ? targetFormat_->sampleRate : 0.0;
}

void AudioCaptureEngine::keepWarm() {
    keepsRingWarm_ = true;
    sink_.startRing();
    (void)startEngine();
}

Task<tl::expected<void, AudioCaptureError>> AudioCaptureEngine::prepare(std::optional<platform::AudioFormat> format) {
    co_await hop(env_.executor);
    int attempts = 0;
    while (true) {
        auto built = buildGraph(format);
        if (built) break;
        if (built.error().is<AudioCaptureError::DeviceNotReady>() && attempts <= 1) {
            ++attempts;
            log_.notice("the input is not ready yet, waiting (attempt %{public}ld)", long(attempts));
            if (seams_.sleep) {
                auto waited = co_await seams_.sleep(milliseconds(120));
                (void)waited;
            } else {
                auto waited = co_await sleep(env_.clock, milliseconds(120));
                (void)waited;
            }
            co_await hop(env_.executor);
            continue;
        }
        co_return tl::unexpected(built.error());
    }
    ++graphBuildCount_;
    isPrepared_ = true;
    watchConfigurationChanges();
    if (options_.alwaysReady) {
        keepsRingWarm_ = true;
        sink_.startRing();
        auto started = startEngine();
        if (!started) co_return tl::unexpected(started.error());
    }
    co_return tl::expected<void, AudioCaptureError>{};
}

Task<void> AudioCaptureEngine::keyDownBeforeSession() {
    co_await hop(env_.executor);
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    if (isPrepared_ && isGraphBuilt_ && !hasSession_) {
        keepWarm();
        if (options_.ringWarmWindow > Duration{}) stopKeepingWarm();
    }
}

Task<void> AudioCaptureEngine::keyUpWithoutSession() {
    co_await hop(env_.executor);
    if (hasSession_) co_return;
    if (options_.ringWarmWindow > Duration{})
        stopKeepingWarm();
    else
        closeMicrophone("the key came up without a dictation");
}

Task<tl::expected<AudioCaptureEngine::Session, AudioCaptureError>> AudioCaptureEngine::startSession() {
    co_await hop(env_.executor);
    if (!isPrepared_ || !targetFormat_) co_return tl::unexpected(AudioCaptureError::notPrepared());
    if (hasSession_) co_return tl::unexpected(AudioCaptureError::alreadyRunning());
    const platform::Signposter& latency = SpeechLog::signposter();
    const platform::SignpostInterval engineRunning = latency.beginInterval("keyDownToEngineRunning");
    const platform::SignpostInterval firstBuffer = latency.beginInterval("keyDownToFirstBuffer");
    auto audio = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    auto levels = AsyncStream<AudioLevel>::make(StreamBuffering::bufferingNewest(1));
    auto handovers = AsyncStream<CaptureSink::Handover>::make(StreamBuffering::bufferingNewest(1));
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    keyDownAt_ = env_.uptime.now();
    lastHandoverMilliseconds_.reset();
    sessionRestartCount_ = 0;
    lastFocusFailure_.reset();
    const std::int64_t preRolled = sink_.beginSession(audio.continuation, levels.continuation, options_.preRoll,
                                                      firstBuffer, handovers.continuation);
    hasSession_ = true;
    ++sessionGeneration_;
    log_.info("session started, head covered %{public}ld ms before key-down (%{public}ld chunks)",
              long(wholeMilliseconds(sink_.preRollSpan())), long(preRolled));
    auto started = startEngine();
    if (!started) {
        (void)sink_.endSession();
        hasSession_ = false;
        latency.endInterval(engineRunning);
        latency.endInterval(firstBuffer);
        co_return tl::unexpected(started.error());
    }
    latency.endInterval(engineRunning);
    handoverTask_ = spawn(env_.executor, awaitHandover(weak_from_this(), std::move(handovers.stream)));
    launchVoiceProcessing();
    keyUpInterval_.reset();
    log_.debug("session started, preRoll %{public}ld chunks", long(preRolled));
    co_return Session{std::move(audio.stream), std::move(levels.stream), targetFormat_->sampleRate, preRolled};
}

Task<void> AudioCaptureEngine::markKeyUp() {
    co_await hop(env_.executor);
    if (hasSession_ && !keyUpInterval_) keyUpInterval_ = SpeechLog::signposter().beginInterval("keyUpToLastBuffer");
}

Task<void> AudioCaptureEngine::stopSession() {
    co_await hop(env_.executor);
    if (!hasSession_) co_return;
    platform::SignpostInterval keyUp =
        keyUpInterval_ ? *keyUpInterval_ : SpeechLog::signposter().beginInterval("keyUpToLastBuffer");
    const CaptureSink::Tally tally = sink_.endSession();
    hasSession_ = false;
    ++sessionGeneration_;
    if (focusBringUpInFlight_)
        log_.info("key-up before the voice-processing unit was ready; it is released on arrival");
    else
        finishFocusDictation(std::nullopt);
    if (!options_.alwaysReady && !(options_.ringWarmWindow > Duration{})) {
        closeMicrophone("the dictation ended");
    } else {
        if (isGraphBuilt_) keepWarm();
        stopKeepingWarm();
    }
    if (deferredRebuildReason_) {
        std::string reason = *deferredRebuildReason_;
        deferredRebuildReason_.reset();
        deferredRebuildTask_ = spawn(env_.executor, runDeferredRebuild(weak_from_this(), std::move(reason)));
    }
    SpeechLog::signposter().endInterval(keyUp);
    keyUpInterval_.reset();
    sessionPeak_ = tally.peak;
    lastTally_ = tally;
    log_.info("session stopped after %{public}ld chunks, peak %{public}f, rate %{public}f", long(tally.chunkCount),
              double(tally.peak), targetFormat_ ? targetFormat_->sampleRate : 0.0);
}

Task<void> AudioCaptureEngine::runDeferredRebuild(std::weak_ptr<AudioCaptureEngine> weak, std::string reason) {
    auto self = weak.lock();
    if (!self) co_return;
    co_await self->deferRebuild(std::move(reason));
}

Task<void> AudioCaptureEngine::stopSessionAndDiscardRing() {
    co_await stopSession();
    co_await hop(env_.executor);
    sink_.clearRing();
}

Task<void> AudioCaptureEngine::shutDown() {
    co_await stopSessionAndDiscardRing();
    co_await hop(env_.executor);
    if (restartTask_) restartTask_->cancel();
    if (deviceTask_) deviceTask_->cancel();
    if (deferredRebuildTask_) deferredRebuildTask_->cancel();
    restartTask_.reset();
    deviceTask_.reset();
    deferredRebuildTask_.reset();
    deferredRebuildReason_.reset();
    if (focusWatchTask_) focusWatchTask_->cancel();
    focusWatchTask_.reset();
    if (restartObserver_) restartObserver_->finish();
    restartObserver_.reset();
    if (!seams_.buildGraph) env_.input->setChangeHandler(nullptr);
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    keepsRingWarm_ = false;
    sink_.stopRing();
    tearDownGraph();
    if (!focusBringUpInFlight_) finishFocusDictation(std::nullopt);
    isPrepared_ = false;
}

Task<std::int64_t> AudioCaptureEngine::graphBuildCount() {
    co_await hop(env_.executor);
    co_return graphBuildCount_;
}
Task<std::optional<platform::AudioInputSnapshot>> AudioCaptureEngine::lastInputSnapshot() {
    co_await hop(env_.executor);
    co_return lastInputSnapshot_;
}
Task<bool> AudioCaptureEngine::isGraphBuilt() {
    co_await hop(env_.executor);
    co_return isGraphBuilt_;
}
Task<std::int64_t> AudioCaptureEngine::sessionRestartCount() {
    co_await hop(env_.executor);
    co_return sessionRestartCount_;
}
Task<float> AudioCaptureEngine::currentPeak() {
    co_await hop(env_.executor);
    co_return sink_.currentPeak();
}
Task<bool> AudioCaptureEngine::hasDeferredRebuild() {
    co_await hop(env_.executor);
    co_return deferredRebuildReason_.has_value();
}
Task<std::optional<CaptureSink::Tally>> AudioCaptureEngine::lastTally() {
    co_await hop(env_.executor);
    co_return lastTally_;
}
Task<bool> AudioCaptureEngine::isEngineRunning() {
    co_await hop(env_.executor);
    co_return engineRunning();
}
Task<void> AudioCaptureEngine::awaitDeferredRebuild() {
    co_await hop(env_.executor);
    if (!deferredRebuildTask_) co_return;
    TaskHandle<void> task = *deferredRebuildTask_;
    co_await task.join();
}

} // namespace quillotte
