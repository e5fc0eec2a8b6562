#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/Uuid.h"

#include <optional>
#include <string>

namespace quillotte {

// The user's choice for one application: its writing kind, and whether
// dictated text is never typed into it.
struct AppStyleOverrideRecord {
    Uuid identifier;
    std::string bundleIdentifier;
    // None: the override sets no kind.
    std::optional<AppCategory> toneProfile;
    bool isEnabled = true;
    bool blocksInsertion = false;

    const Uuid& id() const { return identifier; }

    friend bool operator==(const AppStyleOverrideRecord& a, const AppStyleOverrideRecord& b);
};

} // namespace quillotte
