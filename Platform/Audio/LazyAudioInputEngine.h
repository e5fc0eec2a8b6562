#pragma once

#include "Platform/Audio/AudioInputEngine.h"

#include <functional>
#include <memory>

namespace quillotte::platform {

// An input engine that is made when it is first needed and made anew after
// it failed, so that a sound server that was not running when the
// application started, or that went away and came back, is found again at
// the next dictation without a restart. What the owner chose (the pinned
// device, voice processing, the tap, the change handler) is kept here and
// given to every new engine. As AudioInputEngine: one executor at a time.
class LazyAudioInputEngine final : public AudioInputEngine {
public:
    using Connect = std::function<tl::expected<std::unique_ptr<AudioInputEngine>, AudioInputFailure>()>;

    explicit LazyAudioInputEngine(Connect connect) : connect_(std::move(connect)) {}

    void pinDevice(std::optional<std::string> uid) override;
    // Unusable while no engine can be made.
    AudioFormat inputFormat() override;
    bool isVoiceProcessingEnabled() const override { return voiceProcessing_; }
    tl::expected<void, AudioInputFailure> setVoiceProcessingEnabled(bool enabled) override;
    tl::expected<void, AudioInputFailure> installTap(std::uint32_t bufferSize, AudioFormat format,
                                                     TapHandler handler) override;
    void removeTap() override;
    // A start that fails drops the engine and tries once more on a new one.
    tl::expected<void, AudioInputFailure> start() override;
    void stop() override;
    bool isRunning() const override;
    void setChangeHandler(ChangeHandler handler) override;

    bool hasEngineForTesting() const { return engine_ != nullptr; }

private:
    tl::expected<void, AudioInputFailure> ensureEngine();
    void dropEngine();

    Connect connect_;
    std::unique_ptr<AudioInputEngine> engine_;
    std::optional<std::string> pinned_;
    bool voiceProcessing_ = false;
    struct Tap {
        std::uint32_t bufferSize = 0;
        AudioFormat format;
        TapHandler handler;
    };
    std::optional<Tap> tap_;
    ChangeHandler onChange_;
};

} // namespace quillotte::platform
