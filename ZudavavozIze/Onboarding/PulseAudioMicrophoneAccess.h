#pragma once

#include "ZudavavozIze/Onboarding/MicrophoneAccess.h"

#include <memory>
#include <mutex>

namespace quillotte {

namespace platform {
class PulseAudioCaptureConnection;
}

// The microphone on PulseAudio (or PipeWire's pulse layer): one client
// connection, made again when the server went away, whose source list is
// read at every check; a source that is not the monitor of an output counts.
// Thread-safe; checks run one at a time.
class PulseAudioMicrophoneAccess final : public MicrophoneAccess {
public:
    PulseAudioMicrophoneAccess();
    ~PulseAudioMicrophoneAccess() override;
    PermissionState check() override;

private:
    std::mutex mutex_;
    std::shared_ptr<platform::PulseAudioCaptureConnection> connection_;
};

} // namespace quillotte
