// The insights model over the real history store: a year of dictations
// written through the store, read back, and every figure the page shows
// checked against a direct count over the same rows.
#include "ZudavavozIze/Insights/InsightsModel.h"

#include "DictationCore/Insights/Summaries/WordCount.h"
#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"
#include "ZudavavozIze/Insights/InsightsHistoryReading.h"
#include "ZudavavozIze/tests/Insights/InsightsYearFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace quillotte {
namespace {

using testing::InsightsYear;

// Writes the year once for the whole suite and shares it, since storing thousands of dictations
// per test would be slow. Tests read the shared store and build a model of their own, so a new
// test must not write to `store_`: `rows_` is a copy taken at set-up and the direct counts would
// no longer match.
class InsightsYearTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::ScopedLogCapture quiet;
        scheduler_ = new ManualScheduler;
        // The scheduler comes first because the store takes its strand and clock from it. Nothing
        // stored or read here completes until that scheduler is run.
        store_ = std::make_shared<HistoryStore>(testing::openMemoryStore(), scheduler_->makeStrand(),
                                                scheduler_->wallClock(), &InsightsYear::zone);
        InsightsYear::write(*scheduler_, *store_);
        // The largest possible limit asks for the entire history, so the direct counts cover the
        // oldest rows too, where the best day and the longest streak lie.
        rows_ = new std::vector<DictationRecord>(testing::valueOf(
            testing::runTask(*scheduler_, store_->recentRecords(std::numeric_limits<std::int64_t>::max()))));
    }
    // The store is released before the scheduler whose strand and clock it was built with.
    static void TearDownTestSuite() {
        delete rows_;
        store_.reset();
        delete scheduler_;
    }

    // Callers may hand in a settings store and keep their own copy: what the model saves is
    // visible through both, which the milestone test relies on to read the saved keys back.
    std::shared_ptr<InsightsModel> makeModel(SettingsStore settings = SettingsStore::inMemory()) {
        InsightsModel::Services services;
        services.main = &scheduler_->main();
        services.work = &scheduler_->pool();
        services.reading = insightsReading(HistoryStoreBackend::over(store_));
        services.settings = settings;
        // "Now" is fixed at noon of the fixture's last day, index 364 from 2025-03-01, which is
        // 2026-02-28. With the real clock, today's words and the current streak would depend on
        // when the test runs.
        services.now = &InsightsYear::noonToday;
        services.timeZone = &InsightsYear::zone;
        services.appName = [](const std::string& id) { return id; };
        return InsightsModel::make(services);
    }

    // Static because `SetUpTestSuite` runs without a test object. `scheduler_` and `rows_` are
    // plain owning pointers, deleted by hand in `TearDownTestSuite`.
    static ManualScheduler* scheduler_;
    static std::shared_ptr<HistoryStore> store_;
    static std::vector<DictationRecord>* rows_;
    platform::ScopedLogCapture logs;
};

ManualScheduler* InsightsYearTest::scheduler_ = nullptr;
std::shared_ptr<HistoryStore> InsightsYearTest::store_;
std::vector<DictationRecord>* InsightsYearTest::rows_ = nullptr;

TEST_F(InsightsYearTest, EveryFigureMatchesADirectCountOverTheStoredRows) {
    const std::vector<DictationRecord>& rows = *rows_;
    ASSERT_GT(rows.size(), 5000u) << "the fixture is past the old 5,000-summary cap";

    std::int64_t words = 0, fixes = 0, corrected = 0;
    double speaking = 0;
    std::map<std::string, std::int64_t> perApp, wordsPerDay, countPerDay;
    for (const DictationRecord& r : rows) {
        words += r.insertedWordCount;
        fixes += r.wordsCorrectedCount + r.dictionaryFixCount;
        corrected += r.finalTextUpdatedAt ? 1 : 0;
        // A dictation under one millisecond of measured speech counts its hold time instead. In
        // the fixture, n = 0 has no speech and counts its 4,000 ms hold as 4.0 s, while n = 1
        // counts its 3,700 ms of speech as 3.7 s.
        speaking +=
            double(r.speechDurationMilliseconds >= 1 ? r.speechDurationMilliseconds : r.holdDurationMilliseconds) /
            1000.0;
        perApp[r.targetBundleIdentifier] += 1;
        wordsPerDay[r.dayKey] += r.insertedWordCount;
        countPerDay[r.dayKey] += 1;
    }
    // The rows are known to be non-empty here, so `best` points at a real day. It stays valid
    // although `operator[]` below may add days, because inserting into a `std::map` does not
    // invalidate iterators.
    const auto best = std::max_element(wordsPerDay.begin(), wordsPerDay.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });

    auto model = makeModel();
    model->load();
    // `load()` only starts the read. Running the scheduler until idle carries it through the
    // store, the worker pool and back to the main executor, so the figures can be checked straight
    // after.
    scheduler_->runUntilIdle();
    ASSERT_TRUE(model->hasLoaded.get());
    ASSERT_FALSE(model->loadError.get());
    const InsightsSnapshot& s = model->snapshot.get();

    EXPECT_EQ(s.totalDictations, std::int64_t(rows.size()));
    EXPECT_EQ(s.totalWords, words);
    EXPECT_EQ(s.fixes.wordsCorrected + s.fixes.dictionaryFixes, fixes);
    EXPECT_EQ(s.correctedSessionCount, corrected);
    // Days are keyed by their ISO text in the stored rows, hence the conversion. A missing key
    // would yield zero rather than fail.
    EXPECT_EQ(s.todayWords, wordsPerDay[InsightsYear::today().isoString()]);
    // The heatmap has 182 cells although the store spans 365 days, and its last cell is today.
    EXPECT_EQ(s.heatmap.size(), 182u);
    EXPECT_EQ(s.heatmap.back().day, InsightsYear::today());
    EXPECT_EQ(s.heatmap.back().dictationCount, countPerDay[InsightsYear::today().isoString()]);

    // The longest streak and the best day lie among the oldest rows.
    EXPECT_EQ(s.longestStreak, InsightsYear::longestRun);
    // The best day is optional, so it is asserted before it is dereferenced. Its index 3 is
    // 2025-03-04: 60 dictations, each with twelve extra words, against 30 on the other days of the
    // first run.
    ASSERT_TRUE(s.facts.bests.bestDay);
    EXPECT_EQ(s.facts.bests.bestDay->words, best->second);
    EXPECT_EQ(s.facts.bests.bestDay->day, InsightsYear::dayAt(InsightsYear::bestDayIndex));
    // Eleven days dictated up to today, the missed one bridged as a rest day.
    EXPECT_EQ(s.currentStreak, 11);
    // The gap is index 361, 2026-02-25. It joins the days on both sides but adds nothing itself,
    // so the twelve days from index 353 give 11. Indexes 351 and 352 are both days off, and two in
    // a row end a streak, so the count goes no further back.
    EXPECT_TRUE(s.facts.streak.restDays.contains(InsightsYear::dayAt(InsightsYear::lastRunGap)));

    // The time saved counts the words and the speaking time of the same rows.
    ASSERT_TRUE(s.timeSaved);
    // Time saved is typing time less speaking time, at the default baseline of 40 words a minute.
    // For example, 12,000 words take 300 minutes to type, or 18,000 seconds, from which the
    // speaking seconds are taken. Both sides are floating-point results, so they are compared
    // within a tolerance.
    EXPECT_NEAR(toSeconds(*s.timeSaved), double(words) / 40.0 * 60.0 - speaking, 1e-3);
    EXPECT_NEAR(model->inputs().speakingSeconds, speaking, 1e-6);

    // "By app" counts the same dictations as "by kind".
    std::int64_t rowTotal = 0;
    // A row for an app that is not in the store would be compared with zero and fail. The total
    // below catches the opposite case, an app left out of the rows.
    for (const AppUsageRow& row : model->appRows.get()) {
        EXPECT_EQ(row.dictationCount, perApp[row.bundleIdentifier]) << row.bundleIdentifier;
        rowTotal += row.dictationCount;
    }
    std::int64_t kindTotal = 0;
    for (const AppGroupShare& share : s.categoryShares) kindTotal += share.dictationCount;
    EXPECT_EQ(rowTotal, std::int64_t(rows.size()));
    EXPECT_EQ(kindTotal, rowTotal);
    // The fixture cycles through five apps, and even its lightest active day has twelve
    // dictations, so all five must appear.
    EXPECT_EQ(model->appRows.get().size(), 5u);

    // The corrected words come from the fixture's last 60 days, where every tenth dictation has
    // its first word replaced by "sent".
    ASSERT_TRUE(s.mostCorrectedWord);
    EXPECT_FALSE(s.facts.mostCorrectedWords.empty());
    ASSERT_TRUE(s.mostUsedWord);
}

// `streak.3` is stored beforehand, as if celebrated earlier. The current streak is 11 days, so
// `streak.14` and `streak.30` can be reached only through the 45-day run.
TEST_F(InsightsYearTest, MilestonesAreCelebratedOnceAndRemembered) {
    auto settings = SettingsStore::inMemory();
    settings.setValue(std::string("streak.3"), SettingKeys::celebratedMilestones);
    auto model = makeModel(settings);
    model->load();
    scheduler_->runUntilIdle();
    ASSERT_TRUE(model->pendingMilestone.get());
    EXPECT_EQ(model->pendingMilestone.get()->key(), "streak.30");
    // One call marks every milestone reached, not just the one on show. The saved list keeps the
    // earlier `streak.3` and is sorted as text, which puts `streak.14` before `streak.3` and
    // `streak.7` after `streak.30`.
    model->markMilestonesCelebrated();
    EXPECT_FALSE(model->pendingMilestone.get());
    EXPECT_EQ(settings.value(SettingKeys::celebratedMilestones),
              "streak.14,streak.3,streak.30,streak.7,words.1000,words.10000");

    // A second model over the same settings shows that the memory lies in the settings and not in
    // the model.
    auto again = makeModel(settings);
    again->load();
    scheduler_->runUntilIdle();
    EXPECT_FALSE(again->pendingMilestone.get()) << "a celebrated milestone is not shown again";
}

TEST_F(InsightsYearTest, ChangingTheBaselineRebuildsWithoutReading) {
    auto model = makeModel();
    model->load();
    scheduler_->runUntilIdle();
    // `auto` makes a copy here. A reference into the snapshot could show the rebuilt value and
    // leave nothing to compare with.
    const auto before = model->snapshot.get().timeSaved;
    // Twice the default typing speed halves the typing time while the speaking time stays the
    // same, so less time is saved.
    model->setTypingBaseline(80);
    scheduler_->runUntilIdle();
    ASSERT_TRUE(before && model->snapshot.get().timeSaved);
    EXPECT_LT(*model->snapshot.get().timeSaved, *before);
    EXPECT_NE(model->timeSavedExplanation("en_US").find(" words at 80 words a minute is "), std::string::npos);
}

// The minutes are worked-out figures in plain digits; the words keep the
// locale's grouping.
TEST_F(InsightsYearTest, TheTimeSavedExplanationWritesItsMinutesInPlainDigits) {
    auto model = makeModel();
    model->load();
    scheduler_->runUntilIdle();
    // A slow baseline pushes the typing time past 999 minutes: 10,000 words at 10 words a minute
    // are already 1,000 minutes. Only from four digits on would a thousands separator show up in
    // the sentence.
    model->setTypingBaseline(10);
    scheduler_->runUntilIdle();
    const InsightsSnapshot& s = model->snapshot.get();
    ASSERT_GE(s.typingMinutes, 1000) << "the fixture needs a four-digit typing time";
    EXPECT_EQ(model->timeSavedExplanation("en_US"),
              NumberFormat::grouped(s.totalWords, "en_US") + " words at 10 words a minute is " +
                  std::to_string(s.typingMinutes) + " minutes of typing. You spent " +
                  std::to_string(s.speakingMinutes) + " minutes speaking.");
}

// The sentence's nouns are written as they stand, with no singular for one.
TEST(InsightsModel, TheTimeSavedExplanationKeepsItsPluralsForOne) {
    ManualScheduler scheduler;
    InsightsModel::Services services;
    services.main = &scheduler.main();
    services.work = &scheduler.pool();
    auto model = InsightsModel::make(services);
    // No reading is supplied and `load()` is not called. The snapshot is copied, edited and set
    // back, so the sentence is tested on chosen figures alone.
    InsightsSnapshot s = model->snapshot.get();
    s.totalWords = 1;
    s.typingMinutes = 1;
    s.speakingMinutes = 1;
    model->snapshot.set(s);
    model->typingBaselineWordsPerMinute.set(1);
    EXPECT_EQ(model->timeSavedExplanation("en_US"),
              "1 words at 1 words a minute is 1 minutes of typing. You spent 1 minutes speaking.");
    // The figures agree with each other, as 12,400 words at 40 a minute make 310 minutes. The word
    // count also shows the grouping comma.
    s.totalWords = 12400;
    s.typingMinutes = 310;
    s.speakingMinutes = 95;
    model->snapshot.set(s);
    model->typingBaselineWordsPerMinute.set(40);
    EXPECT_EQ(model->timeSavedExplanation("en_US"),
              "12,400 words at 40 words a minute is 310 minutes of typing. You spent 95 minutes speaking.");
}

// A reading that fails, then works.
struct FlakyReading {
    // The count is shared so that copies of the returned reading use up the same single failure. A
    // plain `int` captured by value would let a copy fail again.
    std::shared_ptr<int> failures = std::make_shared<int>(1);
    InsightsReading reading() const {
        return [f = failures](Date) -> Task<tl::expected<InsightsInputs, InsightsReadError>> {
            // The captured `f` lives in the lambda object and not in the coroutine's frame, so the
            // lambda must stay alive while its task runs.
            if (*f > 0) {
                --*f;
                co_return tl::unexpected(InsightsReadError{"The store could not be read", std::nullopt});
            }
            co_return InsightsInputs{};
        };
    }
};

TEST(InsightsModel, AFailedReadIsAnErrorWithRetryNotAnEmptyHistory) {
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    FlakyReading flaky;
    InsightsModel::Services services;
    services.main = &scheduler.main();
    services.work = &scheduler.pool();
    services.reading = flaky.reading();
    auto model = InsightsModel::make(services);
    model->load();
    scheduler.runUntilIdle();
    // `hasLoaded` means that a first read has finished, even with a failure. The error text is
    // what tells this state from an empty history.
    EXPECT_TRUE(model->hasLoaded.get());
    EXPECT_FALSE(model->isLoading.get());
    EXPECT_EQ(model->loadError.get(), "The store could not be read");
    EXPECT_EQ(logs->messages("Insights"),
              std::vector<std::string>{"insights read failed: The store could not be read"});

    // The one failure is used up, so this read succeeds with empty inputs: the error is cleared
    // and zero dictations is now a true figure.
    model->retry();
    scheduler.runUntilIdle();
    EXPECT_FALSE(model->loadError.get());
    EXPECT_EQ(model->snapshot.get().totalDictations, 0);
}

TEST(InsightsModel, PrivacyLineSaysWhatLeavesTheComputer) {
    ManualScheduler scheduler;
    InsightsModel::Services services;
    services.main = &scheduler.main();
    services.work = &scheduler.pool();
    auto quiet = InsightsModel::make(services);
    EXPECT_EQ(quiet->privacyLine(), "Your dictations stay on this computer.");
    // Replaces the default sentence for models made from here on; `quiet` has already been
    // checked.
    services.whatLeaves = [] { return std::optional<std::string>("Your history syncs to your cloud account."); };
    EXPECT_EQ(InsightsModel::make(services)->privacyLine(), "Your history syncs to your cloud account.");
}

// A page left open follows the history: over a store of its own, a model
// that reads again after each change, also one that lands while a read is
// already on its way, and measures against a new goal without reading.
class InsightsFollowing : public ::testing::Test {
protected:
    platform::ScopedLogCapture logs;
    // Declared before `store` so that it is destroyed after it, as the store uses its strand and
    // clock.
    ManualScheduler scheduler;
    std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>(
        testing::openMemoryStore(), scheduler.makeStrand(), scheduler.wallClock(), &InsightsYear::zone);
    int reads = 0;
    int namesAsked = 0;

    std::shared_ptr<InsightsModel> makeModel(InsightsReading reading) {
        InsightsModel::Services services;
        services.main = &scheduler.main();
        services.work = &scheduler.pool();
        // Wraps the given reading to count how often the model really reads. The lambda captures
        // the fixture, so a model must not outlive the test.
        services.reading = [this, reading](Date now) {
            ++reads;
            return reading(now);
        };
        services.now = &InsightsYear::noonToday;
        services.timeZone = &InsightsYear::zone;
        services.appName = [this](const std::string& identifier) {
            ++namesAsked;
            EXPECT_TRUE(scheduler.main().isCurrent()) << "names come from a cache of the main thread";
            return identifier;
        };
        return InsightsModel::make(services);
    }
    static DictationDraft draftOf(std::string text) {
        DictationDraft draft;
        draft.identifier = Uuid::random();
        draft.createdAt = InsightsYear::noonToday();
        draft.timeZone = InsightsYear::zone();
        // The assignments run from right to left: the text is moved into `insertedText` and then
        // copied into the other two, so the moved-from argument is not read again.
        draft.rawTranscript = draft.cleanedText = draft.insertedText = std::move(text);
        draft.targetBundleIdentifier = "org.gnome.TextEditor";
        draft.speechDuration = seconds(3);
        return draft;
    }
    void record(std::string text) {
        (void)testing::valueOf(testing::runTask(scheduler, store->recordDictation(draftOf(std::move(text)))));
    }
};

TEST_F(InsightsFollowing, AReloadAfterEachChangeShowsTheNewDictations) {
    record("let me know when it is ready");
    auto model = makeModel(insightsReading(HistoryStoreBackend::over(store)));
    model->load();
    scheduler.runUntilIdle();
    ASSERT_EQ(model->snapshot.get().totalDictations, 1);
    for (const std::int64_t expected : {2, 3}) {
        record("and send the report to maria");
        model->reload();
        scheduler.runUntilIdle();
        EXPECT_EQ(model->snapshot.get().totalDictations, expected);
        // The first sentence has seven words and each later one six, so two dictations give 13
        // words and three give 19.
        EXPECT_EQ(model->snapshot.get().totalWords, 7 + 6 * (expected - 1));
    }
    ASSERT_TRUE(testing::runTask(scheduler, store->deleteAll()));
    model->reload();
    scheduler.runUntilIdle();
    EXPECT_EQ(model->snapshot.get().totalDictations, 0);
    EXPECT_EQ(model->snapshot.get().totalWords, 0);
}

// The first read has its figures when the next dictation is stored and the
// page is told.
Task<tl::expected<InsightsInputs, InsightsReadError>> readThenStoreAnother(InsightsReading direct, Date now,
                                                                           std::shared_ptr<HistoryStore> store,
                                                                           DictationDraft another, Executor* main,
                                                                           std::function<void()> tell) {
    // Reading before storing leaves the new dictation out of `read`, so the returned figures are
    // already out of date. The parameters are taken by value because the coroutine still needs
    // them after it has been suspended.
    tl::expected<InsightsInputs, InsightsReadError> read = co_await direct(now);
    tl::expected<Uuid, AnyError> stored = co_await store->recordDictation(std::move(another));
    EXPECT_TRUE(stored);
    // Posted to the main executor instead of called here, so the reload reaches the model on its
    // own thread.
    main->post(std::move(tell));
    co_return read;
}

TEST_F(InsightsFollowing, AChangeThatLandsWhileAReadIsOnItsWayIsReadAfterIt) {
    record("let me know when it is ready");
    // The reading is needed to build the model, yet has to call it back, so the pointer is filled
    // in afterwards. It is weak because a model owning a reading that owns the model would never
    // be freed.
    auto weak = std::make_shared<std::weak_ptr<InsightsModel>>();
    auto landed = std::make_shared<bool>(false);
    const InsightsReading direct = insightsReading(HistoryStoreBackend::over(store));
    auto model = makeModel([this, direct, weak, landed](Date now) {
        // Just the first read stores another dictation. Otherwise each reload would cause the next
        // one and `runUntilIdle` would not come to an end.
        if (*landed) return direct(now);
        *landed = true;
        return readThenStoreAnother(direct, now, store, draftOf("and send it to maria"), &scheduler.main(), [weak] {
            if (auto m = weak->lock()) m->reload();
        });
    });
    *weak = model;
    model->load();
    scheduler.runUntilIdle();
    // Two reads: the first returns one dictation, and the reload asked for meanwhile is kept and
    // run afterwards, which finds both.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(model->snapshot.get().totalDictations, 2);
}

// The store's reading with one correction added, or, once `correctionsFail`,
// failing after the dictations were read.
Task<tl::expected<InsightsInputs, InsightsReadError>> readWithCorrection(InsightsReading direct, Date now,
                                                                         bool correctionsFail) {
    tl::expected<InsightsInputs, InsightsReadError> read = co_await direct(now);
    if (!read) co_return read;
    if (correctionsFail) {
        InsightsInputs dictations = std::move(*read);
        // The error carries the dictations without corrections, so the model can tell which half
        // of the read is usable.
        dictations.corrections.clear();
        co_return tl::unexpected(InsightsReadError{"disk I/O error", std::move(dictations)});
    }
    CorrectionSpan span;
    span.before = "maria";
    span.after = "mario";
    read->corrections.push_back(span);
    co_return read;
}

// The dictations of a read whose corrections failed are kept: the page keeps
// its figures until a rebuild, which counts them beside the corrections read
// before.
TEST_F(InsightsFollowing, TheDictationsOfAReadWhoseCorrectionsFailedStayForTheNextRebuild) {
    record("let me know when it is ready");
    auto calls = std::make_shared<int>(0);
    const InsightsReading direct = insightsReading(HistoryStoreBackend::over(store));
    // The postfix increment compares the old count: 0 on the first call, which succeeds, and 1 on
    // the second, which fails.
    auto model = makeModel([direct, calls](Date now) { return readWithCorrection(direct, now, (*calls)++ > 0); });
    model->load();
    scheduler.runUntilIdle();
    ASSERT_EQ(model->snapshot.get().totalDictations, 1);
    ASSERT_TRUE(model->snapshot.get().mostCorrectedWord);

    record("and send the report to maria");
    model->reload();
    scheduler.runUntilIdle();
    EXPECT_EQ(model->loadError.get(), "disk I/O error");
    EXPECT_EQ(logs->messages("Insights"), std::vector<std::string>{"insights read failed: disk I/O error"});
    EXPECT_TRUE(model->hasLoaded.get());
    EXPECT_FALSE(model->isLoading.get());
    EXPECT_EQ(model->snapshot.get().totalDictations, 1) << "the figures shown stay as they were";
    EXPECT_EQ(model->voiceSummaryInput().dictationCount, 1) << "the summary counts what the page shows";
    // The inputs now mix two reads: both dictations from the failed one and the single correction
    // from the one before. The page still shows the old snapshot because nothing has been rebuilt
    // yet.
    EXPECT_EQ(model->inputs().summaries.size(), 2u);
    EXPECT_EQ(model->inputs().corrections.size(), 1u);

    // Changing the baseline rebuilds from the held inputs. The total becomes 7 + 6 = 13 words, and
    // `reads` stays at 2, for the load and the reload.
    model->setTypingBaseline(30);
    scheduler.runUntilIdle();
    const InsightsSnapshot& rebuilt = model->snapshot.get();
    EXPECT_EQ(rebuilt.totalDictations, 2);
    EXPECT_EQ(rebuilt.totalWords, 13);
    ASSERT_TRUE(rebuilt.mostCorrectedWord);
    EXPECT_EQ(rebuilt.mostCorrectedWord->word, "maria");
    EXPECT_EQ(model->voiceSummaryInput().dictationCount, 2);
    EXPECT_EQ(reads, 2);
    // Makes sure the thread check inside `appName` has run at least once; without a call it would
    // pass unnoticed.
    EXPECT_GE(namesAsked, 1);
}

TEST_F(InsightsFollowing, ANewGoalIsMeasuredFromTheFiguresAlreadyRead) {
    record("let me know when it is ready");
    auto model = makeModel(insightsReading(HistoryStoreBackend::over(store)));
    model->load();
    scheduler.runUntilIdle();
    ASSERT_EQ(reads, 1);
    ASSERT_EQ(model->snapshot.get().facts.streak.current, 1) << "one dictation meets a goal of one dictation";
    // The streak is measured again from the seven words already held, and going back to one
    // dictation restores it. `reads` stays at 1 throughout.
    model->setGoal(DailyGoal::words(500));
    scheduler.runUntilIdle();
    EXPECT_EQ(model->goal.get(), DailyGoal::words(500));
    EXPECT_EQ(model->snapshot.get().facts.streak.current, 0) << "seven words do not meet a goal of 500";
    model->setGoal(DailyGoal::dictations(1));
    scheduler.runUntilIdle();
    EXPECT_EQ(model->snapshot.get().facts.streak.current, 1);
    EXPECT_EQ(reads, 1);
}

} // namespace
} // namespace quillotte
