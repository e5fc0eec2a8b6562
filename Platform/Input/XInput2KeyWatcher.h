#pragma once

#include "Platform/Input/KeyStateTracker.h"
#include "Platform/Input/KeyWatcher.h"

#include <tl/expected.hpp>

#include <memory>
#include <string>

namespace quillotte::platform {

class X11Connection;

// Watches the keyboard on X11 through XInput 2.2 raw key events on the root
// window, over a connection of its own. Raw events reach us whichever window
// has the focus, but they are listen-only: nothing can be held back.
//
// Event times are the X server's, milliseconds of CLOCK_MONOTONIC in 32 bits;
// they are unwrapped against the uptime clock read when the event arrives.
// A lost connection (the server went away) disables the watch instead of
// ending the process; enable() connects again and reports the modifier
// changes missed meanwhile.
class XInput2KeyWatcher final : public KeyWatcher {
public:
    // Fails without an X server or without XInput 2.2.
    [[nodiscard]] static tl::expected<std::unique_ptr<XInput2KeyWatcher>, std::string> create();
    // Whether an X server with XInput 2.2 answers at $DISPLAY.
    static bool isAvailable();
    ~XInput2KeyWatcher() override;

    void runSlice(Duration slice, const Handler& handle) override;
    bool isEnabled() override;
    bool enable() override;
    void wake() override;
    bool canSwallow() const override { return false; }
    // Through XTest, with the lowest key code that has no symbols (typed
    // text maps its spare keys from the highest down).
    void maskLoneModifier() override;

    // The whole millisecond nearest to `now` whose low 32 bits are the
    // server's time stamp.
    static MonotonicTime unwrapServerTime(std::uint32_t serverMilliseconds, MonotonicTime now);

private:
    XInput2KeyWatcher(std::unique_ptr<X11Connection> connection, int opcode, int wakeFd);
    std::set<unsigned> heldKeys();

    std::unique_ptr<X11Connection> connection_;
    int opcode_;
    int wakeFd_;
    KeyStateTracker tracker_;
    bool resynchronise_ = false;
    // The X key code of the mask key once one was posted; 0 before.
    unsigned maskKeyCode_ = 0;
};

} // namespace quillotte::platform
