#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Text/CanonicalEquality.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The insights facts a voice summary is written from.
struct VoiceSummaryInput {
    // As shown, most used first.
    std::vector<std::string> appNames;
    // Dictations per application, by position in appNames.
    std::vector<std::int64_t> appCounts;
    std::int64_t totalWords = 0;
    std::int64_t dictationCount = 0;
    std::int64_t currentStreak = 0;
    std::optional<std::int64_t> medianWordsPerMinute;
    // 0 to 23.
    std::optional<std::int64_t> peakHour;
    std::optional<std::string> mostUsedWord;
    std::optional<std::string> mostCorrectedWord;

    // "morning" (5-11), "afternoon" (12-16), "evening" (17-21), "night"
    // (every other hour), or "no usual time" without a peak hour.
    std::string timeOfDay() const;

    friend bool operator==(const VoiceSummaryInput& a, const VoiceSummaryInput& b) {
        return canonicallyEqualList(a.appNames, b.appNames) && a.appCounts == b.appCounts &&
               a.totalWords == b.totalWords && a.dictationCount == b.dictationCount &&
               a.currentStreak == b.currentStreak && a.medianWordsPerMinute == b.medianWordsPerMinute &&
               a.peakHour == b.peakHour && canonicallyEqualOptional(a.mostUsedWord, b.mostUsedWord) &&
               canonicallyEqualOptional(a.mostCorrectedWord, b.mostCorrectedWord);
    }
};

// A written voice summary, and whether the language model (rather than the
// template) wrote it.
struct VoiceSummary {
    std::string text;
    bool isFromModel = false;
    Date generatedAt;

    friend bool operator==(const VoiceSummary& a, const VoiceSummary& b) {
        return canonicallyEqual(a.text, b.text) && a.isFromModel == b.isFromModel && a.generatedAt == b.generatedAt;
    }
};

// The record the language model fills in (structured generation). Each field
// goes to the model with its description as its guide.
struct VoiceSummaryDraft {
    std::string topAppName;
    // Asked for, then ignored.
    std::string timeOfDay;
    std::string summary;

    struct Field {
        std::string_view name;
        std::string_view description;
    };
    static constexpr std::array<Field, 3> schema{{
        {"topAppName",
         "The one app name the person dictates into most. Copy it exactly from the list, character for character."},
        {"timeOfDay", "When they dictate most. One word: morning, afternoon, evening or night."},
        {"summary",
         "Two or three short sentences describing how this person dictates, using only the facts given. No new "
         "facts, no praise, no advice."},
    }};

    friend bool operator==(const VoiceSummaryDraft& a, const VoiceSummaryDraft& b) {
        return canonicallyEqual(a.topAppName, b.topAppName) && canonicallyEqual(a.timeOfDay, b.timeOfDay) &&
               canonicallyEqual(a.summary, b.summary);
    }
};

} // namespace quillotte
