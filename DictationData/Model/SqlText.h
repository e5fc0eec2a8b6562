#pragma once

#include "DictationData/Model/EntitySchema.h"
#include "DictationData/Model/FieldValue.h"

#include <string>
#include <string_view>

namespace quillotte {

class SqliteStatement;

// SQL text of the store, built only from the schema's own names (class and
// field names, which are identifiers), never from values.
namespace SqlText {

// The name in double quotes. Asserts that it is an identifier.
std::string quoted(std::string_view identifier);
// "schema"."Entity"
std::string table(std::string_view schemaName, const EntitySchema& entity);
std::string columnType(const FieldDescription& field);

// Whether a field is kept in a column of its class's table (every field but
// the to-many side of a relationship).
inline bool hasColumn(const FieldDescription& field) { return !field.isToMany(); }

// The name of the key column every table has.
inline constexpr std::string_view keyColumn = "_pk";

void bind(SqliteStatement& statement, int index, const FieldValue& value);
FieldValue read(const SqliteStatement& statement, int column, const FieldDescription& field);

} // namespace SqlText

} // namespace quillotte
