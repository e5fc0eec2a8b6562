#pragma once

#include <chrono>
#include <functional>

struct pa_threaded_mainloop;

namespace quillotte::platform {

// How long a call waits for the PulseAudio server's answer. A server that
// accepts the connection but stops answering (stopped, hung) must not hold
// the caller, often the main thread, for ever.
inline constexpr std::chrono::milliseconds kPulseReplyLimit{5000};

// Waits on the threaded main loop, whose lock the caller holds, until
// `done` holds (true) or `limit` passes (false). The loop's thread must be
// running; a timer event on it wakes the wait at the limit.
bool pulseWaitUntil(pa_threaded_mainloop* loop, const std::function<bool()>& done,
                    std::chrono::milliseconds limit = kPulseReplyLimit);

} // namespace quillotte::platform
