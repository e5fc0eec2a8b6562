#pragma once

#include <optional>
#include <string>

namespace quillotte {

// The frontmost application. Main executor only; answers at once.
class FrontmostApplicationProviding {
public:
    virtual ~FrontmostApplicationProviding() = default;
    // None when there is no frontmost application or it has no identifier.
    virtual std::optional<std::string> frontmostBundleIdentifier() = 0;
};

} // namespace quillotte
