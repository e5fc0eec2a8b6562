/*
 * Connects a context and turns its end state into an outcome. The state callback signals the loop,
 * which wakes the bounded wait to look at the state again.
 */
#include "Platform/Audio/PulseContextConnection.h"

#include <pulse/pulseaudio.h>

namespace quillotte::platform {

namespace {

void signalOnStateChange(pa_context*, void* userdata) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

} // namespace

// Counts libpulse's own time-out, reported as a failed context, the same as ours.
bool PulseConnectOutcome::isSilence() const {
    return step == Step::noAnswer || (step == Step::failed && error == PA_ERR_TIMEOUT);
}

PulseConnectOutcome pulseConnectContext(pa_threaded_mainloop* loop, pa_context* context, bool mayStartServer,
                                        std::chrono::milliseconds limit) {
    using Step = PulseConnectOutcome::Step;
    // Set before connecting, so no state change goes unsignalled. The loop's thread is not running
    // yet, so neither call needs the lock.
    pa_context_set_state_callback(context, signalOnStateChange, loop);
    if (pa_context_connect(context, nullptr, mayStartServer ? PA_CONTEXT_NOFLAGS : PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return {Step::refused, pa_context_errno(context)};
    if (pa_threaded_mainloop_start(loop) < 0) return {Step::loopNotStarted, PA_ERR_INTERNAL};
    pa_threaded_mainloop_lock(loop);
    const bool answered = pulseWaitUntil(
        loop,
        [context] {
            const pa_context_state_t state = pa_context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        },
        limit);
    // State and error are read under the same lock as the wait, before the event thread can change
    // them. Ready is tested first.
    const pa_context_state_t state = pa_context_get_state(context);
    const int error = pa_context_errno(context);
    pa_threaded_mainloop_unlock(loop);
    if (state == PA_CONTEXT_READY) return {Step::ready, 0};
    if (!answered) return {Step::noAnswer, PA_ERR_TIMEOUT};
    return {Step::failed, error};
}

} // namespace quillotte::platform
