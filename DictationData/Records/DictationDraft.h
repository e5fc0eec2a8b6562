#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Support/Duration.h"
#include "DictationCore/Support/Uuid.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillotte {

// One finished dictation as the session hands it to the history store. The
// store derives the day, the word count and the speed when it records it.
struct DictationDraft {
    Uuid identifier;
    Date createdAt;
    TimeZone timeZone = TimeZone::utc();
    std::string rawTranscript;
    std::string cleanedText;
    std::string insertedText;
    std::string targetBundleIdentifier;
    std::string appCategory;
    Duration holdDuration{};
    // None when the session did not measure the speech.
    std::optional<Duration> speechDuration;
    Duration transcriptionDuration{};
    Duration cleanupDuration{};
    Duration insertionDuration{};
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

    // Texts compare under canonical equivalence.
    friend bool operator==(const DictationDraft& a, const DictationDraft& b);
};

} // namespace quillotte
