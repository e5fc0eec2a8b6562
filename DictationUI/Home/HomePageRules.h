#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Insights/Facts/WeekStripDay.h"
#include "DictationData/Records/DictationRecord.h"
#include "DictationUI/Home/HomeStatus.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// What the home page decides before it draws: which dictation the lead card
// shows, whether this is a first run, the rest of today, and the page's
// sentences. Pure; `locale` is an ICU or POSIX name (empty: the process's).
namespace HomePageRules {

// The same dictation as the page shows it (the record type's own equality
// belongs to the store's library).
bool samePageFields(const DictationRecord& a, const DictationRecord& b);
bool samePageFields(const std::optional<DictationRecord>& a, const std::optional<DictationRecord>& b);
bool samePageFields(const std::vector<DictationRecord>& a, const std::vector<DictationRecord>& b);

struct Latest {
    std::string text;
    // The stored dictation the text is from, once the model has read it.
    std::optional<DictationRecord> record;
    friend bool operator==(const Latest& a, const Latest& b) {
        return a.text == b.text && samePageFields(a.record, b.record);
    }
};

// The final text when there is one, else the inserted text.
const std::string& shownText(const DictationRecord& record);
// The newest stored dictation while the text last inserted in this run is
// that one (or nothing was inserted); else the text last inserted; none
// when there is no text to show.
std::optional<Latest> latest(const std::optional<DictationRecord>& latestRecord, const std::string& lastInserted);
// Never while a model with a history is still loading; otherwise when there
// is nothing to show.
bool isFirstRun(bool hasHistory, bool hasLoaded, bool hasLatest);
// Today's dictations without the one the lead card shows.
std::vector<DictationRecord> restOfToday(const std::vector<DictationRecord>& todayRecords,
                                         const std::optional<DictationRecord>& latestRecord);

// The text of a row: white space made single spaces, at most `limit`
// characters and "…"; "No text kept" without text.
std::string previewText(const DictationRecord& record, std::size_t limit);
// "1 word", then "raw", then "fixed".
std::vector<std::string> counts(const DictationRecord& record);
std::string joinedCounts(const DictationRecord& record);
// "9:41 AM · Notes · 3 words · raw".
std::string spokenSummary(const DictationRecord& record, const std::string& time, const std::string& app);

struct GoalProgress {
    double fraction = 0;
    bool isMet = false;
    friend bool operator==(const GoalProgress&, const GoalProgress&) = default;
};
// Today's words or dictations, by the goal's kind, against its number (1
// when below 1); none met without facts.
GoalProgress goalProgress(const std::optional<InsightsFacts>& facts);
// "Goal met. 3 dictations, 1,204 words.", "Nothing dictated yet today.", or
// the first-run sentence.
std::string todaySentence(std::int64_t dictations, std::int64_t words, const std::optional<InsightsFacts>& facts,
                          std::string_view locale);
// The status's second line as the hero shows it.
std::optional<std::string> detailLine(const HomeStatus& status, bool isFirstRun);
// The title, and the detail after a space whenever there is one.
std::string headlineAccessibilityLabel(const HomeStatus& status);
// The speed as a whole number in the locale, "—" without one.
std::string speedText(std::optional<double> wordsPerMinute, std::string_view locale);
// The best day of the week by words, the earliest of equals; none without
// words, or when that day is no date of the calendar.
std::optional<std::string> bestDayLine(std::span<const WeekStripDay> days, std::string_view locale);
// "Hold <trigger> and speak. …"
std::string firstDictationDetail(const std::string& triggerName);

} // namespace HomePageRules

} // namespace quillotte
