/*
 * Describes how the speaker profile is stored and starts a new one from an identifier and a
 * generation date.
 */
#include "DictationData/Models/SpeakerProfile.h"

namespace quillotte {

// Only the description itself is marked encrypted; the counts and the device name are not.
// Positions must match the Field indexes, so text stays second and schemaVersion eighth.
const EntitySchema& SpeakerProfile::entity() {
    static const EntitySchema entity{
        "SpeakerProfile",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::text("text", "", schema::Mirror::encrypted),
                schema::date("generatedAt"),
                schema::integer("sourceSessionCount"),
                schema::integer("sourceCorrectionCount"),
                schema::integer("estimatedTokens"),
                schema::text("sourceDeviceName"),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"generatedAt"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<SpeakerProfile>(row); },
    };
    return entity;
}

SpeakerProfile::SpeakerProfile(Uuid identifierValue, Date generatedAtValue) {
    set(identifier, identifierValue);
    set(generatedAt, generatedAtValue);
}

} // namespace quillotte
