#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "Platform/Audio/AudioInputDevice.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte::platform {

// Everything the app asks about audio input hardware: the input devices, the
// chosen or default input's format, and when the list or the default input
// changes. Every operation may be called from any thread; reads are
// synchronous. Nothing fails: an unreadable answer is empty.
class AudioDeviceCatalog {
public:
    virtual ~AudioDeviceCatalog() = default;

    // Input devices sorted by name, case-insensitively; monitors of outputs
    // are not inputs and are left out.
    virtual std::vector<AudioInputDevice> inputDevices() = 0;
    // The device with that uid, or the default input when none is given or
    // it is gone; none without any input device.
    virtual std::optional<AudioInputSnapshot> current(const std::optional<std::string>& uid) = 0;
    // The device with that uid, as the capture addresses it; none when it is
    // gone. Sources are addressed by their name, which is the uid, so the
    // answer is the uid itself: there is no separate object number here.
    virtual std::optional<std::string> deviceID(const std::string& uid) = 0;
    // The uid of the default input device, when there is one.
    virtual std::optional<std::string> defaultInputUID() = 0;
    // Changes of the device list and of the default input, keeping only the
    // newest 4 undelivered ones; the watching stops when the stream ends.
    virtual AsyncStream<AudioHardwareChange> changes() = 0;
};

} // namespace quillotte::platform
