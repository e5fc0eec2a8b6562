/*
 * Reads, compares, prints and hashes the four-way variant that holds a stored setting. Equality
 * and hashing have to change together, because values that compare equal must hash equally.
 */
#include "DictationCore/Settings/SettingValue.h"

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Normalization.h"

#include <fmt/format.h>

namespace quillotte {

std::optional<bool> SettingValue::boolValue() const {
    // The accessors never convert between kinds: an int 1 gives none here. Conversions belong to
    // SettingValueConvertible.
    if (const auto* v = getIf<Bool>()) return v->value;
    return std::nullopt;
}

std::optional<std::int64_t> SettingValue::intValue() const {
    if (const auto* v = getIf<Int>()) return v->value;
    return std::nullopt;
}

std::optional<double> SettingValue::doubleValue() const {
    if (const auto* v = getIf<Double>()) return v->value;
    return std::nullopt;
}

std::optional<std::string> SettingValue::stringValue() const {
    if (const auto* v = getIf<String>()) return v->value;
    return std::nullopt;
}

bool operator==(const SettingValue& a, const SettingValue& b) {
    // Once the kinds are known to match, the std::get calls below cannot throw. It also keeps int
    // 1 and double 1.0 unequal.
    if (a.value.index() != b.value.index()) return false;
    return std::visit(
        [&b](const auto& lhs) {
            using C = std::decay_t<decltype(lhs)>;
            // Strings compare by canonicallyEqual instead of byte by byte, which is why the hash
            // uses canonicalHash for them.
            if constexpr (std::is_same_v<C, SettingValue::String>)
                return canonicallyEqual(lhs.value, std::get<C>(b.value).value);
            else
                return lhs.value == std::get<C>(b.value).value;
        },
        a.value);
}

std::string_view caseName(const SettingValue& value) { return variantCaseName(value.value); }

std::string describe(const SettingValue& value) {
    // An int of 250 gives "int(250)".
    return std::visit([](const auto& c) { return fmt::format("{}({})", c.name, c.value); }, value.value);
}

} // namespace quillotte

std::size_t std::hash<quillotte::SettingValue>::operator()(const quillotte::SettingValue& v) const noexcept {
    quillotte::Hasher hasher;
    hasher.combine(v.value.index());
    std::visit(
        [&hasher](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            // -0.0 == 0 holds, so both zeros are replaced by 0.0 before hashing; otherwise two
            // equal values could hash differently.
            if constexpr (std::is_same_v<C, quillotte::SettingValue::Double>)
                hasher.combine(c.value == 0 ? 0.0 : c.value);
            else if constexpr (std::is_same_v<C, quillotte::SettingValue::String>)
                hasher.combineHash(quillotte::canonicalHash(c.value));
            else
                hasher.combine(c.value);
        },
        v.value);
    return hasher.finalize();
}
