/*
 * Turns dictation records into day groups, search results and the short English labels around
 * them. Grouping gives a record its day through dayOf and its group a title; filtering folds the
 * query once and hands it to matches for one record after another. Headings, row lines and the
 * detail line are put together from the same small helpers, so the choice of shown text and the
 * tests for today and yesterday are each made in one place. Nothing is kept between calls.
 */
#include "ZudavavozIze/History/HistoryGrouping.h"

#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Words/TextNormalizer.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace quillotte {

namespace {

// Gives nothing when the calendar cannot form the date; the callers then show the ISO text of the
// day instead.
std::optional<Date> dateOf(const DayKey& day, const Calendar& calendar) {
    return calendar.date(DateComponents{day.year, day.month, day.day, {}, {}, {}});
}

bool isToday(const DayKey& day, const DayKey& today) { return day.isoString() == today.isoString(); }

bool isYesterday(const DayKey& day, const DayKey& today, const Calendar& calendar) {
    return day.isoString() == today.previous(calendar).isoString();
}

} // namespace

const std::string& HistoryGrouping::shownText(const DictationRecord& record) {
    return record.finalText.empty() ? record.insertedText : record.finalText;
}

DayKey HistoryGrouping::dayOf(const DictationRecord& record) {
    // A readable stored key wins over the creation time, so a record keeps its day when the
    // computer's time zone changes.
    if (auto stored = DayKey::parse(record.dayKey)) return *stored;
    const TimeZone zone = TimeZone::current();
    return DayKey::make(record.createdAt, zone, Calendar::gregorian(zone));
}

std::vector<HistoryDayGroup> HistoryGrouping::group(const std::vector<DictationRecord>& records, const DayKey& today,
                                                    const Calendar& calendar, const std::string& locale) {
    // The descending order of the map puts the newest day first, whatever the order of the
    // records.
    std::map<DayKey, std::vector<DictationRecord>, std::greater<>> buckets;
    for (const DictationRecord& record : records) buckets[dayOf(record)].push_back(record);
    std::vector<HistoryDayGroup> groups;
    groups.reserve(buckets.size());
    for (auto& [day, bucket] : buckets) {
        // Records with the same creation time keep their input order, since the sort is stable.
        std::stable_sort(bucket.begin(), bucket.end(),
                         [](const DictationRecord& a, const DictationRecord& b) { return a.createdAt > b.createdAt; });
        groups.push_back({day, title(day, today, calendar, locale), std::move(bucket)});
    }
    return groups;
}

bool HistoryGrouping::matches(const DictationRecord& record, const std::string& foldedQuery) {
    // The two texts are searched separately, so a query cannot match across their border. An empty
    // query would match every record, which is why filter returns before it calls this.
    if (WordTokenizer::foldedWords(shownText(record)).find(foldedQuery) != std::string::npos) return true;
    return WordTokenizer::foldedWords(record.rawTranscript).find(foldedQuery) != std::string::npos;
}

std::vector<DictationRecord> HistoryGrouping::filter(const std::vector<DictationRecord>& records,
                                                     const std::string& query) {
    const std::string folded = WordTokenizer::foldedWords(query);
    if (folded.empty()) return records;
    std::vector<DictationRecord> kept;
    for (const DictationRecord& record : records)
        if (matches(record, folded)) kept.push_back(record);
    return kept;
}

std::string HistoryGrouping::title(const DayKey& day, const DayKey& today, const Calendar& calendar,
                                   const std::string& locale) {
    // These two tests come before the conversion, so today and yesterday are named even if dateOf
    // gives nothing.
    if (isToday(day, today)) return "Today";
    if (isYesterday(day, today, calendar)) return "Yesterday";
    const auto date = dateOf(day, calendar);
    if (!date) return day.isoString();
    return DateFormat::withSkeleton("EEEEdMMMMy", *date, calendar.timeZone(), locale);
}

HistoryGrouping::DayHeading HistoryGrouping::dayHeading(const DayKey& day, const DayKey& today,
                                                        const Calendar& calendar, const std::string& locale) {
    const auto date = dateOf(day, calendar);
    if (!date) return {day.isoString(), ""};
    const TimeZone& zone = calendar.timeZone();
    DayHeading heading;
    if (isToday(day, today))
        heading.label = "Today";
    else if (isYesterday(day, today, calendar))
        heading.label = "Yesterday";
    else
        heading.label = DateFormat::wideWeekday(*date, zone, locale);
    // The year depends on the calendar year, not on the distance: on 1 January 2025 the heading
    // for 31 December 2024 is "Yesterday" with a date that holds 2024.
    heading.date = day.year != today.year ? DateFormat::withSkeleton("dMMMMy", *date, zone, locale)
                                          : DateFormat::dayAndMonth(*date, zone, locale);
    return heading;
}

std::string HistoryGrouping::plainWords(std::int64_t count) {
    return fmt::format("{} {}", count, count == 1 ? "word" : "words");
}

std::string HistoryGrouping::groupedWords(std::int64_t count, const std::string& locale) {
    if (count == 1) return "1 word";
    return NumberFormat::grouped(count, locale) + " words";
}

std::string HistoryGrouping::appendingWordCount(const std::string& text, std::int64_t count,
                                                const std::string& locale) {
    return text + ", " + groupedWords(count, locale);
}

std::vector<std::string> HistoryGrouping::wordsLabel(const DictationRecord& record) {
    std::vector<std::string> facts{plainWords(record.insertedWordCount)};
    if (record.wasRawFallback) facts.emplace_back("raw");
    if (record.wasCorrected()) facts.emplace_back("fixed");
    return facts;
}

std::string HistoryGrouping::joinedFacts(const std::vector<std::string>& facts) {
    std::string joined;
    for (const std::string& fact : facts) {
        // The separator goes in only after something was written: "12 words", "raw" and "fixed"
        // become "12 words · raw · fixed".
        if (!joined.empty()) joined += " \u00B7 ";
        joined += fact;
    }
    return joined;
}

std::string HistoryGrouping::previewText(const DictationRecord& record, std::size_t limit) {
    // Whitespace is collapsed before the count, so runs of blanks do not use up the limit.
    const std::string text = TextNormalizer::collapsingWhitespace(shownText(record));
    if (text.empty()) return "No text kept";
    // Counted in characters, not bytes. With a limit of 90, a text of 90 characters is returned
    // whole, and one of 91 becomes its first 90 and the ellipsis.
    if (characterCount(text) <= limit) return text;
    return characterPrefix(text, limit) + "\u2026";
}

std::string HistoryGrouping::summaryLine(const DictationRecord& record, const AppName& appName, const TimeZone& zone,
                                         const std::string& locale) {
    const std::string app = appName ? appName(record.targetBundleIdentifier) : record.targetBundleIdentifier;
    return DateFormat::shortTime(record.createdAt, zone, locale) + " \u00B7 " + app + " \u00B7 " +
           joinedFacts(wordsLabel(record));
}

std::string HistoryGrouping::detailDateLine(const DictationRecord& record, const DayKey& today,
                                            const Calendar& calendar, const std::string& locale) {
    const DayKey day = dayOf(record);
    const DayHeading heading = dayHeading(day, today, calendar, locale);
    const std::string time = DateFormat::shortTime(record.createdAt, calendar.timeZone(), locale);
    // The date is left out for today and yesterday, even where dayHeading filled it in, because
    // the label alone names the day.
    if (isToday(day, today) || isYesterday(day, today, calendar)) return heading.label + " at " + time;
    return heading.label + " " + heading.date + " at " + time;
}

} // namespace quillotte
