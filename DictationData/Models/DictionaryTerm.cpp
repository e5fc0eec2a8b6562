/*
 * Describes how a dictionary entry is stored, starts new entries and works out the text an entry
 * writes. A new entry gets its identity, its two texts and one date for both timestamps; a stored
 * one comes back through the factory in the schema.
 */
#include "DictationData/Models/DictionaryTerm.h"

namespace quillotte {

// The order follows the Field indexes in the class, from identifier at 0 to schemaVersion at 11.
// Both isEnabled and allowsFuzzyMatch are declared with true as their default, the other flags
// with false.
const EntitySchema& DictionaryTerm::entity() {
    static const EntitySchema entity{
        "DictionaryTerm",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::text("term", "", schema::Mirror::encrypted),
                schema::text("replacement", "", schema::Mirror::encrypted),
                schema::text("pronunciation", "", schema::Mirror::encrypted),
                schema::boolean("isStarred", false),
                schema::integer("usageCount"),
                schema::boolean("isLearned", false),
                schema::boolean("isEnabled", true),
                schema::boolean("allowsFuzzyMatch", true),
                schema::date("createdAt"),
                schema::date("modifiedAt"),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"createdAt", "usageCount"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<DictionaryTerm>(row); },
    };
    return entity;
}

DictionaryTerm::DictionaryTerm(Uuid identifierValue, std::string termValue, std::string replacementValue,
                               Date createdAtValue) {
    set(identifier, identifierValue);
    set(term, std::move(termValue));
    set(replacement, std::move(replacementValue));
    set(createdAt, createdAtValue);
    set(modifiedAt, createdAtValue);
}

// For term "gonna" and replacement "going to" this gives "going to"; with an empty replacement it
// gives "gonna".
std::string DictionaryTerm::writtenForm() const {
    std::string written = get(replacement);
    if (!written.empty()) return written;
    return get(term);
}

} // namespace quillotte
