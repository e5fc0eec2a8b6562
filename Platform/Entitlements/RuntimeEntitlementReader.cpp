#include "Platform/Entitlements/RuntimeEntitlementReader.h"

namespace quillotte::platform {

RuntimeEntitlementReader::RuntimeEntitlementReader() : RuntimeEntitlementReader(compiledEntitlements()) {}

RuntimeEntitlementReader::RuntimeEntitlementReader(Entitlements entitlements)
    : log_("Entitlements"), entitlements_(std::move(entitlements)) {}

std::vector<std::string> RuntimeEntitlementReader::cloudKitContainers() const {
    return stringList(entitlements_, EntitlementKeys::iCloudContainerIdentifiers);
}

} // namespace quillotte::platform
