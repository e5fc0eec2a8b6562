#pragma once

#include "Platform/Entitlements/ProcessEntitlements.h"

#include <map>
#include <string>

namespace quillotte::platform {

// Linux has no code-signing entitlements: the list is compiled into the
// application and is empty, so everything that needs one (the private-cloud
// model, iCloud) reads as missing.
class CompiledEntitlements final : public ProcessEntitlements {
public:
    explicit CompiledEntitlements(std::map<std::string, ProcessEntitlementValue, std::less<>> values = {})
        : values_(std::move(values)) {}

    // The process's own list.
    static const CompiledEntitlements& process();

    std::optional<ProcessEntitlementValue> value(std::string_view key) const override;

private:
    std::map<std::string, ProcessEntitlementValue, std::less<>> values_;
};

} // namespace quillotte::platform
