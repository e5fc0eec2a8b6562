/*
 * Builds the per-dictation record that the statistics read and compares two such records. The
 * moment of dictation is reduced to a day and an hour in the given zone, so later grouping needs
 * no time zone.
 */
#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

SessionSummary SessionSummary::make(Date createdAt, const TimeZone& zone, std::string bundleIdentifier,
                                    std::int64_t insertedWordCount, std::optional<double> wordsPerMinute,
                                    std::int64_t wordsCorrected, std::int64_t dictionaryFixes, bool wasCorrected,
                                    std::int64_t correctionErrors, std::int64_t correctionReferenceWords) {
    const Calendar calendar = Calendar::gregorian(zone);
    const auto fields = calendar.fields(createdAt);
    // The values are matched to the fields by position, so they must follow the declaration order
    // in the struct; swapping two neighbouring counts would still compile. If the calendar yields
    // no fields, the hour becomes 0.
    return SessionSummary{DayKey::make(createdAt, zone, calendar),
                          fields ? fields->hour : 0,
                          std::move(bundleIdentifier),
                          insertedWordCount,
                          wordsPerMinute,
                          wordsCorrected,
                          dictionaryFixes,
                          wasCorrected,
                          correctionErrors,
                          correctionReferenceWords};
}

bool operator==(const SessionSummary& a, const SessionSummary& b) {
    // Two absent speeds are equal, while an absent one differs from any present one.
    return a.dayKey == b.dayKey && a.hourOfDay == b.hourOfDay &&
           canonicallyEqual(a.bundleIdentifier, b.bundleIdentifier) && a.insertedWordCount == b.insertedWordCount &&
           a.wordsPerMinute == b.wordsPerMinute && a.wordsCorrected == b.wordsCorrected &&
           a.dictionaryFixes == b.dictionaryFixes && a.wasCorrected == b.wasCorrected &&
           a.correctionErrors == b.correctionErrors && a.correctionReferenceWords == b.correctionReferenceWords;
}

} // namespace quillotte
