#pragma once

#include <functional>

namespace quillotte::platform {

// Tells when the machine has woken from sleep.
class WakeNotifier {
public:
    virtual ~WakeNotifier() = default;
    // Called on the backend's own thread after each wake; replaces the
    // previous handler.
    virtual void setWakeHandler(std::function<void()> handler) = 0;
};

} // namespace quillotte::platform
