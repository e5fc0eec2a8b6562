#pragma once

#include "DictationCore/Settings/SettingValue.h"
#include "DictationCore/Support/Enumeration.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillotte {

// How a type is kept as a setting. A specialization provides
//   static std::optional<T> fromSettingValue(const SettingValue&);  // none: not accepted
//   static SettingValue settingValue(const T&);
// Every enumeration with text raw values gets the raw-value conversion below
// without declaring anything.
template <class T>
struct SettingValueConvertible;

template <class T>
concept SettingValueConvertibleType = requires(const SettingValue& stored, const T& value) {
    { SettingValueConvertible<T>::fromSettingValue(stored) } -> std::same_as<std::optional<T>>;
    { SettingValueConvertible<T>::settingValue(value) } -> std::same_as<SettingValue>;
};

template <SettingValueConvertibleType T>
std::optional<T> fromSettingValue(const SettingValue& stored) {
    return SettingValueConvertible<T>::fromSettingValue(stored);
}

template <SettingValueConvertibleType T>
SettingValue settingValue(const T& value) {
    return SettingValueConvertible<T>::settingValue(value);
}

// A Boolean only from a bool: an int 0 or 1 is not one.
template <>
struct SettingValueConvertible<bool> {
    static std::optional<bool> fromSettingValue(const SettingValue& stored) { return stored.boolValue(); }
    static SettingValue settingValue(bool value) { return SettingValue::ofBool(value); }
};

// The integer reading of a stored double: truncated toward zero, and none when
// the double is not finite or lies outside the signed 64-bit range.
inline std::optional<std::int64_t> integerFromDouble(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    const double truncated = std::trunc(d);
    // -2^63 and 2^63 are exact doubles; the range is [-2^63, 2^63).
    constexpr double limit = 9223372036854775808.0;
    if (truncated < -limit || truncated >= limit) return std::nullopt;
    return static_cast<std::int64_t>(truncated);
}

// An integer from an int, or from a double truncated toward zero.
template <>
struct SettingValueConvertible<std::int64_t> {
    static std::optional<std::int64_t> fromSettingValue(const SettingValue& stored) {
        if (auto i = stored.intValue()) return i;
        if (auto d = stored.doubleValue()) return integerFromDouble(*d);
        return std::nullopt;
    }
    static SettingValue settingValue(std::int64_t value) { return SettingValue::ofInt(value); }
};

// A float from a double, or from an int converted to floating point.
template <>
struct SettingValueConvertible<double> {
    static std::optional<double> fromSettingValue(const SettingValue& stored) {
        if (auto d = stored.doubleValue()) return d;
        if (auto i = stored.intValue()) return static_cast<double>(*i);
        return std::nullopt;
    }
    static SettingValue settingValue(double value) { return SettingValue::ofDouble(value); }
};

template <>
struct SettingValueConvertible<std::string> {
    static std::optional<std::string> fromSettingValue(const SettingValue& stored) { return stored.stringValue(); }
    static SettingValue settingValue(const std::string& value) { return SettingValue::ofString(value); }
};

// The shared conversion of enumerations with text raw values: stored as a
// string holding the raw value; only a string equal to one raw value
// (case-sensitive) gives a case.
template <class E>
struct RawValueSettingConversion {
    static std::optional<E> fromSettingValue(const SettingValue& stored) {
        const auto* text = stored.getIf<SettingValue::String>();
        if (text == nullptr) return std::nullopt;
        return fromRawValue<E>(std::string_view(text->value));
    }
    static SettingValue settingValue(E value) { return SettingValue::ofString(std::string(rawValue(value))); }
};

template <class E>
concept TextRawValueEnumeration =
    std::is_enum_v<E> && std::is_same_v<typename RawValueTable<E>::Raw, std::string_view>;

template <TextRawValueEnumeration E>
struct SettingValueConvertible<E> : RawValueSettingConversion<E> {};

} // namespace quillotte
