#pragma once

#include <optional>
#include <string>

namespace quillotte {

// Which application is in front, as the session asks when a capture starts,
// when it acts on the previous dictation and when it builds an insertion
// chain. Main executor only.
class FrontmostApplicationProviding {
public:
    virtual ~FrontmostApplicationProviding() = default;

    // The frontmost application's identifier; none when no application is
    // in front or it has no identifier.
    virtual std::optional<std::string> frontmostBundleIdentifier() = 0;
};

} // namespace quillotte
