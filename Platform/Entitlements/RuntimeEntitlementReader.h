#pragma once

#include "Platform/Entitlements/EntitlementReading.h"
#include "Platform/Entitlements/Entitlements.h"

#include "Platform/Log/Logger.h"

namespace quillotte::platform {

// The running process's entitlements. Linux has no task entitlements, code
// signature, entitlements section or provisioning profile to search, so the
// one source is the list compiled into the build (compiledEntitlements()); a reader over a given dictionary
// stands in for a build made with others. Reads everything again on every
// call and writes no log lines.
class RuntimeEntitlementReader final : public EntitlementReading {
public:
    RuntimeEntitlementReader();
    explicit RuntimeEntitlementReader(Entitlements entitlements);

    // The container entitlement when it is a list of strings; otherwise empty.
    std::vector<std::string> cloudKitContainers() const override;

private:
    Logger log_;
    Entitlements entitlements_;
};

} // namespace quillotte::platform
