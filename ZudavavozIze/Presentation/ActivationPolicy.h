#pragma once

#include <cstdint>
#include <functional>

namespace quillotte {

// Whether the application shows itself like any other (a taskbar entry for
// its windows) or only in the tray: tray only in the tray presentation
// while none of its windows is open. Two process-wide facts decide it: how
// many windows are open (each window adds one when it is shown while not
// visible and takes one away when it closes, never below zero) and whether
// the presentation is the tray one. Main thread only.
class ActivationPolicy {
public:
    enum class Policy { regular, accessory };

    // What the desktop does for a policy: recording it, and bringing the
    // application's window forward when it turns regular.
    struct Backend {
        std::function<void(Policy)> apply;
        std::function<void()> activate;
    };

    static std::int64_t openWindowCount;
    static bool presentsInMenuBar;

    static void setBackend(Backend backend);
    // The policy in force (accessory until the first update).
    static Policy current();
    static Policy wanted() { return presentsInMenuBar && openWindowCount < 1 ? Policy::accessory : Policy::regular; }
    // Brings the policy in line with the two facts; logs every call.
    static void update();

    // A window was shown while not visible / closed.
    static void windowOpened() {
        ++openWindowCount;
        update();
    }
    static void windowClosed() {
        if (openWindowCount > 0) --openWindowCount;
        update();
    }
    static void resetForTesting();
};

} // namespace quillotte
