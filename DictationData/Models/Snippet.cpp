/*
 * Describes how a snippet is stored and starts new ones, with a single date serving as both
 * creation and modification time.
 */
#include "DictationData/Models/Snippet.h"

namespace quillotte {

// Trigger and expansion, the user's own words, are the two entries marked encrypted. The names in
// the index declaration are plain strings, so renaming createdAt or usageCount means changing them
// there too.
const EntitySchema& Snippet::entity() {
    static const EntitySchema entity{
        "Snippet",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::text("trigger", "", schema::Mirror::encrypted),
                schema::text("expansion", "", schema::Mirror::encrypted),
                schema::boolean("isEnabled", true),
                schema::integer("usageCount"),
                schema::date("createdAt"),
                schema::date("modifiedAt"),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"createdAt", "usageCount"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<Snippet>(row); },
    };
    return entity;
}

Snippet::Snippet(Uuid identifierValue, std::string triggerValue, std::string expansionValue, Date createdAtValue) {
    set(identifier, identifierValue);
    set(trigger, std::move(triggerValue));
    set(expansion, std::move(expansionValue));
    set(createdAt, createdAtValue);
    set(modifiedAt, createdAtValue);
}

} // namespace quillotte
