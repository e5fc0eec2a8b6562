#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Concurrency/Instant.h"
#include "DictationCore/Support/Duration.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationCore/Text/Snippets/SnippetPlaceholder.h"
#include "ZudavavozIze/Session/PersonalizationSnapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The coordinator's record of the running dictation: opened when capture
// begins, filled in by each stage and read by the history record.
struct ActiveSession {
    Instant startedAt;
    // When the session entered transcribing.
    std::optional<Instant> keyUpAt;
    // The target application; empty when there was none.
    std::string bundleIdentifier;
    // The writing kind the dictation is cleaned with: the application's, or
    // the one chosen for this dictation.
    AppCategory appCategory = AppCategory::prose;
    // The speech engine writes its own marks (question marks among them).
    bool transcriptHasPunctuation = false;
    PersonalizationSnapshot personalization;
    std::vector<SnippetPlaceholder> placeholders;
    std::string rawTranscript;
    std::string cleanedText;
    std::string insertedText;
    std::optional<Duration> speechDuration;
    Duration transcriptionDuration{};
    Duration cleanupDuration{};
    Duration insertionDuration{};
    std::int64_t dictionaryFixCount = 0;
    bool wasRawFallback = false;
    std::string rejectionReason;
    // The history row's identifier, chosen when the row is held before delivery.
    std::optional<Uuid> historyRow;
    std::string insertionStrategy;
    std::string speechModelBuild;
    std::string cleanupModelBuild;
    std::string cleanupEngineIdentifier;
    bool isLocked = false;
    std::optional<std::string> textBeforeCaret;
    std::optional<std::string> alreadyWritten;
    bool isStandaloneCommand = false;

    friend bool operator==(const ActiveSession&, const ActiveSession&) = default;
};

} // namespace quillotte
