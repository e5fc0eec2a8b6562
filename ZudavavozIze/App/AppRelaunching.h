#pragma once

namespace quillotte {

// Starts the application anew and ends this process (set-up needs a new
// process to see some grants). Main executor only.
class AppRelaunching {
public:
    virtual ~AppRelaunching() = default;
    virtual void relaunch() = 0;
};

} // namespace quillotte
