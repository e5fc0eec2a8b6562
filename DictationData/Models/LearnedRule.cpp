/*
 * Stores a learned correction and converts between its raw columns and the typed values callers
 * work with. Kind and state are kept as text and the evidence as three counters; each has a getter
 * that builds the typed value and a setter that writes it back. The header's modify templates
 * chain the two around a callback.
 */
#include "DictationData/Models/LearnedRule.h"

#include "DictationData/Models/LearnedRuleExample.h"

namespace quillotte {

// The last entry, examples, is a relationship rather than a column and still takes an index, 15.
// Its target and inverse names must agree with the "rule" entry in LearnedRuleExample's schema,
// which points back here; the strings are not checked by the compiler.
const EntitySchema& LearnedRule::entity() {
    static const EntitySchema entity{
        "LearnedRule",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::text("beforeText", "", schema::Mirror::encrypted),
                schema::text("afterText", "", schema::Mirror::encrypted),
                schema::text("kindRawValue", "recognitionFix"),
                schema::text("stateRawValue"),
                schema::integer("occurrences"),
                schema::integer("distinctSessions"),
                schema::integer("reversals"),
                schema::optionalUuid("lastSessionIdentifier"),
                schema::text("sourceDeviceName"),
                schema::boolean("isUserAdded", false),
                schema::boolean("isMinedFromHistory", false),
                schema::date("createdAt"),
                schema::date("modifiedAt"),
                schema::schemaVersion(),
                schema::toMany("examples", "LearnedRuleExample", "rule", DeleteRule::cascade),
            },
            IndexDeclaration{{"stateRawValue", "modifiedAt"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<LearnedRule>(row); },
    };
    return entity;
}

LearnedRule::LearnedRule(Uuid identifierValue, std::string beforeTextValue, std::string afterTextValue,
                         Date createdAtValue) {
    set(identifier, identifierValue);
    set(beforeText, std::move(beforeTextValue));
    set(afterText, std::move(afterTextValue));
    set(createdAt, createdAtValue);
    set(modifiedAt, createdAtValue);
}

// The fallback equals the schema's default text for this field. Because modifyKind reads through
// here and then writes, it replaces unrecognised text with a known kind even if the callback
// changes nothing.
CorrectionKind LearnedRule::kind() const {
    return fromRawValue<CorrectionKind>(get(kindRawValue)).value_or(CorrectionKind::recognitionFix);
}

void LearnedRule::setKind(CorrectionKind value) { set(kindRawValue, std::string(rawValue(value))); }

std::optional<LearnedRuleState> LearnedRule::state() const { return fromRawValue<LearnedRuleState>(get(stateRawValue)); }

// No state is written as empty text, which is also what the schema declares as the default.
void LearnedRule::setState(std::optional<LearnedRuleState> value) {
    set(stateRawValue, value ? std::string(rawValue(*value)) : std::string());
}

// Values go in by position, and all three counters share a type, so swapping two would still
// compile. Counters of 5, 2 and 1 mean five occurrences, two distinct sessions and one reversal.
RuleEvidence LearnedRule::evidence() const {
    return RuleEvidence{get(occurrences), get(distinctSessions), get(reversals)};
}

void LearnedRule::setEvidence(const RuleEvidence& value) {
    set(occurrences, value.occurrences);
    set(distinctSessions, value.distinctSessions);
    set(reversals, value.reversals);
}

} // namespace quillotte
