#include "ZudavavozIze/Audio/AudioOutputVolumeControlling.h"

#include "Platform/Audio/LazyOutputVolumeControl.h"
#include "Platform/Audio/PulseVolumeControl.h"

namespace quillotte {

namespace {

class NoOutputVolume final : public AudioOutputVolumeControlling {
public:
    std::optional<DeviceId> defaultOutputDevice() override { return std::nullopt; }
    std::optional<std::string> deviceUid(DeviceId) override { return std::nullopt; }
    std::optional<DeviceId> deviceForUid(const std::string&) override { return std::nullopt; }
    std::optional<std::uint32_t> dataSource(DeviceId) override { return std::nullopt; }
    std::optional<float> volume(DeviceId) override { return std::nullopt; }
    void setVolume(DeviceId, float) override {}
    void watchDataSource(DeviceId, std::function<void()>) override {}
    void watchDevices(std::function<void()>) override {}
    void watchDefaultOutput(std::function<void()>) override {}
};

} // namespace

std::shared_ptr<AudioOutputVolumeControlling> makeSystemAudioOutputVolume(platform::SoundServerStartGate* start) {
    if (start && start->serverFoundSilent()) {
        return std::make_shared<platform::LazyOutputVolumeControl>(
            []() -> std::unique_ptr<platform::OutputVolumeControl> { return platform::PulseVolumeControl::connect(); });
    }
    platform::PulseConnectOutcome outcome;
    if (auto pulse = platform::PulseVolumeControl::connect(3000, &outcome)) return pulse;
    if (start) start->note(outcome.isSilence());
    return std::make_shared<NoOutputVolume>();
}

} // namespace quillotte
