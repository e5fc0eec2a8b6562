/*
 * Checks HomeModel against a history held in memory, whose reads can each be made to fail. A test
 * fills the records newest first, builds a model in UTC with a goal of three dictations, runs a
 * load to its end at a fixed noon, and then looks at the model's observable fields. Fixture and
 * model share the same history object, so records or failures changed between two loads are seen
 * by the next one. The recent records, the day's totals and the streak facts rest on separate
 * reads, and several tests fail one read to see what the others still bring.
 */
#include "ZudavavozIze/Home/HomeModel.h"

#include "DictationCore/Calendar/Calendar.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/History/UnwritableHistoryBackend.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// 2026-03-04 12:00 UTC.
const Date noon = Date::fromUnixSeconds(1772625600);

// The public reads hand over to static coroutines that work through a plain pointer, so this
// object must outlive any read still running.
class FakeHomeHistory final : public testing::UnwritableHistoryBackend {
public:
    std::vector<DictationRecord> records; // newest first
    // A set text makes the matching read fail with that text as its description, which the log
    // checks look for; an empty optional lets the read succeed.
    std::optional<std::string> recordsFailure, statsFailure, dayFailure;
    // Counts calls of recentRecords alone, and at the call itself, so a failing read counts too.
    int reads = 0;

    Result<std::vector<DictationRecord>> recentRecords(std::int64_t limit) override {
        ++reads;
        return readRecords(this, limit);
    }
    Result<std::vector<SessionSummary>> recentDictationStats(std::int64_t limit) override {
        return readStats(this, limit);
    }
    Result<DayDictationStats> dayStatistics(DayKey day) override { return readDay(this, std::move(day)); }

private:
    static AnyError failure(const std::string& description) { return AnyError::foreign("test", 1, description); }
    static Result<std::vector<DictationRecord>> readRecords(FakeHomeHistory* self, std::int64_t limit) {
        if (self->recordsFailure) co_return tl::unexpected(failure(*self->recordsFailure));
        // The smaller of limit and size keeps the range inside the vector: two records with a
        // limit of five give two.
        std::vector<DictationRecord> out(self->records.begin(),
                                         self->records.begin() + std::min<std::int64_t>(limit, self->records.size()));
        co_return out;
    }
    static Result<std::vector<SessionSummary>> readStats(FakeHomeHistory* self, std::int64_t limit) {
        if (self->statsFailure) co_return tl::unexpected(failure(*self->statsFailure));
        std::vector<SessionSummary> out;
        const auto n = std::min<std::int64_t>(limit, self->records.size());
        // Takes the n newest but hands them out oldest first, the reverse of recentRecords. With
        // seven records and a limit of three the indexes run 2, 1, 0.
        for (std::int64_t i = n - 1; i >= 0; --i) {
            const DictationRecord& r = self->records[std::size_t(i)];
            out.push_back(SessionSummary::make(r.createdAt, TimeZone::utc(), r.targetBundleIdentifier,
                                               r.insertedWordCount,
                                               r.wordsPerMinute > 0 ? std::optional(r.wordsPerMinute) : std::nullopt,
                                               0, 0, false, 0, 0));
        }
        co_return out;
    }
    static Result<DayDictationStats> readDay(FakeHomeHistory* self, DayKey day) {
        if (self->dayFailure) co_return tl::unexpected(failure(*self->dayFailure));
        DayDictationStats stats;
        for (const DictationRecord& r : self->records) {
            // Uses the model's own rule for a record's day, so a stored day key counts here just
            // as it does there.
            if (HomeModel::dayOf(r, TimeZone::utc()).isoString() != day.isoString()) continue;
            ++stats.dictationCount;
            stats.insertedWordCount += r.insertedWordCount;
            // A speed of zero means none was measured. It is left out of the speeds, while the
            // dictation and its words still count.
            if (r.wordsPerMinute > 0) stats.wordsPerMinute.push_back(r.wordsPerMinute);
        }
        co_return stats;
    }
};

// Builds a dictation at an offset from noon; a negative one lies in the past, so -86400 falls on
// 2026-03-03. Without a day key it gets the UTC day of its creation. A given key is stored
// unchecked, so a test can pass one that is no date.
DictationRecord record(double secondsFromNoon, std::int64_t words, double speed = 0, std::string dayKey = {}) {
    DictationRecord r;
    r.identifier = Uuid::random();
    r.createdAt = noon.advanced(secondsFromNoon);
    r.dayKey = dayKey.empty() ? DayKey::make(r.createdAt, TimeZone::utc(), Calendar::gregorian(TimeZone::utc())).isoString()
                              : dayKey;
    r.insertedText = "words " + std::to_string(words);
    r.insertedWordCount = words;
    r.wordsPerMinute = speed;
    return r;
}

class HomeModelTest : public ::testing::Test {
protected:
    std::shared_ptr<HomeModel> makeModel(std::shared_ptr<HistoryBackend> backend) {
        return std::make_shared<HomeModel>(std::move(backend), DailyGoal::dictations(3), [] { return TimeZone::utc(); });
    }
    // The present moment is always noon, so "today" is 2026-03-04 in every test, whenever it runs.
    void load(const std::shared_ptr<HomeModel>& model) { testing::runToEnd(scheduler, HomeModel::load(model, noon)); }

    ManualScheduler scheduler;
    std::shared_ptr<FakeHomeHistory> history = std::make_shared<FakeHomeHistory>();
};

TEST_F(HomeModelTest, WithoutAHistoryItNeverLoads) {
    auto model = makeModel(nullptr);
    load(model);
    load(model);
    // No history is not the same as an empty one: here nothing counts as loaded, while the next
    // test loads to zeros.
    EXPECT_FALSE(model->hasLoaded.get());
    EXPECT_FALSE(model->latestRecord.get());
    EXPECT_FALSE(model->facts.get());
}

TEST_F(HomeModelTest, AnEmptyHistoryLoadsToZeros) {
    auto model = makeModel(history);
    load(model);
    EXPECT_TRUE(model->hasLoaded.get());
    EXPECT_FALSE(model->latestRecord.get());
    EXPECT_TRUE(model->todayRecords.get().empty());
    EXPECT_EQ(model->todayDictationCount.get(), 0);
    // With no speeds there is no median, so the field is empty and not zero.
    EXPECT_EQ(model->todayWordsPerMinute.get(), std::nullopt);
    ASSERT_TRUE(model->facts.get());
    EXPECT_EQ(model->facts.get()->totalDictations, 0);
}

TEST_F(HomeModelTest, TodayKeepsTheFiveNewestAndCountsTheWholeDay) {
    // Seven dictations a minute apart, from 12:00 back to 11:54, with 10 to 16 words.
    for (int i = 0; i < 7; ++i) history->records.push_back(record(-60.0 * i, 10 + i));
    history->records.push_back(record(-86400, 99)); // yesterday
    auto model = makeModel(history);
    load(model);
    ASSERT_EQ(model->todayRecords.get().size(), 5u);
    EXPECT_EQ(model->todayRecords.get().front().insertedWordCount, 10) << "newest first";
    // Seven, though the list above stops at five, so the count can't come from the list.
    // Yesterday's 99 words must be missing from the sum as well.
    EXPECT_EQ(model->todayDictationCount.get(), 7);
    EXPECT_EQ(model->todayWordCount.get(), 10 + 11 + 12 + 13 + 14 + 15 + 16);
    EXPECT_EQ(model->latestRecord.get()->insertedWordCount, 10);
}

// With more dictations today than the newest few read, the day is still
// counted whole, as the goal ring counts it.
TEST_F(HomeModelTest, ABusyDayIsCountedWholeAndAgreesWithTheRing) {
    for (int i = 0; i < 75; ++i) history->records.push_back(record(-10.0 * i, 2, 100 + i));
    auto model = makeModel(history);
    load(model);
    EXPECT_EQ(model->todayDictationCount.get(), 75);
    EXPECT_EQ(model->todayWordCount.get(), 150);
    // The speeds run from 100 to 174, and the 38th of 75 is 137. A median over fewer of the newest
    // would be lower, because the speeds rise with age.
    EXPECT_EQ(model->todayWordsPerMinute.get(), 137.0);
    EXPECT_EQ(model->facts.get()->streak.todayTotals.dictations, model->todayDictationCount.get());
}

// A goal changed in the settings is measured against at once, on what the
// last read brought, and kept by the loads after it.
TEST_F(HomeModelTest, AChangedGoalIsMeasuredAgainstAtOnceAndByLaterLoads) {
    history->records = {record(-60, 40), record(-120, 40)};
    auto model = makeModel(history);
    // Set before any load, the goal has nothing to be measured on, yet it must replace the
    // fixture's three for the first load.
    model->setGoal(DailyGoal::dictations(2));
    EXPECT_FALSE(model->facts.get()) << "nothing read yet, nothing made up";
    load(model);
    ASSERT_TRUE(model->facts.get());
    EXPECT_EQ(model->facts.get()->streak.goal, DailyGoal::dictations(2));
    EXPECT_EQ(model->facts.get()->streak.current, 1) << "two of two dictations meet today";
    // Remembered so the next goal change can be shown to work from what is already in hand.
    const int reads = history->reads;

    model->setGoal(DailyGoal::words(100));
    EXPECT_EQ(history->reads, reads) << "no new read";
    EXPECT_EQ(model->facts.get()->streak.goal, DailyGoal::words(100));
    EXPECT_EQ(model->facts.get()->streak.current, 0) << "80 of 100 words do not";
    // The oldest record goes at the end, which keeps the list newest first. It brings the day to
    // 40 + 40 + 30 = 110 words.
    history->records.push_back(record(-180, 30));
    load(model);
    EXPECT_EQ(model->goal(), DailyGoal::words(100));
    EXPECT_EQ(model->facts.get()->streak.current, 1) << "110 words do";
}

// Without the day's count, today's numbers come from the newest dictations
// that were read.
TEST_F(HomeModelTest, WhenTheDaysCountFailsTheNewestDictationsCount) {
    platform::ScopedLogCapture log;
    for (int i = 0; i < 75; ++i) history->records.push_back(record(-10.0 * i, 2, 100));
    history->dayFailure = "busy";
    auto model = makeModel(history);
    load(model);
    EXPECT_TRUE(model->hasLoaded.get());
    // All 75 dictations are from today, so the fallback stops at the model's own read limit. The
    // test needs that limit to be no more than 75.
    EXPECT_EQ(model->todayDictationCount.get(), HomeModel::recordLimit);
    EXPECT_EQ(model->todayWordCount.get(), 2 * HomeModel::recordLimit);
    EXPECT_TRUE(model->facts.get());
    // The failure is logged once, with the history's own description at the end.
    EXPECT_EQ(log->messages("Home"), (std::vector<std::string>{"home read failed: busy"}));
}

TEST_F(HomeModelTest, TheNewestFromYesterdayIsTheLatestWhileTodayIsEmpty) {
    history->records.push_back(record(-86400, 5));
    auto model = makeModel(history);
    load(model);
    ASSERT_TRUE(model->latestRecord.get());
    EXPECT_EQ(model->latestRecord.get()->insertedWordCount, 5);
    EXPECT_TRUE(model->todayRecords.get().empty());
    EXPECT_EQ(model->todayWordCount.get(), 0);
}

TEST_F(HomeModelTest, ARecordsDayIsItsStoredKeyElseItsCreationDay) {
    const TimeZone utc = TimeZone::utc();
    // Created on the 3rd but stored under the 4th: the stored key wins.
    EXPECT_EQ(HomeModel::dayOf(record(-86400, 1, 0, "2026-03-04"), utc).isoString(), "2026-03-04");
    // A key that can't be read as a day is passed over, and the creation time in the given zone
    // decides.
    EXPECT_EQ(HomeModel::dayOf(record(-86400, 1, 0, "not a day"), utc).isoString(), "2026-03-03");
}

TEST_F(HomeModelTest, TheSpeedIsTheMedianOfThePositiveOnes) {
    // The zero is dropped first, then the middle two are averaged: (120 + 140) / 2 = 130. Counting
    // the zero would give 120.
    EXPECT_EQ(HomeModel::medianSpeed({0, 120, 140}), 130.0);
    EXPECT_EQ(HomeModel::medianSpeed({0, 0}), std::nullopt);
    // The input needn't be sorted: in order it is 90, 100, 300, and the middle one is 100.
    EXPECT_EQ(HomeModel::medianSpeed({90, 300, 100}), 100.0);
}

TEST_F(HomeModelTest, EqualTimesKeepTheirReadingOrder) {
    // Both have the same creation time, so nothing but the order of reading can tell which is
    // newer. A sort that swaps equal times would break this.
    DictationRecord a = record(0, 1), b = record(0, 2);
    history->records = {a, b};
    auto model = makeModel(history);
    load(model);
    EXPECT_EQ(model->latestRecord.get()->identifier, a.identifier);
    EXPECT_EQ(model->todayRecords.get()[0].identifier, a.identifier);
    EXPECT_EQ(model->todayRecords.get()[1].identifier, b.identifier);
}

TEST_F(HomeModelTest, AFailedReadKeepsItsFieldsAndIsLogged) {
    platform::ScopedLogCapture log;
    history->records.push_back(record(0, 4));
    history->recordsFailure = "disk gone";
    auto model = makeModel(history);
    load(model);
    // Whether the model has loaded depends on the records read, even when the facts arrived.
    EXPECT_FALSE(model->hasLoaded.get());
    EXPECT_TRUE(model->facts.get()) << "the summaries are still read";

    history->recordsFailure.reset();
    // The second load turns the failures round: the records come back and the summaries fail.
    history->statsFailure = "locked";
    load(model);
    EXPECT_TRUE(model->hasLoaded.get());
    EXPECT_EQ(model->todayDictationCount.get(), 1) << "today's numbers from the first read";
    // One line for each failed read over both loads, with a different wording for the streak; the
    // reads that worked add none.
    EXPECT_EQ(log->messages("Home"),
              (std::vector<std::string>{"home read failed: disk gone", "home streak read failed: locked"}));
}

TEST_F(HomeModelTest, ReloadingUnchangedHistoryTellsNoObserver) {
    history->records.push_back(record(0, 4, 80));
    auto model = makeModel(history);
    load(model);
    // Counting begins after the first load, whose changes are expected. Subscribing itself must
    // not call back with the present value either, or the count would not be zero.
    int changes = 0;
    auto a = model->todayRecords.subscribe([&](const auto&) { ++changes; });
    auto b = model->facts.subscribe([&](const auto&) { ++changes; });
    auto c = model->todayWordsPerMinute.subscribe([&](const auto&) { ++changes; });
    auto d = model->latestRecord.subscribe([&](const auto&) { ++changes; });
    // Reads equal copies of the same record, so each field has to compare old and new by value
    // before it tells anyone.
    load(model);
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace quillotte
