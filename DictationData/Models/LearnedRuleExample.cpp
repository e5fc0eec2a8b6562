/*
 * Describes how one example of a learned rule is stored, along with its link back to the rule. A
 * new example is given only an identifier and a capture date here; the spans, the context and the
 * rule are set afterwards by whoever creates it.
 */
#include "DictationData/Models/LearnedRuleExample.h"

#include "DictationData/Models/LearnedRule.h"

namespace quillotte {

// The entry for rule comes last to match its index, 7, and mirrors the "examples" entry of
// LearnedRule. Renaming either side means changing the strings in both schemas. No index is
// declared for this entity.
const EntitySchema& LearnedRuleExample::entity() {
    static const EntitySchema entity{
        "LearnedRuleExample",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::text("beforeSpan", "", schema::Mirror::encrypted),
                schema::text("afterSpan", "", schema::Mirror::encrypted),
                schema::text("leadingContext", "", schema::Mirror::encrypted),
                schema::text("trailingContext", "", schema::Mirror::encrypted),
                schema::date("capturedAt"),
                schema::schemaVersion(),
                // Our own model layer has no implied inverse: the entry names its
                // target and inverse, with the default delete rule, nullify.
                schema::toOne("rule", "LearnedRule", "examples"),
            },
            std::nullopt,
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<LearnedRuleExample>(row); },
    };
    return entity;
}

LearnedRuleExample::LearnedRuleExample(Uuid identifierValue, Date capturedAtValue) {
    set(identifier, identifierValue);
    set(capturedAt, capturedAtValue);
}

} // namespace quillotte
