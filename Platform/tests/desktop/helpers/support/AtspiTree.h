#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace quillotte::testing {

// A process's widgets as the accessibility bus shows them, for tests that
// work a window the way assistive technology does: find a showing element
// by its name, press it, set or read its text. Every call walks the tree
// afresh, so elements rebuilt in between are found again.
class AtspiTree {
public:
    explicit AtspiTree(pid_t pid);

    // The showing element named `name` exists.
    bool has(const std::string& name) const;
    // Runs its first action (a button's press); false when there is none.
    bool press(const std::string& name) const;
    // Replaces the text of an editable element.
    bool setText(const std::string& name, const std::string& text) const;
    std::optional<std::string> text(const std::string& name) const;

private:
    pid_t pid_;
};

} // namespace quillotte::testing
