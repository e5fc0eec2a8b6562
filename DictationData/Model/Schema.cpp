/*
 * Spells a version as dotted numbers and finds an entity by its exact, case-sensitive name, or
 * null when none matches.
 */
#include "DictationData/Model/Schema.h"

#include <fmt/format.h>

namespace quillotte {

std::string SchemaVersion::text() const { return fmt::format("{}.{}.{}", major, minor, patch); }

const EntitySchema* Schema::entityNamed(std::string_view name) const {
    for (const EntitySchema* entity : entities)
        if (entity->name == name) return entity;
    return nullptr;
}

} // namespace quillotte
