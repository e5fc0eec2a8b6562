#pragma once

#include "Platform/Audio/AudioDeviceCatalog.h"
#include "Platform/Audio/PulseAudioCaptureConnection.h"

#include <memory>

namespace quillotte::platform {

// The input devices as the PulseAudio server sees them: its sources, less
// the monitors of its sinks. A device's uid is the source name, its name the
// source's description. Changes come from the server's subscription events
// (a source added or removed: deviceListChanged; the server's default source
// changed: defaultInputDeviceChanged), delivered on the connection's event
// thread; the subscription is dropped once no change stream is left.
class PulseAudioDeviceCatalog final : public AudioDeviceCatalog {
public:
    explicit PulseAudioDeviceCatalog(std::shared_ptr<PulseAudioCaptureConnection> connection);
    ~PulseAudioDeviceCatalog() override;

    std::vector<AudioInputDevice> inputDevices() override;
    std::optional<AudioInputSnapshot> current(const std::optional<std::string>& uid) override;
    std::optional<std::string> deviceID(const std::string& uid) override;
    std::optional<std::string> defaultInputUID() override;
    AsyncStream<AudioHardwareChange> changes() override;

    // Change streams still being fed (for tests of the unsubscription).
    std::size_t activeChangeStreamCount() const;

private:
    struct Impl;
    std::shared_ptr<Impl> const d;
};

} // namespace quillotte::platform
