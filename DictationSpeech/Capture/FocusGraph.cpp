/*
 * Drives the second input engine: build prepares it with voice processing and a tap into the sink,
 * start runs it, and release and close undo both. These four hold lock_ for their whole length, so
 * none sees another's half-done work. unitHeld_ has its own lock, taken inside lock_ and never the
 * other way round. After close, build and start fail, while release still works.
 */
#include "DictationSpeech/Capture/FocusGraph.h"

#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/CaptureTap.h"

namespace quillotte {

namespace {

// The code given when there is no second input engine at all.
constexpr long kNoSecondInput = -1;

} // namespace

FocusGraph::FocusGraph(std::shared_ptr<platform::AudioInputEngine> input, platform::AudioFormat target,
                       CaptureSink& sink, platform::Logger log, UptimeClock& uptime)
    : input_(std::move(input)), target_(target), sink_(sink), log_(std::move(log)), uptime_(uptime) {}

bool FocusGraph::unitHeld() const {
    std::lock_guard guard(unitLock_);
    return unitHeld_;
}

void FocusGraph::setUnitHeld(bool held) {
    std::lock_guard guard(unitLock_);
    unitHeld_ = held;
}

// The caller must hold lock_, which is not recursive. The input stops before its tap goes, and the
// converter is let go last; the flag keeps removeTap from being called when no tap was installed.
void FocusGraph::stopAndRemoveTapLocked() {
    if (!input_) return;
    input_->stop();
    if (isTapInstalled_) {
        input_->removeTap();
        isTapInstalled_ = false;
    }
    converter_.reset();
}

tl::expected<void, AudioCaptureError> FocusGraph::build(std::optional<std::string> device) {
    std::lock_guard guard(lock_);
    // Starting from a stopped input without a tap lets build be called again, after a success or a
    // failure, without installing a second tap.
    stopAndRemoveTapLocked();
    if (!input_ || closed_) {
        log_.error("voice processing could not be enabled on the second engine: %{public}s",
                   "this system offers no second input engine");
        return tl::unexpected(AudioCaptureError::engineFailed(std::to_string(kNoSecondInput)));
    }
    platform::AudioInputEngine& input = *input_;
    // The device is chosen before voice processing is enabled: here voice
    // processing belongs to a device (its echo-cancelling source), so
    // enabling it has to know which device is meant. Pinning cannot fail.
    input.pinDevice(device);
    // Voice processing may still be on from an earlier build that failed at a later step.
    if (!input.isVoiceProcessingEnabled()) {
        auto enabled = input.setVoiceProcessingEnabled(true);
        if (!enabled) {
            log_.error("voice processing could not be enabled on the second engine: %{public}s",
                       enabled.error().description);
            return tl::unexpected(AudioCaptureError::engineFailed(std::to_string(enabled.error().code)));
        }
    }
    // Recorded before the steps that can still fail, so that after such a failure release knows
    // there is a unit to give back.
    setUnitHeld(input.isVoiceProcessingEnabled());
    // Ducking of other audio has no counterpart in the sound server: only the
    // summary is logged.
    log_.info("%{public}s", CaptureTap::voiceProcessingSummary(true));
    // Read after pinning and enabling, so that it describes the input as it will run.
    const platform::AudioFormat hardware = input.inputFormat();
    if (!hardware.isUsable()) return tl::unexpected(AudioCaptureError::deviceNotReady());
    std::shared_ptr<ConverterBox> box = ConverterBox::make(hardware, target_);
    if (!box) return tl::unexpected(AudioCaptureError::formatUnsupported());
    converter_ = box;
    auto tapped = CaptureTap::installCaptureTap(input, hardware, box, sink_, uptime_, CaptureSink::Source::focus);
    if (!tapped) return tl::unexpected(AudioCaptureError::engineFailed("tap " + std::to_string(tapped.error().code)));
    // Set only once the tap is in; after a failed install the next teardown does not try to remove
    // one.
    isTapInstalled_ = true;
    log_.notice("focus graph ready, hardware %{public}s, target %{public}s", AudioFormatBridge::describe(hardware),
                AudioFormatBridge::describe(target_));
    return {};
}

tl::expected<void, AudioCaptureError> FocusGraph::start() {
    std::lock_guard guard(lock_);
    if (!input_ || closed_) return tl::unexpected(AudioCaptureError::engineFailed(std::to_string(kNoSecondInput)));
    // An input already running counts as success.
    if (input_->isRunning()) return {};
    auto started = input_->start();
    if (!started) {
        log_.error("second engine did not start: %{public}s", started.error().description);
        return tl::unexpected(AudioCaptureError::engineFailed(std::to_string(started.error().code)));
    }
    return {};
}

bool FocusGraph::release() {
    std::lock_guard guard(lock_);
    stopAndRemoveTapLocked();
    // Even with no unit held, the input has been stopped and its tap removed by now.
    if (!unitHeld()) return true;
    if (!input_) {
        setUnitHeld(false);
        return true;
    }
    if (input_->isVoiceProcessingEnabled()) {
        auto disabled = input_->setVoiceProcessingEnabled(false);
        if (!disabled)
            log_.error("voice processing could not be disabled on the second engine: %{public}s",
                       disabled.error().description);
    }
    // The input is asked again instead of relying on the result of the call: as long as it reports
    // voice processing on, the unit counts as held and false is returned.
    const bool held = input_->isVoiceProcessingEnabled();
    setUnitHeld(held);
    return !held;
}

void FocusGraph::close() {
    std::lock_guard guard(lock_);
    // Set under the same lock as build and start: one waiting for the lock finds the flag and
    // fails, and one that finished before has its tap removed here.
    closed_ = true;
    stopAndRemoveTapLocked();
    if (input_ && input_->isVoiceProcessingEnabled()) (void)input_->setVoiceProcessingEnabled(false);
    setUnitHeld(input_ && input_->isVoiceProcessingEnabled());
}

} // namespace quillotte
