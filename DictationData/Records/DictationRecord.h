#pragma once

#include "DictationData/Records/RecordDateCoding.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Uuid.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace quillotte {

// A copy of one stored dictation, field for field: what every read of the
// history hands out. A copy does not follow later changes of the row.
struct DictationRecord {
    Uuid identifier;
    Date createdAt;
    // "YYYY-MM-DD" of createdAt in the dictation's own time zone.
    std::string dayKey;
    std::string timeZoneIdentifier;
    std::string rawTranscript;
    std::string cleanedText;
    std::string insertedText;
    // Empty until the user's correction is applied.
    std::string finalText;
    std::optional<Date> finalTextUpdatedAt;
    std::string targetBundleIdentifier;
    std::string appCategory;
    std::int64_t insertedWordCount = 0;
    double wordsPerMinute = 0;
    std::int64_t holdDurationMilliseconds = 0;
    std::int64_t speechDurationMilliseconds = 0;
    std::int64_t transcriptionMilliseconds = 0;
    std::int64_t cleanupMilliseconds = 0;
    std::int64_t insertionMilliseconds = 0;
    std::string speechEngineIdentifier;
    std::string speechModelBuild;
    std::string cleanupEngineIdentifier;
    std::string cleanupModelBuild;
    std::string insertionStrategy;
    bool wasRawFallback = false;
    std::string rejectionReason;
    std::int64_t wordsCorrectedCount = 0;
    std::int64_t dictionaryFixCount = 0;
    std::string sourceDeviceName;
    std::int64_t schemaVersion = 1;

    const Uuid& id() const { return identifier; }
    // A correction was applied (finalTextUpdatedAt is present), whatever finalText holds.
    bool wasCorrected() const { return finalTextUpdatedAt.has_value(); }
    // What the dictation says now: the final text once a correction was
    // applied (empty when the user deleted the text), else the inserted text.
    const std::string& currentText() const { return wasCorrected() ? finalText : insertedText; }

    // One key per field, named as the field, in declaration order;
    // finalTextUpdatedAt only when present.
    nlohmann::ordered_json encoded(RecordDateCoding dates = RecordDateCoding::referenceSeconds) const;
    // Every key is required but finalTextUpdatedAt, which may also be null;
    // other keys are ignored. Errors: keyNotFound naming the key,
    // typeMismatch for a value of another type, dataCorrupted for an
    // identifier that is no UUID or a date text that is not ISO 8601.
    [[nodiscard]] static tl::expected<DictationRecord, DecodingError> decoded(
        const nlohmann::ordered_json& json, RecordDateCoding dates = RecordDateCoding::referenceSeconds);

    // Texts compare under canonical equivalence; dates and speeds exactly.
    friend bool operator==(const DictationRecord& a, const DictationRecord& b);
};

} // namespace quillotte
