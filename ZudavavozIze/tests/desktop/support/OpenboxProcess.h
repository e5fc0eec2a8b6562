#pragma once

#include <memory>
#include <sys/types.h>

typedef struct _XDisplay Display;

namespace quillotte::testing {

// A real window manager for one test: Debian's openbox, started on the test
// desktop and stopped (by its process id) when this goes. Null when it does
// not come up (it has set _NET_SUPPORTING_WM_CHECK once it manages windows).
class OpenboxProcess {
public:
    static std::unique_ptr<OpenboxProcess> start(Display* display);
    ~OpenboxProcess();

private:
    explicit OpenboxProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_;
};

} // namespace quillotte::testing
