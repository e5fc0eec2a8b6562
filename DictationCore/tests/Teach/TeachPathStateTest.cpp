/*
 * Builds paths from generated takes and checks what follows from them: the stored form, open and
 * locked levels, sound coverage and the score. A path holds nothing but its takes, and progress is
 * worked out from the latest take of each sentence. Coverage differs in that it counts repeated
 * kept takes as well. A level is finished by five takes, kept or skipped.
 */
#include "DictationCore/Teach/TeachPathState.h"
#include "DictationCore/Teach/SoundCoverage.h"
#include "DictationCore/Teach/VoiceScore.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TeachTake take(std::int64_t level, std::int64_t index, TeachOutcome outcome = TeachOutcome::kept, double at = 0,
               std::string id = "") {
    TeachTake t;
    // Without an id the sentence is named after level and index, as "l3-s2", so two calls with the
    // same numbers are takes of the same sentence.
    t.sentenceID = id.empty() ? "l" + std::to_string(level) + "-s" + std::to_string(index) : id;
    t.level = level;
    t.sentenceIndex = index;
    t.outcome = outcome;
    t.reference = "a reference";
    t.hypothesis = outcome == TeachOutcome::kept ? "a reference" : "";
    t.recordedAt = Date{at};
    return t;
}

// Five takes (indexes 0 to 4) for each level of [first, last].
TeachPathState done(std::int64_t first, std::int64_t last, TeachOutcome outcome = TeachOutcome::kept) {
    TeachPathState state;
    // Both ends are included: done(1, 3) has 15 takes and done(0, 0) is the short set alone.
    for (std::int64_t level = first; level <= last; ++level)
        for (std::int64_t index = 0; index < 5; ++index) state.append(take(level, index, outcome));
    return state;
}

TEST(TeachTake, CodesItsFieldsAndRefusesAnUnknownOutcome) {
    TeachTake t = take(3, 2);
    t.recordedAt = Date{794050200.75};
    t.peakLevel = 0.5;
    t.duration = 3.25;
    t.audioFileName = "c01-l3-s3.opus";
    const auto json = t.encoded(TakeDateCoding::iso8601);
    // The keys have to come out in the order they were written, so the JSON type must not sort
    // them.
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"sentenceID", "level", "sentenceIndex", "outcome", "reference",
                                              "hypothesis", "peakLevel", "duration", "recordedAt", "audioFileName"}));
    EXPECT_EQ(json["recordedAt"], "2026-03-01T09:30:00Z");
    auto back = TeachTake::decode(json, TakeDateCoding::iso8601);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->recordedAt, Date{794050200}); // whole seconds
    // The ISO form drops the fraction .75, so the time is put back before the other fields are
    // compared. The seconds form below keeps it and needs no such step.
    back->recordedAt = t.recordedAt;
    EXPECT_EQ(*back, t);
    const auto exact = TeachTake::decode(t.encoded(TakeDateCoding::secondsSinceReferenceDate),
                                         TakeDateCoding::secondsSinceReferenceDate);
    ASSERT_TRUE(exact);
    EXPECT_EQ(*exact, t);

    auto withoutOptionals = json;
    withoutOptionals.erase("audioFileName");
    EXPECT_FALSE(TeachTake::decode(withoutOptionals, TakeDateCoding::iso8601)->audioFileName);
    auto strange = json;
    // An unknown outcome refuses the take and is not read as kept or skipped.
    strange["outcome"] = "maybe";
    EXPECT_FALSE(TeachTake::decode(strange, TakeDateCoding::iso8601));
    auto missing = json;
    missing.erase("hypothesis");
    EXPECT_EQ(TeachTake::decode(missing, TakeDateCoding::iso8601).error().kind, DecodingError::Kind::keyNotFound);

    const TeachPathState state{{t, take(1, 0, TeachOutcome::skipped)}};
    EXPECT_EQ(TeachPathState::decode(state.encoded(TakeDateCoding::secondsSinceReferenceDate),
                                     TakeDateCoding::secondsSinceReferenceDate),
              state);
}

TEST(TeachPathState, AnEmptyPathOpensOnlyTheFirstLevel) {
    const TeachPathState empty;
    EXPECT_EQ(empty.tileState(1), TileState::current);
    for (std::int64_t level = 2; level <= 60; ++level) EXPECT_EQ(empty.tileState(level), TileState::locked) << level;
    // Sentence indexes start at 0, and the question can be asked of a locked level too.
    EXPECT_EQ(empty.firstOpenSentence(7), 0);
    EXPECT_EQ(empty.firstUnfinishedLevel(), 1);
    EXPECT_EQ(empty.totalTaken(), 0);
    EXPECT_FALSE(empty.isChapterDone(1));
}

TEST(TeachPathState, LatestTakePerSentence) {
    TeachPathState state;
    state.append(take(3, 2, TeachOutcome::skipped, 10));
    state.append(take(3, 2, TeachOutcome::kept, 10)); // equal time: the later-listed wins
    EXPECT_EQ(state.latestTakes(3).at(2).outcome, TeachOutcome::kept);
    state.append(take(3, 2, TeachOutcome::skipped, 9)); // older, listed later: does not displace
    EXPECT_EQ(state.latestTakes(3).at(2).outcome, TeachOutcome::kept);
    EXPECT_EQ(state.takenCount(3), 1);

    // A re-take after a skip: kept count rises, taken count stays.
    TeachPathState retake = done(1, 1, TeachOutcome::skipped);
    EXPECT_TRUE(retake.isLevelDone(1));
    EXPECT_EQ(retake.keptTakes(1), 0);
    EXPECT_FALSE(retake.isLevelAllKept(1));
    // Skipped sentences finish a level and open the next one; only isLevelAllKept and keptTakes
    // tell the difference.
    EXPECT_EQ(retake.tileState(2), TileState::current);
    retake.append(take(1, 4, TeachOutcome::kept, 5));
    EXPECT_EQ(retake.keptTakes(1), 1);
    EXPECT_EQ(retake.takenCount(1), 5);

    TeachPathState gaps;
    // Index 7 lies outside the five sentences of a level, so it does not fill the gap at 2. Once 2
    // is taken nothing is open.
    for (std::int64_t index : {0, 1, 3, 4, 7}) gaps.append(take(2, index));
    EXPECT_EQ(gaps.firstOpenSentence(2), 2);
    gaps.append(take(2, 2));
    EXPECT_EQ(gaps.firstOpenSentence(2), std::nullopt);
    // The short set (level 0) never counts toward the deep set.
    TeachPathState shortOnly = done(0, 0);
    EXPECT_EQ(shortOnly.totalTaken(), 0);
}

TEST(TeachPathState, LevelsFromFortyOneNeedTheFirstForty) {
    TeachPathState state = done(1, 39);
    EXPECT_EQ(state.tileState(40), TileState::current);
    EXPECT_EQ(state.tileState(41), TileState::locked);
    state = done(1, 40);
    EXPECT_TRUE(state.isFirstFortyDone());
    EXPECT_EQ(state.tileState(41), TileState::current);
    EXPECT_EQ(state.tileState(42), TileState::locked);
    // A chapter has five levels, so chapter 8 is levels 36 to 40 and level 41 begins chapter 9.
    EXPECT_TRUE(state.isChapterDone(8));
    EXPECT_EQ(state.doneLevelsInChapter(9), 0);

    // Level 40 done but level 12 one sentence short: 41 stays locked.
    TeachPathState gap = done(1, 40);
    // Takes away one of the 200 takes. Level 40 is still done, but 41 depends on all of the first
    // forty and not just on the level before it.
    std::erase_if(gap.takes, [](const TeachTake& t) { return t.level == 12 && t.sentenceIndex == 3; });
    EXPECT_EQ(gap.tileState(41), TileState::locked);
    EXPECT_EQ(gap.tileState(12), TileState::current);
    EXPECT_EQ(gap.tileState(13), TileState::done); // more than one tile can be current or done out of order
    EXPECT_EQ(gap.firstUnfinishedLevel(), 12);
    // Chapter 3 is levels 11 to 15, and only 12 is unfinished.
    EXPECT_EQ(gap.doneLevelsInChapter(3), 4);

    const TeachPathState all = done(1, 60);
    // With nothing left to do the answer stays at the last level, so callers still get a valid
    // one.
    EXPECT_EQ(all.firstUnfinishedLevel(), 60);
    EXPECT_EQ(all.tileState(60), TileState::done);
    EXPECT_EQ(all.totalTaken(), 300);
}

TEST(SoundCoverage, CountsEveryKeptTakeOfAKnownSentence) {
    SentencesByID sentences;
    // A sound listed twice in a sentence counts twice for each reading.
    sentences["a"] = VoiceSentence{"a", "A", {"th", "s", "th"}, {}, {}, false};
    sentences["b"] = VoiceSentence{"b", "B", {"s"}, {}, {}, false};
    std::vector<TeachTake> takes;
    for (int i = 0; i < 2; ++i) takes.push_back(take(1, 0, TeachOutcome::kept, i, "a"));
    takes.push_back(take(1, 1, TeachOutcome::kept, 0, "b"));
    takes.push_back(take(1, 1, TeachOutcome::skipped, 0, "b"));
    takes.push_back(take(1, 2, TeachOutcome::kept, 0, "unknown"));
    SoundCoverage coverage(takes, sentences);
    // Two takes of a give th 4 and s 2, and the kept take of b brings s to 3. The skipped take and
    // the unknown sentence add nothing.
    EXPECT_EQ(coverage.counts, (std::map<std::string, std::int64_t, CanonicalLess>{{"s", 3}, {"th", 4}}));
    EXPECT_EQ(coverage.coveredCount(), 0); // four hearings are not enough
    // A third reading of a makes th 6 and s 4, so only th is covered.
    takes.push_back(take(1, 0, TeachOutcome::kept, 5, "a"));
    coverage = SoundCoverage(takes, sentences);
    EXPECT_EQ(coverage.coveredSounds(), (std::set<std::string, CanonicalLess>{"th"}));
    EXPECT_FALSE(coverage.isComplete());
    EXPECT_TRUE(SoundCoverage({}, sentences).counts.empty());

    // A take the recogniser misheard was still read aloud, so its sounds
    // count; one in which nothing at all was heard carries none.
    std::vector<TeachTake> misheard;
    for (int i = 0; i < 3; ++i) {
        TeachTake t = take(1, 0, TeachOutcome::kept, i, "a");
        t.reference = "the quick brown fox jumps";
        // The last of the three transcripts is whitespace only. The other two count in spite of
        // the wrong words: 2 times 2 for th and 2 times 1 for s.
        t.hypothesis = i == 2 ? " \n " : "a quack";
        misheard.push_back(t);
    }
    EXPECT_EQ(SoundCoverage(misheard, sentences).counts,
              (std::map<std::string, std::int64_t, CanonicalLess>{{"s", 2}, {"th", 4}}));

    // One covered sound and three finished levels go in as they are. The figure 250000 is held to
    // 100000 and -4 is raised to 0. Of the name only the first word is kept, without the spaces
    // around it.
    const VoiceScore score = VoiceScore::current(done(1, 3), coverage, 250000, -4, "  Ada Lovelace ");
    EXPECT_EQ(score, (VoiceScore{1, 3, 100000, 0, "Ada"}));
}

} // namespace
} // namespace quillotte
