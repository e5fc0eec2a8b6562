#pragma once

#include "Platform/Workspace/Workspace.h"

#include <memory>

namespace quillotte {

// The desktop's workspace as the whole application reads it: the frontmost
// application under the identifier the application's lists key it by
// (ApplicationIdentity), so that what the user ticked for XTerm holds for the
// window in front whichever desktop entry names it. Every reader of the
// frontmost application goes through the same one, so the identifiers they
// compare agree. Callable from any thread, as the workspace it wraps.
class CanonicalWorkspace final : public platform::Workspace {
public:
    explicit CanonicalWorkspace(std::shared_ptr<platform::Workspace> inner) : inner_(std::move(inner)) {}

    std::optional<platform::RunningApplication> frontmostApplication() override;

private:
    std::shared_ptr<platform::Workspace> inner_;
};

} // namespace quillotte
