/*
 * Passes on the wrapped workspace's answer with only the application identifier rewritten; no
 * application, or one without an identifier, goes through as it came.
 */
#include "ZudavavozIze/App/CanonicalWorkspace.h"

#include "DictationCore/Apps/ApplicationIdentity.h"

namespace quillotte {

std::optional<platform::RunningApplication> CanonicalWorkspace::frontmostApplication() {
    std::optional<platform::RunningApplication> application = inner_->frontmostApplication();
    if (application && application->applicationIdentifier)
        application->applicationIdentifier = ApplicationIdentity::canonical(*application->applicationIdentifier);
    return application;
}

} // namespace quillotte
