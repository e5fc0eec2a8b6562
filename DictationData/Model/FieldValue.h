#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/Uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace quillotte {

// The types a persisted field can hold.
enum class ValueType { uuid, date, string, integer, real, boolean };

// One stored value of a row. std::monostate is the absent value of an
// optional field (and of a to-one relationship that points nowhere); a to-one
// relationship that points somewhere holds the destination row's key.
using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, Uuid, Date>;

// How a C++ field type maps onto a FieldValue.
template <class T>
struct FieldTraits;

#define QUILLOTTE_PLAIN_FIELD_TRAITS(Type, Tag)                                                                   \
    template <>                                                                                                   \
    struct FieldTraits<Type> {                                                                                    \
        static constexpr ValueType type = ValueType::Tag;                                                         \
        static constexpr bool isOptional = false;                                                                 \
        static Type from(const FieldValue& value) {                                                               \
            if (const Type* v = std::get_if<Type>(&value)) return *v;                                             \
            return Type{};                                                                                        \
        }                                                                                                         \
        static FieldValue to(Type value) { return FieldValue(std::move(value)); }                                 \
    };

QUILLOTTE_PLAIN_FIELD_TRAITS(Uuid, uuid)
QUILLOTTE_PLAIN_FIELD_TRAITS(Date, date)
QUILLOTTE_PLAIN_FIELD_TRAITS(std::string, string)
QUILLOTTE_PLAIN_FIELD_TRAITS(std::int64_t, integer)
QUILLOTTE_PLAIN_FIELD_TRAITS(double, real)
QUILLOTTE_PLAIN_FIELD_TRAITS(bool, boolean)

#undef QUILLOTTE_PLAIN_FIELD_TRAITS

template <class U>
struct FieldTraits<std::optional<U>> {
    static constexpr ValueType type = FieldTraits<U>::type;
    static constexpr bool isOptional = true;
    static std::optional<U> from(const FieldValue& value) {
        if (const U* v = std::get_if<U>(&value)) return *v;
        return std::nullopt;
    }
    static FieldValue to(std::optional<U> value) {
        if (!value) return FieldValue{};
        return FieldValue(std::move(*value));
    }
};

} // namespace quillotte
