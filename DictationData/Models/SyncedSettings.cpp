/*
 * Stores the shared settings and turns two of them, tone and retention, from raw text into enum
 * values and back. Text that names no known value reads as a fixed fallback, so callers get a
 * usable setting whatever the row holds.
 */
#include "DictationData/Models/SyncedSettings.h"

namespace quillotte {

// The defaults "prose" and "thirtyDays" are repeated as enum fallbacks in toneProfile and
// retention; changing one without the other would make a new row and an unreadable one behave
// differently.
const EntitySchema& SyncedSettings::entity() {
    static const EntitySchema entity{
        "SyncedSettings",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::text("toneProfileRawValue", "prose"),
                schema::boolean("appAwareTone", true),
                schema::boolean("addsPunctuation", true),
                schema::text("retentionRawValue", "thirtyDays"),
                schema::boolean("learnFromMyEdits", true),
                schema::integer("typingBaselineWordsPerMinute", 40),
                schema::date("updatedAt"),
                schema::text("sourceDeviceName"),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"updatedAt"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<SyncedSettings>(row); },
    };
    return entity;
}

SyncedSettings::SyncedSettings(Uuid identifierValue, Date updatedAtValue) {
    set(identifier, identifierValue);
    set(updatedAt, updatedAtValue);
}

AppCategory SyncedSettings::toneProfile() const {
    return appCategoryFromStoredRawValue(get(toneProfileRawValue)).value_or(AppCategory::prose);
}

// Also the last step of modifyToneProfile, which therefore stores the prose fallback over
// unrecognised text even when its callback does nothing.
void SyncedSettings::setToneProfile(AppCategory value) { set(toneProfileRawValue, std::string(rawValue(value))); }

RetentionPreset SyncedSettings::retention() const {
    return fromRawValue<RetentionPreset>(get(retentionRawValue)).value_or(RetentionPreset::thirtyDays);
}

void SyncedSettings::setRetention(RetentionPreset value) { set(retentionRawValue, std::string(rawValue(value))); }

} // namespace quillotte
