#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace quillotte::testing {

// Another desktop program (a terminal, an editor) started for a test, with
// its viewable top-level window found by its WM_CLASS class. Ended with
// SIGTERM when the object goes.
class ProgramWindow {
public:
    // Fails the calling test (and returns null) when the program does not
    // start or shows no such window within 20 s.
    static std::unique_ptr<ProgramWindow> start(_XDisplay* display, std::vector<std::string> arguments,
                                                const std::string& windowClass);
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    pid_t pid() const { return pid_; }
    unsigned long window() const { return window_; }

private:
    explicit ProgramWindow(pid_t pid) : pid_(pid) {}

    pid_t pid_;
    unsigned long window_ = 0;
};

} // namespace quillotte::testing
