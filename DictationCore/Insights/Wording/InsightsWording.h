#pragma once

#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Insights/Facts/InsightsMoment.h"
#include "DictationCore/Insights/Goals/DailyGoal.h"
#include "DictationCore/Insights/Records/Milestone.h"
#include "DictationCore/Insights/Voice/WordsEquivalent.h"
#include "DictationCore/Insights/Weeks/WeekTotals.h"
#include "DictationCore/Support/Duration.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The sentences of the insights: streaks, goals, weeks, milestones, the stat
// cards and the page's figure rows. Pure functions of the statistics' values;
// `locale` (an ICU or POSIX name, empty for the process's) decides grouping
// and the names of days and months. Any thread.
namespace InsightsWording {

std::string grouped(std::int64_t value, std::string_view locale);

std::string dictationCountPhrase(std::int64_t count, DailyGoal::Kind kind, std::string_view locale);
std::string streakTitle(const InsightsFacts& facts, std::string_view locale);
std::string streakRunLine(const InsightsFacts& facts, std::string_view locale);
std::string longestStreakLine(std::int64_t longest, std::string_view locale);
std::string goalProgressLine(const StreakSummary& streak, std::string_view locale);
std::optional<std::string> streakStatusSentence(const InsightsFacts& facts, bool atRisk, std::string_view locale);
std::string restDayCountdown(std::int64_t days);
std::string goalRowSpokenSummary(const InsightsFacts& facts, bool atRisk, std::string_view locale);
std::string weekComparisonLine(const WeeklyComparison& week, std::string_view locale);
std::string weekStripDayLabel(const WeekStripDay& day, const DailyGoal& goal, std::string_view locale);
std::string weekdayName(const DayKey& day, std::string_view locale);
std::optional<std::string> weekdayNameForNumber(std::int64_t weekday, std::string_view locale);
std::string hourLabel(std::int64_t hour, std::string_view locale);
// The hour from H to H + 1 in plain digits on the 24-hour clock: "13 to 14",
// "23 to 0".
std::string busiestHourText(std::int64_t hour);
std::optional<std::string> peakTimeLine(std::optional<std::int64_t> weekday, std::optional<std::int64_t> hour,
                                        std::optional<std::string> appName, std::string_view locale);
std::string shortDayLabel(const DayKey& day, std::string_view locale);
// Wide weekday, day number and wide month: "Monday, March 3".
std::string longDayLabel(const DayKey& day, std::string_view locale);
std::optional<std::string> nextStreakMilestoneLine(const InsightsFacts& facts);
std::string milestoneTitle(Milestone::Kind kind, std::int64_t value, std::string_view locale);
std::string milestoneSentence(Milestone::Kind kind, std::int64_t value, std::string_view locale);
// The sentence of a small celebration right after a dictation.
std::string momentSentence(InsightsMoment::Kind kind, std::int64_t value, std::string_view locale);
// The streak line of the tray menu: none without a running streak; the
// warning when it is at risk; else the run and what today holds (the
// moment's sentence once the goal is met).
std::optional<std::string> streakMenuLine(const StreakSummary& streak, const std::optional<InsightsMoment>& moment,
                                          bool atRisk, std::string_view locale);
std::string voiceCardProgressLine(std::int64_t words, std::int64_t remaining, std::string_view locale);
const std::string& byKindTitle();

// The stat cards.
std::string speedFigureText(std::optional<double> median, std::string_view locale);
std::string totalWordsDetailLine(const MonthlyComparison& monthly, const std::optional<WordsEquivalent>& equivalent,
                                 std::int64_t totalDictations, std::string_view locale);
std::string fixesDetailLine(std::int64_t wordsCorrected, std::int64_t dictionaryFixes, std::string_view locale);

// "42 s", "12 min", "2 h 5 min" of whole seconds.
std::string durationText(Duration duration);
// The time saved as the page's figure shows it: its duration text, whole
// minutes cut, not rounded (3599 s is "59 min"); none when there is no time
// saved.
std::optional<std::string> timeSavedText(const std::optional<Duration>& saved);

// The sentence under "Most corrected words" while nothing was corrected,
// naming the user's own edit chord ("Right Alt+Shift"): "fn+shift" is no key here.
std::string correctedWordsEmptySentence(std::string_view editChord);

} // namespace InsightsWording

} // namespace quillotte
