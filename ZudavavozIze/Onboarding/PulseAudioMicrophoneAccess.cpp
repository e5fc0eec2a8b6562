#include "ZudavavozIze/Onboarding/PulseAudioMicrophoneAccess.h"

#include "Platform/Audio/PulseAudioCaptureConnection.h"

namespace quillotte {

namespace {
// PA_ERR_ACCESS: the server refused this client.
constexpr int pulseAccessDenied = 1;
} // namespace

PulseAudioMicrophoneAccess::PulseAudioMicrophoneAccess() = default;
PulseAudioMicrophoneAccess::~PulseAudioMicrophoneAccess() = default;

PermissionState PulseAudioMicrophoneAccess::check() {
    std::lock_guard lock(mutex_);
    if (!connection_ || !connection_->isConnected()) {
        connection_.reset();
        auto made = platform::PulseAudioCaptureConnection::create("Quillotte set-up");
        if (!made)
            return made.error().code == pulseAccessDenied ? PermissionState::denied : PermissionState::notDetermined;
        connection_ = *made;
    }
    std::optional<std::vector<platform::PulseAudioCaptureConnection::SourceInfo>> sources;
    {
        platform::PulseAudioCaptureConnection::Lock held(*connection_);
        sources = connection_->sourcesLocked();
    }
    if (!sources) {
        // No answer in time: a hung server is dropped and dialled again next time.
        connection_.reset();
        return PermissionState::notDetermined;
    }
    for (const auto& source : *sources)
        if (!source.isMonitor) return PermissionState::granted;
    return PermissionState::notDetermined;
}

} // namespace quillotte
