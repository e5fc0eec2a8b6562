/*
 * Checks what recording a dictation writes, and what becomes of it when the save fails. The first
 * tests use the fixture's store and compare stored fields, speeds and log lines with the draft.
 * The later ones open a store in a temporary folder and make its saves fail, by a page limit or by
 * a second connection that holds the write lock. A dictation from a failed save stays pending in
 * the history object, is counted by unsavedDictationCount, and goes out with the next save that
 * succeeds unless it is deleted first. Some then open the folder again to read what reached the
 * disk.
 */
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/HistoryFixture.h"
#include "TestSupport/Matchers/ExpectedMatchers.h"

#include <gmock/gmock.h>

namespace quillotte {
namespace {

using testing::at;
using testing::draftOf;
using ::testing::ElementsAre;
using testing::valueOf;

class Recording : public testing::HistoryTest {};

// One draft and the speed expected of it: words divided by minutes of speech, or of the hold when
// no speech was measured. Thirty words in a hold of 12 s, or 0.2 minutes, make 150. No words, or a
// time of zero, give a speed of 0 and no division by zero.
struct SpeedRow {
    const char* name;
    const char* inserted;
    Duration hold;
    // Empty means not measured, and the hold stands in for it. Zero is a measurement and wins over
    // the hold: four words with a 12 s hold then have speed 0. Both are stored as 0 milliseconds.
    std::optional<Duration> speech;
    double wordsPerMinute;
    std::int64_t speechMilliseconds;
    // The log shows the speed cut to a whole number: one word in 0.7 s is stored as about 85.71
    // and logged as 85. The line gives counts and the engine, not the dictated text.
    const char* logLine;
};

// clang-format off
const SpeedRow kSpeedRows[] = {
    {"holdWithoutSpeech",   "so the meeting moved to thursday and we need the slides by then so the meeting moved to "
                            "thursday and we need the slides by then please send notes now",
                            seconds(12), std::nullopt, 150.0, 0, "wrote dictation words=30 wpm=150 engine=apple.speech-transcriber fallback=false"},
    {"zeroSpeechWinsOverHold", "send it to jon", seconds(12), seconds(0), 0.0, 0, "wrote dictation words=4 wpm=0 engine=apple.speech-transcriber fallback=false"},
    {"oneWordInSevenTenths", "hello", seconds(3), milliseconds(700), 1 / (0.7 / 60), 700, "wrote dictation words=1 wpm=85 engine=apple.speech-transcriber fallback=false"},
    {"emptyText",            "", seconds(3), seconds(2), 0.0, 2000, "wrote dictation words=0 wpm=0 engine=apple.speech-transcriber fallback=false"},
    {"noHoldNoSpeech",       "hello there", seconds(0), std::nullopt, 0.0, 0, "wrote dictation words=2 wpm=0 engine=apple.speech-transcriber fallback=false"},
};
// clang-format on

TEST_F(Recording, WordsPerMinuteComesFromTheSpeechOrElseTheHold) {
    for (const SpeedRow& row : kSpeedRows) {
        SCOPED_TRACE(row.name);
        // The rows share one log, and the check below expects exactly one line, so the lines of
        // the row before must go first.
        log->clear();
        DictationDraft draft = draftOf(row.inserted);
        draft.holdDuration = row.hold;
        draft.speechDuration = row.speech;
        const DictationRecord r = stored(record(draft));
        EXPECT_DOUBLE_EQ(r.wordsPerMinute, row.wordsPerMinute);
        EXPECT_EQ(r.speechDurationMilliseconds, row.speechMilliseconds);
        EXPECT_THAT(historyLog(), ElementsAre(row.logLine));
    }
}

TEST_F(Recording, TheRowCarriesTheDraftWithItsDayInTheDraftsZone) {
    // 23:30 UTC is 00:30 on the 2nd in Berlin, the draft's zone, so the day key is one day later
    // than the UTC date.
    DictationDraft draft = draftOf("Send it to Jon.", at("2024-03-01T23:30:00Z"));
    draft.rawTranscript = "send it to jon";
    draft.holdDuration = attoseconds(1'234'500'000'000'000'000); // 1.2345 s
    // 1.9999 s is 1999.9 ms; rounding would make it 2000, so this value tells truncation from
    // rounding.
    draft.transcriptionDuration = attoseconds(1'999'900'000'000'000'000);
    draft.cleanupDuration = milliseconds(40);
    draft.insertionDuration = milliseconds(12);
    draft.wasRawFallback = true;
    draft.rejectionReason = "timedOut";
    draft.wordsCorrectedCount = 2;
    draft.dictionaryFixCount = 1;
    draft.sourceDeviceName = "Mac";
    const Uuid identifier = record(draft);
    EXPECT_EQ(identifier, draft.identifier);

    const DictationRecord r = stored(identifier);
    EXPECT_EQ(r.dayKey, "2024-03-02");
    EXPECT_EQ(r.timeZoneIdentifier, "Europe/Berlin");
    EXPECT_EQ(r.rawTranscript, "send it to jon");
    EXPECT_EQ(r.insertedText, "Send it to Jon.");
    // An empty final text stands for "not corrected"; recording leaves it empty even though the
    // raw transcript differs from the inserted text.
    EXPECT_EQ(r.finalText, "");
    EXPECT_FALSE(r.wasCorrected());
    EXPECT_EQ(r.insertedWordCount, 4);
    EXPECT_EQ(r.holdDurationMilliseconds, 1234);
    EXPECT_EQ(r.transcriptionMilliseconds, 1999); // truncated, not rounded
    EXPECT_EQ(r.cleanupMilliseconds, 40);
    EXPECT_EQ(r.insertionMilliseconds, 12);
    EXPECT_TRUE(r.wasRawFallback);
    EXPECT_EQ(r.rejectionReason, "timedOut");
    EXPECT_EQ(r.wordsCorrectedCount, 2);
    EXPECT_EQ(r.dictionaryFixCount, 1);
    EXPECT_EQ(r.schemaVersion, 1);
}

TEST_F(Recording, TheSameDraftTwiceMakesTwoRowsAndNoRollup) {
    const DictationDraft draft = draftOf("twice over");
    record(draft);
    // Both rows carry the draft's identifier: the store neither refuses nor merges a repeated one,
    // and a lookup by that identifier still gives a record. Recording makes no roll-ups either;
    // those come from rebuildDailyRollups.
    record(draft);
    EXPECT_EQ(valueOf(run(store->dictationCount())), 2);
    EXPECT_EQ(valueOf(run(store->dailyRollupCount())), 0);
    EXPECT_EQ(stored(draft.identifier).insertedText, "twice over");
}

TEST_F(Recording, AnUnknownIdentifierIsNoRecordAndNoError) {
    // The call succeeds with an empty optional; valueOf unwraps the result, and the optional
    // inside says that there is no such row.
    EXPECT_EQ(valueOf(run(store->dictationRecord(Uuid::random()))), std::nullopt);
}

TEST_F(Recording, TheHistoryOnDiskIsReadBackByTheNextStart) {
    testing::TemporaryFolder folder;
    const DictationDraft draft = draftOf("the meeting moved to thursday");
    {
        auto onDisk = testing::openStore(folder.path());
        // Declared after the container, so it is destroyed before it at the end of the block, and
        // the reopening below reads from the disk.
        auto first = makeStore(onDisk);
        valueOf(run(first->recordDictation(draft)));
    }
    auto reopened = makeStore(testing::openStore(folder.path()));
    auto records = valueOf(run(reopened->recentRecords(10)));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].identifier, draft.identifier);
    EXPECT_EQ(valueOf(run(reopened->filteredRecords("Thursday", 10))).size(), 1u);
}

// A full disk through SQLite's own page limit: the save fails with the
// engine's SQLITE_FULL, and the dictation whose text was delivered is kept
// and written, whole, by the next save that succeeds.
TEST_F(Recording, ADictationThatMeetsAFullDiskIsKeptAndWrittenByTheNextSave) {
    testing::TemporaryFolder folder;
    auto onDisk = testing::openStore(folder.path());
    auto history = makeStore(onDisk);
    valueOf(run(history->recordDictation(draftOf("before the disk filled"))));

    onDisk->setPageLimitForTesting(1); // no page beyond those in use
    // Long enough to need new pages, which the limit refuses. The words at the end let the last
    // check find the text by a search for "noon".
    const DictationDraft lost = draftOf(std::string(20000, 'x') + " meet me at noon");
    auto failed = run(history->recordDictation(lost));
    ASSERT_FALSE(failed.has_value());
    const std::optional<ModelError> engine = failed.error().as<ModelError>();
    ASSERT_TRUE(engine.has_value());
    EXPECT_EQ(engine->domain, "SQLite");
    EXPECT_EQ(engine->code, 13); // SQLITE_FULL
    // The call reported an error, yet the dictation is held in memory; callers must not record it
    // again, or it would be written twice.
    EXPECT_EQ(valueOf(run(history->unsavedDictationCount())), 1);

    // Zero lifts the limit, so the next recording can save its own row and the kept one together.
    onDisk->setPageLimitForTesting(0);
    const DictationDraft next = draftOf("space again");
    valueOf(run(history->recordDictation(next)));
    EXPECT_EQ(valueOf(run(history->unsavedDictationCount())), 0);

    // Read back by the next start: nothing lost, nothing half-written.
    history.reset();
    // The store goes first, then its container, so that nothing held in memory can answer for the
    // file.
    onDisk.reset();
    auto reopened = makeStore(testing::openStore(folder.path()));
    // The one from before the disk filled, the kept one and the one that came after.
    EXPECT_EQ(valueOf(run(reopened->dictationCount())), 3);
    const auto kept = valueOf(run(reopened->dictationRecord(lost.identifier)));
    ASSERT_TRUE(kept.has_value());
    // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of 20,000 characters.
    EXPECT_TRUE(kept->insertedText == lost.insertedText);
    EXPECT_EQ(valueOf(run(reopened->filteredRecords("noon", 10))).size(), 1u);
}

// Another process holds the write lock: the save gives up after a short
// wait (the history's queue is not held for seconds) and the dictation is
// kept until the lock is free.
TEST_F(Recording, ADictationThatMeetsAnotherWritersLockIsKeptAndWrittenLater) {
    testing::TemporaryFolder folder;
    auto onDisk = testing::openStore(folder.path());
    auto history = makeStore(onDisk);
    valueOf(run(history->recordDictation(draftOf("first"))));
    auto other = SqliteDatabase::open(onDisk->storeFile("Synced")->string());
    ASSERT_TRUE(other);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without any write, and holds it until the
    // ROLLBACK.
    ASSERT_TRUE(other->execute("BEGIN IMMEDIATE"));

    const auto before = std::chrono::steady_clock::now();
    auto failed = run(history->recordDictation(draftOf("while the lock is held")));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    ASSERT_FALSE(failed.has_value());
    // The low byte of an extended SQLite code is its primary code; SQLITE_BUSY_SNAPSHOT, 517, also
    // gives 5. If the error were of another type, value_or supplies a default ModelError, so an
    // empty optional is not read.
    EXPECT_EQ(failed.error().as<ModelError>().value_or(ModelError{}).code & 0xff, 5); // SQLITE_BUSY
    // The kept dictation is not in this count until it is written; only "first" is.
    EXPECT_EQ(valueOf(run(history->dictationCount())), 1);                            // reads go on

    ASSERT_TRUE(other->execute("ROLLBACK"));
    valueOf(run(history->recordDictation(draftOf("after"))));
    EXPECT_EQ(valueOf(run(history->dictationCount())), 3);
    EXPECT_EQ(valueOf(run(history->filteredRecords("lock", 10))).size(), 1u);
}

// What a save that met another writer's lock held stays pending: the
// purge's deletion and the dictation go out with the next save that
// succeeds, whatever operation makes it, and the dictation is written once.
TEST_F(Recording, TheChangesOfAFailedSaveGoOutOnceWithTheNextSave) {
    testing::TemporaryFolder folder;
    auto onDisk = testing::openStore(folder.path());
    auto history = makeStore(onDisk);
    valueOf(run(history->recordDictation(draftOf("an old one", at("2024-01-02T10:00:00Z")))));
    auto other = SqliteDatabase::open(onDisk->storeFile("Synced")->string());
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->execute("BEGIN IMMEDIATE"));
    // Thirty days before 10 March 2024 is 9 February, so the dictation of 2 January is due for
    // deletion. The lock makes the save fail and the deletion stays pending.
    EXPECT_FALSE(run(history->applyRetention(RetentionPreset::thirtyDays, at("2024-03-10T12:00:00Z"))).has_value());
    const DictationDraft kept = draftOf("while the lock is held", at("2024-03-09T12:00:00Z"));
    EXPECT_FALSE(run(history->recordDictation(kept)).has_value());
    ASSERT_TRUE(other->execute("ROLLBACK"));
    // Nothing of it is written yet, and no lock is held in between.
    ASSERT_TRUE(other->execute("BEGIN IMMEDIATE; ROLLBACK"));
    // Counts dictations only; the pending deletion is not part of it.
    EXPECT_EQ(valueOf(run(history->unsavedDictationCount())), 1);

    // The roll-ups count what the context holds, and their save writes it all.
    EXPECT_EQ(valueOf(run(history->rebuildDailyRollups("Mac", at("2024-03-10T12:00:00Z")))), 1);
    EXPECT_EQ(valueOf(run(history->unsavedDictationCount())), 0);
    // The save of the roll-ups has already written the dictation, so there is nothing left to
    // write, and it is not written a second time.
    EXPECT_EQ(valueOf(run(history->saveUnsavedDictations())), 0);
    const auto rollups = valueOf(run(history->dailyRollups()));
    ASSERT_EQ(rollups.size(), 1u);
    EXPECT_EQ(rollups[0].dayKey, "2024-03-09");
    EXPECT_EQ(rollups[0].dictationCount, 1);

    history.reset();
    onDisk.reset();
    auto reopened = makeStore(testing::openStore(folder.path()));
    const auto records = valueOf(run(reopened->recentRecords(10)));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].identifier, kept.identifier);
}

// A dictation kept from a failed save and then deleted is gone for good.
TEST_F(Recording, AKeptDictationDeletedBeforeItsSaveIsNotWrittenLater) {
    testing::TemporaryFolder folder;
    auto onDisk = testing::openStore(folder.path());
    auto history = makeStore(onDisk);
    valueOf(run(history->recordDictation(draftOf("first"))));
    auto other = SqliteDatabase::open(onDisk->storeFile("Synced")->string());
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->execute("BEGIN IMMEDIATE"));
    const DictationDraft kept = draftOf("said while the lock was held");
    EXPECT_FALSE(run(history->recordDictation(kept)).has_value());
    ASSERT_TRUE(other->execute("ROLLBACK"));

    // The row never reached the disk, so the deletion has to drop the pending dictation itself;
    // otherwise the next recording would write it after all.
    valueOf(run(history->deleteDictation(kept.identifier)));
    EXPECT_EQ(valueOf(run(history->unsavedDictationCount())), 0);
    valueOf(run(history->recordDictation(draftOf("later"))));
    EXPECT_EQ(valueOf(run(history->saveUnsavedDictations())), 0);
    // "first" and "later"; the deleted one did not come along with the save of "later".
    EXPECT_EQ(valueOf(run(history->dictationCount())), 2);
    EXPECT_EQ(valueOf(run(history->dictationRecord(kept.identifier))), std::nullopt);
}

TEST_F(Recording, KeptDictationsAreWrittenOnRequestToo) {
    testing::TemporaryFolder folder;
    auto onDisk = testing::openStore(folder.path());
    auto history = makeStore(onDisk);
    valueOf(run(history->recordDictation(draftOf("first"))));
    onDisk->setPageLimitForTesting(1);
    // Each failure adds to what is kept, so three dictations wait at the end of the loop.
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(run(history->recordDictation(draftOf(std::string(9000, 'y')))));
    // With the limit still in place the request fails too, and it must not drop what it could not
    // write: the next call still finds all three.
    EXPECT_THAT(run(history->saveUnsavedDictations()), ::testing::Not(testing::HasValue()));
    onDisk->setPageLimitForTesting(0);
    // The result is the number of dictations written by this call.
    EXPECT_EQ(valueOf(run(history->saveUnsavedDictations())), 3);
    EXPECT_EQ(valueOf(run(history->dictationCount())), 4);
}

} // namespace
} // namespace quillotte
