#include "Platform/Entitlements/Entitlements.h"

namespace quillotte::platform {

const Entitlements& compiledEntitlements() {
    // A build that may use iCloud lists its containers here, e.g.
    // {EntitlementKeys::iCloudContainerIdentifiers, std::vector<std::string>{"iCloud.com.zop.quillotte"}}.
    static const Entitlements entitlements{};
    return entitlements;
}

std::vector<std::string> stringList(const Entitlements& entitlements, const char* key) {
    auto it = entitlements.find(key);
    if (it == entitlements.end()) return {};
    if (const auto* list = std::get_if<std::vector<std::string>>(&it->second)) return *list;
    return {};
}

} // namespace quillotte::platform
