/*
 * Brings up a voice-processing graph beside a running dictation and releases its unit afterwards.
 * launch spawns two tasks: bringUp builds and starts the graph on a blocking pool, while
 * watchBringUp asks for the plain graph to be restarted about every 100 ms until the bring-up
 * ends. Both hop back to the executor before they touch members, and ask the hooks whether their
 * generation still counts, because key-up can come during a wait. They drop their strong pointer
 * before the long waits and lock the weak one again afterwards. finish releases the unit, and
 * handOver records when the sink switched sources.
 */
#include "DictationSpeech/Capture/FocusDictation.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {

namespace {

constexpr const char* kBringUpReason = "the voice-processing bring-up";

// What the pool work brings back to the actor. No failure means the graph was built; pinned is
// false both when no device was asked for and when the unpinned second try succeeded.
struct FocusBuild {
    std::optional<AudioCaptureError> failure;
    bool pinned = false;
};

} // namespace

FocusDictation::FocusDictation(Environment environment) : env_(std::move(environment)) {}

// The key-down time is the zero point from which handOver measures. The build count is not reset
// here: it runs on over the object's life.
void FocusDictation::beginSession(MonotonicTime keyDownAt) {
    keyDownAt_ = keyDownAt;
    lastHandoverMilliseconds_.reset();
    lastFailure_.reset();
}

// The task gets a weak pointer because the wait for a hand-over has no time limit and must not
// keep the engine alive.
void FocusDictation::followHandover(std::weak_ptr<FocusDictation> self, AsyncStream<CaptureSink::Handover> handovers) {
    handoverTask_ = spawn(env_.executor, awaitHandover(std::move(self), std::move(handovers)));
}

void FocusDictation::launch(std::weak_ptr<FocusDictation> self, std::int64_t generation, bool voiceProcessing,
                            bool buildsUnitDuringDictation) {
    if (!voiceProcessing) return;
    if (!buildsUnitDuringDictation) {
        // The line names no other system or its build: "on the Mac (build 36: ...)" would be untrue here.
        env_.log.info("focus on my voice is on; the voice-processing unit is not built beside this dictation (its "
                      "creation silenced the plain graph for 0.7-2.4 s in 30 of 30 measured dictations), the plain "
                      "graph carries it whole");
        return;
    }
    // Set before the tasks are spawned, since watchBringUp leaves its loop at the first test that
    // finds it false.
    bringUpInFlight_ = true;
    watchTask_ = spawn(env_.executor, watchBringUp(self, generation));
    bringUpTask_ = spawn(env_.executor, bringUp(std::move(self), generation));
}

// The fallback pool is created at first use and shared by all instances that were given none.
BlockingPool& FocusDictation::blockingPool() {
    if (env_.blocking) return *env_.blocking;
    static BlockingPool shared("capture-focus");
    return shared;
}

// Cancelling ends the loop in watchBringUp, but the task still makes its last restart check after
// the loop if its generation is current.
void FocusDictation::cancelWatch() {
    if (watchTask_) watchTask_->cancel();
    watchTask_.reset();
}

// Closing the graph takes the graph's lock, so this waits for a build or start already running on
// the pool; one that comes later fails.
void FocusDictation::close() {
    if (watchTask_) watchTask_->cancel();
    if (graph_) graph_->close();
}

// This can turn true while the bring-up is still in flight, because the graph records the unit
// before it installs the tap.
bool FocusDictation::holdsVoiceProcessingUnit() const {
    if (env_.usesStandIn) return standInHoldsUnit_;
    return graph_ && graph_->unitHeld();
}

Task<void> FocusDictation::watchBringUp(std::weak_ptr<FocusDictation> weak, std::int64_t generation) {
    while (true) {
        auto self = weak.lock();
        if (!self) co_return;
        co_await hop(self->env_.executor);
        // The loop ends when the bring-up is over, when another dictation began or this one ended,
        // or when the task is cancelled.
        if (!self->bringUpInFlight_ || !self->env_.hooks.isCurrent(generation) || isCancelled()) break;
        self->env_.hooks.restartPlainGraph(kBringUpReason);
        ContinuousClock& clock = self->env_.clock;
        const Instant deadline = clock.now() + milliseconds(100);
        // Dropped before the sleep so that a sleeping task does not keep the engine alive. The
        // clock reference names the environment's clock, not a member, so that clock has to
        // outlive the sleep.
        self.reset();
        // A cancelled sleep ends early; the loop test above then ends the loop.
        auto slept = co_await sleepUntil(clock, deadline);
        (void)slept;
    }
    // One last look after the loop, for a plain graph that stopped between the last pass and the
    // end of the bring-up. Nothing suspends after the break, so this is still on the executor.
    auto self = weak.lock();
    if (!self) co_return;
    if (self->env_.hooks.isCurrent(generation)) self->env_.hooks.restartPlainGraph(kBringUpReason);
}

Task<void> FocusDictation::bringUp(std::weak_ptr<FocusDictation> weak, std::int64_t generation) {
    auto self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    const Instant began = self->env_.clock.now();
    BlockingPool& pool = self->blockingPool();

    if (self->env_.usesStandIn) {
        if (self->env_.standIn) {
            // The work gets its own copy of the function, so it needs nothing from this object
            // while it runs on the pool.
            auto seam = self->env_.standIn;
            auto work = [seam](std::stop_token) { return seam(); };
            self.reset();
            tl::expected<void, AudioCaptureError> built = co_await runBlocking(pool, std::move(work));
            self = weak.lock();
            if (!self) co_return;
            co_await hop(self->env_.executor);
            if (built) {
                ++self->dictationGraphBuildCount_;
                if (self->env_.hooks.isStillCapturing(generation)) {
                    self->standInHoldsUnit_ = true;
                } else {
                    // This second count stands for the release. From 4, a late unit leaves 6 at
                    // once; one that came in time leaves 5, and finish makes it 6.
                    ++self->dictationGraphBuildCount_;
                    self->env_.log.info("graph rebuilt after the dictation: voice processing off, the process holds "
                                        "no voice-processing unit (the unit arrived after key-up)");
                }
            }
        }
        self->bringUpInFlight_ = false;
        co_return;
    }

    const std::optional<platform::AudioFormat> target = self->env_.hooks.targetFormat();
    if (!target) {
        self->bringUpInFlight_ = false;
        co_return;
    }
    // Made at the first bring-up and reused by later ones. A missing factory gives a null input,
    // which makes build fail and takes the failure path below.
    if (!self->graph_) {
        std::shared_ptr<platform::AudioInputEngine> input =
            self->env_.makeFocusInput ? self->env_.makeFocusInput() : nullptr;
        self->graph_ =
            std::make_shared<FocusGraph>(std::move(input), *target, self->env_.sink, self->env_.log, self->env_.uptime);
    }
    // The pool work shares ownership of the graph through this pointer, so the graph outlives this
    // object if need be. The device is read here because hooks are asked on the actor, not on the
    // pool.
    std::shared_ptr<FocusGraph> graph = self->graph_;
    const std::optional<std::string> device = self->env_.hooks.device();
    const platform::Logger log = self->env_.log;
    auto build = [graph, device, log](std::stop_token) {
        auto built = graph->build(device);
        if (built) return FocusBuild{std::nullopt, device.has_value()};
        if (!device) return FocusBuild{built.error(), false};
        log.notice("focus graph would not build pinned (%{public}s); building it unpinned", built.error().text());
        // The second try can follow directly: build first removes what the failed one installed,
        // and leaves voice processing on if it already is.
        auto unpinned = graph->build(std::nullopt);
        if (unpinned) return FocusBuild{std::nullopt, false};
        return FocusBuild{unpinned.error(), false};
    };
    self.reset();
    FocusBuild outcome = co_await runBlocking(pool, std::move(build));
    self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    // A failed build may have left voice processing on, hence the release. It goes to the graph
    // directly and not through finish, so a build that was never counted adds no release to the
    // count.
    if (outcome.failure) {
        self->lastFailure_ = outcome.failure;
        self->env_.log.error("focus on my voice could not be enabled for this dictation (%{public}s); the plain "
                             "graph carries it",
                             outcome.failure->text());
        (void)graph->release();
        self->bringUpInFlight_ = false;
        co_return;
    }
    ++self->dictationGraphBuildCount_;
    // Key-up may have passed while the unit was being built. The graph is then never started, and
    // finish gives the unit back.
    if (!self->env_.hooks.isStillCapturing(generation)) {
        self->bringUpInFlight_ = false;
        self->finish("the unit arrived after key-up");
        co_return;
    }

    auto start = [graph](std::stop_token) { return graph->start(); };
    self.reset();
    tl::expected<void, AudioCaptureError> started = co_await runBlocking(pool, std::move(start));
    self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    self->bringUpInFlight_ = false;
    // Asked again because start also ran off the actor. It comes before the look at the result, so
    // a start that fails after key-up is not recorded as a failure of the dictation.
    if (!self->env_.hooks.isStillCapturing(generation)) {
        self->finish("the unit started after key-up");
        co_return;
    }
    if (!started) {
        self->lastFailure_ = started.error();
        self->env_.log.error("voice processing graph did not start (%{public}s); the plain graph carries the "
                             "dictation",
                             started.error().text());
        self->finish("it did not start");
        co_return;
    }
    self->env_.log.info("voice processing graph running %{public}ld ms after key-down, pinned %{bool,public}d; "
                        "waiting for its first buffer",
                        long(wholeMilliseconds(self->env_.clock.now() - began)), outcome.pinned);
}

void FocusDictation::finish(std::optional<std::string> reason) {
    if (env_.usesStandIn) {
        if (standInHoldsUnit_) {
            standInHoldsUnit_ = false;
            ++dictationGraphBuildCount_;
        }
        return;
    }
    // With no unit held there is nothing to release or count, so repeated calls do no harm.
    if (!graph_ || !graph_->unitHeld()) return;
    const Instant began = env_.clock.now();
    const bool released = graph_->release();
    // Counted whether or not the release worked. After a failed one the graph still reports the
    // unit as held, so a later finish tries again.
    ++dictationGraphBuildCount_;
    const std::string suffix = reason ? " (" + *reason + ")" : std::string();
    if (!released) {
        env_.log.error("the voice-processing unit could not be released%{public}s", suffix);
        return;
    }
    env_.log.info("graph rebuilt after the dictation: voice processing off, the process holds no voice-processing "
                  "unit, %{public}ld ms%{public}s",
                  long(wholeMilliseconds(env_.clock.now() - began)), suffix);
}

void FocusDictation::handOver(const CaptureSink::Handover& handover) {
    if (!keyDownAt_) return;
    // Integer division drops the fraction: 1,234,999,999 ns after key-down is recorded as 1234 ms.
    const std::int64_t ms = (handover.at.nanoseconds - keyDownAt_->nanoseconds) / 1'000'000;
    lastHandoverMilliseconds_ = ms;
    env_.log.info("voice processing took over at %{public}ld ms (trimmed %{public}ld samples, hole %{public}ld "
                  "samples)",
                  long(ms), long(handover.trimmedSamples), long(handover.holeSamples));
}

Task<void> FocusDictation::awaitHandover(std::weak_ptr<FocusDictation> weak,
                                         AsyncStream<CaptureSink::Handover> handovers) {
    // A single value is taken. If the stream ends without one, nothing is recorded and the last
    // hand-over stays empty.
    std::optional<CaptureSink::Handover> handover = co_await handovers.next();
    if (!handover) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    self->handOver(*handover);
}

} // namespace quillotte
