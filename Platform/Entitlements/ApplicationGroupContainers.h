#pragma once

#include "Platform/Entitlements/Entitlements.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace quillotte::platform {

// The shared container of an application group, where several processes of
// one maker could keep common files.
class ApplicationGroupContainers {
public:
    virtual ~ApplicationGroupContainers() = default;
    // None when the process is not entitled to the group.
    virtual std::optional<std::filesystem::path> containerFor(std::string_view groupIdentifier) const = 0;
};

// On Linux a group's container is <data folder>/Groups/<group>, for the
// groups the build's entitlements list (none by default). A group name that
// is not a plain folder name (empty, ".", "..", a slash) has no container.
class EntitledGroupContainers final : public ApplicationGroupContainers {
public:
    EntitledGroupContainers(std::filesystem::path dataFolder, Entitlements entitlements = compiledEntitlements());

    std::optional<std::filesystem::path> containerFor(std::string_view groupIdentifier) const override;

private:
    std::filesystem::path dataFolder_;
    Entitlements entitlements_;
};

} // namespace quillotte::platform
