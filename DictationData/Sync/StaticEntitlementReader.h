#pragma once

#include "Platform/Entitlements/EntitlementReading.h"

#include <string>
#include <vector>

namespace quillotte {

// An entitlement reader with a fixed answer.
class StaticEntitlementReader final : public platform::EntitlementReading {
public:
    explicit StaticEntitlementReader(std::vector<std::string> containers) : containers(std::move(containers)) {}

    // The application's CloudKit container only.
    static const StaticEntitlementReader& entitled();
    // No container.
    static const StaticEntitlementReader& unentitled();

    std::vector<std::string> cloudKitContainers() const override { return containers; }

    std::vector<std::string> containers;
};

} // namespace quillotte
