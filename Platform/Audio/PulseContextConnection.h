#pragma once

#include "Platform/Audio/PulseBoundedWait.h"

#include <chrono>

struct pa_context;
struct pa_threaded_mainloop;

namespace quillotte::platform {

// How connecting a context to the sound server ended.
struct PulseConnectOutcome {
    enum class Step {
        ready,
        // pa_context_connect refused at once; error says why.
        refused,
        loopNotStarted,
        // The server did not answer within the limit.
        noAnswer,
        // The server answered and the context failed; error says why.
        failed,
    };
    Step step = Step::failed;
    int error = 0;
    bool isReady() const { return step == Step::ready; }
    // The server took the connection and then did not answer: stopped or
    // hung, unlike one that refused us or is not there.
    bool isSilence() const;
};

// The one way every sound-server client here connects: connects `context`
// (new, made on `loop`, which is not running yet) to the default server,
// starts the loop and waits, at most `limit`, until the server answers.
// The context's state callback is set to wake the loop's waiters. With
// `mayStartServer` false no server is started for the connection.
PulseConnectOutcome pulseConnectContext(pa_threaded_mainloop* loop, pa_context* context, bool mayStartServer,
                                        std::chrono::milliseconds limit = kPulseReplyLimit);

} // namespace quillotte::platform
