/*
 * Declares the columns of a per-application row, with an index on bundleIdentifier, and fills in a
 * new one.
 */
#include "DictationData/Models/AppStyleOverride.h"

namespace quillotte {

const EntitySchema& AppStyleOverride::entity() {
    // Built once, on the first call. The order of the list matters: each entry's place matches the
    // index of its Field in the class, so blocksInsertion, fifth here, is Field 4.
    static const EntitySchema entity{
        "AppStyleOverride",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::text("bundleIdentifier"),
                schema::text("toneProfileRawValue"),
                schema::boolean("isEnabled", true),
                schema::boolean("blocksInsertion", false),
                schema::date("createdAt"),
                schema::date("modifiedAt"),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"bundleIdentifier"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<AppStyleOverride>(row); },
    };
    return entity;
}

// Leaves the writing kind, both switches and schemaVersion unset.
AppStyleOverride::AppStyleOverride(Uuid identifierValue, std::string bundleIdentifierValue, Date createdAtValue) {
    set(identifier, identifierValue);
    set(bundleIdentifier, std::move(bundleIdentifierValue));
    set(createdAt, createdAtValue);
    set(modifiedAt, createdAtValue);
}

} // namespace quillotte
