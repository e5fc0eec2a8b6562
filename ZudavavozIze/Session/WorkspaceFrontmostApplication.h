#pragma once

#include "Platform/Workspace/Workspace.h"
#include "ZudavavozIze/Session/FrontmostApplicationProviding.h"

#include <memory>

namespace quillotte {

// The frontmost application of the desktop's workspace. Without a workspace
// (no display) there is never a frontmost application.
class WorkspaceFrontmostApplication final : public FrontmostApplicationProviding {
public:
    explicit WorkspaceFrontmostApplication(std::shared_ptr<platform::Workspace> workspace)
        : workspace_(std::move(workspace)) {}

    std::optional<std::string> frontmostBundleIdentifier() override {
        if (!workspace_) return std::nullopt;
        auto application = workspace_->frontmostApplication();
        if (!application) return std::nullopt;
        return application->applicationIdentifier;
    }

private:
    std::shared_ptr<platform::Workspace> workspace_;
};

} // namespace quillotte
