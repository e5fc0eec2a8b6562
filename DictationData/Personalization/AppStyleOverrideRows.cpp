/*
 * Stores one style override per application, keyed by bundle identifier, and resolves which tone
 * applies to an application. Saving and resolving go through the same single-row lookup, so they
 * agree on what counts as an application's override. Listing turns rows into plain records, and
 * removal works on the identifier directly. Rows live in the caller's model context, and both
 * writes end by saving it.
 */
#include "DictationData/Personalization/AppStyleOverrideRows.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/AppStyleOverride.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"

#include "DictationCore/Apps/AppCatalog.h"
#include "DictationCore/Text/Collation.h"

#include <algorithm>

namespace quillotte {

namespace {

// Success has two forms here: a row, or a null pointer when no row matches. Callers therefore test
// the expected for an error first and the pointer second.
tl::expected<std::shared_ptr<AppStyleOverride>, AnyError> overrideFor(ModelContext& context,
                                                                      const std::string& bundleIdentifier) {
    FetchDescriptor<AppStyleOverride> descriptor;
    descriptor.predicate = AppStyleOverride::bundleIdentifier == bundleIdentifier;
    descriptor.fetchLimit = 1;
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    if (rows->empty()) return std::shared_ptr<AppStyleOverride>();
    return rows->front();
}

} // namespace

tl::expected<std::vector<AppStyleOverrideRecord>, AnyError> AppStyleOverrideRows::all(ModelContext& context) {
    auto rows = context.fetch<AppStyleOverride>();
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<AppStyleOverrideRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    // Sorting happens on the finished records because the order comes from the localized
    // comparison, not from a fetch descriptor. The stable sort leaves records that compare equal
    // in the order the fetch gave them.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return localizedStandardCompare(a.bundleIdentifier, b.bundleIdentifier) < 0;
    });
    return records;
}

// Updates the application's row if there is one and inserts a new one otherwise. An existing row
// keeps its identifier, which is returned, and for a new row the date is both the constructor's
// date and the modification time.
tl::expected<Uuid, AnyError> AppStyleOverrideRows::save(ModelContext& context, const std::string& bundleIdentifier,
                                                        const std::optional<AppCategory>& toneProfile, bool isEnabled,
                                                        bool blocksInsertion, Date date) {
    auto found = overrideFor(context, bundleIdentifier);
    if (!found) return tl::unexpected(found.error());
    std::shared_ptr<AppStyleOverride> row = *found;
    if (!row) {
        row = std::make_shared<AppStyleOverride>(Uuid::random(), bundleIdentifier, date);
        context.insert(row);
    }
    // A missing tone is stored as an empty string. It is written on each save, so saving without a
    // tone clears one chosen earlier while the other settings stay usable.
    row->set(AppStyleOverride::toneProfileRawValue, toneProfile ? std::string(caseName(*toneProfile)) : std::string());
    row->set(AppStyleOverride::isEnabled, isEnabled);
    row->set(AppStyleOverride::blocksInsertion, blocksInsertion);
    row->set(AppStyleOverride::modifiedAt, date);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return row->get(AppStyleOverride::identifier);
}

tl::expected<void, AnyError> AppStyleOverrideRows::remove(ModelContext& context, const std::string& bundleIdentifier) {
    if (auto removed = context.removeAll<AppStyleOverride>(AppStyleOverride::bundleIdentifier == bundleIdentifier);
        !removed)
        return tl::unexpected(AnyError(removed.error()));
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return {};
}

// Falls back to the catalogue in three cases: no override, a disabled one, or a stored tone that
// can't be read as a category. A failed fetch is returned as an error and does not fall back.
tl::expected<AppCategory, AnyError> AppStyleOverrideRows::toneProfile(ModelContext& context,
                                                                      const std::string& bundleIdentifier) {
    auto found = overrideFor(context, bundleIdentifier);
    if (!found) return tl::unexpected(found.error());
    if (*found && (*found)->get(AppStyleOverride::isEnabled))
        if (auto kind = appCategoryFromStoredRawValue((*found)->get(AppStyleOverride::toneProfileRawValue)))
            return *kind;
    return AppCatalog::category(bundleIdentifier);
}

} // namespace quillotte
