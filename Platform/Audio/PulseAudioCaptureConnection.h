#pragma once

#include "Platform/Audio/AudioInputEngine.h"

#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;

namespace quillotte::platform {

// One client connection to the PulseAudio server (also served by PipeWire's
// pulse layer) with its own event thread, shared by the capture engine and
// the device catalogue of one owner. Every libpulse call runs under lock();
// callbacks run on the event thread with the lock held.
class PulseAudioCaptureConnection {
public:
    // Fails with the server's error code and text; code PA_ERR_ACCESS (1)
    // means the server refused us.
    [[nodiscard]] static tl::expected<std::shared_ptr<PulseAudioCaptureConnection>, AudioInputFailure> create(
        const std::string& clientName);
    // Whether `failure`, of create(), is a server that took the connection
    // and did not answer.
    static bool isSilence(const AudioInputFailure& failure);
    ~PulseAudioCaptureConnection();
    PulseAudioCaptureConnection(const PulseAudioCaptureConnection&) = delete;
    PulseAudioCaptureConnection& operator=(const PulseAudioCaptureConnection&) = delete;

    pa_threaded_mainloop* mainloop() const { return mainloop_; }
    pa_context* context() const { return context_; }
    bool isConnected() const;
    // True on the event thread, where lock() must not be taken.
    bool inEventThread() const;

    // Scoped lock of the event loop (a no-op on the event thread itself).
    class Lock {
    public:
        explicit Lock(const PulseAudioCaptureConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        const PulseAudioCaptureConnection& connection_;
        bool locked_;
    };

    // The server's default source name, read now (under the caller's Lock).
    std::optional<std::string> defaultSourceNameLocked();

    struct SourceInfo {
        std::string name;
        std::string description;
        double sampleRate = 0;
        std::uint32_t channels = 0;
        bool isMonitor = false;
        // The module that made the source ("module-echo-cancel.c" for an
        // echo canceller), and for a filter source the source it filters
        // ("device.master_device"); empty when the server does not say.
        std::string driver;
        std::string masterDevice;
    };
    // Every source, or none when the list cannot be read (under a Lock).
    std::optional<std::vector<SourceInfo>> sourcesLocked();
    // Waits (under a Lock) on the event loop until `done` holds, the
    // connection fails or the server has not answered for kPulseReplyLimit;
    // false on failure or time-out (the caller cancels its operation).
    bool waitLocked(const std::function<bool()>& done);

private:
    PulseAudioCaptureConnection(pa_threaded_mainloop* mainloop, pa_context* context);

    pa_threaded_mainloop* mainloop_;
    pa_context* context_;
};

} // namespace quillotte::platform
