/*
 * Turns computed streaks, goals, totals and milestones into the English texts shown for them.
 * Small phrase builders take care of number grouping and plurals, and the longer lines are joined
 * from them. Weekday, month and hour names go through DateFormat with one local calendar and the
 * caller's locale, while the words around them stay English. Texts about a goal follow its kind,
 * so they count either dictations or words. Where a function returns an optional, none means that
 * there is nothing to show.
 */
#include "DictationCore/Insights/Wording/InsightsWording.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Insights/Support/Rounding.h"
#include "DictationCore/Insights/Voice/WordsEquivalent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace quillotte::InsightsWording {

namespace {

const Calendar& localCalendar() {
    // The current time zone is asked for once, on the first call, and the calendar is then kept
    // until the program ends.
    static const Calendar calendar = Calendar::gregorian(TimeZone::current());
    return calendar;
}

std::optional<std::string> formatDay(const DayKey& day, std::string_view skeleton, std::string_view locale) {
    const Calendar& calendar = localCalendar();
    const auto date = day.date(calendar);
    if (!date) return std::nullopt;
    // The time zone that turned the day into a date also turns the date into text. With two
    // different zones the text could name the day before or after.
    std::string text = DateFormat::withSkeleton(skeleton, *date, calendar.timeZone(), locale);
    // Empty text counts as a failure too, so callers can fall back with a single value_or.
    if (text.empty()) return std::nullopt;
    return text;
}

std::string wordsPhrase(std::int64_t words, std::string_view locale) {
    return words == 1 ? std::string("1 word") : grouped(words, locale) + " words";
}

bool isFirstDay(const InsightsFacts& facts) { return facts.isFirstDay(); }

} // namespace

// wordsPhrase above already calls this, which works because the header declares it.
std::string grouped(std::int64_t value, std::string_view locale) { return NumberFormat::grouped(value, locale); }

std::string dictationCountPhrase(std::int64_t count, DailyGoal::Kind kind, std::string_view locale) {
    // A kind other than dictations is counted in words.
    if (kind == DailyGoal::Kind::dictations)
        return count == 1 ? std::string("1 dictation") : grouped(count, locale) + " dictations";
    return wordsPhrase(count, locale);
}

std::string streakTitle(const InsightsFacts& facts, std::string_view locale) {
    // Checked before the count, so a first day reads "Day 1" whatever the current streak is.
    if (isFirstDay(facts)) return "Day 1";
    const std::int64_t current = facts.streak.current;
    if (current < 1) return "No streak right now";
    if (current == 1) return "1 day streak";
    return grouped(current, locale) + " day streak";
}

// Follows the same cases in the same order as streakTitle, so a new case belongs in both.
std::string streakRunLine(const InsightsFacts& facts, std::string_view locale) {
    if (isFirstDay(facts)) return "Day 1";
    const std::int64_t current = facts.streak.current;
    if (current < 1) return "No streak right now";
    if (current == 1) return "1 day in a row";
    return grouped(current, locale) + " days in a row";
}

std::string longestStreakLine(std::int64_t longest, std::string_view locale) {
    if (longest == 1) return "Longest streak \u2022 1 day";
    return "Longest streak \u2022 " + grouped(longest, locale) + " days";
}

std::string goalProgressLine(const StreakSummary& streak, std::string_view locale) {
    const DailyGoal::Kind kind = streak.goal.kind();
    const std::int64_t count = streak.goal.progress(streak.todayTotals);
    // Once the goal is met the line gives what was done, not the target, which may have been
    // passed.
    if (streak.isGoalMetToday()) return "Goal met. " + dictationCountPhrase(count, kind, locale) + " today.";
    // The smallest dictation goal gets a plain sentence here instead of a count that starts at 0.
    if (kind == DailyGoal::Kind::dictations && streak.goal.rawTarget() < 2 && count == 0)
        return "No dictation yet today";
    // The unit is written once, after the target, and its plural follows the target: "125 of 500
    // words today".
    return grouped(count, locale) + " of " + dictationCountPhrase(streak.goal.target(), kind, locale) + " today";
}

std::string restDayCountdown(std::int64_t days) {
    if (days == 1) return "1 more day to a rest day.";
    return fmt::format("{} more days to a rest day.", days);
}

namespace {
// What today still needs to count: "one dictation" for the smallest goal
// with nothing yet today, else "375 more words", "1 more dictation", or
// "500 words" when nothing counts yet.
std::string stillNeededToday(const StreakSummary& streak, std::string_view locale) {
    const bool dictations = streak.goal.kind() == DailyGoal::Kind::dictations;
    const std::int64_t done = streak.goal.progress(streak.todayTotals);
    // At least 1, so the text never asks for nothing when the progress already covers the target.
    // A target of 500 with 125 done leaves 375, which reads "375 more words".
    const std::int64_t left = std::max<std::int64_t>(streak.goal.target() - done, 1);
    // The plural follows what is left, not the target.
    const std::string unit = dictations ? (left == 1 ? "dictation" : "dictations") : (left == 1 ? "word" : "words");
    if (done > 0) return grouped(left, locale) + " more " + unit;
    if (dictations && left == 1) return "one dictation";
    return grouped(left, locale) + " " + unit;
}
} // namespace

// The first match wins: first day, no streak, streak at risk, and then the rest day cases. A
// streak at risk therefore hides the rest day texts. Every path returns a sentence, even though
// the type allows none.
std::optional<std::string> streakStatusSentence(const InsightsFacts& facts, bool atRisk, std::string_view locale) {
    const StreakSummary& streak = facts.streak;
    if (isFirstDay(facts)) return "Dictate again tomorrow and the streak begins.";
    if (streak.current < 1) {
        // After dictations that did not reach the goal, "one dictation" would
        // not be true: say what is still to do.
        if (streak.isGoalMetToday()) return "Today's goal is met.";
        const std::string needed = stillNeededToday(streak, locale);
        // Compares the text itself, so a change to the words "one dictation" in stillNeededToday
        // has to be made here as well.
        if (needed == "one dictation") return "One dictation today starts a new one.";
        // A counted amount as the subject ("483 more words today start a new
        // one") reads as an order to start one: the streak is the subject.
        return "A new streak starts with " + needed + " today.";
    }
    // What today still needs, as above: one dictation may not reach the goal.
    if (atRisk)
        return fmt::format("Your {}-day streak needs {} before midnight.", streak.current,
                           stillNeededToday(streak, locale));
    if (streak.isTodayRestDay()) return "Today is a rest day. The streak is safe.";
    if (streak.restDaysAvailable >= 1) return "You have 1 rest day.";
    // A distance of 7 days still names the rest day; from 8 on only the countdown is left.
    if (streak.lastRestDay && streak.lastRestDay->daysBetween(streak.today, dayWalkCalendar()) < 8)
        return "Rest day used on " + weekdayName(*streak.lastRestDay, locale) + ". " +
               restDayCountdown(streak.daysUntilRestDay);
    return restDayCountdown(streak.daysUntilRestDay);
}

std::string goalRowSpokenSummary(const InsightsFacts& facts, bool atRisk, std::string_view locale) {
    std::string text = goalProgressLine(facts.streak, locale) + ". " + streakRunLine(facts, locale);
    if (auto status = streakStatusSentence(facts, atRisk, locale)) text += ". " + *status;
    return text;
}

std::string weekComparisonLine(const WeeklyComparison& week, std::string_view locale) {
    const WeekTotals& t = week.thisWeek;
    const WeekTotals& l = week.lastWeek;
    // Last week is tested for dictations but this week for words, so a week with nothing but
    // zero-word dictations still reads "Nothing yet this week."
    if (l.dictations == 0) {
        if (t.words == 0) return "Nothing yet this week.";
        return wordsPhrase(t.words, locale) + " this week. Your first week.";
    }
    if (t.words == 0) return "Nothing yet this week. Last week " + wordsPhrase(l.words, locale) + ".";
    return wordsPhrase(t.words, locale) + " this week. Last week " + grouped(l.words, locale) + ".";
}

std::string weekStripDayLabel(const WeekStripDay& day, const DailyGoal& goal, std::string_view locale) {
    const std::string name = day.isToday ? std::string("Today") : weekdayName(day.day, locale);
    // The order matters: a future day and a rest day are named before the goal and the counts are
    // looked at, so a rest day without dictations is not read out as "nothing".
    if (day.isFuture) return name + ", not yet";
    if (day.isRestDay) return name + ", rest day";
    if (day.isGoalMet)
        return name + ", goal met, " +
               dictationCountPhrase(day.totals.dictations, DailyGoal::Kind::dictations, locale) + ", " +
               wordsPhrase(day.totals.words, locale);
    if (day.totals.dictations == 0) return name + ", nothing";
    return name + ", " + std::to_string(goal.progress(day.totals)) + " of " +
           dictationCountPhrase(goal.target(), goal.kind(), locale);
}

std::string weekdayName(const DayKey& day, std::string_view locale) {
    // The ISO form of the day stands in when no name can be made.
    return formatDay(day, "EEEE", locale).value_or(day.isoString());
}

std::optional<std::string> weekdayNameForNumber(std::int64_t weekday, std::string_view locale) {
    if (weekday < 1 || weekday > 7) return std::nullopt;
    // January 4th, 2026 is a Sunday, which is weekday 1, so weekday - 1 steps lead to the wanted
    // day: 3 takes two steps to Tuesday the 6th.
    DayKey day{2026, 1, 4};
    for (std::int64_t i = 1; i < weekday; ++i) day = day.next(dayWalkCalendar());
    return formatDay(day, "EEEE", locale);
}

std::string hourLabel(std::int64_t hour, std::string_view locale) {
    const Calendar& calendar = localCalendar();
    // The day is arbitrary and only carries the hour into the formatter.
    const auto date = calendar.date(DateComponents{2026, 1, 5, hour, 0, 0});
    if (!date) return std::to_string(hour);
    // "j" is the skeleton for the locale's preferred hour format, so 15 may come out as "3 PM" or
    // on the 24-hour clock. The bare number is used when no text comes back.
    std::string text = DateFormat::withSkeleton("j", *date, calendar.timeZone(), locale);
    return text.empty() ? std::to_string(hour) : text;
}

std::string busiestHourText(std::int64_t hour) {
    // The modulo wraps at midnight: 23 gives "23 to 0".
    return std::to_string(hour) + " to " + std::to_string((hour + 1) % 24);
}

// Each input may be missing, and the line closes up around the gap. An app name on its own starts
// the line with a capital "In"; after a weekday or an hour it follows a comma.
std::optional<std::string> peakTimeLine(std::optional<std::int64_t> weekday, std::optional<std::int64_t> hour,
                                        std::optional<std::string> appName, std::string_view locale) {
    std::vector<std::string> parts;
    if (weekday)
        if (auto name = weekdayNameForNumber(*weekday, locale)) parts.push_back(*name);
    // "at " needs a weekday before it. When there is none, or its number lies outside 1 to 7, the
    // hour stands alone.
    if (hour) parts.push_back((parts.empty() ? "" : "at ") + hourLabel(*hour, locale));
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : " ") + part;
    if (appName) joined = joined.empty() ? "In " + *appName : joined + ", in " + *appName;
    if (joined.empty()) return std::nullopt;
    return joined;
}

std::string shortDayLabel(const DayKey& day, std::string_view locale) {
    // The skeleton only names the fields; the locale decides their order, such as "Jan 5" or "5
    // Jan".
    return formatDay(day, "MMMd", locale).value_or(day.isoString());
}

std::string longDayLabel(const DayKey& day, std::string_view locale) {
    return formatDay(day, "EEEEMMMMd", locale).value_or(day.isoString());
}

std::optional<std::string> nextStreakMilestoneLine(const InsightsFacts& facts) {
    // Without a running streak there is no line, even when a next milestone is known.
    if (facts.streak.current < 1 || !facts.nextStreakMilestone) return std::nullopt;
    const std::int64_t value = facts.nextStreakMilestone->value;
    // A streak of 5 and a milestone of 7 leave 2, which reads "2 more days to 7 in a row."
    const std::int64_t remaining = value - facts.streak.current;
    if (remaining == 1) return fmt::format("1 more day to {} in a row.", value);
    return fmt::format("{} more days to {} in a row.", remaining, value);
}

std::string milestoneTitle(Milestone::Kind kind, std::int64_t value, std::string_view locale) {
    // Streak lengths are written plain, while word counts are grouped for the locale.
    if (kind == Milestone::Kind::streak) return std::to_string(value) + " days in a row";
    return grouped(value, locale) + " words";
}

std::string milestoneSentence(Milestone::Kind kind, std::int64_t value, std::string_view locale) {
    if (kind == Milestone::Kind::streak) {
        // Every case here returns, so a streak value never reaches the word counts below. Only the
        // exact values listed have their own sentence; the default writes the figure.
        switch (value) {
        case 3:
            return "Three days in a row. That is the start of a habit.";
        case 7:
            return "A whole week. Seven days in a row.";
        case 14:
            return "Two weeks in a row.";
        case 30:
            return "Thirty days in a row. A month of talking instead of typing.";
        case 60:
            return "Sixty days in a row. Two months.";
        case 100:
            return "One hundred days in a row.";
        case 365:
            return "A year in a row. Every single day.";
        default:
            return std::to_string(value) + " days in a row.";
        }
    }
    switch (value) {
    case 1000:
        return "One thousand words you did not have to type.";
    case 10000:
        return "Ten thousand words you did not have to type.";
    case 100000:
        return "One hundred thousand words you did not have to type.";
    case 1000000:
        return "One million words you did not have to type.";
    default:
        return grouped(value, locale) + " words you did not have to type.";
    }
}

// What value means depends on kind: days in a row for goalMet, words per minute for
// fastestThisWeek, and a word count for bestDayEver, roundNumberToday and longestThisWeek.
// restDayEarned ignores it.
std::string momentSentence(InsightsMoment::Kind kind, std::int64_t value, std::string_view locale) {
    const std::string words = value == 1 ? "1 word" : grouped(value, locale) + " words";
    switch (kind) {
    case InsightsMoment::Kind::goalMet:
        // The run is only mentioned from 2 days on.
        return value <= 1 ? "Today's goal is done." : "Day " + std::to_string(value) + " in a row.";
    case InsightsMoment::Kind::restDayEarned:
        return "Seven days in a row. You have earned a rest day.";
    case InsightsMoment::Kind::bestDayEver:
        return "Your best day so far. " + words + ".";
    case InsightsMoment::Kind::fastestThisWeek:
        return "Your fastest dictation this week. " + std::to_string(value) + " words a minute.";
    case InsightsMoment::Kind::roundNumberToday:
        return grouped(value, locale) + " words today.";
    case InsightsMoment::Kind::longestThisWeek:
        return "Your longest dictation this week. " + words + ".";
    }
    // Reached only by a value outside the cases above. Leaving out a default lets a compiler warn
    // when a new kind is not handled.
    return {};
}

std::optional<std::string> streakMenuLine(const StreakSummary& streak, const std::optional<InsightsMoment>& moment,
                                          bool atRisk, std::string_view locale) {
    if (streak.current < 1) return std::nullopt;
    const std::string days = std::to_string(streak.current);
    // Risk is checked before the moment, so a moment never hides the reminder.
    if (atRisk) {
        // "one dictation" is untrue while more than one dictation, or a number
        // of words, is still due today: then the line says what is due.
        const bool oneDictationDue =
            streak.goal.kind() == DailyGoal::Kind::dictations && streak.goal.remaining(streak.todayTotals) <= 1;
        // stillNeededToday would say "1 more dictation" once some are done today; the flag keeps
        // the wording "one dictation" for that case too.
        const std::string due = oneDictationDue ? std::string("one dictation") : stillNeededToday(streak, locale);
        return "Your " + days + "-day streak needs " + due + " before midnight.";
    }
    // "Nothing yet today" is untrue after a dictation that did not reach the
    // goal: then the line says what is still due.
    const std::string base = streak.current == 1 ? "1 day in a row" : days + " days in a row";
    // While the goal is open the moment is left out; all three lines in this block are about today
    // instead.
    if (!streak.isGoalMetToday()) {
        if (streak.isTodayRestDay()) return base + ". Today is a rest day.";
        if (streak.goal.progress(streak.todayTotals) < 1) return base + ". Nothing yet today.";
        // For a 5-day streak with two dictations left this reads "5 days in a row. 2 more
        // dictations to go today."
        return base + ". " + stillNeededToday(streak, locale) + " to go today.";
    }
    // Only reached with the goal met. A moment takes the place of "Today is done."
    if (moment) return base + ". " + momentSentence(moment->kind, moment->value, locale);
    return base + ". Today is done.";
}

std::string voiceCardProgressLine(std::int64_t words, std::int64_t remaining, std::string_view locale) {
    // The 2000 is fixed here while remaining comes from the caller, who has to count it against
    // the same number or the figures will not add up.
    return "Your voice card unlocks at " + grouped(2000, locale) + " words. You have " + grouped(words, locale) + ". " +
           grouped(remaining, locale) + " to go.";
}

const std::string& byKindTitle() {
    // Static, so the returned reference stays valid after the call.
    static const std::string title = "By kind";
    return title;
}

std::string speedFigureText(std::optional<double> median, std::string_view locale) {
    // A missing median shows as U+2014 EM DASH, which keeps it apart from a real 0.
    if (!median) return "\u2014";
    return grouped(roundHalfAwayFromZero(*median), locale);
}

std::string totalWordsDetailLine(const MonthlyComparison& monthly, const std::optional<WordsEquivalent>& equivalent,
                                 std::int64_t totalDictations, std::string_view locale) {
    // The change against last month comes first, then the everyday quantity; the number of
    // dictations is used when neither is there.
    if (auto p = Statistics::percentChange(monthly.thisMonthWords, monthly.lastMonthWords)) {
        if (*p == 0) return "The same as last month.";
        // The wording carries the direction, so the sign is dropped: -12 reads "12 % less than
        // last month."
        if (*p < 0) return fmt::format("{} % less than last month.", -*p);
        return fmt::format("{} % more than last month.", *p);
    }
    if (equivalent) return equivalent->sentence(locale);
    if (totalDictations < 1) return "Nothing dictated yet.";
    if (totalDictations == 1) return "All of it in one dictation so far.";
    return "Across " + grouped(totalDictations, locale) + " dictations so far.";
}

std::string fixesDetailLine(std::int64_t wordsCorrected, std::int64_t dictionaryFixes, std::string_view locale) {
    return grouped(wordsCorrected, locale) + " you corrected, " + grouped(dictionaryFixes, locale) +
           " from your dictionary.";
}

std::string durationText(Duration duration) {
    // Works on whole seconds, and larger units are cut off rather than rounded: 119 seconds read
    // "1 min" and 5400 read "1 h 30 min".
    const std::int64_t s = components(duration).seconds;
    if (s <= 59) return fmt::format("{} s", s);
    if (s >= 3600) return fmt::format("{} h {} min", s / 3600, (s / 60) % 60);
    return fmt::format("{} min", s / 60);
}

std::optional<std::string> timeSavedText(const std::optional<Duration>& saved) {
    // None is passed on, so the caller can tell an unknown saving from one of "0 s".
    if (!saved) return std::nullopt;
    return durationText(*saved);
}

std::string correctedWordsEmptySentence(std::string_view editChord) {
    // The chord is inserted as given, so the caller passes it in readable form.
    return fmt::format("Nothing corrected yet. Correct a word with {}, or fix one in History, and it shows up here.",
                       editChord);
}

} // namespace quillotte::InsightsWording
