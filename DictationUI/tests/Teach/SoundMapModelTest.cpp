/*
 * Checks SoundMapModel without a view: a map of missed words and mishearing pairs goes in, and the
 * lines, titles and marks the model derives from it are compared with fixed texts. ModelFixture
 * joins a model to a RecordingWriter and a ManualScheduler, so a fix has run to its end once run()
 * has drained the scheduler, and the writer's call list shows what was sent. The tests of plain
 * texts only read getters and need no scheduler. The last test sends fixes, and its steps depend
 * on the call count carrying on from one to the next.
 */
#include "DictationUI/Teach/SoundMapModel.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachRecorderError.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Teach/SoundMapCopy.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <deque>

namespace quillotte {
namespace {

using Key = TeachStrings::Key;

// Records every call; fails the calls whose turn is listed in `failing`.
class RecordingWriter final : public SoundMapWriter {
public:
    std::vector<std::string> calls;
    // Turns count from 1 over the writer's whole life; giving this set a new value does not start
    // the count again.
    std::set<std::size_t> failing;
    Task<tl::expected<void, AnyError>> addWord(std::string word) override { return answer(this, "add " + word); }
    Task<tl::expected<void, AnyError>> acceptPair(std::string heard, std::string meant) override {
        return answer(this, "accept " + heard + "→" + meant);
    }

private:
    // Static, with the writer passed as a pointer and the text by value: the coroutine frame owns
    // the string but not the writer, which must outlive the task.
    static Task<tl::expected<void, AnyError>> answer(RecordingWriter* self, std::string call) {
        // Recorded before the check, so a failed call takes a turn too: the first call makes the
        // size 1 and fails if `failing` holds 1.
        self->calls.push_back(std::move(call));
        if (self->failing.contains(self->calls.size()))
            co_return tl::unexpected(AnyError(TeachRecorderError::engineUnavailable));
        co_return tl::expected<void, AnyError>{};
    }
};

// The numbers agree with each other: 20 said less 14 landed is 6, the sum of 3, 2 and 1 misses,
// and the pair's 2 are thyme's own. "of" stands for the word with nothing heard in its place.
SoundMap sampleMap() {
    SoundMap map;
    map.wordsSaid = 20;
    map.wordsLanded = 14;
    map.missedWords = {{"Quillotte", 3, 3, "quill lot"}, {"thyme", 2, 2, "time"}, {"of", 1, 4, std::nullopt}};
    map.pairs = {{"time", "thyme", 2}};
    return map;
}

struct ModelFixture {
    ManualScheduler scheduler;
    std::shared_ptr<RecordingWriter> writer = std::make_shared<RecordingWriter>();
    std::shared_ptr<SoundMapModel> model;
    explicit ModelFixture(SoundMap map = sampleMap(), bool isPhone = false) {
        model = SoundMapModel::create({std::move(map), 3, Date{800'000'000}, 12, isPhone}, writer);
    }
    // Drains the scheduler before returning, so a test can read the marks and the writer's calls
    // on the next line.
    void run(Task<void> task) {
        spawnDetached(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
    }
};

TEST(SoundMapModel, MakeKeepsAnUnchangedModelAndCarriesMarksOver) {
    ModelFixture f;
    // Marks match whatever their case, pairs by a "heard→meant" key, and "unrelated" is left out
    // because the map has no such missed word.
    f.model->markKnown({"QUILLOTTE", "unrelated"}, {"TIME→THYME"});
    EXPECT_EQ(f.model->addedWords.get(), std::set<std::string>{"quillotte"});
    EXPECT_TRUE(f.model->isAccepted(f.model->map().pairs[0]));

    // Equal inputs give back the very same model, even when another writer is passed.
    const auto same = SoundMapModel::make(f.model, f.model->inputs(), std::make_shared<RecordingWriter>());
    EXPECT_EQ(same, f.model);

    SoundMap changed = sampleMap();
    // The first missed word is Quillotte, the one marked as added. The pair stays, so one mark
    // must go and the other must carry over.
    changed.missedWords.erase(changed.missedWords.begin());
    const auto next = SoundMapModel::make(f.model, {changed, 3, Date{800'000'000}, 12, false}, f.writer);
    EXPECT_NE(next, f.model);
    EXPECT_TRUE(next->addedWords.get().empty()) << "a mark the new map does not hold is dropped";
    EXPECT_TRUE(next->isAccepted(next->map().pairs[0]));
}

TEST(SoundMapModel, OnlyWordsWithAHeardWordCanBeAdded) {
    ModelFixture f;
    ASSERT_EQ(f.model->wordsToAdd().size(), 2u);
    EXPECT_EQ(f.model->addAllTitle(), std::optional<std::string>("Add all 2"));
    EXPECT_EQ(f.model->wordsLine(), "14 of 20 words.");
    EXPECT_EQ(SoundMapCopy::wordMeta(1, 4, std::nullopt), "An ordinary word. The deep set helps here.");
    // sampleMap() holds no sounds, which is what brings up this line.
    EXPECT_EQ(f.model->soundsUnclearLine(), std::optional<std::string>(SoundMapCopy::notEnoughToTell));
}

// The headline's second sentence: one click for every missed word (also
// one with nothing heard in its place, which has no Add button) and every
// pair, fixing every miss once. A pair's times are misses of its meant
// word, already in that word's count; adding them again would fix more
// misses than the map holds.
TEST(SoundMapModel, TheHeadlineCountsEveryWordAndPairAndEachMissOnce) {
    using Words = std::vector<MissedWord>;
    using Pairs = std::vector<MishearingPair>;
    const std::vector<SoundLead> twoSounds{{"k", 3.0, "cat"}, {"v", 2.0, "of"}};
    // clang-format off
    struct Row { const char* name; Words words; Pairs pairs; std::size_t sounds; bool isPhone; const char* headline; };
    // Clicks are words plus pairs, fixes are the misses summed over the words. The first row gives
    // 3 + 1 = 4 clicks for 2 + 1 + 1 = 4 misses, the last 3 + 1 = 4 clicks for 3 + 2 + 1 = 6.
    const Row rows[] = {
        // Three words missed 2, 1 and 1 times (4 misses), a pair seen twice and
        // two sounds, on the computer. The same example, counted with the
        // pair's two misses a second time, would claim 6 fixed of the 4.
        {"threeWordsAPairTwoSounds", {{"bat", 2, 3, "cat"}, {"tuesday", 1, 1, "today"}, {"of", 1, 4, std::nullopt}},
         {{"cat", "bat", 2}}, 2, false, "Most misses sit in 3 words and 2 sounds. 4 clicks fix 4 of them."},
        {"oneWordOnThePhone",        {{"tuesday", 1, 1, "today"}}, {}, 0, true,
         "Most misses sit in 1 word. 1 tap fixes 1 of them."},
        {"aWordWithNothingHeard",    {{"of", 1, 1, std::nullopt}}, {}, 1, false,
         "Most misses sit in 1 word and 1 sound. 1 click fixes 1 of them."},
        {"sampleMap",                sampleMap().missedWords, sampleMap().pairs, 0, false,
         "Most misses sit in 3 words. 4 clicks fix 6 of them."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SoundMap map;
        // The misses come off first and the 20 goes on below. From a count of zero the first row
        // passes through -4 and ends at 16, so said less landed equals the row's misses.
        for (const MissedWord& word : row.words) map.wordsLanded -= word.missed;
        map.wordsSaid = 20;
        map.wordsLanded += 20;
        map.missedWords = row.words;
        map.pairs = row.pairs;
        // Takes the first `sounds` leads; a row asking for more than two would read past the end
        // of twoSounds.
        map.sounds.assign(twoSounds.begin(), twoSounds.begin() + std::ptrdiff_t(row.sounds));
        EXPECT_EQ(ModelFixture(map, row.isPhone).model->headline(), row.headline);
    }
}

TEST(SoundMapModel, LinesForEmptyAndFullMaps) {
    // clang-format off
    struct Row { const char* name; std::int64_t said, landed, unread; const char* words; const char* headline; bool hasUnread; };
    // With no words said, the unread count picks the text: 0 means all were skipped, 2 means
    // sentences came back empty. The separate unread line shows only in the row where words were
    // counted.
    const Row rows[] = {
        {"allSkipped", 0,  0,  0, "No words to count yet.", "Every sentence was skipped, so there is nothing to count.", false},
        {"noneBack",   0,  0,  2, "No words came back.",    "Do the short set again to get a count.",                    false},
        {"allLanded",  10, 10, 1, "10 of 10 words.",        "Every word landed. Nothing to add.",                        true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SoundMap map;
        map.wordsSaid = row.said;
        map.wordsLanded = row.landed;
        map.unread = row.unread;
        // Each row has a sound lead, and still the headline names no sound, since no word was
        // missed.
        map.sounds = {{"k", 3.0, "cat"}};
        ModelFixture f(map);
        EXPECT_EQ(f.model->wordsLine(), row.words);
        EXPECT_EQ(f.model->headline(), row.headline);
        EXPECT_EQ(f.model->unreadLine().has_value(), row.hasUnread);
    }
    EXPECT_EQ(SoundMapCopy::unreadText(1), "1 sentence came back with no words, so it is not in the count.");
}

TEST(SoundMapModel, RatioCoverageAndLevelTexts) {
    const std::string soundsRatio = TeachStrings::text(Key::soundsRatio);
    // Builds the expected text from the same string table, so a row fixes only which phrase a
    // ratio picks. The rows sit on both sides of the limits: 1.74 is still one and a half, 1.75 is
    // twice, and 10.5 leaves the counted phrases.
    const auto ratio = [](const char* times) { return TeachStrings::fill(Key::soundsRatio, {std::string(times)}); };
    // clang-format off
    const std::pair<double, std::string> rows[] = {
        {1.39,  TeachStrings::text(Key::soundsRatioLittle)},
        {1.4,   ratio("one and a half times")},
        {1.74,  ratio("one and a half times")},
        {1.75,  ratio("twice")},
        {2.5,   ratio("three times")},
        {10.49, ratio("ten times")},
        {10.5,  TeachStrings::text(Key::soundsRatioMany)},
    };
    // clang-format on
    for (const auto& [r, text] : rows) EXPECT_EQ(SoundMapCopy::ratioPhrase(r), text) << r;

    // The writer may be null here because these checks only read texts and send no fix.
    const auto with = [](std::optional<std::int64_t> covered, std::optional<std::int64_t> level) {
        return SoundMapModel::create({SoundMap{}, level, Date{}, covered, false}, nullptr);
    };
    EXPECT_EQ(with(38, {})->coverageLine(), TeachStrings::fill(Key::deepCoverage, {std::int64_t(38)}));
    // 40 covered is full coverage and has a sentence of its own; 38 is filled into the general
    // one, and no count gives no line.
    EXPECT_EQ(with(40, {})->coverageLine(), std::optional<std::string>("Every English sound, heard in your voice."));
    EXPECT_FALSE(with({}, {})->coverageLine());
    EXPECT_EQ(with({}, 1)->deepSetButtonTitle(), "Start level 1");
    EXPECT_EQ(with({}, 7)->deepSetButtonTitle(), TeachStrings::fill(Key::deepContinueMac, {std::int64_t(7)}));
    // Time zone and locale are fixed, so the default date reads as 1 January on any machine.
    EXPECT_EQ(with({}, {})->eyebrow(TimeZone::utc(), "en_GB"), "The short set \u00B7 1 January");
}

TEST(SoundMapModel, FixesGoThroughTheWriterAndAFailureShowsUntilTheNextSuccess) {
    ModelFixture f;
    // Only the first call fails. addAll() must still go on to thyme, and Quillotte must stay
    // unmarked so that it can be sent again.
    f.writer->failing = {1};
    f.run(f.model->addAll());
    EXPECT_EQ(f.writer->calls, (std::vector<std::string>{"add Quillotte", "add thyme"}));
    EXPECT_EQ(f.model->addedWords.get(), std::set<std::string>{"thyme"});
    EXPECT_FALSE(f.model->problem.get()) << "the later success cleared it";

    // Two calls are already recorded, so the next one is turn 3; the retry after it is turn 4 and
    // succeeds.
    f.writer->failing = {3};
    f.run(f.model->add("Quillotte"));
    EXPECT_EQ(f.model->problem.get(), std::optional<std::string>("That one did not save. Try it again."));
    f.run(f.model->add("Quillotte"));
    f.run(f.model->add("QUILLOTTE")); // already added: no call
    f.run(f.model->accept(f.model->map().pairs[0]));
    f.run(f.model->accept(f.model->map().pairs[0]));
    // Two calls from addAll(), two for Quillotte and one for the pair; the repeats of an added
    // word and an accepted pair send nothing.
    EXPECT_EQ(f.writer->calls.size(), 5u);
    EXPECT_EQ(f.writer->calls.back(), "accept time→thyme");
    EXPECT_FALSE(f.model->problem.get());
    EXPECT_TRUE(f.model->wordsToAdd().empty());
}

} // namespace
} // namespace quillotte
