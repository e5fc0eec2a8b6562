#pragma once

#include "DictationData/Model/EntitySchema.h"

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace quillotte {

struct SchemaVersion {
    std::int64_t major = 1;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    std::string text() const; // "1.0.0"
    friend bool operator==(const SchemaVersion&, const SchemaVersion&) = default;
    friend auto operator<=>(const SchemaVersion&, const SchemaVersion&) = default;
};

// The model classes of a store, in order, with the schema's version.
struct Schema {
    std::vector<const EntitySchema*> entities;
    SchemaVersion version;

    const EntitySchema* entityNamed(std::string_view name) const;
};

} // namespace quillotte
