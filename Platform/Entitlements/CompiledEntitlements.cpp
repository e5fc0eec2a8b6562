#include "Platform/Entitlements/CompiledEntitlements.h"

namespace quillotte::platform {

const CompiledEntitlements& CompiledEntitlements::process() {
    static const CompiledEntitlements entitlements;
    return entitlements;
}

std::optional<ProcessEntitlementValue> CompiledEntitlements::value(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

} // namespace quillotte::platform
