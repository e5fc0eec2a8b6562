#pragma once

#include "Platform/Workspace/Workspace.h"
#include "ZudavavozIze/Session/FrontmostApplicationProviding.h"

#include <memory>

namespace quillotte {

// The frontmost application as the desktop's workspace reports it.
class WorkspaceFrontmostApplication final : public FrontmostApplicationProviding {
public:
    explicit WorkspaceFrontmostApplication(std::shared_ptr<platform::Workspace> workspace)
        : workspace_(std::move(workspace)) {}
    std::optional<std::string> frontmostBundleIdentifier() override;

private:
    std::shared_ptr<platform::Workspace> workspace_;
};

} // namespace quillotte
