/*
 * Checks how the daily roll-ups are rebuilt from the dictations and how device names are reduced
 * to device kinds. Most dictations are recorded through the store; rows with an unusual day key,
 * and one finished roll-up, are written through a model context instead. Recording or deleting a
 * dictation leaves the roll-ups as they are, so a test must call rebuildDailyRollups before it
 * reads new figures. Days follow Berlin time.
 */
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/tests/support/HistoryFixture.h"

#include <gmock/gmock.h>

namespace quillotte {
namespace {

using testing::at;
using testing::draftOf;
using testing::valueOf;

class Rollups : public testing::HistoryTest {
protected:
    // 21:00 in Berlin, so still the 10th there.
    const Date now = at("2024-03-10T20:00:00Z");
    // Compares the day key as plain text, so "2024-3-9" and "2024-03-09" are different days. A
    // missing day is recorded as a failure and gives an empty record, which lets the test run on
    // and report its other checks too.
    DailyRollupRecord rollupOf(const std::string& day) {
        for (const auto& r : valueOf(run(store->dailyRollups())))
            if (r.dayKey == day) return r;
        ADD_FAILURE() << "no rollup for " << day;
        return {};
    }
};

TEST_F(Rollups, OneRowPerDayWithTheDaysSums) {
    DictationDraft fallback = draftOf("one two three", at("2024-03-09T08:00:00Z"));
    fallback.wasRawFallback = true;
    fallback.dictionaryFixCount = 2;
    const Uuid fixed = record(fallback);
    record(draftOf("four five", at("2024-03-09T09:00:00Z")));
    record(draftOf("six", at("2024-03-10T09:00:00Z")));
    // Differs from the inserted text in one word, which gives the 9th one corrected dictation and
    // one corrected word. The inserted word count stays at 3.
    ASSERT_TRUE(valueOf(run(store->applyFinalText(fixed, "one two four", now))));
    // A row written without a day key counts on its day in the current zone:
    // 22:30 UTC is 23:30 in Berlin, the 9th.
    auto writer = testing::contextOf(container);
    // Inserted directly so that the test chooses the day key itself.
    auto undated = std::make_shared<Dictation>(Uuid::random(), at("2024-03-09T22:30:00Z"), "", "UTC");
    undated->set(Dictation::insertedWordCount, std::int64_t{7});
    writer->insert(undated);
    // A day key in another form is a day of its own, by its very text.
    auto odd = std::make_shared<Dictation>(Uuid::random(), at("2024-03-09T10:00:00Z"), "2024-3-9", "UTC");
    odd->set(Dictation::insertedWordCount, std::int64_t{4});
    writer->insert(odd);
    ASSERT_TRUE(writer->save().has_value());

    // The returned number is that of the days written: the 9th, the 10th and the oddly written
    // 9th.
    EXPECT_EQ(valueOf(run(store->rebuildDailyRollups("Mac", now))), 3);
    EXPECT_EQ(valueOf(run(store->dailyRollupCount())), 3);
    const DailyRollupRecord oddDay = rollupOf("2024-3-9");
    EXPECT_EQ(oddDay.dictationCount, 1);
    EXPECT_EQ(oddDay.insertedWordCount, 4);
    EXPECT_EQ(oddDay.timeZoneIdentifier, "UTC");
    const DailyRollupRecord ninth = rollupOf("2024-03-09");
    EXPECT_EQ(ninth.dictationCount, 3);
    // 3 + 2 + 7 words; the 4 of the odd key are not among them.
    EXPECT_EQ(ninth.insertedWordCount, 12);
    EXPECT_EQ(ninth.rawFallbackCount, 1);
    EXPECT_EQ(ninth.correctedCount, 1);
    EXPECT_EQ(ninth.wordsCorrectedCount, 1);
    EXPECT_EQ(ninth.dictionaryFixCount, 2);
    EXPECT_EQ(ninth.speechDurationMilliseconds, 10000);
    EXPECT_EQ(ninth.deviceName, "Mac");
    EXPECT_EQ(ninth.computedAt, now);
    // The undated row carries UTC, yet the day keeps the zone of the recorded dictations.
    EXPECT_EQ(ninth.timeZoneIdentifier, "Europe/Berlin");
    EXPECT_EQ(rollupOf("2024-03-10").dictationCount, 1);
    // All five count here: three on the 9th, one on the 10th and one under the odd key.
    EXPECT_EQ(valueOf(run(store->historyTotals())).dictations, 5);
}

TEST_F(Rollups, EveryRowIsMadeAgainFromTheDictationsHeldNow) {
    // An empty history is no error; it simply makes no rows.
    EXPECT_EQ(valueOf(run(store->rebuildDailyRollups("Mac", now))), 0);
    const Uuid gone = record(draftOf("one two three", at("2024-03-09T08:00:00Z")));
    const Uuid partly = record(draftOf("four five", at("2024-03-10T08:00:00Z")));
    const Uuid later = record(draftOf("six", at("2024-03-10T09:00:00Z")));
    record(draftOf("seven eight", at("2024-03-10T10:00:00Z")));
    // Computed at an earlier time than now, so the later check of computedAt can tell a renewed
    // row from a kept one.
    valueOf(run(store->rebuildDailyRollups("Mac", at("2024-03-10T11:00:00Z"))));
    EXPECT_EQ(rollupOf("2024-03-10").dictationCount, 3);
    // Three dictations on the 10th, two of them deleted and one new one: the
    // new one counts at once, and a day with none left has no row.
    valueOf(run(store->deleteDictation(gone)));
    valueOf(run(store->deleteDictation(partly)));
    valueOf(run(store->deleteDictation(later)));
    record(draftOf("nine ten eleven", at("2024-03-10T12:00:00Z")));
    EXPECT_EQ(valueOf(run(store->dailyRollupCount())), 2); // untouched by the deletions
    EXPECT_EQ(valueOf(run(store->rebuildDailyRollups("Mac", now))), 1);
    EXPECT_EQ(valueOf(run(store->dailyRollupCount())), 1);
    const DailyRollupRecord tenth = rollupOf("2024-03-10");
    // "seven eight" and "nine ten eleven" are left, which makes 2 + 3 = 5 words.
    EXPECT_EQ(tenth.dictationCount, 2);
    EXPECT_EQ(tenth.insertedWordCount, 5);
    EXPECT_EQ(tenth.computedAt, now);
    const HistoryTotals totals = valueOf(run(store->historyTotals()));
    EXPECT_EQ(totals.words, 5);
    EXPECT_EQ(totals.byDay.size(), 1u);
    // Run again, the same days with the same counts.
    EXPECT_EQ(valueOf(run(store->rebuildDailyRollups("Mac", now))), 1);
    // Rows are replaced, not added to; summing onto the old row would give 4.
    EXPECT_EQ(rollupOf("2024-03-10").dictationCount, 2);
}

// One device name before and after relabelling. The name field is also the dictation's text, by
// which the test finds the row again, so it must be unique in the table.
struct NameRow {
    const char* name;
    const char* stored;
    const char* relabelled;
};

// clang-format off
const NameRow kNameRows[] = {
    {"personsIphone",     "Anna's iPhone",      "iPhone"},
    {"capitalIpad",       "OFFICE IPAD",        "iPad"},
    {"both",              "iPad or iPhone",     "iPhone"},
    {"computerName",      "ThinkPad X1 Carbon", "Mac"},
    {"lowerCaseMac",      "mac",                "Mac"},
    {"kindNameStays",     "iPhone",             "iPhone"},
    {"emptyStays",        "",                   ""},
};
// clang-format on

TEST_F(Rollups, DeviceNamesBecomeDeviceKindsOnce) {
    for (const NameRow& row : kNameRows) {
        DictationDraft draft = draftOf(row.name);
        draft.sourceDeviceName = row.stored;
        record(draft);
    }
    // No rebuild runs in this test, so the roll-up is put in by hand to show that roll-ups are
    // relabelled as well as dictations.
    auto writer = testing::contextOf(container);
    auto rollup = std::make_shared<DailyRollup>("2024-03-09", "UTC");
    rollup->set(DailyRollup::deviceName, std::string("Büro-PC"));
    writer->insert(rollup);
    ASSERT_TRUE(writer->save().has_value());

    // Five dictations and the roll-up. "iPhone" is already a kind and the empty name stays empty,
    // so neither is counted. "mac" is, since only its exact spelling differs from the kind.
    EXPECT_EQ(valueOf(run(store->relabelDeviceNames())), 6);
    // The limit of 20 is above the seven dictations recorded, so none escapes the check.
    for (const auto& r : valueOf(run(store->recentRecords(20)))) {
        for (const NameRow& row : kNameRows) {
            if (r.insertedText != row.name) continue;
            EXPECT_EQ(r.sourceDeviceName, row.relabelled) << row.name;
        }
    }
    EXPECT_EQ(rollupOf("2024-03-09").deviceName, "Mac");
    log->clear();
    // Kind names map to themselves, so a second run changes nothing, but it still logs its count
    // of 0.
    EXPECT_EQ(valueOf(run(store->relabelDeviceNames())), 0);
    EXPECT_THAT(historyLog(), ::testing::ElementsAre("device kind written over a name on 0 history rows"));
}

} // namespace
} // namespace quillotte
