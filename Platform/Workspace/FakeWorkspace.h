#pragma once

#include "Platform/Workspace/Workspace.h"

#include <mutex>

namespace quillotte::platform {

// The workspace of tests: the frontmost application is whatever the test set.
class FakeWorkspace final : public Workspace {
public:
    std::optional<RunningApplication> frontmostApplication() override {
        std::lock_guard lock(mutex_);
        return frontmost_;
    }
    void setFrontmostApplication(std::optional<RunningApplication> application) {
        std::lock_guard lock(mutex_);
        frontmost_ = std::move(application);
    }

private:
    std::mutex mutex_;
    std::optional<RunningApplication> frontmost_;
};

} // namespace quillotte::platform
