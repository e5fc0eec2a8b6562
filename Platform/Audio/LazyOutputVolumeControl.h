#pragma once

#include "Platform/Audio/OutputVolumeControl.h"

#include <memory>
#include <mutex>
#include <vector>

namespace quillotte::platform {

// Output volumes that connect at their first use rather than when made, and
// try again at each later use until a connection is made, which is then
// kept. Until then nothing is found, so nothing is turned down; watchers of
// the devices and of the default output are kept and handed to the
// connection once it is made. The connection is made on the calling
// thread.
class LazyOutputVolumeControl final : public OutputVolumeControl {
public:
    using Connect = std::function<std::unique_ptr<OutputVolumeControl>()>;

    explicit LazyOutputVolumeControl(Connect connect) : connect_(std::move(connect)) {}

    std::optional<DeviceId> defaultOutputDevice() override;
    std::optional<std::string> deviceUid(DeviceId device) override;
    std::optional<DeviceId> deviceForUid(const std::string& uid) override;
    std::optional<std::uint32_t> dataSource(DeviceId device) override;
    std::optional<float> volume(DeviceId device) override;
    void setVolume(DeviceId device, float volume) override;
    // A device can only be known through a connection: without one there
    // is nothing to watch.
    void watchDataSource(DeviceId device, std::function<void()> changed) override;
    void watchDevices(std::function<void()> changed) override;
    void watchDefaultOutput(std::function<void()> changed) override;

private:
    // The connection, made now if there is none yet; null when none can be.
    // Under mutex_, which every call holds: the calls are one at a time.
    OutputVolumeControl* connectedLocked();

    Connect connect_;
    std::mutex mutex_;
    std::unique_ptr<OutputVolumeControl> connection_;
    std::vector<std::function<void()>> deviceWatchers_, defaultWatchers_;
};

} // namespace quillotte::platform
