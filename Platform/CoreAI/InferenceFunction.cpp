/*
 * Looks up a function's signature by value name. Inputs and outputs share one map lookup, while
 * states are searched in declaration order.
 */
#include "Platform/CoreAI/InferenceFunction.h"

namespace quillotte::platform {

namespace {
std::optional<ValueDescriptor> find(const std::map<std::string, ValueDescriptor, std::less<>>& map,
                                    std::string_view name) {
    // The map's transparent comparison takes the string_view directly, so no temporary string is
    // made.
    if (auto it = map.find(name); it != map.end()) return it->second;
    return std::nullopt;
}
} // namespace

std::optional<ValueDescriptor> InferenceFunctionDescriptor::input(std::string_view name) const { return find(inputs, name); }
std::optional<ValueDescriptor> InferenceFunctionDescriptor::output(std::string_view name) const { return find(outputs, name); }

std::optional<ValueDescriptor> InferenceFunctionDescriptor::state(std::string_view name) const {
    // A linear search, because the vector keeps declaration order; the first of two equal names
    // would win.
    for (const auto& [n, d] : states)
        if (n == name) return d;
    return std::nullopt;
}

std::vector<std::string> InferenceFunctionDescriptor::stateNames() const {
    std::vector<std::string> names;
    names.reserve(states.size());
    for (const auto& entry : states) names.push_back(entry.first);
    return names;
}

} // namespace quillotte::platform
