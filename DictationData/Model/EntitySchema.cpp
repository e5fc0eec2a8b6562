/*
 * Describes the fields of model classes as data and works out the value a field takes in a new
 * object. The builders in `schema` all go through one helper, `field`, and add what sets a kind
 * apart, such as encryption or a relationship. A default is kept as a rule, not as a finished
 * value: `make` runs it at each call, so two objects get different UUIDs. Field order matters, as
 * the position `fieldIndex` finds is what `EntitySchema::field` takes.
 */
#include "DictationData/Model/EntitySchema.h"

#include "DictationData/Model/ModelClock.h"
#include "DictationData/Model/SchemaRules.h"

#include "DictationCore/Calendar/TimeZone.h"

#include <algorithm>

namespace quillotte {

FieldValue DefaultValue::make() const {
    switch (kind) {
    case Kind::constant: return constant;
    case Kind::newUuid: return Uuid::random();
    case Kind::now: return ModelClock::now();
    case Kind::currentTimeZoneIdentifier: return TimeZone::current().identifier();
    }
    return constant;
}

// Scans in schema order and compares whole names, case included, so the first of two equal names
// would win. With fields id, dayKey and finalText, dayKey gives 1 and an unknown name gives
// nullopt.
std::optional<std::size_t> EntitySchema::fieldIndex(std::string_view fieldName) const {
    for (std::size_t i = 0; i < metadata.fields.size(); ++i)
        if (metadata.fields[i].name == fieldName) return i;
    return std::nullopt;
}

bool EntitySchema::hasRelationships() const {
    return std::any_of(metadata.fields.begin(), metadata.fields.end(),
                       [](const FieldDescription& f) { return f.isRelationship(); });
}

namespace schema {

namespace {
// The name is kept as a view, so its characters must outlive the description, as a string
// literal's do.
FieldDescription field(std::string_view name, ValueType type, bool optional, DefaultValue value) {
    FieldDescription f;
    f.name = name;
    f.type = type;
    f.isOptional = optional;
    f.defaultValue = std::move(value);
    return f;
}
} // namespace

FieldDescription uuid(std::string_view name) { return field(name, ValueType::uuid, false, DefaultValue::newUuid()); }

// The empty DefaultValue is a constant holding monostate, so `make` answers the absent value.
FieldDescription optionalUuid(std::string_view name) { return field(name, ValueType::uuid, true, {}); }

FieldDescription date(std::string_view name) { return field(name, ValueType::date, false, DefaultValue::now()); }

FieldDescription optionalDate(std::string_view name) { return field(name, ValueType::date, true, {}); }

FieldDescription timeZoneIdentifier(std::string_view name) {
    return field(name, ValueType::string, false, DefaultValue::currentTimeZoneIdentifier());
}

FieldDescription text(std::string_view name, std::string defaultValue, Mirror mirror) {
    FieldDescription f = field(name, ValueType::string, false, DefaultValue::of(std::move(defaultValue)));
    f.allowsCloudEncryption = mirror == Mirror::encrypted;
    return f;
}

FieldDescription integer(std::string_view name, std::int64_t defaultValue) {
    return field(name, ValueType::integer, false, DefaultValue::of(defaultValue));
}

FieldDescription real(std::string_view name, double defaultValue) {
    return field(name, ValueType::real, false, DefaultValue::of(defaultValue));
}

FieldDescription boolean(std::string_view name, bool defaultValue) {
    return field(name, ValueType::boolean, false, DefaultValue::of(defaultValue));
}

FieldDescription schemaVersion() { return integer("schemaVersion", SchemaRules::schemaVersion); }

FieldDescription toMany(std::string_view name, std::string_view destination, std::string_view inverse,
                        DeleteRule deleteRule) {
    FieldDescription f = field(name, ValueType::integer, true, {});
    // The two trues mark it as to-many and declared, so `hasAttribute` holds; the zeros set no
    // limit on the model count.
    f.relationship = RelationshipDescription{destination, inverse, true, true, deleteRule, 0, 0};
    return f;
}

FieldDescription toOne(std::string_view name, std::string_view destination, std::string_view inverse) {
    FieldDescription f = field(name, ValueType::integer, true, {});
    // Not declared, so `hasAttribute` is false here; a cascade can only be set through `toMany`.
    f.relationship = RelationshipDescription{destination, inverse, false, false, DeleteRule::nullify, 0, 0};
    return f;
}

} // namespace schema

} // namespace quillotte
