#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

namespace quillotte {

// Every enumeration without payload specializes EnumTable with its cases in
// declaration order:
//
//   template <> struct EnumTable<TapToLockMode> {
//       static constexpr std::array entries{
//           EnumEntry{TapToLockMode::disabled, "disabled"}, ...};
//   };
//
// Enumerations stored or logged by raw value also specialize RawValueTable,
// either with their own entries or, when the raw values are the case names,
// by deriving from CaseNameRawValues<E>.
template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};
template <class E>
EnumEntry(E, const char*) -> EnumEntry<E>;

template <class E>
struct EnumTable;

template <class E, class Raw>
struct RawEntry {
    E value;
    Raw raw;
};
template <class E>
RawEntry(E, const char*) -> RawEntry<E, std::string_view>;

template <class E>
struct RawValueTable;

template <class E>
struct CaseNameRawValues {
    using Raw = std::string_view;
};

namespace detail {
template <class E, class = void>
struct HasOwnRawEntries : std::false_type {};
template <class E>
struct HasOwnRawEntries<E, std::void_t<decltype(RawValueTable<E>::entries)>> : std::true_type {};
} // namespace detail

template <class E>
constexpr auto allCases() {
    constexpr auto& entries = EnumTable<E>::entries;
    std::array<E, entries.size()> cases{};
    for (std::size_t i = 0; i < entries.size(); ++i) cases[i] = entries[i].value;
    return cases;
}

template <class E>
    requires std::is_enum_v<E>
constexpr std::string_view caseName(E value) {
    for (const auto& entry : EnumTable<E>::entries)
        if (entry.value == value) return entry.name;
    return {};
}

// The case's index in declaration order.
template <class E>
    requires std::is_enum_v<E>
constexpr long caseIndex(E value) {
    const auto& entries = EnumTable<E>::entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value == value) return static_cast<long>(i);
    return -1;
}

template <class E>
constexpr typename RawValueTable<E>::Raw rawValue(E value) {
    if constexpr (detail::HasOwnRawEntries<E>::value) {
        for (const auto& entry : RawValueTable<E>::entries)
            if (entry.value == value) return entry.raw;
        return {};
    } else {
        return caseName(value);
    }
}

// Raw text is compared exactly (case-sensitive); an unknown raw gives no value.
template <class E>
constexpr std::optional<E> fromRawValue(typename RawValueTable<E>::Raw raw) {
    if constexpr (detail::HasOwnRawEntries<E>::value) {
        for (const auto& entry : RawValueTable<E>::entries)
            if (entry.raw == raw) return entry.value;
    } else {
        for (const auto& entry : EnumTable<E>::entries)
            if (entry.name == raw) return entry.value;
    }
    return std::nullopt;
}

// Helper for enumerations with payloads: a struct over a variant of case
// structs, each case struct carrying `static constexpr std::string_view name`.
template <class Variant>
constexpr std::string_view variantCaseName(const Variant& v) {
    return std::visit([](const auto& c) -> std::string_view { return std::decay_t<decltype(c)>::name; }, v);
}

template <class Variant>
constexpr auto variantCaseNames() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<std::string_view, sizeof...(I)>{std::variant_alternative_t<I, Variant>::name...};
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// The case names of an enumeration with payloads (a struct over a variant
// named Value), in declaration order.
template <class E>
    requires requires { typename E::Value; }
constexpr auto allCaseNames() {
    return variantCaseNames<typename E::Value>();
}

} // namespace quillotte
