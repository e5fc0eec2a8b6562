/*
 * Maps schema fields to SQL names and column types, and carries values into statement parameters
 * and back out of columns. columnType, bind and read have to agree on how each type is stored, so
 * a change to one needs the same change in the others.
 */
#include "DictationData/Model/SqlText.h"

#include "DictationData/Sqlite/SqliteStatement.h"

#include <cassert>
#include <cstring>

namespace quillotte::SqlText {

namespace {
// Used only inside an assert, hence maybe_unused for builds that drop it. A digit may not come
// first: _pk passes, 2nd does not.
[[maybe_unused]] bool isIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}
} // namespace

// Does no escaping, which holds only because an identifier cannot contain a quote.
std::string quoted(std::string_view identifier) {
    assert(isIdentifier(identifier));
    std::string text;
    text.reserve(identifier.size() + 2);
    text += '"';
    text += identifier;
    text += '"';
    return text;
}

std::string table(std::string_view schemaName, const EntitySchema& entity) {
    return quoted(schemaName) + "." + quoted(entity.name);
}

std::string columnType(const FieldDescription& field) {
    // Returned before NOT NULL can be added: a relationship's key is null while it has no target.
    if (field.isRelationship()) return "INTEGER";
    std::string type;
    switch (field.type) {
    case ValueType::uuid: type = "BLOB"; break;
    case ValueType::date:
    case ValueType::real: type = "REAL"; break;
    case ValueType::string: type = "TEXT"; break;
    case ValueType::integer:
    case ValueType::boolean: type = "INTEGER"; break;
    }
    if (!field.isOptional) type += " NOT NULL";
    return type;
}

// The alternative held by the value picks the binding, not the field's declared type.
void bind(SqliteStatement& statement, int index, const FieldValue& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                statement.bindNull(index);
            } else if constexpr (std::is_same_v<V, Uuid>) {
                statement.bindBlob(index, v.bytes);
            } else if constexpr (std::is_same_v<V, Date>) {
                // A date is stored as its seconds, which is why it shares REAL with plain numbers.
                statement.bind(index, v.secondsSinceReferenceDate);
            } else {
                statement.bind(index, v);
            }
        },
        value);
}

FieldValue read(const SqliteStatement& statement, int column, const FieldDescription& field) {
    if (statement.columnIsNull(column)) {
        if (field.isOptional || field.isRelationship()) return FieldValue{};
        // A hand-edited or damaged row: the type's zero, like a missing value.
        switch (field.type) {
        case ValueType::uuid: return Uuid{};
        case ValueType::date: return Date{};
        case ValueType::string: return std::string{};
        case ValueType::integer: return std::int64_t{0};
        case ValueType::real: return 0.0;
        case ValueType::boolean: return false;
        }
    }
    // Comes before the switch because a relationship's column holds an integer key, whatever the
    // field's type says.
    if (field.isRelationship()) return statement.columnInteger(column);
    switch (field.type) {
    case ValueType::uuid: {
        Uuid id;
        const std::vector<std::uint8_t> bytes = statement.columnBlob(column);
        // A blob of any other length is not copied, which keeps the copy within bounds and leaves
        // the id at its default.
        if (bytes.size() == id.bytes.size()) std::memcpy(id.bytes.data(), bytes.data(), bytes.size());
        return id;
    }
    case ValueType::date: return Date{statement.columnReal(column)};
    case ValueType::string: return statement.columnText(column);
    case ValueType::integer: return statement.columnInteger(column);
    case ValueType::real: return statement.columnReal(column);
    // Any integer but 0 reads as true.
    case ValueType::boolean: return statement.columnInteger(column) != 0;
    }
    return FieldValue{};
}

} // namespace quillotte::SqlText
