#pragma once

#include "DictationCore/Insights/Apps/AppGroupShare.h"
#include "DictationCore/Insights/Voice/PhraseCount.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The facts the voice card describes the user by.
struct VoiceProfileInput {
    std::int64_t totalWords = 0;
    std::int64_t totalDictations = 0;
    std::int64_t currentStreak = 0;
    std::optional<std::int64_t> medianWordsPerMinute;
    std::optional<std::int64_t> peakHour;    // 0-23
    std::optional<std::int64_t> peakWeekday; // 1 = Sunday ... 7 = Saturday
    std::vector<AppGroupShare> categoryShares; // the first is the group dictated into most
    std::optional<std::int64_t> medianWordsPerDictation;
    std::int64_t fixesMade = 0;
    std::optional<std::string> mostUsedWord;
    std::optional<std::string> mostCorrectedWord;
    std::optional<std::string> topAppName;
    std::optional<PhraseCount> catchphrase;

    static VoiceProfileInput empty() { return {}; }

    // The share of the first entry of that writing kind; 0 without one.
    double share(AppCategory category) const;
    // fixesMade / totalWords x 100; 0 when totalWords is below 1.
    double fixesPerHundredWords() const;

    friend bool operator==(const VoiceProfileInput& a, const VoiceProfileInput& b);
};

} // namespace quillotte
