#pragma once

#include <atomic>

namespace quillotte::platform {

// The application's start connects to the sound server several times, one
// after another on the main thread: the microphone, the sound cues, the
// output volumes, the first microphone grant. A server that accepts the
// connection but does not answer (stopped, hung) would hold each of them
// for its whole limit. Once one connection of the start has found the
// server silent, the later ones of the same start take that answer at once
// instead of waiting again. A refusal or a missing server is no silence:
// those come at once anyway, so each later connection still asks for
// itself. After the start every connection waits for itself again.
// Thread-safe.
class SoundServerStartGate {
public:
    // Whether a connection made now takes the silent answer without asking:
    // an earlier connection of this start found the server silent.
    bool serverFoundSilent() const { return starting_.load() && silent_.load(); }
    // How a connection of the start ended: silent, or anything else.
    void note(bool silent) {
        if (silent && starting_.load()) silent_.store(true);
    }
    // The start is over: later connections wait for themselves.
    void endStart() { starting_.store(false); }

private:
    std::atomic<bool> starting_{true};
    std::atomic<bool> silent_{false};
};

} // namespace quillotte::platform
