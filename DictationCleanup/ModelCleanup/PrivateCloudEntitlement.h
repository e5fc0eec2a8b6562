#pragma once

#include "Platform/Entitlements/ProcessEntitlements.h"

#include <optional>
#include <string_view>

namespace quillotte {

// Whether this process may use the private-cloud model: read once from the
// process's entitlements and kept for the process's life. Any thread.
struct PrivateCloudEntitlement {
    static constexpr std::string_view key = "com.apple.developer.private-cloud-compute";

    static bool isGranted();
    // Replaces the kept answer; the application itself never calls it.
    static void override(bool granted);

    // A Boolean gives itself, a number whether it is non-zero, a string or an
    // array whether it is non-empty; any other value present is a grant, and
    // a missing value is none.
    static bool grants(const std::optional<platform::ProcessEntitlementValue>& value);

    // Reads from `source` instead of the process's entitlements and forgets
    // the kept answer; null restores the process's own.
    static void setSourceForTesting(const platform::ProcessEntitlements* source);
};

} // namespace quillotte
