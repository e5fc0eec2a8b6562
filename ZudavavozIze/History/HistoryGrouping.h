#pragma once

#include "DictationData/Records/DictationRecord.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Days/DayKey.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillotte {

// One calendar day of the history list: its records newest first. Two groups
// are equal when their days, titles and records are.
struct HistoryDayGroup {
    DayKey day;
    std::string title;
    std::vector<DictationRecord> records;

    std::string id() const { return day.isoString(); }
    friend bool operator==(const HistoryDayGroup&, const HistoryDayGroup&) = default;
};

// Between the stored dictations and the history list: the day groups, the
// search filter and the short texts the list and the detail view show of a
// day or a dictation. Pure functions of their arguments; `today` is the
// caller's day of the current date in the current zone, `calendar` a
// Gregorian calendar in that zone. Dates and times follow `locale` (an ICU
// or POSIX name; empty: the process's locale).
namespace HistoryGrouping {

struct DayHeading {
    // "Today", "Yesterday" or the wide weekday name.
    std::string label;
    // The day and the wide month name, with the year outside today's year.
    std::string date;
    friend bool operator==(const DayHeading&, const DayHeading&) = default;
};

struct RowFacts {
    std::string app;
    std::string counts;
    friend bool operator==(const RowFacts&, const RowFacts&) = default;
};

// The name an application is shown by ("No app recorded" for an empty identifier).
using AppName = std::function<std::string(const std::string&)>;

// What a dictation shows: its final text when that is not empty, else the
// inserted text.
const std::string& shownText(const DictationRecord& record);

// The day a record belongs to: its stored day key, or, when that does not
// read as one, the day of its creation in the current time zone.
DayKey dayOf(const DictationRecord& record);

std::vector<HistoryDayGroup> group(const std::vector<DictationRecord>& records, const DayKey& today,
                                   const Calendar& calendar, const std::string& locale = {});
// The records whose folded shown text or folded raw transcript holds the
// folded query, in input order; all of them for a query without words.
std::vector<DictationRecord> filter(const std::vector<DictationRecord>& records, const std::string& query);
// True when the filter keeps the record (the query already folded, not empty).
bool matches(const DictationRecord& record, const std::string& foldedQuery);

// "Today", "Yesterday" or the date with its weekday and year.
std::string title(const DayKey& day, const DayKey& today, const Calendar& calendar, const std::string& locale = {});
DayHeading dayHeading(const DayKey& day, const DayKey& today, const Calendar& calendar,
                      const std::string& locale = {});
// "12 words", then "raw", then "fixed".
std::vector<std::string> wordsLabel(const DictationRecord& record);
std::string joinedFacts(const std::vector<std::string>& facts);
// The shown text on one line, cut at `limit` characters with "…"; "No text kept" when empty.
std::string previewText(const DictationRecord& record, std::size_t limit);
// "9:41 AM · Mail · 23 words · fixed".
std::string summaryLine(const DictationRecord& record, const AppName& appName, const TimeZone& zone,
                        const std::string& locale = {});
// "Today at 9:41 AM", "Monday 14 March at 9:41 AM".
std::string detailDateLine(const DictationRecord& record, const DayKey& today, const Calendar& calendar,
                           const std::string& locale = {});

// "1 word" or "12 words", the count written plainly.
std::string plainWords(std::int64_t count);
// "1 word" or "1,234 words", the count grouped for the locale.
std::string groupedWords(std::int64_t count, const std::string& locale = {});
// "text, 1 word" or "text, 1,234 words".
std::string appendingWordCount(const std::string& text, std::int64_t count, const std::string& locale = {});

} // namespace HistoryGrouping

} // namespace quillotte
