#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillotte::testing {

// A window as sway itself sees it.
struct SwayView {
    pid_t pid = 0;
    std::string appId;
    std::string name;
    bool focused = false;
};

// What the Wayland test desktop's sway says over its IPC socket ($SWAYSOCK),
// the compositor's own view of the windows and of the keyboard focus,
// which the toolkits learn of later.
namespace SwayIpc {

// Runs a sway command ("[pid=42] focus"); the error sway gives, or none
// when it did it. Fails with a message when sway does not answer.
std::optional<std::string> command(const std::string& command);

// The windows sway has mapped; none when sway does not answer.
std::optional<std::vector<SwayView>> views();

// The process of the window with the keyboard focus, 0 when no window has
// it (an empty workspace has); none when sway does not answer.
std::optional<pid_t> focusedProcess();

} // namespace SwayIpc

} // namespace quillotte::testing
