#pragma once

#include "Platform/Audio/OutputVolumeControl.h"
#include "Platform/Audio/PulseContextConnection.h"

#include <memory>

namespace quillotte::platform {

// Output volumes over PulseAudio (also PipeWire's PulseAudio service): the
// default sink and its volume, the sinks by name, the active port as the
// data source (its name hashed to 32 bits), and change events through a
// subscription. PulseAudio volumes are cubic; the linear factors of this
// interface convert with pa_sw_volume_from_linear and back.
//
// It turns the whole sink up and down, our own streams on it included.
// Every call waits for the server's answer on a threaded main loop of its
// own, at most kPulseReplyLimit (then it answers nothing); a server that
// goes away makes every later call answer nothing.
class PulseVolumeControl final : public OutputVolumeControl {
public:
    // None when no PulseAudio server answers within `timeoutMilliseconds`;
    // `outcome`, when given, says how the connection ended.
    static std::unique_ptr<PulseVolumeControl> connect(int timeoutMilliseconds = 3000,
                                                       PulseConnectOutcome* outcome = nullptr);
    ~PulseVolumeControl() override;

    std::optional<DeviceId> defaultOutputDevice() override;
    std::optional<std::string> deviceUid(DeviceId device) override;
    std::optional<DeviceId> deviceForUid(const std::string& uid) override;
    std::optional<std::uint32_t> dataSource(DeviceId device) override;
    std::optional<float> volume(DeviceId device) override;
    void setVolume(DeviceId device, float volume) override;
    void watchDataSource(DeviceId device, std::function<void()> changed) override;
    void watchDevices(std::function<void()> changed) override;
    void watchDefaultOutput(std::function<void()> changed) override;

    // The 32-bit code of a port name (FNV-1a).
    static std::uint32_t portCode(const std::string& portName);

private:
    struct Impl;
    explicit PulseVolumeControl(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace quillotte::platform
