/*
 * Opens the microphone for dictations, gives each one fresh streams, and afterwards closes the
 * microphone or keeps it warm for a while. After prepare has built the plain graph, startSession
 * connects the sink and starts the graph, and endSessionOnActor takes the session down again.
 * Input changes arrive at handleConfigurationChange, which either restarts the same graph or goes
 * through deferRebuild to get a new one. The flags hasSession_, keepsRingWarm_ and isPrepared_
 * steer these paths; they belong to the executor and can change across any suspension, so code
 * that resumes has to check them again.
 */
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

// Depends on the declaration order of the members: sink_ comes before options_, so it reads
// ringCapacity before the options are moved away, and graph_ and focus_ come after the sink, log
// and seams they are given. The callbacks capture a plain this, which holds because focus_ and
// watch_ are members of the engine. Those that take a generation let focus work recognise that its
// dictation is over, since the number changes at both the start and the end of a session.
AudioCaptureEngine::AudioCaptureEngine(Environment environment, Options options, Seams seams)
    : env_(std::move(environment)), sink_(options.ringCapacity), options_(std::move(options)), seams_(std::move(seams)),
      graph_({env_.input, env_.catalogue, env_.microphoneAccessDenied, seams_.inputSnapshot, seams_.buildGraph}, sink_,
             env_.uptime, log_),
      focus_({env_.executor,
              env_.clock,
              env_.uptime,
              sink_,
              log_,
              env_.makeFocusInput,
              env_.blocking,
              static_cast<bool>(seams_.buildGraph),
              seams_.buildFocusGraph,
              {[this](std::int64_t generation) { return hasSession_ && sessionGeneration_ == generation; },
               [this](std::int64_t generation) { return sessionGeneration_ == generation; },
               [this](const std::string& reason) { restartOnSameGraph(reason); },
               [this] { return graph_.targetFormat(); }, [this] { return focusDevice(); }}}),
      watch_(env_.executor, [this](std::string reason) { return handleConfigurationChange(std::move(reason)); }) {}

AudioCaptureEngine::~AudioCaptureEngine() {
    watch_.cancel();
    focus_.close();
    // The input engine is shared and may outlive this object, so its change handler is removed
    // here. With a substitute graph the watch was never given the input, and there is nothing to
    // remove.
    if (env_.input && !seams_.buildGraph) env_.input->setChangeHandler(nullptr);
    graph_.shutDownInput();
}

std::weak_ptr<FocusDictation> AudioCaptureEngine::weakFocus() {
    // Shares the engine's ownership: a focus task that holds it holds the engine.
    return std::shared_ptr<FocusDictation>(shared_from_this(), &focus_);
}

// Aliases the engine's ownership in the same way as weakFocus: the pointer can be locked only
// while the engine itself is alive.
std::weak_ptr<InputChangeWatch> AudioCaptureEngine::weakWatch() {
    return std::shared_ptr<InputChangeWatch>(shared_from_this(), &watch_);
}

// Picks the device for the voice-processing graph. A chosen device that the catalogue no longer
// knows, such as an unplugged headset, gives way to the default input. Without a catalogue the
// choice is passed on unchecked.
std::optional<std::string> AudioCaptureEngine::focusDevice() {
    if (!env_.catalogue) return options_.inputDeviceUID;
    if (options_.inputDeviceUID && env_.catalogue->deviceID(*options_.inputDeviceUID)) return options_.inputDeviceUID;
    return env_.catalogue->defaultInputUID();
}

Task<void> AudioCaptureEngine::updateOptions(Options next) {
    co_await hop(env_.executor);
    const Options old = options_;
    const bool deviceChanged = old.inputDeviceUID != next.inputDeviceUID;
    options_ = next;
    sink_.setRingCapacity(next.ringCapacity);
    // Before prepare there is no graph to adapt; prepare reads the options stored above.
    if (!isPrepared_) co_return;
    if (old.voiceProcessing != next.voiceProcessing)
        log_.info("focus on my voice %{public}s: the idle graph stays plain, it applies at the next dictation",
                  next.voiceProcessing ? "on" : "off");
    if (deviceChanged) {
        co_await deferRebuild("options changed");
        co_return;
    }
    if (!next.alwaysReady) {
        // During a dictation nothing is done here, because endSessionOnActor reads the new options
        // when it decides what happens to the microphone.
        if (old.alwaysReady && !hasSession_) stopKeepingWarm();
    } else if (!old.alwaysReady && !hasSession_) {
        if (ringWindDownTask_) ringWindDownTask_->cancel();
        ringWindDownTask_.reset();
        if (graph_.isBuilt()) keepWarm();
    }
}

Task<AudioCaptureEngine::Options> AudioCaptureEngine::currentOptions() {
    co_await hop(env_.executor);
    co_return options_;
}

Task<double> AudioCaptureEngine::targetSampleRate() {
    co_await hop(env_.executor);
    co_return graph_.targetFormat() ? graph_.targetFormat()->sampleRate : 0.0;
}

// Opens the microphone so that the ring fills. A failed start is dropped here; startSession starts
// the graph again and returns the error to its caller.
void AudioCaptureEngine::keepWarm() {
    keepsRingWarm_ = true;
    sink_.startRing();
    (void)graph_.start();
}

Task<tl::expected<void, AudioCaptureError>> AudioCaptureEngine::prepare(std::optional<platform::AudioFormat> format) {
    co_await hop(env_.executor);
    int attempts = 0;
    while (true) {
        auto built = graph_.build(format, options_.inputDeviceUID);
        if (built) break;
        // Only an input that is not ready is worth another try. The counter allows two retries, so
        // there are at most three builds with two waits of 120 ms between them; any other error
        // returns at once.
        if (built.error().is<AudioCaptureError::DeviceNotReady>() && attempts <= 1) {
            ++attempts;
            log_.notice("the input is not ready yet, waiting (attempt %{public}ld)", long(attempts));
            co_await waitBeforeRetry();
            continue;
        }
        co_return tl::unexpected(built.error());
    }
    ++graphBuildCount_;
    // Set before the microphone is opened: if that start fails, the error is returned but the
    // graph stays built and watched, and startSession may try again.
    isPrepared_ = true;
    watchConfigurationChanges();
    if (options_.alwaysReady) {
        keepsRingWarm_ = true;
        sink_.startRing();
        auto started = graph_.start();
        if (!started) co_return tl::unexpected(started.error());
    }
    co_return tl::expected<void, AudioCaptureError>{};
}

// Opens the microphone as soon as the key goes down, so that the ring already holds audio when
// startSession asks for pre-roll.
Task<void> AudioCaptureEngine::keyDownBeforeSession() {
    co_await hop(env_.executor);
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    if (isPrepared_ && graph_.isBuilt() && !hasSession_) {
        keepWarm();
        // Arms the countdown in case no dictation follows. With a window of zero, stopKeepingWarm
        // would close the microphone just opened, so in that case the closing is left to
        // keyUpWithoutSession.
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
    if (!isPrepared_ || !graph_.targetFormat()) co_return tl::unexpected(AudioCaptureError::notPrepared());
    if (hasSession_) co_return tl::unexpected(AudioCaptureError::alreadyRunning());
    const platform::Signposter& latency = SpeechLog::signposter();
    const platform::SignpostInterval engineRunning = latency.beginInterval("keyDownToEngineRunning");
    const platform::SignpostInterval firstBuffer = latency.beginInterval("keyDownToFirstBuffer");
    // Audio is unbounded, so a slow reader loses no speech. For levels and handovers only the
    // newest value matters, and older ones may be dropped.
    auto audio = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    auto levels = AsyncStream<AudioLevel>::make(StreamBuffering::bufferingNewest(1));
    auto handovers = AsyncStream<CaptureSink::Handover>::make(StreamBuffering::bufferingNewest(1));
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    focus_.beginSession(env_.uptime.now());
    sessionRestartCount_ = 0;
    // The sink takes the session before the graph starts, so the first buffers from a cold
    // microphone already have a stream to go to. The result is the number of chunks taken from the
    // ring.
    const std::int64_t preRolled = sink_.beginSession(audio.continuation, levels.continuation, options_.preRoll,
                                                      firstBuffer, handovers.continuation);
    hasSession_ = true;
    // From here on, focus callbacks carrying an earlier generation no longer match.
    ++sessionGeneration_;
    log_.info("session started, head covered %{public}ld ms before key-down (%{public}ld chunks)",
              long(wholeMilliseconds(sink_.preRollSpan())), long(preRolled));
    auto started = graph_.start();
    if (!started) {
        // The sink has ended "keyDownToFirstBuffer" already: at once for a
        // pre-roll, else when its session ended without a buffer.
        (void)sink_.endSession();
        hasSession_ = false;
        latency.endInterval(engineRunning);
        co_return tl::unexpected(started.error());
    }
    latency.endInterval(engineRunning);
    // Focus work begins only once the plain graph runs, so a failed start leaves no second graph
    // to take down.
    focus_.followHandover(weakFocus(), std::move(handovers.stream));
    focus_.launch(weakFocus(), sessionGeneration_, options_.voiceProcessing,
                  options_.buildsVoiceProcessingUnitDuringDictation);
    keyUpInterval_.reset();
    log_.debug("session started, preRoll %{public}ld chunks", long(preRolled));
    co_return Session{std::move(audio.stream), std::move(levels.stream), graph_.targetFormat()->sampleRate, preRolled};
}

Task<void> AudioCaptureEngine::markKeyUp() {
    co_await hop(env_.executor);
    // Only the first key-up of a session counts; a repeated call does not restart the measurement.
    if (hasSession_ && !keyUpInterval_) keyUpInterval_ = SpeechLog::signposter().beginInterval("keyUpToLastBuffer");
}

Task<void> AudioCaptureEngine::stopSession() {
    co_await hop(env_.executor);
    endSessionOnActor();
}

void AudioCaptureEngine::endSessionOnActor() {
    // Makes ending idempotent: stopSession and shutDown may both come for one dictation, and the
    // second finds nothing to do.
    if (!hasSession_) return;
    // If markKeyUp was not called, the interval begins here and covers only the stop itself.
    platform::SignpostInterval keyUp =
        keyUpInterval_ ? *keyUpInterval_ : SpeechLog::signposter().beginInterval("keyUpToLastBuffer");
    const CaptureSink::Tally tally = sink_.endSession();
    // Cleared before the microphone is dealt with, because closeMicrophone and stopKeepingWarm
    // both leave it open while a session exists.
    hasSession_ = false;
    // Changed at the end as well as at the start. If the first dictation runs as generation 1, its
    // end makes the number 2, so a callback that still carries 1 is turned away even before the
    // next dictation begins.
    ++sessionGeneration_;
    if (focus_.isBringingUp())
        log_.info("key-up before the voice-processing unit was ready; it is released on arrival");
    else
        focus_.finish(std::nullopt);
    if (!options_.alwaysReady && !(options_.ringWarmWindow > Duration{})) {
        closeMicrophone("the dictation ended");
    } else {
        // Starts the graph again if it had stopped, then begins the countdown. With alwaysReady,
        // stopKeepingWarm returns without arming one and the microphone stays open.
        if (graph_.isBuilt()) keepWarm();
        stopKeepingWarm();
    }
    if (deferredRebuildReason_) {
        std::string reason = *deferredRebuildReason_;
        deferredRebuildReason_.reset();
        // Spawned rather than awaited, because the rebuild waits before it builds and this
        // function must not suspend. By now hasSession_ is false, so deferRebuild does not put it
        // off again unless a new dictation starts first.
        deferredRebuildTask_ = spawn(env_.executor, runDeferredRebuild(weak_from_this(), std::move(reason)));
    }
    SpeechLog::signposter().endInterval(keyUp);
    keyUpInterval_.reset();
    sessionPeak_ = tally.peak;
    lastTally_ = tally;
    log_.info("session stopped after %{public}ld chunks, peak %{public}f, rate %{public}f", long(tally.chunkCount),
              double(tally.peak), graph_.targetFormat() ? graph_.targetFormat()->sampleRate : 0.0);
}

Task<void> AudioCaptureEngine::runDeferredRebuild(std::weak_ptr<AudioCaptureEngine> weak, std::string reason) {
    auto self = weak.lock();
    if (!self) co_return;
    co_await self->deferRebuild(std::move(reason));
}

Task<void> AudioCaptureEngine::stopSessionAndDiscardRing() {
    co_await hop(env_.executor);
    endSessionOnActor();
    sink_.clearRing();
}

Task<void> AudioCaptureEngine::shutDown() {
    co_await hop(env_.executor);
    // Comes first because ending a session may spawn a deferred rebuild, which the lines below
    // then cancel. Should that task still run, it finds isPrepared_ false and leaves the graph
    // alone.
    endSessionOnActor();
    sink_.clearRing();
    watch_.cancel();
    if (deferredRebuildTask_) deferredRebuildTask_->cancel();
    watch_.clear();
    deferredRebuildTask_.reset();
    deferredRebuildReason_.reset();
    focus_.cancelWatch();
    watch_.finish();
    if (!seams_.buildGraph) env_.input->setChangeHandler(nullptr);
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    keepsRingWarm_ = false;
    sink_.stopRing();
    graph_.tearDown();
    if (!focus_.isBringingUp()) focus_.finish(std::nullopt);
    isPrepared_ = false;
}

// This and the accessors below hop to the executor first, so they read the state between steps of
// other operations and not in the middle of one.
Task<std::int64_t> AudioCaptureEngine::graphBuildCount() {
    co_await hop(env_.executor);
    co_return graphBuildCount_;
}
Task<std::optional<platform::AudioInputSnapshot>> AudioCaptureEngine::lastInputSnapshot() {
    co_await hop(env_.executor);
    co_return graph_.lastInputSnapshot();
}
Task<bool> AudioCaptureEngine::isGraphBuilt() {
    co_await hop(env_.executor);
    co_return graph_.isBuilt();
}
Task<std::int64_t> AudioCaptureEngine::sessionRestartCount() {
    co_await hop(env_.executor);
    co_return sessionRestartCount_;
}
Task<float> AudioCaptureEngine::currentPeak() {
    co_await hop(env_.executor);
    co_return sink_.currentPeak();
}
Task<std::int64_t> AudioCaptureEngine::currentChunkCount() {
    co_await hop(env_.executor);
    co_return sink_.currentChunkCount();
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
    co_return graph_.isRunning();
}
// Covers the rebuild spawned at the end of a dictation, not one that runs directly from an option
// or input change.
Task<void> AudioCaptureEngine::awaitDeferredRebuild() {
    co_await hop(env_.executor);
    if (!deferredRebuildTask_) co_return;
    // A copy, because shutDown may reset the member, or a later dictation replace it, while this
    // caller waits.
    TaskHandle<void> task = *deferredRebuildTask_;
    co_await task.join();
}

// Starts the countdown to closing rather than closing at once, unless the window is zero. A
// pending countdown is replaced, so the window counts from the latest call: with 60 s and calls at
// 0 s and 20 s, the microphone closes at 80 s.
void AudioCaptureEngine::stopKeepingWarm() {
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    if (options_.alwaysReady || !keepsRingWarm_ || hasSession_) return;
    if (!(options_.ringWarmWindow > Duration{})) {
        closeMicrophone("keep the microphone warm was turned off");
        return;
    }
    ringWindDownTask_ = spawn(env_.executor, windDownAfter(weak_from_this(), options_.ringWarmWindow));
}

Task<void> AudioCaptureEngine::waitBeforeRetry() {
    // Always the continuous clock: the sleep seam stands in for the ring's wind-down only.
    auto waited = co_await sleep(env_.clock, milliseconds(120));
    (void)waited;
    co_await hop(env_.executor);
}

Task<void> AudioCaptureEngine::windDownAfter(std::weak_ptr<AudioCaptureEngine> weak, Duration window) {
    tl::expected<void, Cancelled> waited;
    {
        auto self = weak.lock();
        if (!self) co_return;
        if (self->seams_.sleep) {
            // The engine stays locked during this wait, since the sleep function being run is one
            // of its members.
            auto slept = co_await self->seams_.sleep(window);
            waited = slept;
        } else {
            ContinuousClock& clock = self->env_.clock;
            // Lets go of the engine before the long wait, so a countdown does not keep it alive.
            // The clock is used through a reference to an object outside the engine.
            self.reset();
            auto slept = co_await sleep(clock, window);
            waited = slept;
        }
    }
    if (!waited || isCancelled()) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    // A key-down may have cancelled the countdown between the wake-up and the arrival on the
    // executor, so the check is made once more there.
    if (isCancelled()) co_return;
    self->windDownRing();
}

void AudioCaptureEngine::windDownRing() {
    // The state is judged as it is now, not as it was when the countdown began: a dictation or
    // alwaysReady may have come in between.
    if (hasSession_ || options_.alwaysReady || !keepsRingWarm_) return;
    keepsRingWarm_ = false;
    sink_.stopRing();
    graph_.stop();
    log_.info("the ring wound down %{public}ld s after the last dictation; the microphone is closed until the next key",
              long(components(options_.ringWarmWindow).seconds));
}

void AudioCaptureEngine::closeMicrophone(const std::string& reason) {
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    if (hasSession_ || options_.alwaysReady) return;
    // Looks at the graph as well as the flag, because a graph may be running although the ring was
    // never kept warm. If neither holds, nothing is stopped or logged.
    if (!keepsRingWarm_ && !graph_.isRunning()) return;
    keepsRingWarm_ = false;
    sink_.stopRing();
    graph_.stop();
    log_.info("%{public}s: the microphone is closed until the next key", reason);
}

// With a substitute graph there is no real input or device catalogue to observe, so the watch
// starts without them.
void AudioCaptureEngine::watchConfigurationChanges() {
    if (seams_.buildGraph)
        watch_.start(weakWatch(), nullptr, nullptr);
    else
        watch_.start(weakWatch(), env_.input.get(), env_.catalogue);
}

Task<void> AudioCaptureEngine::handleConfigurationChange(std::string reason) {
    co_await hop(env_.executor);
    if (!isPrepared_) co_return;
    const auto now = graph_.snapshot(options_.inputDeviceUID);
    // The input counts as changed if a snapshot appeared or vanished, or if both exist and differ.
    // Two missing snapshots count as unchanged.
    const bool changed = now.has_value() != graph_.lastInputSnapshot().has_value() ||
                         (now && graph_.lastInputSnapshot() && !(*now == *graph_.lastInputSnapshot()));
    if (changed) {
        co_await deferRebuild(reason);
        co_return;
    }
    log_.debug("%{public}s: the input has not changed, keeping the graph", reason);
    restartOnSameGraph(reason);
}

// Acts only if the graph is built, something needs it (a session or the warm ring) and it has
// stopped; otherwise a change notice has no effect here. Only successful restarts are counted.
void AudioCaptureEngine::restartOnSameGraph(const std::string& reason) {
    if (!graph_.isBuilt() || !(hasSession_ || keepsRingWarm_) || graph_.isRunning()) return;
    auto started = graph_.start();
    if (started) {
        ++sessionRestartCount_;
        log_.notice("%{public}s: the engine had stopped, started again on the same graph", reason);
    } else {
        log_.error("%{public}s: the engine had stopped and would not start again: %{public}s", reason,
                   started.error().text());
    }
}

Task<void> AudioCaptureEngine::deferRebuild(std::string reason) {
    co_await hop(env_.executor);
    if (!isPrepared_) co_return;
    if (hasSession_) {
        // A further change during the same dictation overwrites the reason, so several changes
        // lead to one rebuild after it. Until then the old graph is kept going.
        deferredRebuildReason_ = reason;
        restartOnSameGraph(reason);
        log_.notice("%{public}s: a dictation is capturing; the graph is kept and rebuilt at key-up", reason);
        co_return;
    }
    if (isRebuilding_) {
        // Leaves the reason to the loop that is already running and returns before the rebuild is
        // done. If B and C arrive while the loop waits to rebuild for A, C replaces B and the
        // graph is built twice: once for A and once for C.
        pendingRebuildReason_ = reason;
        co_return;
    }
    isRebuilding_ = true;
    pendingRebuildReason_.reset();
    std::string current = reason;
    while (true) {
        co_await waitBeforeRetry();
        // The engine may have been shut down during the wait; building now would bring back a
        // graph that was just torn down.
        if (!isPrepared_) break;
        rebuildGraph(current);
        if (!pendingRebuildReason_) break;
        current = *pendingRebuildReason_;
        pendingRebuildReason_.reset();
    }
    isRebuilding_ = false;
}

void AudioCaptureEngine::rebuildGraph(const std::string& reason) {
    // Read before the build, which may replace the running graph and so lose the answer.
    const bool shouldRun = graph_.isRunning() || hasSession_ || keepsRingWarm_;
    log_.notice("rebuilding the audio graph: %{public}s", reason);
    // Keeps the present target format, so a change of device does not alter the format of the
    // chunks. If the build fails, the error is only logged and the build count stays as it was.
    auto built = graph_.build(graph_.targetFormat(), options_.inputDeviceUID);
    if (!built) {
        log_.error("rebuild failed: %{public}s", built.error().text());
        return;
    }
    ++graphBuildCount_;
    if (shouldRun) {
        auto started = graph_.start();
        if (!started) log_.error("rebuild failed: %{public}s", started.error().text());
    }
}

Task<std::int64_t> AudioCaptureEngine::dictationGraphBuildCount() {
    co_await hop(env_.executor);
    co_return focus_.dictationGraphBuildCount();
}
Task<std::optional<std::int64_t>> AudioCaptureEngine::lastHandoverMilliseconds() {
    co_await hop(env_.executor);
    co_return focus_.lastHandoverMilliseconds();
}
Task<std::optional<AudioCaptureError>> AudioCaptureEngine::lastFocusFailure() {
    co_await hop(env_.executor);
    co_return focus_.lastFailure();
}
Task<bool> AudioCaptureEngine::holdsVoiceProcessingUnit() {
    co_await hop(env_.executor);
    co_return focus_.holdsVoiceProcessingUnit();
}
Task<void> AudioCaptureEngine::awaitFocusWatch() {
    co_await hop(env_.executor);
    // Takes a copy of the handle on the executor and waits on that, so the wait does not depend on
    // what focus_ does with its own handle. Without a watch it returns at once.
    const std::optional<TaskHandle<void>> watch = focus_.watchTask();
    if (!watch) co_return;
    TaskHandle<void> task = *watch;
    co_await task.join();
}
Task<void> AudioCaptureEngine::awaitFocusBringUp() {
    co_await hop(env_.executor);
    const std::optional<TaskHandle<void>> bringUp = focus_.bringUpTask();
    if (!bringUp) co_return;
    TaskHandle<void> task = *bringUp;
    co_await task.join();
}

} // namespace quillotte
