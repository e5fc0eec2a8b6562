// The plain graph of AudioCaptureEngine: building it on the input device,
// starting and stopping it, the warm ring's wind-down, and the reaction to
// configuration and device changes.
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/CaptureTap.h"

namespace quillotte {

// Answers from the seam if there is one, then from the catalogue. An empty result means there is
// no catalogue or it found no input; buildGraph reads that as an unavailable device and
// handleConfigurationChange compares it with the last one.
std::optional<platform::AudioInputSnapshot> AudioCaptureEngine::currentSnapshot() {
    if (seams_.inputSnapshot) return seams_.inputSnapshot();
    if (!env_.catalogue) return std::nullopt;
    return env_.catalogue->snapshot(options_.inputDeviceUID);
}

// Builds but does not start: startEngine is a separate step. The order is tear down, voice
// processing off, pin, read the hardware format, make the converter, install the tap.
// isGraphBuilt_ turns true after the last step that can fail, so an early return leaves the graph
// marked as not built.
tl::expected<void, AudioCaptureError> AudioCaptureEngine::buildGraph(std::optional<platform::AudioFormat> target) {
    if (seams_.buildGraph) {
        auto built = seams_.buildGraph();
        if (!built) return built;
        standInIsRunning_ = false;
        // An explicit target wins, an earlier one is kept, and 16 kHz mono is the fallback when
        // neither exists.
        if (target)
            targetFormat_ = target;
        else if (!targetFormat_)
            targetFormat_ = platform::AudioFormat::standard(16000, 1);
        isGraphBuilt_ = true;
        lastInputSnapshot_ = currentSnapshot();
        return {};
    }
    // The old tap and converter belong to the previous format, so they go before the input is
    // configured again.
    tearDownGraph();
    platform::AudioInputEngine& input = *env_.input;
    if (input.isVoiceProcessingEnabled()) {
        auto off = input.setVoiceProcessingEnabled(false);
        // Failing to switch it off is logged and the build goes on; the summary logged next shows
        // the state that really applies.
        if (!off) log_.error("voice processing could not be turned off on the plain graph: %{public}s", off.error().description);
    }
    log_.info("%{public}s", CaptureTap::voiceProcessingSummary(input.isVoiceProcessingEnabled()));
    // Pinning: the chosen device when it is there, else the default input.
    if (options_.inputDeviceUID && env_.catalogue && !env_.catalogue->hasDevice(*options_.inputDeviceUID)) {
        log_.notice("pinned input device is gone, falling back to the system default");
        input.pinDevice(std::nullopt);
    } else {
        input.pinDevice(options_.inputDeviceUID);
    }
    // Read after pinning, because the format depends on the device just selected.
    const platform::AudioFormat hardware = input.inputFormat();
    if (!hardware.isUsable()) {
        // The cause is narrowed down in order: a denied permission first, then no input at all,
        // and what remains is an input that exists but does not yet report a usable format.
        if (env_.microphoneAccessDenied && env_.microphoneAccessDenied())
            return tl::unexpected(AudioCaptureError::permissionDenied());
        if (!currentSnapshot()) return tl::unexpected(AudioCaptureError::deviceUnavailable());
        return tl::unexpected(AudioCaptureError::deviceNotReady());
    }
    // Without a target the hardware format is used on both sides, so the converter has no rate or
    // layout to change.
    const platform::AudioFormat chosenTarget = target ? *target : hardware;
    std::shared_ptr<ConverterBox> box = ConverterBox::make(hardware, chosenTarget);
    if (!box) return tl::unexpected(AudioCaptureError::formatUnsupported());
    hardwareFormat_ = hardware;
    targetFormat_ = chosenTarget;
    converter_ = box;
    auto tapped = CaptureTap::install(input, hardware, box, sink_, env_.uptime, CaptureSink::Source::plain);
    if (!tapped) return tl::unexpected(AudioCaptureError::engineFailed("tap " + std::to_string(tapped.error().code)));
    isTapInstalled_ = true;
    isGraphBuilt_ = true;
    // Becomes the baseline for handleConfigurationChange: a later snapshot equal to this one keeps
    // the graph.
    lastInputSnapshot_ = currentSnapshot();
    // The tone check runs once per pair of formats and its result is remembered. A key looks like
    // "48000 Hz, 1 ch, float32, deinterleaved|16000 Hz, 1 ch, float32, deinterleaved".
    const std::string key = AudioFormatBridge::describe(hardware) + "|" + AudioFormatBridge::describe(chosenTarget);
    auto cached = toneGuardResults_.find(key);
    bool carries;
    if (cached != toneGuardResults_.end()) {
        carries = cached->second;
    } else {
        carries = AudioFormatBridge::conversionCarriesSound(*box, hardware, tapBufferSize);
        toneGuardResults_[key] = carries;
    }
    // A silent conversion is reported but does not fail the build.
    if (!carries)
        log_.error("the audio conversion is writing silence: hardware %{public}s to %{public}s",
                   AudioFormatBridge::describe(hardware), AudioFormatBridge::describe(chosenTarget));
    log_.notice("graph ready, hardware %{public}s, target %{public}s, conversion carries sound %{bool,public}d",
                AudioFormatBridge::describe(hardware), AudioFormatBridge::describe(chosenTarget), carries);
    return {};
}

// Stops the engine before removing the tap, and drops the converter last, once no tap is installed
// to feed it. hardwareFormat_ and targetFormat_ are left alone, so rebuildGraph can ask for the
// same target again.
void AudioCaptureEngine::tearDownGraph() {
    isGraphBuilt_ = false;
    if (seams_.buildGraph) {
        standInIsRunning_ = false;
        return;
    }
    env_.input->stop();
    if (isTapInstalled_) {
        env_.input->removeTap();
        isTapInstalled_ = false;
    }
    converter_.reset();
}

tl::expected<void, AudioCaptureError> AudioCaptureEngine::startEngine() {
    if (seams_.buildGraph) {
        standInIsRunning_ = true;
        return {};
    }
    // An engine that is already running counts as success, so callers need not check first.
    if (env_.input->isRunning()) return {};
    auto started = env_.input->start();
    if (!started) {
        log_.error("engine did not start: %{public}s", started.error().description);
        return tl::unexpected(AudioCaptureError::engineFailed(std::to_string(started.error().code)));
    }
    return {};
}

bool AudioCaptureEngine::engineRunning() const {
    return seams_.buildGraph ? standInIsRunning_ : env_.input->isRunning();
}

// Leaves the tap, converter and isGraphBuilt_ in place, so a later startEngine needs no rebuild.
void AudioCaptureEngine::stopEngine() {
    if (seams_.buildGraph)
        standInIsRunning_ = false;
    else
        env_.input->stop();
}

// Cancelling the old countdown first means the warm window is measured from the latest call. No
// countdown starts when the microphone is to stay ready, when the ring is not being kept warm, or
// while a session is open.
void AudioCaptureEngine::stopKeepingWarm() {
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    if (options_.alwaysReady || !keepsRingWarm_ || hasSession_) return;
    // A zero or negative window means no warm period: the microphone closes at once.
    if (!(options_.ringWarmWindow > Duration{})) {
        closeMicrophone("keep the microphone warm was turned off");
        return;
    }
    ringWindDownTask_ = spawn(env_.executor, windDownAfter(weak_from_this(), options_.ringWarmWindow));
}

Task<void> AudioCaptureEngine::windDownAfter(std::weak_ptr<AudioCaptureEngine> weak, Duration window) {
    tl::expected<void, Cancelled> waited;
    {
        auto self = weak.lock();
        if (!self) co_return;
        // This branch keeps the engine locked while sleeping, because the sleep function is a
        // member of it. The branch below lets go of the engine instead.
        if (self->seams_.sleep) {
            auto slept = co_await self->seams_.sleep(window);
            waited = slept;
        } else {
            ContinuousClock& clock = self->env_.clock;
            self.reset();
            auto slept = co_await sleep(clock, window);
            waited = slept;
        }
    }
    if (!waited || isCancelled()) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    co_await hop(self->env_.executor);
    // Checked again after the hop: the countdown may have been cancelled while this task waited
    // for its turn on the executor.
    if (isCancelled()) co_return;
    self->windDownRing();
}

void AudioCaptureEngine::windDownRing() {
    // The state is judged afresh when the window ends, since a dictation may have begun or the
    // options may have changed since the countdown was started.
    if (hasSession_ || options_.alwaysReady || !keepsRingWarm_) return;
    keepsRingWarm_ = false;
    sink_.stopRing();
    stopEngine();
    log_.info("the ring wound down %{public}ld s after the last dictation; the microphone is closed until the next key",
              long(components(options_.ringWarmWindow).seconds));
}

// Closes the microphone immediately, without a window. The countdown is cancelled even if an open
// session or alwaysReady then stops the close itself.
void AudioCaptureEngine::closeMicrophone(const std::string& reason) {
    if (ringWindDownTask_) ringWindDownTask_->cancel();
    ringWindDownTask_.reset();
    if (hasSession_ || options_.alwaysReady) return;
    // Already closed: returning here avoids a second stop and a misleading log line.
    if (!keepsRingWarm_ && !engineRunning()) return;
    // Has to be cleared, or a later configuration change would make restartOnSameGraph open the
    // microphone again.
    keepsRingWarm_ = false;
    sink_.stopRing();
    stopEngine();
    log_.info("%{public}s: the microphone is closed until the next key", reason);
}

// Sets up the listeners once; restartObserver_ doubles as the mark that this has been done.
void AudioCaptureEngine::watchConfigurationChanges() {
    if (restartObserver_) return;
    // Dropping the oldest beyond four reasons loses no state, because the handler takes a fresh
    // snapshot and uses the reason for logging.
    auto reasons = AsyncStream<std::string>::make(StreamBuffering::bufferingNewest(4));
    restartObserver_ = reasons.continuation;
    if (!seams_.buildGraph) {
        AsyncStream<std::string>::Continuation feed = reasons.continuation;
        // The handler captures the stream's continuation instead of the engine, so it merely
        // queues the reason and the work happens in consumeRestarts.
        env_.input->setChangeHandler([feed](const std::string& reason) { feed.yield(reason); });
    }
    restartTask_ = spawn(env_.executor, consumeRestarts(weak_from_this(), std::move(reasons.stream)));
    if (!seams_.buildGraph && env_.catalogue)
        deviceTask_ = spawn(env_.executor, consumeDeviceChanges(weak_from_this(), env_.catalogue->changes()));
}

// Takes one reason at a time and waits until it is dealt with before reading the next. The engine
// is locked after a reason arrives, so an idle listener does not keep it alive.
Task<void> AudioCaptureEngine::consumeRestarts(std::weak_ptr<AudioCaptureEngine> weak, AsyncStream<std::string> reasons) {
    while (true) {
        std::optional<std::string> reason = co_await reasons.next();
        if (!reason) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        co_await self->handleConfigurationChange(*reason);
    }
}

Task<void> AudioCaptureEngine::consumeDeviceChanges(std::weak_ptr<AudioCaptureEngine> weak,
                                                    AsyncStream<platform::AudioHardwareChange> changes) {
    while (true) {
        std::optional<platform::AudioHardwareChange> change = co_await changes.next();
        if (!change) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        co_await self->handleConfigurationChange(std::string(caseName(*change)));
    }
}

// Compares the input with the one the graph was built on. A different input leads to a rebuild;
// the same input needs at most a restart.
Task<void> AudioCaptureEngine::handleConfigurationChange(std::string reason) {
    co_await hop(env_.executor);
    if (!isPrepared_) co_return;
    const auto now = currentSnapshot();
    // An input that appeared or vanished counts as a change, as do two present snapshots that
    // differ. Absent both times counts as unchanged.
    const bool changed = now.has_value() != lastInputSnapshot_.has_value() ||
                         (now && lastInputSnapshot_ && !(*now == *lastInputSnapshot_));
    if (changed) {
        co_await deferRebuild(reason);
        co_return;
    }
    log_.debug("%{public}s: the input has not changed, keeping the graph", reason);
    restartOnSameGraph(reason);
}

// Acts when there is a built graph, someone needs the sound (a session or the warm ring), and the
// engine is not running. It is also what the focus watcher calls on each round.
void AudioCaptureEngine::restartOnSameGraph(const std::string& reason) {
    if (!isGraphBuilt_ || !(hasSession_ || keepsRingWarm_) || engineRunning()) return;
    auto started = startEngine();
    if (started) {
        ++sessionRestartCount_;
        log_.notice("%{public}s: the engine had stopped, started again on the same graph", reason);
    } else {
        log_.error("%{public}s: the engine had stopped and would not start again: %{public}s", reason,
                   started.error().text());
    }
}

// Spaces rebuilds out and merges bursts. During a dictation the reason is stored and the present
// graph is kept going, as a rebuild would interrupt the capture.
Task<void> AudioCaptureEngine::deferRebuild(std::string reason) {
    co_await hop(env_.executor);
    if (!isPrepared_) co_return;
    if (hasSession_) {
        deferredRebuildReason_ = reason;
        restartOnSameGraph(reason);
        log_.notice("%{public}s: a dictation is capturing; the graph is kept and rebuilt at key-up", reason);
        co_return;
    }
    // One loop does the rebuilding; further calls leave their reason and return. If A starts the
    // loop and B and then C arrive during its pause, C overwrites B, and the loop rebuilds for A
    // and then once for C.
    if (isRebuilding_) {
        pendingRebuildReason_ = reason;
        co_return;
    }
    isRebuilding_ = true;
    pendingRebuildReason_.reset();
    std::string current = reason;
    while (true) {
        if (seams_.sleep) {
            auto waited = co_await seams_.sleep(milliseconds(120));
            (void)waited;
        } else {
            auto waited = co_await sleep(env_.clock, milliseconds(120));
            (void)waited;
        }
        co_await hop(env_.executor);
        // The engine may have been unprepared during the pause, in which case there is no graph to
        // bring back.
        if (!isPrepared_) break;
        rebuildGraph(current);
        if (!pendingRebuildReason_) break;
        current = *pendingRebuildReason_;
        pendingRebuildReason_.reset();
    }
    isRebuilding_ = false;
}

void AudioCaptureEngine::rebuildGraph(const std::string& reason) {
    // Must be read before buildGraph, which tears down the old graph and stops the engine.
    const bool shouldRun = engineRunning() || hasSession_ || keepsRingWarm_;
    log_.notice("rebuilding the audio graph: %{public}s", reason);
    // Passing the current target keeps the output format steady when the hardware format changes.
    // On failure the graph stays marked as not built.
    auto built = buildGraph(targetFormat_);
    if (!built) {
        log_.error("rebuild failed: %{public}s", built.error().text());
        return;
    }
    ++graphBuildCount_;
    if (shouldRun) {
        auto started = startEngine();
        if (!started) log_.error("rebuild failed: %{public}s", started.error().text());
    }
}

} // namespace quillotte
