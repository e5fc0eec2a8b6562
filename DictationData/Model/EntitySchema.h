#pragma once

#include "DictationData/Model/FieldValue.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quillotte {

class PersistentModel;
class FetchedRow;

// The value a field takes in a new object.
struct DefaultValue {
    enum class Kind { constant, newUuid, now, currentTimeZoneIdentifier };

    Kind kind = Kind::constant;
    FieldValue constant;

    static DefaultValue of(FieldValue value) { return DefaultValue{Kind::constant, std::move(value)}; }
    static DefaultValue newUuid() { return DefaultValue{Kind::newUuid, {}}; }
    static DefaultValue now() { return DefaultValue{Kind::now, {}}; }
    static DefaultValue currentTimeZoneIdentifier() { return DefaultValue{Kind::currentTimeZoneIdentifier, {}}; }

    // The value for an object made now.
    FieldValue make() const;
};

enum class DeleteRule { nullify, cascade };

struct RelationshipDescription {
    std::string_view destination; // the destination class's name
    std::string_view inverse;     // the field on the destination that points back
    bool isToMany = false;
    // The side that declares the relationship carries the delete rule and
    // the inverse as its attribute; the other side has no attribute and takes
    // the default rule, nullify.
    bool isDeclared = false;
    DeleteRule deleteRule = DeleteRule::nullify;
    // 0: no limit.
    int minimumModelCount = 0;
    int maximumModelCount = 0;
};

// One persisted field of a model class, in schema order.
struct FieldDescription {
    std::string_view name; // also the key path's name and the column's
    ValueType type = ValueType::string;
    bool isOptional = false;
    DefaultValue defaultValue;
    // A mirror, where one runs, stores this field's values encrypted.
    bool allowsCloudEncryption = false;
    std::optional<RelationshipDescription> relationship;

    bool isRelationship() const { return relationship.has_value(); }
    bool isToMany() const { return relationship && relationship->isToMany; }
    // The field's attribute: the cloud-encryption option or a declared relationship.
    bool hasAttribute() const { return allowsCloudEncryption || (relationship && relationship->isDeclared); }
};

// Single-field indexes, in declared order.
struct IndexDeclaration {
    std::vector<std::string_view> fields;
};

// What a model class tells the framework about itself: its fields in schema
// order, then its index declaration when it has one.
struct SchemaMetadata {
    std::vector<FieldDescription> fields;
    std::optional<IndexDeclaration> indexDeclaration;
};

// A model class as the framework knows it.
struct EntitySchema {
    std::string_view name;
    SchemaMetadata metadata;
    // An object of the class for a row that is about to be read in.
    std::shared_ptr<PersistentModel> (*makeForFetchedRow)(FetchedRow) = nullptr;

    std::optional<std::size_t> fieldIndex(std::string_view fieldName) const;
    const FieldDescription& field(std::size_t index) const { return metadata.fields[index]; }
    std::size_t fieldCount() const { return metadata.fields.size(); }
    bool hasRelationships() const;
};

// Builders for the fields the models use.
namespace schema {

enum class Mirror { plain, encrypted };

FieldDescription uuid(std::string_view name);                 // a new random UUID
FieldDescription optionalUuid(std::string_view name);         // absent
FieldDescription date(std::string_view name);                 // now
FieldDescription optionalDate(std::string_view name);         // absent
FieldDescription timeZoneIdentifier(std::string_view name);   // the current time zone's identifier
FieldDescription text(std::string_view name, std::string defaultValue = {}, Mirror mirror = Mirror::plain);
FieldDescription integer(std::string_view name, std::int64_t defaultValue = 0);
FieldDescription real(std::string_view name, double defaultValue = 0);
FieldDescription boolean(std::string_view name, bool defaultValue);
FieldDescription schemaVersion(); // "schemaVersion", 1
FieldDescription toMany(std::string_view name, std::string_view destination, std::string_view inverse,
                        DeleteRule deleteRule);
FieldDescription toOne(std::string_view name, std::string_view destination, std::string_view inverse);

} // namespace schema

} // namespace quillotte
