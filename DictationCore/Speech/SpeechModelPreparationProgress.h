#pragma once

#include "DictationCore/Speech/SpeechModelPreparationPlan.h"
#include "DictationCore/Support/Duration.h"

#include <chrono>

namespace quillotte {

// A model preparation that has started: kept by the composition root while a
// cold first load runs, and shown by the home panel. The derived values take
// the current wall-clock date.
struct SpeechModelPreparationProgress {
    using Date = std::chrono::system_clock::time_point;

    SpeechModelPreparationKind kind = SpeechModelPreparationKind::warm;
    Date startedAt{};
    Duration estimate{};

    SpeechModelPreparationProgress() = default;
    SpeechModelPreparationProgress(SpeechModelPreparationKind kind, Date startedAt, Duration estimate)
        : kind(kind), startedAt(startedAt), estimate(estimate) {}
    SpeechModelPreparationProgress(const SpeechModelPreparationPlan& plan, Date startedAt)
        : kind(plan.kind), startedAt(startedAt), estimate(plan.estimate) {}

    Date expectedEnd() const;
    // Never below zero.
    Duration elapsed(Date now) const;
    // Never below zero.
    Duration remaining(Date now) const;
    // Elapsed over estimate, in [0, 0.95] so a bar never shows done before
    // the engine is ready; 0 for an estimate of zero or less.
    double fraction(Date now) const;

    friend bool operator==(const SpeechModelPreparationProgress&, const SpeechModelPreparationProgress&) = default;
};

} // namespace quillotte
