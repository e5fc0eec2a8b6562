#pragma once

#include <string>

namespace quillotte {

// One switchable built-in clean-up rule. `key` ("email.formal") is what a
// switched-off rule is remembered by; `sentence` is sent to the model.
struct BuiltInCleanupRule {
    std::string key;
    std::string sentence;

    const std::string& id() const { return key; }

    friend bool operator==(const BuiltInCleanupRule& a, const BuiltInCleanupRule& b);
};

} // namespace quillotte
