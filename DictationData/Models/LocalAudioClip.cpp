/*
 * Describes the stored measurements of an audio clip and starts new clips from an identifier and a
 * recording date.
 */
#include "DictationData/Models/LocalAudioClip.h"

namespace quillotte {

// Entry order must match the Field indexes, 0 to 7. The dictation is referred to by an optional
// identifier, not a relationship, so this schema declares no delete rule between the two.
const EntitySchema& LocalAudioClip::entity() {
    static const EntitySchema entity{
        "LocalAudioClip",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::date("recordedAt"),
                schema::integer("durationMilliseconds"),
                schema::integer("byteCount"),
                schema::real("sampleRate"),
                schema::optionalUuid("dictationIdentifier"),
                schema::boolean("wasCorrected", false),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"recordedAt"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<LocalAudioClip>(row); },
    };
    return entity;
}

LocalAudioClip::LocalAudioClip(Uuid identifierValue, Date recordedAtValue) {
    set(identifier, identifierValue);
    set(recordedAt, recordedAtValue);
}

} // namespace quillotte
