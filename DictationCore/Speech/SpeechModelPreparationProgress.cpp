/*
 * Derives the end, elapsed and remaining time and the fraction from the start and estimate,
 * against a date the caller passes in.
 */
#include "DictationCore/Speech/SpeechModelPreparationProgress.h"

#include <algorithm>

namespace quillotte {

namespace {

Duration between(SpeechModelPreparationProgress::Date from, SpeechModelPreparationProgress::Date to) {
    return nanoseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count());
}

} // namespace

SpeechModelPreparationProgress::Date SpeechModelPreparationProgress::expectedEnd() const {
    return startedAt + std::chrono::duration_cast<Date::duration>(std::chrono::nanoseconds(wholeNanoseconds(estimate)));
}

// A wall clock set back before the start gives a negative span, which becomes zero.
Duration SpeechModelPreparationProgress::elapsed(Date now) const { return std::max(between(startedAt, now), Duration{}); }

Duration SpeechModelPreparationProgress::remaining(Date now) const {
    return std::max(between(now, expectedEnd()), Duration{});
}

double SpeechModelPreparationProgress::fraction(Date now) const {
    if (estimate <= Duration{}) return 0;
    // With a 25 s estimate, 10 s gives 0.4; 24 s gives 0.96, held at 0.95.
    const double ratio = toSeconds(between(startedAt, now)) / toSeconds(estimate);
    return std::clamp(ratio, 0.0, 0.95);
}

} // namespace quillotte
