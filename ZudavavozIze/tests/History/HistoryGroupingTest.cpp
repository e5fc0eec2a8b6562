/*
 * Checks the pure functions that turn dictation records into what the History page shows: day
 * groups, search results, headings and the texts of a row. Today, the calendar or time zone and
 * the locale are passed in where they matter, so the results do not depend on when or where the
 * tests run. Records come from the `dictation` helper, which places their hours in UTC.
 */
#include "ZudavavozIze/History/HistoryGrouping.h"

#include "ZudavavozIze/tests/History/FakeHistoryBackend.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::dictation;

const Calendar utc = Calendar::gregorian(TimeZone::utc());
const DayKey today{2026, 3, 14};
constexpr const char* en = "en_US";

// Handed to summaryLine to turn an app's identifier into a name; an identifier that is not empty
// always gives "Text Editor".
std::string name(const std::string& id) { return id.empty() ? "No app recorded" : "Text Editor"; }

TEST(HistoryGrouping, GroupsByStoredDayNewestFirstAndKeepsTiesInInputOrder) {
    auto a = dictation("2026-03-14", 9, "a");
    auto b = dictation("2026-03-14", 9, "b"); // same moment as a
    auto c = dictation("2026-03-14", 11, "c");
    auto d = dictation("2025-12-31", 20, "d");
    auto e = dictation("2026-01-01", 8, "e");
    auto f = dictation("2026-03-13", 8, "f");
    f.dayKey = "2025-13"; // malformed: placed by its creation
    // The input is deliberately out of order. For today, c at 11 comes first, then a and b, both
    // at 9, in the order they were passed. The malformed f was created on the day before today and
    // so forms the "Yesterday" group.
    const auto groups = HistoryGrouping::group({a, d, b, e, c, f}, today, utc, en);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].id(), "2026-03-14");
    EXPECT_EQ(groups[0].title, "Today");
    ASSERT_EQ(groups[0].records.size(), 3u);
    EXPECT_EQ(groups[0].records[0].insertedText, "c");
    EXPECT_EQ(groups[0].records[1].insertedText, "a");
    EXPECT_EQ(groups[0].records[2].insertedText, "b");
    EXPECT_EQ(groups[1].title, "Yesterday");
    EXPECT_EQ(groups[1].records[0].insertedText, "f");
    EXPECT_EQ(groups[2].id(), "2026-01-01");
    EXPECT_EQ(groups[2].title, "Thursday, January 1, 2026");
    EXPECT_EQ(groups[3].id(), "2025-12-31");
    EXPECT_TRUE(HistoryGrouping::group({}, today, utc).empty());
}

TEST(HistoryGrouping, SearchFoldsCaseAndAccentsAndLooksAtTheRawTranscriptToo) {
    auto cafe = dictation("2026-03-14", 9, "Meet at the Café.");
    auto raw = dictation("2026-03-14", 10, "", "um see you tomorrow");
    auto fixed = dictation("2026-03-14", 11, "teh report");
    // The fix replaces the inserted text in the search: "the rep" finds this record and "teh"
    // finds nothing. A query of only spaces and punctuation finds every record, and the app's name
    // is not searched.
    fixed.finalText = "the report";
    const std::vector<DictationRecord> all{cafe, raw, fixed};
    struct Row {
        const char* query;
        std::vector<std::string> found;
    };
    // clang-format off
    const Row rows[] = {
        {"cafe",      {"Meet at the Café."}},
        {"CAFÉ",      {"Meet at the Café."}},
        {"tomorrow",  {""}},
        {"the rep",   {"teh report"}},
        {"teh",       {}},
        {" ,. ",      {"Meet at the Café.", "", "teh report"}},
        {"Text Editor", {}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.query);
        std::vector<std::string> found;
        // Results are identified by their inserted text, so a match on the raw transcript shows up
        // as "" and one on the fix as "teh report".
        for (const auto& r : HistoryGrouping::filter(all, row.query)) found.push_back(r.insertedText);
        EXPECT_EQ(found, row.found);
    }
}

TEST(HistoryGrouping, HeadingsNameTheDayAndAddTheYearOutsideThisOne) {
    struct Row {
        DayKey day;
        const char* label;
        const char* date;
    };
    // clang-format off
    const Row rows[] = {
        {{2026, 3, 14}, "Today",     "March 14"},
        {{2026, 3, 13}, "Yesterday", "March 13"},
        {{2026, 3, 9},  "Monday",    "March 9"},
        {{2024, 3, 14}, "Thursday",  "March 14, 2024"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.day.isoString());
        // The last row has today's month and day in another year: it gets its weekday and the
        // year, not "Today".
        const auto heading = HistoryGrouping::dayHeading(row.day, today, utc, en);
        EXPECT_EQ(heading.label, row.label);
        EXPECT_EQ(heading.date, row.date);
    }
    // Across the year: the day before 1 January is yesterday.
    EXPECT_EQ(HistoryGrouping::title({2025, 12, 31}, {2026, 1, 1}, utc, en), "Yesterday");
    // `title` puts weekday, date and year on one line, and gives the year even for the current
    // one, where dayHeading leaves it out.
    EXPECT_EQ(HistoryGrouping::title({2026, 3, 12}, today, utc, en), "Thursday, March 12, 2026");
}

TEST(HistoryGrouping, RowTextsCountPreviewAndSummarise) {
    auto r = dictation("2026-03-14", 9, "word");
    r.insertedWordCount = 1;
    r.wasRawFallback = true;
    // The final text equals the inserted one and the row still says "fixed", so the mark does not
    // rest on the two texts being different.
    r.finalText = "word";
    r.finalTextUpdatedAt = Date{};
    EXPECT_EQ(HistoryGrouping::wordsLabel(r), (std::vector<std::string>{"1 word", "raw", "fixed"}));
    EXPECT_EQ(HistoryGrouping::summaryLine(r, name, TimeZone::utc(), en), "9:00\u202FAM \u00B7 Text Editor \u00B7 1 word \u00B7 raw \u00B7 fixed");
    r.insertedWordCount = 1250;
    // No thousands separator here, unlike appendingWordCount below, which writes 1234 as "1,234"
    // for this locale.
    EXPECT_EQ(HistoryGrouping::wordsLabel(r)[0], "1250 words");
    r.insertedWordCount = 0;
    EXPECT_EQ(HistoryGrouping::wordsLabel(r)[0], "0 words");

    auto spaces = dictation("2026-03-14", 9, "inserted words");
    // A blank fix hides the inserted words: the preview does not fall back to them.
    spaces.finalText = "   ";
    EXPECT_EQ(HistoryGrouping::previewText(spaces, 90), "No text kept");
    // One character over the limit: 90 are kept and the ellipsis is added on top of them.
    auto longText = dictation("2026-03-14", 9, std::string(91, 'a'));
    EXPECT_EQ(HistoryGrouping::previewText(longText, 90), std::string(90, 'a') + "\u2026");
    // The limit applies after runs of white space shrink to one space. The 93 characters here
    // become "a b " and 86 letters, exactly 90, so nothing is cut.
    auto exact = dictation("2026-03-14", 9, "a\n\n b  " + std::string(86, 'c'));
    EXPECT_EQ(HistoryGrouping::previewText(exact, 90), "a b " + std::string(86, 'c'));

    EXPECT_EQ(HistoryGrouping::appendingWordCount("Today March 14", 1), "Today March 14, 1 word");
    EXPECT_EQ(HistoryGrouping::appendingWordCount("Today March 14", 1234, en), "Today March 14, 1,234 words");
    EXPECT_EQ(HistoryGrouping::appendingWordCount("x", 0), "x, 0 words");
}

TEST(HistoryGrouping, TheDetailLineLeavesOutTheDateForTodayAndYesterday) {
    // For yesterday the word replaces both weekday and date; the older dictation below gets both,
    // and its hour 21 reads as 9:00 PM.
    EXPECT_EQ(HistoryGrouping::detailDateLine(dictation("2026-03-13", 9, "x"), today, utc, en),
              "Yesterday at 9:00\u202FAM");
    EXPECT_EQ(HistoryGrouping::detailDateLine(dictation("2026-03-11", 21, "x"), today, utc, en),
              "Wednesday March 11 at 9:00\u202FPM");
}

} // namespace
} // namespace quillotte
