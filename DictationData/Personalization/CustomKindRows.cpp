/*
 * Lists, checks, saves, deletes and reorders the user's writing kinds. A change is meant to pass
 * refusal first, which looks only at the change itself; save then tests what depends on the stored
 * kinds, namely the mark and the number of kinds. Save does not repeat the length checks, so
 * callers must keep that order. The position written by reorder, or by save for a new kind, is
 * what the listing sorts by.
 */
#include "DictationData/Personalization/CustomKindRows.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/CustomKind.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Personalization/RowWithIdentifier.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Personalization/CustomKindLimits.h"
#include "DictationCore/Personalization/CustomKindMark.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include "Platform/Log/Logger.h"

#include <fmt/format.h>

#include <unordered_map>

namespace quillotte {

namespace {

AnyError refused(std::string message) { return AnyError(StoreError::refused(std::move(message))); }

// Each identifier's place in the list, from 0; a repeat keeps its first place.
std::unordered_map<Uuid, std::int64_t> identifierPositions(const std::vector<Uuid>& identifiers) {
    std::unordered_map<Uuid, std::int64_t> positions;
    // try_emplace leaves an existing entry alone, and a repeat still uses up its index. The list
    // A, B, A, C gives A 0, B 1 and C 3; the gap does no harm, since only the relative order
    // matters.
    for (std::size_t i = 0; i < identifiers.size(); ++i)
        positions.try_emplace(identifiers[i], static_cast<std::int64_t>(i));
    return positions;
}

} // namespace

tl::expected<std::vector<CustomKindRecord>, AnyError> CustomKindRows::all(ModelContext& context) {
    FetchDescriptor<CustomKind> descriptor;
    descriptor.sortBy.emplace_back(CustomKind::sortOrder);
    // Positions can coincide. With kinds at 0, 1 and 2, deleting the first leaves two, so the next
    // new kind also gets 2; creation time then decides between them.
    descriptor.sortBy.emplace_back(CustomKind::createdAt);
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<CustomKindRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    return records;
}

// Reports the first problem found, in the order empty name, long name, long rule. The name is
// measured after trimming, as save stores it, while rules are measured as given. The limits are
// inclusive: a name of exactly the maximum length passes.
std::optional<AnyError> CustomKindRows::refusal(const CustomKindChange& change) {
    const std::string name = trimmingWhiteSpaceAndNewlines(change.name);
    if (name.empty()) return refused("Give the kind a name.");
    if (static_cast<std::int64_t>(characterCount(name)) > CustomKindLimits::maximumNameLength)
        return AnyError(StoreError::tooLong("name", CustomKindLimits::maximumNameLength));
    for (const std::string& rule : change.rules)
        if (static_cast<std::int64_t>(characterCount(rule)) > CustomKindLimits::maximumRuleLength)
            return AnyError(StoreError::tooLong("rule", CustomKindLimits::maximumRuleLength));
    return std::nullopt;
}

// Fetches the kinds and compares identifiers in memory instead of using a predicate. Success with
// a null pointer means that no kind has the identifier.
tl::expected<std::shared_ptr<CustomKind>, AnyError> CustomKindRows::fetchCustomKind(ModelContext& context,
                                                                                    const Uuid& identifier) {
    auto all = context.fetch<CustomKind>();
    if (!all) return tl::unexpected(AnyError(all.error()));
    for (const auto& kind : *all)
        if (kind->get(CustomKind::identifier) == identifier) return kind;
    return std::shared_ptr<CustomKind>();
}

tl::expected<Uuid, AnyError> CustomKindRows::save(ModelContext& context, const CustomKindChange& change, Date date) {
    // Trimmed again because refusal only reports problems and does not hand back the cleaned name.
    const std::string name = trimmingWhiteSpaceAndNewlines(change.name);
    // A lookup that fails counts as no kind: the kind is then saved as new.
    std::shared_ptr<CustomKind> row;
    if (change.identifier)
        if (auto found = fetchCustomKind(context, *change.identifier)) row = *found;
    // Taken before a new kind is inserted. Both the mark comparison and the count below rely on
    // this list holding stored kinds only.
    auto all = context.fetch<CustomKind>();
    if (!all) return tl::unexpected(AnyError(all.error()));
    const std::string markRaw = change.markCategory ? std::string(caseName(*change.markCategory)) : std::string();
    const std::string markKey =
        CustomKindMark::key(markRaw, CustomKindMark::initialLetterForKind(change.initialLetter, name));
    // Disabled kinds are compared too, so a kind that is switched off still holds its mark. The
    // kind being edited is skipped, or it could never be saved with its mark unchanged.
    for (const auto& other : *all) {
        if (row && other->get(CustomKind::identifier) == row->get(CustomKind::identifier)) continue;
        if (other->markKey() == markKey)
            return tl::unexpected(
                refused(other->get(CustomKind::name) + " already uses that mark. Give this one a different letter."));
    }
    // The limit applies to new kinds only, so with the maximum already stored the existing ones
    // can still be edited.
    if (!row) {
        const auto count = static_cast<std::int64_t>(all->size());
        if (count >= CustomKindLimits::maximumKinds)
            return tl::unexpected(refused(fmt::format(
                "You already have {} kinds of your own. Delete one to make another.", CustomKindLimits::maximumKinds)));
        // The count doubles as the position: with three kinds stored, the new one gets 3. Later
        // edits leave the position alone.
        row = std::make_shared<CustomKind>(change.identifier.value_or(Uuid::random()), "", markRaw, "", count, date);
        context.insert(row);
    }
    row->set(CustomKind::name, name);
    row->set(CustomKind::markCategoryRawValue, markRaw);
    // Only the first character of the trimmed entry is kept, so " ab" is stored as "a". A blank
    // entry is stored as an empty string, not as a letter taken from the name.
    row->set(CustomKind::initialLetter,
             firstCharacter(trimmingWhiteSpaceAndNewlines(change.initialLetter)).value_or(""));
    row->setRules(change.rules);
    row->set(CustomKind::isEnabled, change.isEnabled);
    row->set(CustomKind::modifiedAt, date);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    platform::Logger("Personalization")
        .info("custom kind saved rules=%{public}ld", static_cast<std::int64_t>(row->rules().size()));
    return row->get(CustomKind::identifier);
}

tl::expected<void, AnyError> CustomKindRows::remove(ModelContext& context, const Uuid& identifier) {
    return deleteByIdentifier(context, fetchCustomKind(context, identifier));
}

// Kinds missing from the list keep their old position, and identifiers without a kind are ignored.
// To get a complete new order, callers should pass the whole list. The modification time is not
// changed.
tl::expected<void, AnyError> CustomKindRows::reorder(ModelContext& context, const std::vector<Uuid>& identifiers) {
    const std::unordered_map<Uuid, std::int64_t> positions = identifierPositions(identifiers);
    auto rows = context.fetch<CustomKind>();
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    for (const auto& row : *rows)
        if (auto at = positions.find(row->get(CustomKind::identifier)); at != positions.end())
            row->set(CustomKind::sortOrder, at->second);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return {};
}

} // namespace quillotte
