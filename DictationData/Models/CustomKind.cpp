/*
 * Declares the columns of a writing kind and converts between what they store, plain text, and
 * what callers use: a category, a list of rules, and a letter and key for the mark.
 */
#include "DictationData/Models/CustomKind.h"

#include "DictationCore/Personalization/CustomKindMark.h"
#include "DictationCore/Personalization/CustomKindRuleLines.h"

namespace quillotte {

const EntitySchema& CustomKind::entity() {
    // The places here match the Field indexes in the class: sortOrder is sixth and Field 5.
    static const EntitySchema entity{
        "CustomKind",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::text("name", "", schema::Mirror::encrypted),
                schema::text("markCategoryRawValue"),
                schema::text("initialLetter"),
                schema::text("ruleLines", "", schema::Mirror::encrypted),
                schema::integer("sortOrder"),
                schema::boolean("isEnabled", true),
                schema::date("createdAt"),
                schema::date("modifiedAt"),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"sortOrder", "createdAt"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<CustomKind>(row); },
    };
    return entity;
}

// ruleLines and isEnabled are not among the arguments and stay unset here; the rules are given
// afterwards through setRules.
CustomKind::CustomKind(Uuid identifierValue, std::string nameValue, std::string markCategoryRawValueValue,
                       std::string initialLetterValue, std::int64_t sortOrderValue, Date createdAtValue) {
    set(identifier, identifierValue);
    set(name, std::move(nameValue));
    set(markCategoryRawValue, std::move(markCategoryRawValueValue));
    set(initialLetter, std::move(initialLetterValue));
    set(sortOrder, sortOrderValue);
    set(createdAt, createdAtValue);
    set(modifiedAt, createdAtValue);
}

std::optional<AppCategory> CustomKind::markCategory() const {
    return appCategoryFromStoredRawValue(get(markCategoryRawValue));
}

// None is stored as empty text, which markCategory reads back as none.
void CustomKind::setMarkCategory(std::optional<AppCategory> value) {
    set(markCategoryRawValue, value ? std::string(rawValue(*value)) : std::string());
}

std::vector<std::string> CustomKind::rules() const { return CustomKindRuleLines::split(get(ruleLines)); }

// Replaces the whole list rather than adding to it; of thirteen rules that are not empty, the last
// is not stored.
void CustomKind::setRules(const std::vector<std::string>& value) { set(ruleLines, CustomKindRuleLines::join(value)); }

// Worked out from the letter and the name at each call and not written back, so the stored
// initialLetter may differ from it.
std::string CustomKind::normalizedInitialLetter() const {
    return CustomKindMark::initialLetterForKind(get(initialLetter), get(name));
}

// Takes the category's stored text, not the parsed kind, so text that markCategory reads as none
// still goes into the key.
std::string CustomKind::markKey() const { return CustomKindMark::key(get(markCategoryRawValue), normalizedInitialLetter()); }

} // namespace quillotte
