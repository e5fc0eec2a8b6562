/*
 * Puts off connecting until a call needs an engine, and keeps the owner's choices apart from the
 * engine so that they outlive it. ensureEngine() makes an engine and replays those choices,
 * dropEngine() tears it down, and inputFormat(), installTap() and start() go through the first.
 * The setters record a choice and pass it on when an engine exists.
 */
#include "Platform/Audio/LazyAudioInputEngine.h"

namespace quillotte::platform {

tl::expected<void, AudioInputFailure> LazyAudioInputEngine::ensureEngine() {
    if (engine_) return {};
    auto made = connect_();
    if (!made) return tl::unexpected(made.error());
    // Held locally until it has taken every setting: on an early return it is destroyed and
    // engine_ stays null, so the next call connects afresh.
    std::unique_ptr<AudioInputEngine> engine = std::move(*made);
    engine->pinDevice(pinned_);
    if (voiceProcessing_) {
        if (auto enabled = engine->setVoiceProcessingEnabled(true); !enabled) return tl::unexpected(enabled.error());
    }
    if (onChange_) engine->setChangeHandler(onChange_);
    if (tap_) {
        if (auto tapped = engine->installTap(tap_->bufferSize, tap_->format, tap_->handler); !tapped)
            return tl::unexpected(tapped.error());
    }
    engine_ = std::move(engine);
    return {};
}

void LazyAudioInputEngine::dropEngine() {
    if (!engine_) return;
    engine_->stop();
    engine_->removeTap();
    engine_.reset();
}

void LazyAudioInputEngine::pinDevice(std::optional<std::string> uid) {
    pinned_ = uid;
    if (engine_) engine_->pinDevice(std::move(uid));
}

AudioFormat LazyAudioInputEngine::inputFormat() {
    // An idle engine without a usable format is replaced, as a new connection may find an input; a
    // running one is left alone, since dropping it would cut the recording.
    if (engine_ && !engine_->inputFormat().isUsable() && !engine_->isRunning()) dropEngine();
    if (!ensureEngine()) return AudioFormat{AudioFormat::CommonFormat::float32, 0, 0, false};
    return engine_->inputFormat();
}

tl::expected<void, AudioInputFailure> LazyAudioInputEngine::setVoiceProcessingEnabled(bool enabled) {
    if (!engine_) {
        // Checked for real when an engine is made.
        voiceProcessing_ = enabled;
        return {};
    }
    auto set = engine_->setVoiceProcessingEnabled(enabled);
    if (set) voiceProcessing_ = enabled;
    return set;
}

tl::expected<void, AudioInputFailure> LazyAudioInputEngine::installTap(std::uint32_t bufferSize, AudioFormat format,
                                                                       TapHandler handler) {
    // Stored before an engine is sought, so that the tap survives a failed connection and a later
    // start() can still install it.
    tap_ = Tap{bufferSize, format, handler};
    if (auto ready = ensureEngine(); !ready) return ready;
    return engine_->installTap(bufferSize, format, std::move(handler));
}

void LazyAudioInputEngine::removeTap() {
    tap_.reset();
    if (engine_) engine_->removeTap();
}

tl::expected<void, AudioInputFailure> LazyAudioInputEngine::start() {
    if (engine_) {
        auto started = engine_->start();
        if (started) return started;
        dropEngine();
    }
    if (auto ready = ensureEngine(); !ready) return ready;
    auto started = engine_->start();
    if (!started) dropEngine();
    return started;
}

void LazyAudioInputEngine::stop() {
    if (engine_) engine_->stop();
}

bool LazyAudioInputEngine::isRunning() const { return engine_ && engine_->isRunning(); }

void LazyAudioInputEngine::setChangeHandler(ChangeHandler handler) {
    onChange_ = handler;
    if (engine_) engine_->setChangeHandler(std::move(handler));
}

} // namespace quillotte::platform
