/*
 * Checks what applying a retention preset, deleting one dictation and deleting all of them do to
 * the dictations, their audio clips, the roll-ups and the log. Dictations are recorded through the
 * store, clips are saved straight into the container, and the tests then read back both. Ages are
 * measured against a fixed now, so the results don't depend on the day the tests run. The last
 * test goes through HistoryRetention::apply, which rolls days up before it purges.
 */
#include "DictationData/History/HistoryRetention.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/LocalAudioClip.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/tests/support/HistoryFixture.h"

#include <gmock/gmock.h>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using testing::at;
using testing::draftOf;
using testing::storeErrorOf;
using testing::valueOf;

class Retention : public testing::HistoryTest {
protected:
    // 31 May 12:00 in Berlin: thirty days back is 1 May 12:00 there.
    const Date now = at("2024-05-31T10:00:00Z");
    // Both instants lie in Berlin's summer time, so thirty calendar days are also exactly 30 times
    // 24 hours; a clock change between them would make the two differ by an hour.
    const Date cutoff = at("2024-05-01T10:00:00Z");

    Uuid recordAt(Date when, std::string text = "a dictation") { return record(draftOf(std::move(text), when)); }
    // Bypasses the store, so a test can tie the clip to a dictation, to an identifier no dictation
    // has, or to nothing. A failed save ends only this helper, not the test that called it.
    void addClip(std::optional<Uuid> dictation) {
        auto writer = testing::contextOf(container);
        auto clip = std::make_shared<LocalAudioClip>(Uuid::random(), now);
        clip->set(LocalAudioClip::dictationIdentifier, dictation);
        writer->insert(clip);
        ASSERT_TRUE(writer->save().has_value());
    }
    std::int64_t clips() { return *testing::contextOf(container)->fetchCount<LocalAudioClip>(); }
};

struct PresetRow {
    const char* name;
    RetentionPreset preset;
    // Expected figures in the order deleted, cleared, clips.
    PurgeReport report;
    // Four dictations less the deleted ones. Cleared ones still count, hence 4 for statsOnly.
    std::int64_t remaining;
};

// clang-format off
const PresetRow kPresetRows[] = {
    {"foreverKeepsEverything", RetentionPreset::forever,    {0, 0, 0}, 4},
    {"ninetyDays",             RetentionPreset::ninetyDays, {1, 0, 0}, 3},
    {"thirtyDays",             RetentionPreset::thirtyDays, {2, 0, 1}, 2},
    {"sevenDays",              RetentionPreset::sevenDays,  {3, 0, 1}, 1},
    {"offDeletesAll",          RetentionPreset::off,        {4, 0, 1}, 0},
    {"statsOnlyClearsTexts",   RetentionPreset::statsOnly,  {0, 4, 1}, 4},
};
// clang-format on

TEST_F(Retention, EachPresetKeepsWhatItPromises) {
    for (const PresetRow& row : kPresetRows) {
        SCOPED_TRACE(row.name);
        // The rows share one store, so each must start empty, clips included: the clip that
        // foreverKeepsEverything leaves would otherwise make ninetyDays count 2 instead of 1.
        valueOf(run(store->deleteAll()));
        recordAt(at("2024-01-15T10:00:00Z"));
        // One second past the thirty-day limit, and the only dictation with a clip. ninetyDays
        // keeps both, thirtyDays and sevenDays delete both, and statsOnly keeps the dictation but
        // still removes the clip.
        const Uuid withClip = recordAt(cutoff.advanced(-1));
        addClip(withClip);
        // Eleven days old: kept at thirty days, deleted at seven.
        recordAt(at("2024-05-20T10:00:00Z"));
        recordAt(at("2024-05-31T09:00:00Z"));
        EXPECT_EQ(valueOf(run(store->applyRetention(row.preset, now))), row.report);
        EXPECT_EQ(valueOf(run(store->dictationCount())), row.remaining);
        EXPECT_EQ(clips(), 1 - row.report.deletedAudioClips);
    }
}

// Pins the comparison as strictly older than the cut-off: the dictation dated exactly then stays,
// the one a second earlier goes.
TEST_F(Retention, ADictationAtTheCutOffStays) {
    const Uuid kept = recordAt(cutoff);
    recordAt(cutoff.advanced(-1));
    EXPECT_EQ(valueOf(run(store->applyRetention(RetentionPreset::thirtyDays, now))), (PurgeReport{1, 0, 0}));
    EXPECT_TRUE(valueOf(run(store->dictationRecord(kept))).has_value());
    EXPECT_THAT(historyLog().back(), "purge preset=thirtyDays deleted=1 cleared=0 clips=0");
}

TEST_F(Retention, StatsOnlyTwiceClearsOnceAndThenHasNothingToDo) {
    // A minute old, because statsOnly clears texts whatever their age. The word count of 2 must
    // outlive the words it was made from.
    const Uuid id = recordAt(now.advanced(-60), "private words");
    EXPECT_EQ(valueOf(run(store->applyRetention(RetentionPreset::statsOnly, now))), (PurgeReport{0, 1, 0}));
    const DictationRecord r = stored(id);
    EXPECT_EQ(r.rawTranscript + r.cleanedText + r.insertedText + r.finalText, "");
    EXPECT_EQ(r.insertedWordCount, 2);
    EXPECT_TRUE(valueOf(run(store->filteredRecords("private", 10))).empty());
    // Emptied so that the last check sees the second run alone, which logs nothing when there is
    // nothing to clear.
    log->clear();
    EXPECT_EQ(valueOf(run(store->applyRetention(RetentionPreset::statsOnly, now))), (PurgeReport{0, 0, 0}));
    EXPECT_TRUE(historyLog().empty());
}

TEST_F(Retention, DeletingOneDictationTakesItsClipAndAMissingOneIsNotFound) {
    const Uuid id = recordAt(now);
    addClip(id);
    // Neither this clip nor the next belongs to the deleted dictation, so two of the three must
    // remain.
    addClip(Uuid::random());
    addClip(std::nullopt);
    valueOf(run(store->deleteDictation(id)));
    EXPECT_EQ(valueOf(run(store->dictationCount())), 0);
    EXPECT_EQ(clips(), 2);
    auto again = storeErrorOf(run(store->deleteDictation(id)));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->message(), "That dictation is no longer in the history.");
}

TEST_F(Retention, DeletingAllKeepsTheRollups) {
    recordAt(now);
    valueOf(run(store->rebuildDailyRollups("Mac", now)));
    valueOf(run(store->deleteAll()));
    EXPECT_EQ(valueOf(run(store->dictationCount())), 0);
    EXPECT_EQ(valueOf(run(store->dailyRollupCount())), 1);
    // The default text "a dictation" contains the searched word, so a hit here would mean the
    // search still finds deleted text.
    EXPECT_TRUE(valueOf(run(store->filteredRecords("dictation", 10))).empty());
}

// What the application calls at start-up and when the setting changes: the
// days about to go are rolled up first, and the report is logged.
TEST_F(Retention, TheApplicationsRetentionRollsTheDaysUpFirstAndLogsTheReport) {
    recordAt(at("2024-04-02T10:00:00Z"), "one two three");
    recordAt(at("2024-05-30T10:00:00Z"), "four five");
    // The fixture's store is empty after this move, so the rest of the test must go through
    // shared.
    auto shared = std::shared_ptr<HistoryStore>(std::move(store));
    log->clear();
    auto report = valueOf(run(HistoryRetention::apply(shared, RetentionPreset::thirtyDays, now,
                                                      HistoryRetention::Occasion::startUp)));
    EXPECT_EQ(report, (PurgeReport{1, 0, 0}));
    EXPECT_THAT(historyLog(), ElementsAre("purge preset=thirtyDays deleted=1 cleared=0 clips=0",
                                          "retention thirtyDays on startUp: deleted=1 cleared=0 clips=0"));
    // The purged day's figures stay in the roll-ups until the next rebuild,
    // which makes them from the dictations left.
    EXPECT_EQ(valueOf(run(shared->historyTotals())).byDay.at(DayKey{2024, 4, 2}), (DayTotals{1, 3}));
    valueOf(run(shared->recordDictation(draftOf("six", now))));
    valueOf(run(shared->rebuildDailyRollups("Mac", now)));
    // Only "four five" and "six" are left: two dictations, 2 + 1 = 3 words.
    const HistoryTotals totals = valueOf(run(shared->historyTotals()));
    EXPECT_EQ(totals.dictations, 2);
    EXPECT_EQ(totals.words, 3);
    EXPECT_FALSE(totals.byDay.contains(DayKey{2024, 4, 2}));
}

} // namespace
} // namespace quillotte
