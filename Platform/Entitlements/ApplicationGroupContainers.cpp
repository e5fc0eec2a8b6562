#include "Platform/Entitlements/ApplicationGroupContainers.h"

#include <algorithm>

namespace quillotte::platform {

EntitledGroupContainers::EntitledGroupContainers(std::filesystem::path dataFolder, Entitlements entitlements)
    : dataFolder_(std::move(dataFolder)), entitlements_(std::move(entitlements)) {}

std::optional<std::filesystem::path> EntitledGroupContainers::containerFor(std::string_view groupIdentifier) const {
    if (groupIdentifier.empty() || groupIdentifier == "." || groupIdentifier == ".." ||
        groupIdentifier.find('/') != std::string_view::npos || groupIdentifier.find('\0') != std::string_view::npos)
        return std::nullopt;
    const auto groups = stringList(entitlements_, EntitlementKeys::applicationGroups);
    if (std::find(groups.begin(), groups.end(), groupIdentifier) == groups.end()) return std::nullopt;
    return dataFolder_ / "Groups" / std::string(groupIdentifier);
}

} // namespace quillotte::platform
