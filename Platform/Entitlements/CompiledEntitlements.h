#pragma once

#include "Platform/Entitlements/Entitlements.h"

#include <map>
#include <string>

namespace quillotte::platform {

// Linux has no code-signing entitlements: the list is compiled into the
// application and is empty, so everything that needs one (the private-cloud
// model, iCloud) reads as missing.
class CompiledEntitlements final : public Entitlements {
public:
    explicit CompiledEntitlements(std::map<std::string, EntitlementValue, std::less<>> values = {})
        : values_(std::move(values)) {}

    // The process's own list.
    static const CompiledEntitlements& process();

    std::optional<EntitlementValue> value(std::string_view key) const override;

private:
    std::map<std::string, EntitlementValue, std::less<>> values_;
};

} // namespace quillotte::platform
