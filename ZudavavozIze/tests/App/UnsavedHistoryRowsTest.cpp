#include "ZudavavozIze/App/UnsavedHistoryRows.h"

#include "DictationData/Model/ModelError.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

namespace quillotte {
namespace {

using ::testing::ElementsAre;

AnyError sqliteFailure(long code, const char* message) {
    return AnyError(ModelError{ModelError::Kind::saveFailed, "SQLite", code, message});
}

const AnyError diskFull = sqliteFailure(13, "database or disk is full");

struct Rows {
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    // What each retry answers, in turn: rows left, or a failure.
    std::deque<tl::expected<std::int64_t, AnyError>> answers;
    int retries = 0;
    std::vector<std::string> told;
    std::shared_ptr<UnsavedHistoryRows> rows;

    Rows() {
        rows = UnsavedHistoryRows::make(scheduler.main(), scheduler.continuousClock(), [this] { return answer(); });
        rows->addObserver([this](const UnsavedHistoryRows::Notice& notice) { told.push_back(notice.brief); });
    }
    Task<tl::expected<std::int64_t, AnyError>> answer() {
        ++retries;
        tl::expected<std::int64_t, AnyError> next =
            answers.empty() ? tl::expected<std::int64_t, AnyError>(0) : answers.front();
        if (!answers.empty()) answers.pop_front();
        co_return next;
    }
    void wait(Duration d) { scheduler.advance(d); }
};

// A full disk is told once, while the rows are tried again on a timer; once
// a retry saved them all, the next failure is told again.
TEST(UnsavedHistoryRows, TellsOnceTriesAgainOnATimerAndTellsAgainOnlyAfterTheRowsWereSaved) {
    Rows r;
    r.rows->saveFailed(diskFull);
    r.rows->saveFailed(diskFull);
    r.scheduler.runUntilIdle();
    EXPECT_THAT(r.told, ElementsAre("Not saved to the history: the disk is full"));
    EXPECT_TRUE(r.rows->hasUnsaved());
    ASSERT_TRUE(r.rows->problem.get());
    EXPECT_THAT(*r.rows->problem.get(), ::testing::HasSubstr("not being saved to the history: the disk is full"));

    r.answers = {tl::unexpected(diskFull), 0};
    r.wait(UnsavedHistoryRows::retryInterval - seconds(1));
    EXPECT_EQ(r.retries, 0);
    r.wait(seconds(1));
    EXPECT_EQ(r.retries, 1) << "the first retry finds the disk still full";
    EXPECT_TRUE(r.rows->hasUnsaved());
    r.wait(UnsavedHistoryRows::retryInterval);
    EXPECT_EQ(r.retries, 2);
    EXPECT_FALSE(r.rows->hasUnsaved());
    EXPECT_EQ(r.rows->problem.get(), std::nullopt);
    EXPECT_EQ(r.told.size(), 1u) << "a failed retry tells nothing new";
    r.wait(UnsavedHistoryRows::retryInterval * 4);
    EXPECT_EQ(r.retries, 2) << "nothing is tried once all is saved";

    r.rows->saveFailed(sqliteFailure(8, "attempt to write a readonly database"));
    r.scheduler.runUntilIdle();
    EXPECT_THAT(r.told, ElementsAre("Not saved to the history: the disk is full",
                                    "Not saved to the history: the data folder cannot be written"));
    // The retry that failure started takes the rows, so no timer outlives the test.
    r.answers = {0};
    r.wait(UnsavedHistoryRows::retryInterval);
    EXPECT_FALSE(r.rows->hasUnsaved());
}

// A later dictation that was saved takes the kept rows along: they are
// looked at at once, not a timer later; rows the store still refuses stay.
TEST(UnsavedHistoryRows, ALaterSaveTriesTheKeptRowsAtOnce) {
    Rows r;
    r.rows->saveFailed(diskFull);
    r.scheduler.runUntilIdle();
    r.answers = {1, 0};
    r.rows->saved();
    r.scheduler.runUntilIdle();
    EXPECT_EQ(r.retries, 1);
    EXPECT_TRUE(r.rows->hasUnsaved()) << "one row is still refused";
    r.wait(UnsavedHistoryRows::retryInterval);
    EXPECT_EQ(r.retries, 2);
    EXPECT_FALSE(r.rows->hasUnsaved());
    r.rows->saved();
    r.scheduler.runUntilIdle();
    EXPECT_EQ(r.retries, 2) << "a save with nothing kept tries nothing";
}

// A row that damage kept out is saved by the mend that follows: nothing is
// told while the store is mended, nor after, once the mend saved it. A mend
// that could not save it tells why it is still kept.
TEST(UnsavedHistoryRows, ARowTheDamageKeptOutIsToldOnlyIfTheMendDoesNotSaveIt) {
    const AnyError damaged = sqliteFailure(11, "database disk image is malformed");
    const AnyError beingMended =
        AnyError(ModelError{ModelError::Kind::storeUnavailable, {}, 0, "The store is being repaired"});
    {
        Rows r;
        r.rows->setMending(true);
        r.rows->saveFailed(damaged);
        r.rows->saveFailed(beingMended);
        r.scheduler.runUntilIdle();
        EXPECT_TRUE(r.told.empty());
        EXPECT_EQ(r.rows->problem.get(), std::nullopt);
        r.answers = {0};
        r.rows->setMending(false);
        r.scheduler.runUntilIdle();
        EXPECT_EQ(r.retries, 1) << "the end of the mend looks at the kept rows at once";
        EXPECT_FALSE(r.rows->hasUnsaved());
        EXPECT_TRUE(r.told.empty());
    }
    {
        // Damage met before the mend was asked for is not told either.
        Rows r;
        r.rows->saveFailed(damaged);
        r.scheduler.runUntilIdle();
        EXPECT_TRUE(r.told.empty());
        r.rows->setMending(true);
        r.answers = {tl::unexpected(sqliteFailure(13, "database or disk is full"))};
        r.rows->setMending(false);
        r.scheduler.runUntilIdle();
        EXPECT_THAT(r.told, ElementsAre("Not saved to the history: the disk is full"));
        r.answers = {0};
        r.wait(UnsavedHistoryRows::retryInterval);
        EXPECT_FALSE(r.rows->hasUnsaved());
    }
}

TEST(UnsavedHistoryRows, SaysWhyAndWhatAQuitLosesInPlainWords) {
    // clang-format off
    const std::pair<AnyError, std::string> reasons[] = {
        {diskFull,                                           "the disk is full"},
        {sqliteFailure(8 | (3 << 8), "readonly"),            "the data folder cannot be written"},
        {sqliteFailure(5, "database is locked"),             "another program is holding the history"},
        {sqliteFailure(10 | (4 << 8), "disk I/O error"),     "the disk reported an error"},
        {sqliteFailure(1, "no such table"),                  "the history could not be written (SQLite code 1: no such table)"},
    };
    // clang-format on
    for (const auto& [error, words] : reasons) EXPECT_EQ(UnsavedHistoryRows::reasonOf(error), words);

    EXPECT_EQ(UnsavedHistoryRows::quitMessage(1, 1, "the disk is full"),
              "1 dictation could not be saved to the history (the disk is full) and is lost with this quit");
    EXPECT_EQ(UnsavedHistoryRows::quitMessage(3, 1, "the disk is full"),
              "1 dictation could not be saved to the history (the disk is full) and is lost with this quit; "
              "2 dictations more are kept beside it and saved at the next start");
    EXPECT_EQ(UnsavedHistoryRows::quitMessage(2, 0, "another program is holding the history"),
              "2 dictations could not be saved to the history (another program is holding the history); they are "
              "kept beside it and saved at the next start");
}

} // namespace
} // namespace quillotte
