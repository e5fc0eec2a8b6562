#pragma once

#include "DictationData/Model/EntitySchema.h"
#include "DictationData/Model/Field.h"
#include "DictationData/Model/PersistentModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

// One finished dictation in the history: what was heard, what clean-up made
// of it, what was typed and what the user later changed it to, with the
// stages' timings, the engines and the counts. In the synced configuration.
class Dictation final : public Model<Dictation> {
public:
    static constexpr Field<Dictation, Uuid> identifier{0};
    static constexpr Field<Dictation, Date> createdAt{1};
    static constexpr Field<Dictation, std::string> dayKey{2};
    static constexpr Field<Dictation, std::string> timeZoneIdentifier{3};
    static constexpr Field<Dictation, std::string> rawTranscript{4};
    static constexpr Field<Dictation, std::string> cleanedText{5};
    static constexpr Field<Dictation, std::string> insertedText{6};
    static constexpr Field<Dictation, std::string> finalText{7};
    static constexpr Field<Dictation, std::optional<Date>> finalTextUpdatedAt{8};
    static constexpr Field<Dictation, bool> wasRawFallback{9};
    static constexpr Field<Dictation, std::string> rejectionReason{10};
    static constexpr Field<Dictation, std::string> speechEngineIdentifier{11};
    static constexpr Field<Dictation, std::string> speechModelBuild{12};
    static constexpr Field<Dictation, std::string> cleanupEngineIdentifier{13};
    static constexpr Field<Dictation, std::string> cleanupModelBuild{14};
    static constexpr Field<Dictation, std::string> insertionStrategy{15};
    static constexpr Field<Dictation, std::string> targetBundleIdentifier{16};
    static constexpr Field<Dictation, std::string> appCategory{17};
    static constexpr Field<Dictation, std::int64_t> insertedWordCount{18};
    static constexpr Field<Dictation, std::int64_t> holdDurationMilliseconds{19};
    static constexpr Field<Dictation, std::int64_t> speechDurationMilliseconds{20};
    static constexpr Field<Dictation, std::int64_t> transcriptionMilliseconds{21};
    static constexpr Field<Dictation, std::int64_t> cleanupMilliseconds{22};
    static constexpr Field<Dictation, std::int64_t> insertionMilliseconds{23};
    static constexpr Field<Dictation, double> wordsPerMinute{24};
    static constexpr Field<Dictation, std::int64_t> wordsCorrectedCount{25};
    static constexpr Field<Dictation, std::int64_t> dictionaryFixCount{26};
    static constexpr Field<Dictation, std::string> sourceDeviceName{27};
    static constexpr Field<Dictation, std::int64_t> schemaVersion{28};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    // Every other field at its default; the caller supplies the day key and
    // the time zone's identifier.
    Dictation(Uuid identifierValue, Date createdAtValue, std::string dayKeyValue, std::string timeZoneIdentifierValue);
    explicit Dictation(FetchedRow row) : Model(row) {}

    // finalText when it is not empty (no trimming), else insertedText.
    std::string currentText() const;
    // Whether the user's own edit was ever recorded (finalTextUpdatedAt is set).
    bool wasCorrected() const;
};

} // namespace quillotte
