#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace quillotte::platform {

// A process's entitlements: keys to property-list values, of the kinds the
// application reads.
using EntitlementValue = std::variant<bool, std::string, std::vector<std::string>>;
using Entitlements = std::map<std::string, EntitlementValue, std::less<>>;

namespace EntitlementKeys {
inline constexpr const char* iCloudContainerIdentifiers = "com.apple.developer.icloud-container-identifiers";
inline constexpr const char* iCloudServices = "com.apple.developer.icloud-services";
inline constexpr const char* applicationGroups = "com.apple.security.application-groups";
} // namespace EntitlementKeys

// The entitlements this build was made with. Linux has no signed
// entitlements, so the list is compiled in; it is empty: no iCloud
// container, no application group, and sync reads as "entitlement missing".
const Entitlements& compiledEntitlements();

// The list of strings under `key`; empty when the key is missing or holds
// anything else.
std::vector<std::string> stringList(const Entitlements& entitlements, const char* key);

} // namespace quillotte::platform
