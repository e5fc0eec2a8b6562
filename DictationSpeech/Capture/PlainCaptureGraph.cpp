#include "DictationSpeech/Capture/PlainCaptureGraph.h"

#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/CaptureTap.h"

namespace quillotte {

PlainCaptureGraph::PlainCaptureGraph(Environment environment, CaptureSink& sink, UptimeClock& uptime,
                                     platform::Logger log)
    : env_(std::move(environment)), sink_(sink), uptime_(uptime), log_(std::move(log)) {}

// An injected snapshot function wins over the catalogue. With neither the answer is none, which
// build reads as no device when the hardware format is unusable.
std::optional<platform::AudioInputSnapshot> PlainCaptureGraph::snapshot(const std::optional<std::string>& device) {
    if (env_.inputSnapshot) return env_.inputSnapshot();
    if (!env_.catalogue) return std::nullopt;
    return env_.catalogue->current(device);
}

tl::expected<void, AudioCaptureError> PlainCaptureGraph::build(std::optional<platform::AudioFormat> target,
                                                               const std::optional<std::string>& device) {
    if (env_.standIn) {
        auto built = env_.standIn();
        if (!built) return built;
        standInIsRunning_ = false;
        if (target)
            targetFormat_ = target;
        else if (!targetFormat_)
            targetFormat_ = platform::AudioFormat::standard(16000, 1);
        isBuilt_ = true;
        lastInputSnapshot_ = snapshot(device);
        return {};
    }
    // This also clears isBuilt_, so an error return further down leaves the graph marked as not
    // built.
    tearDown();
    platform::AudioInputEngine& input = *env_.input;
    // A failure to turn it off is logged and the build goes on.
    if (input.isVoiceProcessingEnabled()) {
        auto off = input.setVoiceProcessingEnabled(false);
        if (!off)
            log_.error("voice processing could not be turned off on the plain graph: %{public}s",
                       off.error().description);
    }
    log_.info("%{public}s", CaptureTap::voiceProcessingSummary(input.isVoiceProcessingEnabled()));
    // Pinning: the chosen device when it is there, else the default input of
    // this moment, so a later change of default waits for the rebuild (which
    // is deferred to key-up during a dictation) instead of moving the stream.
    std::optional<std::string> pinned = device;
    // If the chosen device is not in the catalogue, the uid is dropped and the next step puts the
    // current default in its place. Without a catalogue the chosen uid is pinned unchecked.
    if (device && env_.catalogue && !env_.catalogue->deviceID(*device)) {
        log_.notice("pinned input device is gone, falling back to the system default");
        pinned.reset();
    }
    if (!pinned && env_.catalogue) pinned = env_.catalogue->defaultInputUID();
    // A recording stream has no audio unit and choosing a source by name cannot fail, so neither pinning failure
    // exists on Linux to log.
    input.pinDevice(pinned);
    // A source reports one format: there is no input and output bus pair to reconcile.
    const platform::AudioFormat hardware = input.inputFormat();
    // The causes are tried in order: denied access first, since it would otherwise be reported as
    // a device problem, then no device at all, and last a device that has no usable format yet.
    if (!hardware.isUsable()) {
        if (env_.microphoneAccessDenied && env_.microphoneAccessDenied())
            return tl::unexpected(AudioCaptureError::permissionDenied());
        if (!snapshot(device)) return tl::unexpected(AudioCaptureError::deviceUnavailable());
        return tl::unexpected(AudioCaptureError::deviceNotReady());
    }
    // Without a target the hardware format serves as the target, so sound is delivered as it
    // comes.
    const platform::AudioFormat chosenTarget = target ? *target : hardware;
    std::shared_ptr<ConverterBox> box = ConverterBox::make(hardware, chosenTarget);
    if (!box) return tl::unexpected(AudioCaptureError::formatUnsupported());
    // Written only after the converter exists, so a build that fails earlier keeps the formats of
    // the last one.
    hardwareFormat_ = hardware;
    targetFormat_ = chosenTarget;
    converter_ = box;
    auto tapped = CaptureTap::installCaptureTap(input, hardware, box, sink_, uptime_, CaptureSink::Source::plain);
    if (!tapped) return tl::unexpected(AudioCaptureError::engineFailed("tap " + std::to_string(tapped.error().code)));
    isTapInstalled_ = true;
    // A recording stream needs no preparing before it starts: there is no engine prepare step.
    isBuilt_ = true;
    lastInputSnapshot_ = snapshot(device);
    // The check shares the box with the tap, but the input has not been started yet, so no
    // captured buffers mix with it. A silent conversion is logged and does not fail the build.
    const bool carries = conversionCarriesSound(*box, hardware, chosenTarget);
    if (!carries)
        log_.error("the audio conversion is writing silence: hardware %{public}s to %{public}s",
                   AudioFormatBridge::describe(hardware), AudioFormatBridge::describe(chosenTarget));
    log_.notice("graph ready, hardware %{public}s, target %{public}s, conversion carries sound %{bool,public}d",
                AudioFormatBridge::describe(hardware), AudioFormatBridge::describe(chosenTarget), carries);
    return {};
}

bool PlainCaptureGraph::conversionCarriesSound(ConverterBox& box, const platform::AudioFormat& hardware,
                                               const platform::AudioFormat& target) {
    // The result is kept per pair of formats for the graph's life, so a rebuild with the same pair
    // skips the check. The key has a direction: A to B and B to A are separate entries.
    const std::string key = AudioFormatBridge::describe(hardware) + "|" + AudioFormatBridge::describe(target);
    auto cached = toneGuardResults_.find(key);
    if (cached != toneGuardResults_.end()) return cached->second;
    const bool carries = AudioFormatBridge::conversionCarriesSound(box, hardware, CaptureTap::bufferSize);
    toneGuardResults_[key] = carries;
    return carries;
}

// The formats and the last input snapshot stay. The input is stopped before its tap is removed,
// and the converter is let go after both.
void PlainCaptureGraph::tearDown() {
    isBuilt_ = false;
    if (env_.standIn) {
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

tl::expected<void, AudioCaptureError> PlainCaptureGraph::start() {
    if (env_.standIn) {
        standInIsRunning_ = true;
        return {};
    }
    // Calling start on a running input is a success and changes nothing.
    if (env_.input->isRunning()) return {};
    auto started = env_.input->start();
    if (!started) {
        log_.error("engine did not start: %{public}s", started.error().description);
        return tl::unexpected(AudioCaptureError::engineFailed(std::to_string(started.error().code)));
    }
    return {};
}

bool PlainCaptureGraph::isRunning() const { return env_.standIn ? standInIsRunning_ : env_.input->isRunning(); }

// The tap and the converter stay in place, so start can run the graph again without a build.
void PlainCaptureGraph::stop() {
    if (env_.standIn)
        standInIsRunning_ = false;
    else
        env_.input->stop();
}

// Unlike tearDown this accepts a null input, and it neither reads nor changes the tap and built
// flags.
void PlainCaptureGraph::shutDownInput() {
    if (!env_.input || env_.standIn) return;
    env_.input->stop();
    env_.input->removeTap();
}

} // namespace quillotte
