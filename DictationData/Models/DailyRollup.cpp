/*
 * Declares the columns of one day's totals, indexed by dayKey, and starts a new row for a day.
 */
#include "DictationData/Models/DailyRollup.h"

namespace quillotte {

const EntitySchema& DailyRollup::entity() {
    // The first call builds this and later ones share it. Places match the Field indexes, so
    // computedAt, eleventh here, is Field 10.
    static const EntitySchema entity{
        "DailyRollup",
        SchemaMetadata{
            {
                schema::text("dayKey"),
                schema::timeZoneIdentifier("timeZoneIdentifier"),
                schema::text("deviceName"),
                schema::integer("dictationCount"),
                schema::integer("insertedWordCount"),
                schema::integer("speechDurationMilliseconds"),
                schema::integer("rawFallbackCount"),
                schema::integer("correctedCount"),
                schema::integer("wordsCorrectedCount"),
                schema::integer("dictionaryFixCount"),
                schema::date("computedAt"),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"dayKey"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<DailyRollup>(row); },
    };
    return entity;
}

// Sets the day and its time zone only; the device name, the totals and computedAt are left for the
// caller to fill in.
DailyRollup::DailyRollup(std::string dayKeyValue, std::string timeZoneIdentifierValue) {
    set(dayKey, std::move(dayKeyValue));
    set(timeZoneIdentifier, std::move(timeZoneIdentifierValue));
}

} // namespace quillotte
