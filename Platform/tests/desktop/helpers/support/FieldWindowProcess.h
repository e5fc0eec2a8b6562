#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillotte::testing {

// The Qt text-field window of the accessibility tests, run as a child
// process. The window is shown with its field focused when `start` returns;
// the process ends with this object (standard input closed, then SIGTERM,
// then SIGKILL).
class FieldWindowProcess {
public:
    // Fails the calling test (and returns null) when the window does not
    // come up within the time limit.
    static std::unique_ptr<FieldWindowProcess> start(const std::vector<std::string>& arguments);
    ~FieldWindowProcess();

    pid_t pid() const { return pid_; }
    unsigned long window() const { return window_; }

private:
    FieldWindowProcess(pid_t pid, int input, unsigned long window) : pid_(pid), input_(input), window_(window) {}
    pid_t pid_;
    int input_;
    unsigned long window_;
};

} // namespace quillotte::testing
