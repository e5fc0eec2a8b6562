/*
 * Asks the workspace afresh on each call and gives back the frontmost application's identifier, or
 * nothing when there is none.
 */
#include "ZudavavozIze/Session/WorkspaceFrontmostApplication.h"

namespace quillotte {

std::optional<std::string> WorkspaceFrontmostApplication::frontmostBundleIdentifier() {
    std::optional<platform::RunningApplication> application = workspace_->frontmostApplication();
    if (!application) return std::nullopt;
    return application->applicationIdentifier;
}

} // namespace quillotte
