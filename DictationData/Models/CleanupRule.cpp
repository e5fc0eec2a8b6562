/*
 * Declares the columns of a clean-up rule row, indexed by subject and then order, fills in a new
 * one and tells own rules from built-in ones.
 */
#include "DictationData/Models/CleanupRule.h"

namespace quillotte {

const EntitySchema& CleanupRule::entity() {
    // Entries stand in the order of the Field indexes: order is sixth here and Field 5, so a
    // column put in between moves both.
    static const EntitySchema entity{
        "CleanupRule",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::text("subjectKey", "normalRules"),
                schema::text("builtInKey"),
                schema::text("text", "", schema::Mirror::encrypted),
                schema::boolean("isEnabled", true),
                schema::integer("order"),
                schema::date("createdAt"),
                schema::date("modifiedAt"),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"subjectKey", "order"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<CleanupRule>(row); },
    };
    return entity;
}

// Sets every column but schemaVersion, so the caller states even isEnabled, whose declared default
// is true.
CleanupRule::CleanupRule(Uuid identifierValue, std::string subjectKeyValue, std::string builtInKeyValue,
                         std::string textValue, bool isEnabledValue, std::int64_t orderValue, Date createdAtValue) {
    set(identifier, identifierValue);
    set(subjectKey, std::move(subjectKeyValue));
    set(builtInKey, std::move(builtInKeyValue));
    set(text, std::move(textValue));
    set(isEnabled, isEnabledValue);
    set(order, orderValue);
    set(createdAt, createdAtValue);
    set(modifiedAt, createdAtValue);
}

// Judged by builtInKey alone: a row with empty text still counts as an own rule.
bool CleanupRule::isOwnRule() const { return get(builtInKey).empty(); }

} // namespace quillotte
