// The course's flow on the Voice page over a fake take service and takes in
// memory: starting, finishing and leaving sets, the preflight gate, the
// level path's tiles and the numbers the pages show.
#include "ZudavavozIze/Voice/MacTeachModel.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationData/tests/support/StoreRun.h"
#include "DictationUI/Teach/TeachScreenCopy.h"
#include "DictationUI/tests/Teach/TeachFakes.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Voice/UnavailableMapWriter.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Key = TeachStrings::Key;

TeachTake takeOf(std::int64_t level, std::int64_t index, double at, TeachOutcome outcome = TeachOutcome::kept,
                 double duration = 2) {
    TeachTake take;
    take.sentenceID = "l" + std::to_string(level) + "-" + std::to_string(index);
    take.level = level;
    take.sentenceIndex = index;
    take.outcome = outcome;
    take.reference = "go forward ten meters";
    take.hypothesis = "go forward ten meters";
    take.duration = duration;
    take.recordedAt = Date{at};
    return take;
}

struct Course {
    ManualScheduler scheduler;
    std::shared_ptr<testing::FakeTaking> taker = std::make_shared<testing::FakeTaking>();
    std::shared_ptr<testing::MemoryTakeStore> store = std::make_shared<testing::MemoryTakeStore>();
    std::shared_ptr<MacTeachModel> model;

    explicit Course(bool equipped = true) {
        model = MacTeachModel::make({scheduler.main(), scheduler.continuousClock(), [] { return Date{800'000'000}; }});
        if (equipped) {
            model->taker = taker;
            model->store = store;
        }
    }
    ~Course() {
        if (auto rec = model->recording.get(); rec && rec->isRecording())
            spawnDetached(scheduler.main(), rec->stopSignal.get()->stop());
        scheduler.runUntilIdle();
    }
    void run() { scheduler.runUntilIdle(); }
    // Records the current sentence with the fake's transcript.
    void recordOne() {
        model->recording.get()->primaryAction();
        run();
        model->recording.get()->primaryAction();
        run();
    }
    void fillLevel(std::int64_t level, int count, double from = 1000) {
        for (int i = 0; i < count; ++i)
            store->takes[TeachSet::level(level).folderName()].push_back(takeOf(level, i, from + i));
    }
    const TeachPage& page() const { return model->flow.get().page; }
};

TEST(MacTeachModel, TheShortSetRecordsFinishesOnceAndLandsOnItsMap) {
    Course c;
    c.model->startShortSet(false);
    ASSERT_TRUE(c.model->recording.get());
    EXPECT_TRUE(c.page().is<TeachPage::Session>());
    const auto count = c.model->sets()->shortSet.size();
    for (std::size_t i = 0; i < count; ++i) {
        c.recordOne();
        if (i + 1 < count) c.model->recording.get()->sharedSession()->advance();
    }
    c.model->finishTheSet();
    c.model->finishTheSet(); // a second finish while the first waits does nothing
    EXPECT_TRUE(c.model->isFinishingTheSet.get());
    c.run();
    EXPECT_FALSE(c.model->isFinishingTheSet.get());
    EXPECT_FALSE(c.model->recording.get());
    EXPECT_EQ(c.store->takes["short"].size(), count);
    EXPECT_EQ(c.model->path.get().takes.size(), count);
    ASSERT_TRUE(c.model->mapModel.get());
    EXPECT_TRUE(c.page().is<TeachPage::Map>());

    // Nothing changed: the same map model, so its marks stay.
    const auto before = c.model->mapModel.get();
    c.model->refreshMap();
    EXPECT_EQ(c.model->mapModel.get(), before);
}

TEST(MacTeachModel, ASetClosedWhileItsFinishWaitsOnlyReloadsThePath) {
    Course c;
    c.model->startShortSet(false);
    c.model->recording.get()->primaryAction(); // a take records
    c.run();
    c.model->finishTheSet();
    c.model->closeSession();
    c.run();
    EXPECT_TRUE(c.page().is<TeachPage::Front>());
    EXPECT_EQ(c.model->path.get().takes.size(), 1u) << "the running take was stopped and kept";
}

TEST(MacTeachModel, ThePreflightHoldsTheFirstStartOnly) {
    Course c;
    c.model->showsPreflight.set(true);
    c.model->startLevel(3, true);
    EXPECT_EQ(c.model->heldStart.get(), MacTeachModel::HeldStart::level(3, true));
    EXPECT_FALSE(c.model->recording.get());
    c.model->startShortSet(false); // replaces the held one
    EXPECT_EQ(c.model->heldStart.get(), MacTeachModel::HeldStart::shortSet(false));
    c.model->startHeldSet();
    EXPECT_FALSE(c.model->heldStart.get());
    ASSERT_TRUE(c.model->recording.get());
    EXPECT_TRUE(c.model->sessionSet.get().is<TeachSet::Short>());
    c.model->closeSession();
    c.run();
    c.model->startLevel(2, false);
    EXPECT_FALSE(c.model->heldStart.get());
    EXPECT_TRUE(c.model->recording.get());
}

// Without a take store or a recorder the page used to switch to an empty
// session frame; it now stays where it is and says why.
TEST(MacTeachModel, WithoutAStoreOrATakerASetDoesNotStartAndTheModelSaysWhy) {
    for (const bool hasStore : {false, true}) {
        SCOPED_TRACE(hasStore);
        Course c(false);
        if (hasStore) c.model->store = c.store;
        c.model->missingStoreReason = "no folder for takes";
        c.model->missingTakerReason = "no recorder";
        c.model->startLevel(4, false);
        EXPECT_FALSE(c.model->recording.get());
        EXPECT_TRUE(c.page().is<TeachPage::Front>());
        EXPECT_EQ(c.model->flow.get().currentLevel, 4);
        EXPECT_EQ(c.model->problem.get(), hasStore ? "no recorder" : "no folder for takes");
        c.model->startShortSet(false);
        EXPECT_TRUE(c.page().is<TeachPage::Front>());
    }
    Course c;
    c.model->problem.set("stale");
    c.model->startShortSet(false);
    EXPECT_FALSE(c.model->problem.get()) << "a set that starts clears the line";
}

TEST(MacTeachModel, ALevelStartsAtItsFirstSentenceWithoutATake) {
    Course c;
    c.fillLevel(7, 3);
    c.model->reloadPath();
    c.model->startLevel(7, false);
    ASSERT_TRUE(c.model->recording.get());
    EXPECT_EQ(c.model->recording.get()->session().index.get(), 3);
    EXPECT_EQ(c.model->recording.get()->session().eyebrow(),
              TeachStrings::fill(Key::sessionEyebrowLevel,
                                 {std::int64_t{7}, std::string(teachChapterNames[1]), std::int64_t{4}}))
        << "a level's eyebrow names it, not \"Next\"";
    c.model->closeSession();
    c.run();
    EXPECT_TRUE(c.page().is<TeachPage::Path>());

    c.fillLevel(7, 5, 2000);
    c.model->reloadPath();
    c.model->startLevel(7, false);
    EXPECT_EQ(c.model->recording.get()->session().index.get(), 0);
    // A level the unlock rule keeps shut still starts; only its tile is locked.
    c.model->closeSession();
    c.run();
    c.model->startLevel(30, false);
    EXPECT_TRUE(c.model->recording.get());
    EXPECT_EQ(c.model->pathLevel(30).state, TileState::locked);
}

// Level 59 is the last with sentences here (level 60's list is never
// written on this computer), so it ends the course on the splash.
TEST(MacTeachModel, AFinishedLevelIsCelebratedThenItsCardAndTheLastLevelWithSentencesEndsOnTheSplash) {
    for (const std::int64_t level : {std::int64_t{12}, std::int64_t{59}}) {
        SCOPED_TRACE(level);
        Course c;
        c.model->startLevel(level, false);
        ASSERT_TRUE(c.model->recording.get());
        for (int i = 0; i < 5; ++i) {
            c.recordOne();
            if (i < 4) c.model->recording.get()->sharedSession()->advance();
        }
        c.model->finishTheSet();
        c.run();
        EXPECT_EQ(c.page(), TeachPage::levelMoment(level));
        ASSERT_TRUE(c.model->moment.get());
        c.scheduler.advance(seconds(3));
        if (level < 59)
            EXPECT_EQ(c.page(), TeachPage::levelCard(level));
        else
            EXPECT_EQ(c.page(), TeachPage::allDoneSplash());
    }
    Course c;
    c.model->flow.set({TeachPage::levelCard(58), true, 58});
    c.model->continueFromLevelCard(false);
    EXPECT_EQ(c.model->flow.get().currentLevel, 59);
    EXPECT_TRUE(c.page().is<TeachPage::Session>());
    c.model->closeSession();
    c.run();
    c.model->flow.set({TeachPage::levelCard(59), true, 59});
    c.model->continueFromLevelCard(false);
    EXPECT_EQ(c.page(), TeachPage::allDoneSplash()) << "no level with sentences after 59";
    EXPECT_FALSE(c.model->recording.get());
    c.model->flow.set({TeachPage::levelCard(60), true, 60});
    c.model->leaveLevelCard();
    EXPECT_EQ(c.model->flow.get().currentLevel, 60) << "no level above 60";
    EXPECT_TRUE(c.page().is<TeachPage::Path>());
}

// Levels 41 to 55 and 60 have nothing to read here: the course passes over
// them, says so on the path and on a tap, and goes on at level 56.
TEST(MacTeachModel, LevelsWithNothingToReadArePassedOverAndNeverADeadEnd) {
    Course c;
    for (int level = 1; level <= 40; ++level) c.fillLevel(level, 5, level * 100.0);
    c.model->reloadPath();
    for (const std::int64_t level : {41, 50, 55, 60}) EXPECT_FALSE(c.model->hasSentences(level)) << level;
    EXPECT_TRUE(c.model->hasSentences(40));
    EXPECT_TRUE(c.model->hasSentences(56));
    EXPECT_EQ(c.model->nextLevelWithSentences(40), 56);
    EXPECT_EQ(c.model->nextLevelWithSentences(59), std::nullopt);
    EXPECT_EQ(c.model->currentLevel(), 56);
    EXPECT_EQ(c.model->pathLevel(41).state, TileState::locked);
    EXPECT_EQ(c.model->pathLevel(56).state, TileState::current) << "open once 1 to 40 are done";
    // Each level passed over says so on its own tile, not only in its chapter's band.
    for (const std::int64_t level : {41, 45, 46, 55, 60}) EXPECT_TRUE(c.model->pathLevel(level).isPassedOver) << level;
    for (const std::int64_t level : {40, 56, 59}) EXPECT_FALSE(c.model->pathLevel(level).isPassedOver) << level;
    // Level 60 stands in the short set's chapter, whose sentences are all here:
    // its tile says why it has none, as the adaptive chapters' do.
    for (const std::int64_t level : {41, 55, 60}) EXPECT_TRUE(c.model->pathLevel(level).isWrittenFromMisses) << level;
    for (const std::int64_t level : {35, 40, 56, 59})
        EXPECT_FALSE(c.model->pathLevel(level).isWrittenFromMisses) << level;
    EXPECT_EQ(c.model->pathLevel(41).bandTitle,
              TeachStrings::fill(Key::pathBandNoSentences, {std::int64_t{9}, std::string(teachChapterNames[8])}));
    EXPECT_EQ(c.model->pathLevel(36).bandTitle,
              TeachStrings::fill(Key::pathBand, {std::int64_t{8}, std::string(teachChapterNames[7])}));

    c.model->startLevel(41, false);
    EXPECT_FALSE(c.model->recording.get()) << "no session without sentences";
    EXPECT_EQ(c.model->problem.get(), TeachStrings::format(Key::levelHasNoSentences, {41, 56}));

    c.model->flow.set({TeachPage::levelCard(40), true, 40});
    c.model->continueFromLevelCard(false);
    EXPECT_EQ(c.model->flow.get().currentLevel, 56);
    ASSERT_TRUE(c.model->recording.get());
    EXPECT_FALSE(c.model->recording.get()->session().sentences.get().empty());
    EXPECT_EQ(TeachScreenCopy::levelComplete(40, "x", false, 200, c.model->nextLevelWithSentences(40).value_or(0)).line,
              "200 of 300 sentences. Level 56 is ready when you are.");
    c.model->closeSession();
    c.run();

    for (int level = 56; level <= 59; ++level) c.fillLevel(level, 5, 9000 + level * 10.0);
    c.model->reloadPath();
    EXPECT_TRUE(c.model->isCourseDone());
    c.model->startLevel(c.model->currentLevel(), false);
    EXPECT_EQ(c.page(), TeachPage::allDoneSplash()) << "Continue on a finished course shows its end";
}

// No level outside 1 to 60 exists: asking for one, even with the course
// done, neither starts a set nor moves the page nor says anything.
TEST(MacTeachModel, ALevelThePlanDoesNotHoldChangesNothing) {
    for (const bool courseDone : {false, true}) {
        SCOPED_TRACE(courseDone);
        Course c;
        if (courseDone) {
            for (int level = 1; level <= 60; ++level) c.fillLevel(level, 5, level * 100.0);
            c.model->reloadPath();
            ASSERT_TRUE(c.model->isCourseDone());
        }
        c.model->flow.set({TeachPage::path(), true, 7});
        const TeachFlow before = c.model->flow.get();
        for (const std::int64_t level : {0, -3, 61, 100}) {
            c.model->startLevel(level, false);
            EXPECT_EQ(c.model->flow.get(), before) << level;
            EXPECT_EQ(c.model->problem.get(), std::nullopt) << level;
            EXPECT_FALSE(c.model->recording.get()) << level;
            EXPECT_EQ(c.model->sessionSet.get(), TeachSet::shortSet()) << level;
        }
    }
}

TEST(MacTeachModel, ThePathsTilesAndThePagesNumbersComeFromTheLatestTakes) {
    Course c;
    for (int level = 1; level <= 4; ++level) c.fillLevel(level, 5, level * 100.0);
    c.fillLevel(5, 2, 900);
    c.store->takes["level-05"][0].duration = 60.0; // 16 × 2 s + 60 s + 27.9 s: one whole minute
    c.store->takes["level-05"][1].duration = 27.9;
    c.model->reloadPath();
    EXPECT_EQ(c.model->currentLevel(), 5);
    EXPECT_EQ(c.model->answeredSentences(), 22);
    EXPECT_EQ(c.model->recordedMinutes(), 2);

    const std::vector<PathLevel> levels = c.model->pathLevels();
    ASSERT_EQ(levels.size(), 60u);
    EXPECT_EQ(levels[0].bandTitle, TeachStrings::fill(Key::pathBand, {std::int64_t{1}, std::string(teachChapterNames[0])}));
    EXPECT_FALSE(levels[1].bandTitle);
    EXPECT_EQ(levels[0].state, TileState::done);
    EXPECT_EQ(levels[4].state, TileState::current);
    EXPECT_EQ(levels[5].state, TileState::locked);
    EXPECT_EQ(levels[5].chapter, 2);
    EXPECT_EQ(levels[4].strokes[1].outcome, TeachOutcome::kept);
    EXPECT_FALSE(levels[4].strokes[2].outcome);
    EXPECT_DOUBLE_EQ(levels[4].strokes[2].length, 1.0);
    EXPECT_DOUBLE_EQ(levels[4].strokes[3].length, 0.4);

    for (int level = 5; level <= 60; ++level) c.fillLevel(level, 5, 5000 + level * 10.0);
    c.model->reloadPath();
    EXPECT_EQ(c.model->currentLevel(), 60);
}

// What the page counts as recorded: a skipped sentence answers its place on
// the level but is no recording; the total is what the course's levels hold
// here, without the levels that are passed over for want of sentences.
TEST(MacTeachModel, SkippedSentencesAreNotCountedAsRecordedAndTheTotalIsWhatTheLevelsHold) {
    Course c;
    for (int i = 0; i < 5; ++i) c.store->takes["level-01"].push_back(takeOf(1, i, 100 + i, TeachOutcome::skipped, 0));
    c.fillLevel(2, 1, 300);
    c.model->reloadPath();
    EXPECT_EQ(c.model->answeredSentences(), 6);
    EXPECT_EQ(c.model->recordedSentences(), 1);
    // Chapters 1 to 8 and levels 56 to 59; levels 41 to 55 and 60 have none.
    EXPECT_EQ(c.model->sentenceTotal(), 35 * 5 + 25 + 20);
    EXPECT_EQ(c.model->lastLevelWithSentences(), 59);
    // What the course's texts say it holds: 44 levels, none of chapters 9 to 11.
    EXPECT_EQ(c.model->courseSize(), (TeachCourseSize{35 * 5 + 25 + 20, 40 + 4, false}));
    // A take done again: only its latest counts.
    c.store->takes["level-01"].push_back(takeOf(1, 0, 900));
    c.model->reloadPath();
    EXPECT_EQ(c.model->recordedSentences(), 2);
}

TEST(MacTeachModel, WithoutAWriterTheMapsFixesFailAndWithoutTakesThereIsNoMap) {
    Course c;
    c.model->openMap();
    EXPECT_FALSE(c.model->mapModel.get());
    EXPECT_TRUE(c.page().is<TeachPage::Front>());

    UnavailableMapWriter writer;
    const auto added = testing::runTask(c.scheduler, writer.addWord("Quillotte"));
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().as<UnavailableMapWriter::Error>(), UnavailableMapWriter::Error::noStore);
    EXPECT_FALSE(testing::runTask(c.scheduler, writer.acceptPair("write", "right")));
}

TEST(MacTeachModel, TheChapterOfALevelStaysWithinOneAndTwelve) {
    // clang-format off
    const std::pair<std::int64_t, std::int64_t> rows[] = {{-10, 1}, {0, 1}, {1, 1}, {5, 1}, {6, 2}, {55, 11}, {56, 12}, {60, 12}, {99, 12}};
    // clang-format on
    for (const auto& [level, chapter] : rows) EXPECT_EQ(teachChapterOf(level), chapter) << level;
}

} // namespace
} // namespace quillotte
