#pragma once

#include <string>
#include <vector>

namespace quillotte::platform {

// Which iCloud containers the running process is entitled to.
class EntitlementReading {
public:
    virtual ~EntitlementReading() = default;
    // In the order the entitlement lists them; empty when none can be found.
    // Never fails.
    virtual std::vector<std::string> cloudKitContainers() const = 0;
};

} // namespace quillotte::platform
