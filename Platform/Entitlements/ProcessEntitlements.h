#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte::platform {

// The value of one entitlement of the running process, in the kinds a
// property list holds.
struct ProcessEntitlementValue {
    struct Array {
        std::size_t count = 0;
        friend bool operator==(Array, Array) = default;
    };
    // A dictionary, a date, data: nothing a grant is read from.
    struct Other {
        friend bool operator==(Other, Other) = default;
    };
    std::variant<bool, double, std::string, Array, Other> value;

    friend bool operator==(const ProcessEntitlementValue&, const ProcessEntitlementValue&) = default;
};

// The entitlements the running process carries. Thread-safe.
class ProcessEntitlements {
public:
    virtual ~ProcessEntitlements() = default;
    // None when the process does not carry the entitlement.
    virtual std::optional<ProcessEntitlementValue> value(std::string_view key) const = 0;
};

} // namespace quillotte::platform
