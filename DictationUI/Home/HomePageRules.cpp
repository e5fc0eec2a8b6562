/*
 * Turns stored dictations, today's totals and a status into the choices and sentences of the home
 * page. The functions keep no state between calls, so the same state can be asked about again when
 * the page compares old with new. `shownText` decides which text counts and feeds both `latest`
 * and `previewText`; whether `latest` finds anything is what `isFirstRun` takes as `hasLatest`.
 * `counts` feeds the joined and the spoken line, and `goalProgress` feeds `todaySentence`.
 * `bestDayLine` also depends on the current time zone, not on its arguments alone.
 */
#include "DictationUI/Home/HomePageRules.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include <cmath>

namespace quillotte::HomePageRules {

// The page's change checks rest on this list: a difference in a field not compared here does not
// count as a change, so a field newly shown on a row or card has to be added.
bool samePageFields(const DictationRecord& a, const DictationRecord& b) {
    return a.identifier == b.identifier && a.createdAt == b.createdAt && a.dayKey == b.dayKey &&
           a.insertedText == b.insertedText && a.finalText == b.finalText &&
           a.finalTextUpdatedAt == b.finalTextUpdatedAt && a.targetBundleIdentifier == b.targetBundleIdentifier &&
           a.insertedWordCount == b.insertedWordCount && a.wordsPerMinute == b.wordsPerMinute &&
           a.wasRawFallback == b.wasRawFallback;
}

bool samePageFields(const std::optional<DictationRecord>& a, const std::optional<DictationRecord>& b) {
    if (a.has_value() != b.has_value()) return false;
    // Past the first line both are present or both are absent, so testing `a` is enough before
    // reading either.
    return !a || samePageFields(*a, *b);
}

// Order counts: the same dictations in another order are a different list.
bool samePageFields(const std::vector<DictationRecord>& a, const std::vector<DictationRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!samePageFields(a[i], b[i])) return false;
    return true;
}

// Gives a reference into `record`, so the result must not outlive it; callers that keep the text
// copy it.
const std::string& shownText(const DictationRecord& record) {
    return record.finalText.empty() ? record.insertedText : record.finalText;
}

std::optional<Latest> latest(const std::optional<DictationRecord>& latestRecord, const std::string& lastInserted) {
    // Matched against the inserted text, so a final text that differs does not break the match.
    // With "helo" inserted and "hello" final, a last insertion of "helo" gives "hello" and the
    // record; a last insertion of "bye" gives "bye" without a record.
    if (latestRecord && !shownText(*latestRecord).empty() &&
        (lastInserted.empty() || lastInserted == latestRecord->insertedText))
        return Latest{shownText(*latestRecord), latestRecord};
    if (!lastInserted.empty()) return Latest{lastInserted, std::nullopt};
    return std::nullopt;
}

bool isFirstRun(bool hasHistory, bool hasLoaded, bool hasLatest) {
    // Having nothing to show proves nothing until the history has been read, so a loading page is
    // not taken for a first run.
    if (hasHistory && !hasLoaded) return false;
    return !hasLatest;
}

std::vector<DictationRecord> restOfToday(const std::vector<DictationRecord>& todayRecords,
                                         const std::optional<DictationRecord>& latestRecord) {
    std::vector<DictationRecord> rest;
    // Matched by identifier alone, so an edited copy of the same dictation is left out too. The
    // order is kept, and without a latest record the whole list comes back.
    for (const DictationRecord& r : todayRecords)
        if (!latestRecord || !(r.identifier == latestRecord->identifier)) rest.push_back(r);
    return rest;
}

std::string previewText(const DictationRecord& record, std::size_t limit) {
    std::string collapsed;
    // A space is written only when a visible character follows it, which drops white space at both
    // ends: "  a \n b " becomes "a b".
    bool inSpace = false;
    for (const std::string& c : characters(shownText(record))) {
        if (isWhiteSpace(std::string_view(c))) {
            inSpace = true;
            continue;
        }
        if (inSpace && !collapsed.empty()) collapsed += ' ';
        inSpace = false;
        collapsed += c;
    }
    if (collapsed.empty()) return "No text kept";
    // The limit counts characters, not bytes, and the ellipsis comes on top: "abcdefg" with a
    // limit of 5 gives "abcde…", six characters.
    if (characterCount(collapsed) > limit) return characterPrefix(collapsed, limit) + "\u2026";
    return collapsed;
}

std::vector<std::string> counts(const DictationRecord& record) {
    std::vector<std::string> out{std::to_string(record.insertedWordCount) +
                                 (record.insertedWordCount == 1 ? " word" : " words")};
    if (record.wasRawFallback) out.emplace_back("raw");
    if (record.wasCorrected()) out.emplace_back("fixed");
    return out;
}

std::string joinedCounts(const DictationRecord& record) {
    std::string text;
    for (const std::string& c : counts(record)) text += (text.empty() ? "" : " \u00b7 ") + c;
    return text;
}

std::string spokenSummary(const DictationRecord& record, const std::string& time, const std::string& app) {
    return time + " \u00b7 " + app + " \u00b7 " + joinedCounts(record);
}

GoalProgress goalProgress(const std::optional<InsightsFacts>& facts) {
    if (!facts) return {0, false};
    const DailyGoal& goal = facts->streak.goal;
    const std::int64_t count = goal.progress(facts->streak.todayTotals);
    const auto progress = double(count);
    // At least 1, so the division below never has a zero under it, and a count of 0 never meets
    // the goal.
    const auto target = double(std::max<std::int64_t>(goal.rawTarget(), 1));
    const double fraction = progress / target;
    // Only the fraction is held between 0 and 1; `isMet` compares the full numbers. 1200 of 1000
    // gives 1.0 and met, 999 of 1000 gives 0.999 and not met.
    return {std::isnan(fraction) || fraction < 0 ? 0.0 : std::min(fraction, 1.0), progress >= target};
}

std::string todaySentence(std::int64_t dictations, std::int64_t words, const std::optional<InsightsFacts>& facts,
                          std::string_view locale) {
    if (dictations > 0) {
        std::string text = goalProgress(facts).isMet ? "Goal met. " : "";
        text += InsightsWording::grouped(dictations, locale) + (dictations == 1 ? " dictation, " : " dictations, ");
        text += InsightsWording::grouped(words, locale) + (words == 1 ? " word." : " words.");
        return text;
    }
    // Absent facts read like an empty history here, so the first-run sentence also stands while no
    // facts are known.
    if (facts && facts->totalDictations > 0) return "Nothing dictated yet today.";
    return "Your first dictation starts the day, and the streak.";
}

std::optional<std::string> detailLine(const HomeStatus& status, bool isFirstRun) {
    if (!status.detail || status.detail->empty()) return std::nullopt;
    // On a first run a plain detail is dropped, but one that explains a problem or belongs to a
    // button stays.
    if (isFirstRun && !status.needsAttention && !status.actionTitle) return std::nullopt;
    return status.detail;
}

std::string headlineAccessibilityLabel(const HomeStatus& status) {
    return status.detail ? status.title + " " + *status.detail : status.title;
}

std::string speedText(std::optional<double> wordsPerMinute, std::string_view locale) {
    if (!wordsPerMinute) return "\u2014";
    // Halves round away from zero: 142.5 is shown as 143.
    return InsightsWording::grouped(static_cast<std::int64_t>(std::round(*wordsPerMinute)), locale);
}

std::optional<std::string> bestDayLine(std::span<const WeekStripDay> days, std::string_view locale) {
    const WeekStripDay* best = nullptr;
    // The strict comparison keeps the earlier of equal days, and a day without words is never
    // taken: of 0, 300 and 300 the second wins.
    for (const WeekStripDay& day : days)
        if (day.totals.words > 0 && (!best || day.totals.words > best->totals.words)) best = &day;
    if (!best) return std::nullopt;
    // A key no calendar can place (a year out of its range) names no day,
    // today or another.
    const Calendar calendar = Calendar::gregorian(TimeZone::current());
    const std::optional<Date> date = best->day.date(calendar);
    if (!date) return std::nullopt;
    if (best->isToday) return "Today is your busiest day this week so far.";
    // The day was placed with this calendar, so it is formatted in the same time zone; another
    // zone could move it to the neighbouring weekday.
    const std::string weekday = DateFormat::withSkeleton("EEEE", *date, calendar.timeZone(), locale);
    // A formatter that names no weekday would leave "was ." naming no day.
    if (weekday.empty()) return std::nullopt;
    return "Your best day this week was " + weekday + ".";
}

std::string firstDictationDetail(const std::string& triggerName) {
    return "Hold " + triggerName + " and speak. The words land where your cursor is, and show up here after.";
}

} // namespace quillotte::HomePageRules
