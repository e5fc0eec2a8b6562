/*
 * Waits on a threaded main loop for a condition, with a timer event that signals the loop so that
 * the wait ends at the limit.
 */
#include "Platform/Audio/PulseBoundedWait.h"

#include <pulse/pulseaudio.h>

namespace quillotte::platform {

namespace {

struct Alarm {
    pa_threaded_mainloop* loop;
    bool fired = false;
};

void ring(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    auto* alarm = static_cast<Alarm*>(userdata);
    alarm->fired = true;
    pa_threaded_mainloop_signal(alarm->loop, 0);
}

} // namespace

bool pulseWaitUntil(pa_threaded_mainloop* loop, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    if (done()) return true;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
    timeval when{};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, pa_usec_t(limit.count()) * PA_USEC_PER_MSEC);
    // Lives on this stack frame, so the timer pointing to it has to be freed before returning. The
    // condition is tested before the alarm, and after every wake-up, since any signal on the loop
    // ends a wait.
    Alarm alarm{loop};
    pa_time_event* timer = api->time_new(api, &when, ring, &alarm);
    bool finished = false;
    while (!(finished = done()) && !alarm.fired) pa_threaded_mainloop_wait(loop);
    // Under the lock: the timer's callback cannot be running now.
    if (timer) api->time_free(timer);
    return finished;
}

} // namespace quillotte::platform
