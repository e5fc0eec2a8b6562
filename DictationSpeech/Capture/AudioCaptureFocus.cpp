// The "focus on my voice" side of AudioCaptureEngine: bringing up the
// voice-processing graph beside a running dictation, keeping the plain graph
// alive meanwhile, recording the hand-over the sink decides, and releasing
// the voice-processing unit at key-up or when it arrives too late.
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"

namespace quillotte {

namespace {

constexpr const char* kBringUpReason = "the voice-processing bring-up";

// Result of the blocking build, carried back to the executor. An empty failure means the graph was
// built; pinned says whether it sits on a named device or on whatever the unpinned build picked.
struct FocusBuild {
    std::optional<AudioCaptureError> failure;
    bool pinned = false;
};

} // namespace

// Starts two tasks per dictation: one builds and starts the voice-processing graph, the other
// keeps the plain graph running while that happens. Both hold the engine weakly and carry the
// session generation, so a task that outlives its dictation can tell that it is stale.
void AudioCaptureEngine::launchVoiceProcessing() {
    if (!options_.voiceProcessing) return;
    if (!options_.buildsVoiceProcessingUnitDuringDictation) {
        log_.info("focus on my voice is on; the voice-processing unit is not built beside this dictation (its "
                  "creation silenced the plain graph for 0.7-2.4 s in 30 of 30 measured dictations), the plain graph "
                  "carries it whole");
        return;
    }
    // Must be set before the watcher is spawned, because the watcher leaves its loop as soon as it
    // finds the flag down.
    focusBringUpInFlight_ = true;
    const std::int64_t generation = sessionGeneration_;
    focusWatchTask_ = spawn(env_.executor, watchVoiceProcessingBringUp(weak_from_this(), generation));
    focusTask_ = spawn(env_.executor, bringUpVoiceProcessing(weak_from_this(), generation));
}

// A session being open is not enough: after key-up and a new key-down hasSession_ is true again,
// but the generation differs, and a late unit from the earlier dictation must not join the new
// one.
bool AudioCaptureEngine::isStillCapturing(std::int64_t generation) const {
    return hasSession_ && sessionGeneration_ == generation;
}

// Without a catalogue the chosen UID is passed on unchecked. With one, a chosen device that is no
// longer listed gives way to the current default input, which may itself be empty.
std::optional<std::string> AudioCaptureEngine::focusDevice() {
    if (!env_.catalogue) return options_.inputDeviceUID;
    if (options_.inputDeviceUID && env_.catalogue->hasDevice(*options_.inputDeviceUID)) return options_.inputDeviceUID;
    return env_.catalogue->defaultInputUID();
}

// The fallback pool is a function-local static, so engines without a pool of their own share it
// and it is created on first use.
BlockingPool& AudioCaptureEngine::blockingPool() {
    if (env_.blocking) return *env_.blocking;
    static BlockingPool shared("capture-focus");
    return shared;
}

// Polls roughly every 100 ms while the bring-up is in flight, restarting the plain engine if it
// has stopped. restartOnSameGraph returns at once when the engine is running, so a round without
// trouble costs almost nothing.
Task<void> AudioCaptureEngine::watchVoiceProcessingBringUp(std::weak_ptr<AudioCaptureEngine> weak,
                                                           std::int64_t generation) {
    while (true) {
        auto self = weak.lock();
        if (!self) co_return;
        co_await hop(self->env_.executor);
        if (!self->focusBringUpInFlight_ || self->sessionGeneration_ != generation || isCancelled()) break;
        self->restartOnSameGraph(kBringUpReason);
        ContinuousClock& clock = self->env_.clock;
        const Instant deadline = clock.now() + milliseconds(100);
        // Dropped before the sleep so that the watcher does not keep the engine alive between
        // rounds; the next round locks it again.
        self.reset();
        // A cancelled sleep ends early; the loop test above then ends the loop.
        auto slept = co_await sleepUntil(clock, deadline);
        (void)slept;
    }
    auto self = weak.lock();
    if (!self) co_return;
    // One last look after the loop: the plain engine may have stopped between the final round and
    // the end of the bring-up. A newer generation is left to its own watcher.
    if (self->sessionGeneration_ == generation) self->restartOnSameGraph(kBringUpReason);
}

// Runs in two blocking stages on the pool, build and then start, and returns to the executor after
// each to touch engine state. Since key-up can happen during either stage, the generation is
// checked after both. Each path that still finds the engine lowers focusBringUpInFlight_, which is
// what ends the watcher.
Task<void> AudioCaptureEngine::bringUpVoiceProcessing(std::weak_ptr<AudioCaptureEngine> weak,
                                                      std::int64_t generation) {
    auto self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    const Instant began = self->env_.clock.now();
    BlockingPool& pool = self->blockingPool();

    if (self->seams_.buildGraph) {
        if (self->seams_.buildFocusGraph) {
            auto seam = self->seams_.buildFocusGraph;
            auto work = [seam](std::stop_token) { return seam(); };
            self.reset();
            tl::expected<void, AudioCaptureError> built = co_await runBlocking(pool, std::move(work));
            self = weak.lock();
            if (!self) co_return;
            co_await hop(self->env_.executor);
            if (built) {
                ++self->dictationGraphBuildCount_;
                if (self->isStillCapturing(generation)) {
                    self->standInHoldsUnit_ = true;
                } else {
                    // A late arrival counts twice, once for the build and once for taking the unit
                    // away again, just as the real path does through finishFocusDictation.
                    ++self->dictationGraphBuildCount_;
                    self->log_.info("graph rebuilt after the dictation: voice processing off, the process holds no "
                                    "voice-processing unit (the unit arrived after key-up)");
                }
            }
        }
        self->focusBringUpInFlight_ = false;
        co_return;
    }

    // The focus graph must deliver the same target format as the plain one, so without a target
    // there is nothing to build against.
    if (!self->targetFormat_) {
        self->focusBringUpInFlight_ = false;
        co_return;
    }
    // The graph object is kept across dictations; later ones call build on the same object again.
    if (!self->focusGraph_) {
        std::shared_ptr<platform::AudioInputEngine> input =
            self->env_.makeFocusInput ? self->env_.makeFocusInput() : nullptr;
        self->focusGraph_ = std::make_shared<FocusGraph>(std::move(input), *self->targetFormat_, self->sink_,
                                                         self->log_, self->env_.uptime);
    }
    std::shared_ptr<FocusGraph> graph = self->focusGraph_;
    const std::optional<std::string> device = self->focusDevice();
    const platform::Logger log = self->log_;
    // Runs on a pool thread, so it captures copies of the graph pointer, device and logger and
    // leaves engine state alone. It tries the pinned device first and then once more unpinned: if
    // the pinned build fails and the second succeeds, the result is no failure with pinned false.
    // With no device to pin, the first error is final.
    auto build = [graph, device, log](std::stop_token) {
        auto built = graph->build(device);
        if (built) return FocusBuild{std::nullopt, device.has_value()};
        if (!device) return FocusBuild{built.error(), false};
        log.notice("focus graph would not build pinned (%{public}s); building it unpinned", built.error().text());
        auto unpinned = graph->build(std::nullopt);
        if (unpinned) return FocusBuild{std::nullopt, false};
        return FocusBuild{unpinned.error(), false};
    };
    // Releases the strong reference for the length of the blocking call, so the engine can be
    // destroyed meanwhile. The graph itself survives through the local shared pointer and the
    // lambda's copy.
    self.reset();
    FocusBuild outcome = co_await runBlocking(pool, std::move(build));
    self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    // A failed build does not end the dictation, since the plain graph is still capturing. The
    // error is kept for lastFocusFailure() and whatever the attempt left behind is released.
    if (outcome.failure) {
        self->lastFocusFailure_ = outcome.failure;
        self->log_.error("focus on my voice could not be enabled for this dictation (%{public}s); the plain graph "
                         "carries it",
                         outcome.failure->text());
        (void)graph->release();
        self->focusBringUpInFlight_ = false;
        co_return;
    }
    ++self->dictationGraphBuildCount_;
    if (!self->isStillCapturing(generation)) {
        self->focusBringUpInFlight_ = false;
        // Key-up came during the build, when there may have been no unit yet for it to release, so
        // the release happens here.
        self->finishFocusDictation("the unit arrived after key-up");
        co_return;
    }

    auto start = [graph](std::stop_token) { return graph->start(); };
    self.reset();
    tl::expected<void, AudioCaptureError> started = co_await runBlocking(pool, std::move(start));
    self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    // Lowered before the outcome is examined, so the watcher ends whether the start succeeded,
    // failed or came too late.
    self->focusBringUpInFlight_ = false;
    // Checked before the start result: once the dictation is over, a start error no longer matters
    // and the unit has to go either way.
    if (!self->isStillCapturing(generation)) {
        self->finishFocusDictation("the unit started after key-up");
        co_return;
    }
    if (!started) {
        self->lastFocusFailure_ = started.error();
        self->log_.error("voice processing graph did not start (%{public}s); the plain graph carries the dictation",
                         started.error().text());
        self->finishFocusDictation("it did not start");
        co_return;
    }
    // Running is not yet taking over. The plain graph carries the sound until the sink announces
    // the hand-over, which awaitHandover picks up.
    self->log_.info("voice processing graph running %{public}ld ms after key-down, pinned %{bool,public}d; waiting for "
                    "its first buffer",
                    long(wholeMilliseconds(self->env_.clock.now() - began)), outcome.pinned);
}

// Can be called more than once for a dictation: when no unit is held it returns without counting
// or logging. The optional reason only lengthens the log line.
void AudioCaptureEngine::finishFocusDictation(std::optional<std::string> reason) {
    if (seams_.buildGraph) {
        if (standInHoldsUnit_) {
            standInHoldsUnit_ = false;
            ++dictationGraphBuildCount_;
        }
        return;
    }
    if (!focusGraph_ || !focusGraph_->unitHeld()) return;
    const Instant began = env_.clock.now();
    const bool released = focusGraph_->release();
    // Counted even if the release failed, so the number reflects attempts to return to a graph
    // without voice processing.
    ++dictationGraphBuildCount_;
    const std::string suffix = reason ? " (" + *reason + ")" : std::string();
    if (!released) {
        log_.error("the voice-processing unit could not be released%{public}s", suffix);
        return;
    }
    log_.info("graph rebuilt after the dictation: voice processing off, the process holds no voice-processing unit, "
              "%{public}ld ms%{public}s",
              long(wholeMilliseconds(env_.clock.now() - began)), suffix);
}

void AudioCaptureEngine::handOver(const CaptureSink::Handover& handover) {
    // Without a key-down time there is nothing to measure from, and the previous figure stays as
    // it was.
    if (!keyDownAt_) return;
    // Integer division drops the fraction: a hand-over 640,900,000 ns after key-down is recorded
    // as 640 ms.
    const std::int64_t ms = (handover.at.nanoseconds - keyDownAt_->nanoseconds) / 1'000'000;
    lastHandoverMilliseconds_ = ms;
    log_.info("voice processing took over at %{public}ld ms (trimmed %{public}ld samples, hole %{public}ld samples)",
              long(ms), long(handover.trimmedSamples), long(handover.holeSamples));
}

// Waits for one hand-over and then ends. A stream that finishes without one leaves the recorded
// time untouched. The engine is locked after the wait, so waiting does not prolong its life.
Task<void> AudioCaptureEngine::awaitHandover(std::weak_ptr<AudioCaptureEngine> weak,
                                             AsyncStream<CaptureSink::Handover> handovers) {
    std::optional<CaptureSink::Handover> handover = co_await handovers.next();
    if (!handover) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    self->handOver(*handover);
}

// Like the accessors below, it hops to the engine's executor first, because the tasks above change
// these fields there.
Task<std::int64_t> AudioCaptureEngine::dictationGraphBuildCount() {
    co_await hop(env_.executor);
    co_return dictationGraphBuildCount_;
}
Task<std::optional<std::int64_t>> AudioCaptureEngine::lastHandoverMilliseconds() {
    co_await hop(env_.executor);
    co_return lastHandoverMilliseconds_;
}
Task<std::optional<AudioCaptureError>> AudioCaptureEngine::lastFocusFailure() {
    co_await hop(env_.executor);
    co_return lastFocusFailure_;
}
Task<bool> AudioCaptureEngine::holdsVoiceProcessingUnit() {
    co_await hop(env_.executor);
    if (seams_.buildGraph) co_return standInHoldsUnit_;
    co_return focusGraph_ && focusGraph_->unitHeld();
}
Task<void> AudioCaptureEngine::awaitFocusWatch() {
    co_await hop(env_.executor);
    if (!focusWatchTask_) co_return;
    // Joins through a copy of the handle, since launchVoiceProcessing may replace the member while
    // this coroutine is suspended.
    TaskHandle<void> task = *focusWatchTask_;
    co_await task.join();
}
Task<void> AudioCaptureEngine::awaitFocusBringUp() {
    co_await hop(env_.executor);
    if (!focusTask_) co_return;
    TaskHandle<void> task = *focusTask_;
    co_await task.join();
}

} // namespace quillotte
