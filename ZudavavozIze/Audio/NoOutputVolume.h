#pragma once

#include "ZudavavozIze/Audio/AudioOutputVolumeControlling.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// Output volumes where no sound server answers: it finds no output device,
// so the ducker never turns anything down, and it never calls a watcher.
class NoOutputVolume final : public AudioOutputVolumeControlling {
public:
    std::optional<DeviceId> defaultOutputDevice() override;
    std::optional<std::string> deviceUid(DeviceId device) override;
    std::optional<DeviceId> deviceForUid(const std::string& uid) override;
    std::optional<std::uint32_t> dataSource(DeviceId device) override;
    std::optional<float> volume(DeviceId device) override;
    void setVolume(DeviceId device, float volume) override;
    void watchDataSource(DeviceId device, std::function<void()> changed) override;
    void watchDevices(std::function<void()> changed) override;
    void watchDefaultOutput(std::function<void()> changed) override;
};

} // namespace quillotte
