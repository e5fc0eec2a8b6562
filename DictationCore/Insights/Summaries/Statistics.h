#pragma once

#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "DictationCore/Support/Duration.h"

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quillotte {

// Plain aggregations over session summaries and small numeric helpers. Pure
// functions: they read no clock, no settings and no store. Other headers add
// members to this namespace (app-group shares, words corrected, frequent words).
namespace Statistics {

// Corrected dictations a week needs before its error rate is shown.
inline constexpr std::int64_t minimumCorrectedSessionsPerWeek = 20;
// Days back from today over which the insights read corrected dictations.
inline constexpr std::int64_t correctionWindowDays = 90;

std::unordered_map<DayKey, std::int64_t> dictationCountByDay(std::span<const SessionSummary> summaries);
std::unordered_map<DayKey, std::int64_t> wordCountByDay(std::span<const SessionSummary> summaries);
std::int64_t totalWords(std::span<const SessionSummary> summaries);
std::unordered_set<DayKey> activeDays(std::span<const SessionSummary> summaries);
// The hour with the most dictations; the smaller hour on a tie.
std::optional<std::int64_t> busiestHour(std::span<const SessionSummary> summaries);
// The median of the last `count` speeds that are present.
std::optional<double> medianWordsPerMinute(std::span<const SessionSummary> summaries, std::int64_t count);
// Typing time minus dictating time, never below zero; none without words or speed.
std::optional<Duration> timeSaved(std::int64_t words, std::int64_t typingWordsPerMinute, double secondsDictating);

std::optional<double> median(std::vector<double> values);
// The median of the last `count` values (all when fewer); `count` below 0 counts as 0.
std::optional<double> recentMedian(std::int64_t count, std::span<const double> values);
// None when the duration is not positive.
std::optional<double> wordsPerMinute(std::int64_t words, Duration duration);
// The run of consecutive days ending today, or ending yesterday when today is not in the set.
std::int64_t currentRun(const std::unordered_set<DayKey>& days, const DayKey& today);
std::int64_t longestRun(const std::unordered_set<DayKey>& days);

// (current - previous) / previous as a whole percentage, halves away from
// zero; none when previous is below 1.
std::optional<std::int64_t> percentChange(std::int64_t current, std::int64_t previous);
// The weekday (1 = Sunday ... 7 = Saturday) with the most dictations; the smaller on a tie.
std::optional<std::int64_t> peakWeekday(std::span<const SessionSummary> summaries, const Calendar& calendar);
// The median inserted words per dictation, rounded half away from zero.
std::optional<std::int64_t> medianWordsPerDictation(std::span<const SessionSummary> summaries);

} // namespace Statistics

// A Gregorian calendar for the plain day walks that take no calendar of their
// own. Stepping whole days from noon does not depend on the zone.
const Calendar& dayWalkCalendar();

} // namespace quillotte
