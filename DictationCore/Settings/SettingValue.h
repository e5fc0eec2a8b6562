#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// The stored form of one setting: one of four primitive kinds, in this order.
// A backend keeps these apart, so an integer never turns into a Boolean.
struct SettingValue {
    struct Bool {
        static constexpr std::string_view name = "bool";
        bool value = false;
    };
    struct Int {
        static constexpr std::string_view name = "int";
        std::int64_t value = 0;
    };
    struct Double {
        static constexpr std::string_view name = "double";
        double value = 0;
    };
    struct String {
        static constexpr std::string_view name = "string";
        std::string value;
    };
    using Case = std::variant<Bool, Int, Double, String>;

    // The four kinds are named like the C++ types they carry, so the factories
    // spell them out.
    static SettingValue ofBool(bool v) { return SettingValue{Bool{v}}; }
    static SettingValue ofInt(std::int64_t v) { return SettingValue{Int{v}}; }
    static SettingValue ofDouble(double v) { return SettingValue{Double{v}}; }
    static SettingValue ofString(std::string v) { return SettingValue{String{std::move(v)}}; }

    template <class C>
    bool is() const {
        return std::holds_alternative<C>(value);
    }
    template <class C>
    const C* getIf() const {
        return std::get_if<C>(&value);
    }

    std::optional<bool> boolValue() const;
    std::optional<std::int64_t> intValue() const;
    std::optional<double> doubleValue() const;
    std::optional<std::string> stringValue() const;

    // Same case and equal payloads: a NaN equals nothing, -0 equals 0.
    friend bool operator==(const SettingValue& a, const SettingValue& b);

    Case value;
};

std::string_view caseName(const SettingValue& value);

// For test output and log lines: the case name and the payload.
std::string describe(const SettingValue& value);

} // namespace quillotte

template <>
struct std::hash<quillotte::SettingValue> {
    // The case's position, then the payload; -0 hashes as 0.
    std::size_t operator()(const quillotte::SettingValue& v) const noexcept;
};
