/*
 * Translates between the session's capture interface and the capture engine, forwarding each call
 * and converting options, formats, results and errors on the way. It keeps nothing but the shared
 * engine, so the options always come from the engine itself. Changing one option therefore means
 * reading the whole set, altering the copy and writing it back.
 */
#include "ZudavavozIze/Session/AudioCaptureAdapter.h"

namespace quillotte {

AudioCaptureFailure AudioCaptureAdapter::failureOf(const AudioCaptureError& error) {
    if (error.is<AudioCaptureError::PermissionDenied>()) return AudioCaptureFailure::permissionDenied();
    return AudioCaptureFailure::unavailable(error.text());
}

// The values are matched by position, so their order must follow the field order of
// AudioCaptureOptions. Several neighbours share a type, such as preRoll and ringCapacity, and
// swapping them would still compile.
AudioCaptureOptions AudioCaptureAdapter::sessionOptions(const AudioCaptureEngine::Options& o) {
    return AudioCaptureOptions{o.alwaysReady,    o.preRoll, o.ringCapacity, o.voiceProcessing, o.inputDeviceUID,
                               o.buildsVoiceProcessingUnitDuringDictation, o.ringWarmWindow};
}

// The inverse of sessionOptions. A new option has to be added to both: one left out here would go
// back to the engine's default on every update.
AudioCaptureEngine::Options AudioCaptureAdapter::engineOptions(const AudioCaptureOptions& o) {
    AudioCaptureEngine::Options options;
    options.alwaysReady = o.alwaysReady;
    options.preRoll = o.preRoll;
    options.ringCapacity = o.ringCapacity;
    options.voiceProcessing = o.voiceProcessing;
    options.inputDeviceUID = o.inputDeviceUID;
    options.buildsVoiceProcessingUnitDuringDictation = o.buildsVoiceProcessingUnitDuringDictation;
    options.ringWarmWindow = o.ringWarmWindow;
    return options;
}

Task<tl::expected<void, AudioCaptureFailure>> AudioCaptureAdapter::prepare(std::optional<AudioFormat> format) {
    std::optional<platform::AudioFormat> wanted;
    // No format stays none rather than turning into a default one, which leaves the choice to the
    // engine.
    if (format) wanted = platform::AudioFormat::standard(format->sampleRate, std::uint32_t(format->channelCount));
    tl::expected<void, AudioCaptureError> prepared = co_await engine_->prepare(wanted);
    if (!prepared) co_return tl::unexpected(failureOf(prepared.error()));
    co_return tl::expected<void, AudioCaptureFailure>();
}

// Counterpart of keyUpWithoutSession: the engine sees a warm-up as a key press that has no session
// yet.
Task<void> AudioCaptureAdapter::warmUp() { co_await engine_->keyDownBeforeSession(); }

Task<void> AudioCaptureAdapter::keyUpWithoutSession() { co_await engine_->keyUpWithoutSession(); }

Task<tl::expected<CapturedSession, AudioCaptureFailure>> AudioCaptureAdapter::startSession() {
    tl::expected<AudioCaptureEngine::Session, AudioCaptureError> started = co_await engine_->startSession();
    if (!started) co_return tl::unexpected(failureOf(started.error()));
    // Both streams are moved out of the engine's result, so `started` must not be used for them
    // afterwards.
    co_return CapturedSession{std::move(started->audio), std::move(started->levels), started->sampleRate};
}

Task<void> AudioCaptureAdapter::markKeyUp() { co_await engine_->markKeyUp(); }

Task<void> AudioCaptureAdapter::stopSession() { co_await engine_->stopSession(); }

// Unlike stopSession, this also empties the engine's ring, so audio from a discarded session is
// not left there.
Task<void> AudioCaptureAdapter::discardSession() { co_await engine_->stopSessionAndDiscardRing(); }

Task<float> AudioCaptureAdapter::sessionPeak() {
    float peak = co_await engine_->currentPeak();
    co_return peak;
}

Task<std::int64_t> AudioCaptureAdapter::sessionChunkCount() {
    std::int64_t count = co_await engine_->currentChunkCount();
    co_return count;
}

Task<AudioCaptureOptions> AudioCaptureAdapter::options() {
    AudioCaptureEngine::Options current = co_await engine_->currentOptions();
    co_return sessionOptions(current);
}

// Replaces the whole set, so callers start from options() and change what they need.
Task<void> AudioCaptureAdapter::updateOptions(AudioCaptureOptions options) {
    co_await engine_->updateOptions(engineOptions(options));
}

Task<void> AudioCaptureAdapter::setInputDevice(std::optional<std::string> uid) {
    AudioCaptureEngine::Options current = co_await engine_->currentOptions();
    // Two absent identifiers compare equal, so choosing the default input again sends the engine
    // no update.
    if (current.inputDeviceUID == uid) co_return;
    current.inputDeviceUID = std::move(uid);
    co_await engine_->updateOptions(current);
}

} // namespace quillotte
