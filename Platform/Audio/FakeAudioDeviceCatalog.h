#pragma once

#include "Platform/Audio/AudioDeviceCatalog.h"

#include <mutex>

namespace quillotte::platform {

// A catalogue for tests: the devices and the default are set by the test,
// and change() sends a change to every open change stream.
class FakeAudioDeviceCatalog final : public AudioDeviceCatalog {
public:
    struct Device {
        AudioInputDevice device;
        double sampleRate = 48000;
    };

    std::vector<AudioInputDevice> inputDevices() override;
    std::optional<AudioInputSnapshot> current(const std::optional<std::string>& uid) override;
    std::optional<std::string> deviceID(const std::string& uid) override;
    std::optional<std::string> defaultInputUID() override;
    AsyncStream<AudioHardwareChange> changes() override;

    void setDevices(std::vector<Device> devices, std::optional<std::string> defaultUID);
    void change(AudioHardwareChange change);

private:
    mutable std::mutex mutex_;
    std::vector<Device> devices_;
    std::optional<std::string> default_;
    std::vector<AsyncStream<AudioHardwareChange>::Continuation> streams_;
};

} // namespace quillotte::platform
