/*
 * Holds the synced settings as a plain value, with the defaults a new record starts from.
 */
#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationCore/Support/Uuid.h"

#include <cstdint>

namespace quillotte {

// The settings that travel between the user's devices.
struct SyncedSettingsRecord {
    Uuid identifier;
    AppCategory toneProfile = AppCategory::prose;
    bool appAwareTone = true;
    bool addsPunctuation = true;
    RetentionPreset retention = RetentionPreset::thirtyDays;
    bool learnFromMyEdits = true;
    std::int64_t typingBaselineWordsPerMinute = 40;
    Date updatedAt;

    // The identifier and updatedAt take part too, so two records with the same settings but
    // different update times are unequal.
    friend bool operator==(const SyncedSettingsRecord&, const SyncedSettingsRecord&) = default;
};

} // namespace quillotte
