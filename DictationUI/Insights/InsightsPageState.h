#pragma once

#include "DictationCore/Insights/Apps/AppUsageRow.h"
#include "DictationCore/Insights/Records/Milestone.h"
#include "DictationCore/Insights/Snapshot/InsightsSnapshot.h"
#include "DictationCore/Insights/Voice/VoiceProfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Everything the Insights page draws, taken from the insights model in one
// value: the page holds no statistics of its own.
struct InsightsPageState {
    InsightsSnapshot snapshot;
    std::vector<AppUsageRow> appRows;
    bool isLoading = false;
    bool hasLoaded = false;
    // A failed read says so: the empty state would report it as no history.
    std::optional<std::string> loadError;
    std::optional<Milestone> pendingMilestone;
    bool isAtRisk = false;
    std::int64_t typingBaseline = 40;
    std::string timeSavedExplanation;
    // "this Mac" would be untrue here.
    std::string privacyLine = "Your dictations stay on this computer.";
    // The names the empty sentences use: "the trigger key", "Right Alt and Shift".
    std::string triggerName = "the trigger key";
    std::string editChord = "the edit chord";
    // The voice tab.
    std::optional<VoiceProfile> voiceProfile;
    std::optional<std::string> voiceSummary;
    bool voiceSummaryIsFromModel = false;
    bool isGeneratingVoiceSummary = false;

    friend bool operator==(const InsightsPageState&, const InsightsPageState&) = default;
};

} // namespace quillotte
