/*
 * Ties the Dictation model to its stored form and picks which of its texts counts as current. The
 * schema lists the stored fields and carries a factory that turns a fetched row into a Dictation,
 * while the four-argument constructor starts a new one. Both give the same fields, which
 * currentText and wasCorrected read.
 */
#include "DictationData/Models/Dictation.h"

namespace quillotte {

// Entries pair with the class's Field indexes by position: finalText is Field 7 and stands eighth
// here. An entry put in the middle would shift every later one, so the header's numbers must
// change with it. Of the text entries, only the four holding dictated words are marked encrypted.
const EntitySchema& Dictation::entity() {
    // Built on the first call and kept until the program ends, so references to it or its metadata
    // stay valid.
    static const EntitySchema entity{
        "Dictation",
        SchemaMetadata{
            {
                schema::uuid("identifier"),
                schema::date("createdAt"),
                schema::text("dayKey"),
                schema::timeZoneIdentifier("timeZoneIdentifier"),
                schema::text("rawTranscript", "", schema::Mirror::encrypted),
                schema::text("cleanedText", "", schema::Mirror::encrypted),
                schema::text("insertedText", "", schema::Mirror::encrypted),
                schema::text("finalText", "", schema::Mirror::encrypted),
                schema::optionalDate("finalTextUpdatedAt"),
                schema::boolean("wasRawFallback", false),
                schema::text("rejectionReason"),
                schema::text("speechEngineIdentifier"),
                schema::text("speechModelBuild"),
                schema::text("cleanupEngineIdentifier"),
                schema::text("cleanupModelBuild"),
                schema::text("insertionStrategy"),
                schema::text("targetBundleIdentifier"),
                schema::text("appCategory"),
                schema::integer("insertedWordCount"),
                schema::integer("holdDurationMilliseconds"),
                schema::integer("speechDurationMilliseconds"),
                schema::integer("transcriptionMilliseconds"),
                schema::integer("cleanupMilliseconds"),
                schema::integer("insertionMilliseconds"),
                schema::real("wordsPerMinute"),
                schema::integer("wordsCorrectedCount"),
                schema::integer("dictionaryFixCount"),
                schema::text("sourceDeviceName"),
                schema::schemaVersion(),
            },
            IndexDeclaration{{"createdAt", "dayKey"}},
        },
        [](FetchedRow row) -> std::shared_ptr<PersistentModel> { return std::make_shared<Dictation>(row); },
    };
    return entity;
}

Dictation::Dictation(Uuid identifierValue, Date createdAtValue, std::string dayKeyValue,
                     std::string timeZoneIdentifierValue) {
    set(identifier, identifierValue);
    set(createdAt, createdAtValue);
    set(dayKey, std::move(dayKeyValue));
    set(timeZoneIdentifier, std::move(timeZoneIdentifierValue));
}

std::string Dictation::currentText() const {
    std::string text = get(finalText);
    if (!text.empty()) return text;
    return get(insertedText);
}

// Goes by the timestamp, not the text: with finalTextUpdatedAt set and finalText empty, this is
// true while currentText returns insertedText.
bool Dictation::wasCorrected() const { return get(finalTextUpdatedAt).has_value(); }

} // namespace quillotte
