/*
 * Keeps the synced settings as a single row. Reading always ends with a stored row or an error: it
 * creates one when the store is empty and trims extras when there are several. Writing swaps the
 * whole row for a new one built from the record, instead of editing fields in place.
 */
#include "DictationData/Personalization/SyncedSettingsRows.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/SyncedSettings.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"

namespace quillotte {

tl::expected<SyncedSettingsRecord, AnyError> SyncedSettingsRows::current(ModelContext& context, Date now) {
    FetchDescriptor<SyncedSettings> newestFirst;
    // Sorting newest first is what makes rows->front() the row to keep.
    newestFirst.sortBy.emplace_back(SyncedSettings::updatedAt, SortOrder::reverse);
    auto rows = context.fetch(newestFirst);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    if (rows->empty()) {
        // The defaults are saved, not just returned, so the next call finds this row instead of
        // making another with a new identifier.
        auto row = std::make_shared<SyncedSettings>(Uuid::random(), now);
        context.insert(row);
        if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
        return PersonalRecordMapping::record(*row);
    }
    // Saves only when there was something to delete; a lone row is read without a write.
    if (rows->size() > 1) {
        for (std::size_t i = 1; i < rows->size(); ++i) context.remove((*rows)[i]);
        if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    }
    return PersonalRecordMapping::record(*rows->front());
}

tl::expected<SyncedSettingsRecord, AnyError> SyncedSettingsRows::replace(ModelContext& context,
                                                                         const SyncedSettingsRecord& settings,
                                                                         const std::string& deviceName, Date date) {
    // Clears the old rows before the insert below, so the new row is not among those removed.
    if (auto removed = context.removeAll<SyncedSettings>(); !removed) return tl::unexpected(AnyError(removed.error()));
    // A new identifier is drawn on each replacement, so it cannot serve as a lasting reference to
    // the settings.
    auto row = std::make_shared<SyncedSettings>(Uuid::random(), date);
    row->setToneProfile(settings.toneProfile);
    row->set(SyncedSettings::appAwareTone, settings.appAwareTone);
    row->set(SyncedSettings::addsPunctuation, settings.addsPunctuation);
    row->setRetention(settings.retention);
    row->set(SyncedSettings::learnFromMyEdits, settings.learnFromMyEdits);
    row->set(SyncedSettings::typingBaselineWordsPerMinute, settings.typingBaselineWordsPerMinute);
    row->set(SyncedSettings::sourceDeviceName, deviceName);
    context.insert(row);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return PersonalRecordMapping::record(*row);
}

} // namespace quillotte
