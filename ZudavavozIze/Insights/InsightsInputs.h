#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "DictationCore/Personalization/CorrectionSpan.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What the insights are computed from, read from the history in one go so
// that every figure counts the same dictations (time saved from another set
// of dictations than the words would be wrong): one summary per stored
// dictation (oldest first) with their summed speaking time, the corrections
// of the recent weeks, and the shown texts of the newest dictations for the
// word counts.
struct InsightsInputs {
    std::vector<SessionSummary> summaries;
    std::vector<CorrectionSpan> corrections;
    std::vector<std::string> texts;
    double speakingSeconds = 0;
};

// Why the inputs could not all be read. When the dictations were read and
// only the corrections failed, `dictations` holds the inputs read from them
// (without corrections).
struct InsightsReadError {
    std::string description;
    std::optional<InsightsInputs> dictations;
};

// Reads the inputs as of `now`, or says why they could not be read.
using InsightsReading = std::function<Task<tl::expected<InsightsInputs, InsightsReadError>>(Date now)>;

} // namespace quillotte
