#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillotte::platform {

// The volumes of the desktop's audio outputs. A device is an output sink;
// its data source is the port it plays through (speakers, headphones), as a
// 32-bit code. A volume is the linear amplitude factor of the loudest
// channel: 1 at the server's normal level, above it when the user amplified
// the output; setting one scales every channel alike. Callable from
// any thread; watchers are called on the audio service's own thread.
class OutputVolumeControl {
public:
    using DeviceId = std::uint32_t; // never 0

    virtual ~OutputVolumeControl() = default;

    virtual std::optional<DeviceId> defaultOutputDevice() = 0;
    // The device's persistent name.
    virtual std::optional<std::string> deviceUid(DeviceId device) = 0;
    virtual std::optional<DeviceId> deviceForUid(const std::string& uid) = 0;
    // None when the device has no ports.
    virtual std::optional<std::uint32_t> dataSource(DeviceId device) = 0;
    virtual std::optional<float> volume(DeviceId device) = 0;
    virtual void setVolume(DeviceId device, float volume) = 0;

    virtual void watchDataSource(DeviceId device, std::function<void()> changed) = 0;
    virtual void watchDevices(std::function<void()> changed) = 0;
    virtual void watchDefaultOutput(std::function<void()> changed) = 0;
};

} // namespace quillotte::platform
