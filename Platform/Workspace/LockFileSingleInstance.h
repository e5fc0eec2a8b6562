#pragma once

#include "Platform/Workspace/SingleInstance.h"

#include <filesystem>

namespace quillotte::platform {

// The one copy per user where there is no session bus: an exclusive flock on
// a lock file, held until the process ends (the kernel drops it at exit, a
// crash included, so a stale file never keeps a start out). A later start
// cannot reach the running copy to show it; it only ends.
class LockFileSingleInstance final : public SingleInstance {
public:
    explicit LockFileSingleInstance(std::filesystem::path file);
    ~LockFileSingleInstance() override;

    // Requests cannot arrive without a bus: the handler is never called.
    void setReopenHandler(ReopenHandler handler) override;
    // claimed, otherInstance, or unavailable when the file cannot be made.
    Claim claim() override;

private:
    std::filesystem::path file_;
    int fd_ = -1;
};

} // namespace quillotte::platform
