// What the Voice page writes into and reads from the personalization store:
// the sound map's fixes, the counts and the known entries.
#include "ZudavavozIze/Voice/MacSoundMapWriter.h"
#include "ZudavavozIze/Voice/VoicePageData.h"

#include "DictationData/tests/support/PersonalizationFixture.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Adds nothing to the fixture and only gives these tests a suite name of their own; store,
// scheduler, run and saveTerm are inherited.
class VoicePageStore : public testing::PersonalizationTest {};

TEST_F(VoicePageStore, TheMapsFixesBecomeATermAndAHandTypedMishearingAsTheyAreGiven) {
    MacSoundMapWriter writer(store, scheduler.wallClock());
    ASSERT_TRUE(run(writer.addWord(" Quillotte ")));
    ASSERT_TRUE(run(writer.acceptPair("write", "right")));

    const auto terms = run(store->dictionaryTerms());
    ASSERT_TRUE(terms);
    ASSERT_EQ(terms->size(), 1u);
    const DictionaryTermRecord& term = terms->front();
    // The spaces around the word and its capital are there on purpose: any tidying on the way to
    // the store would change the text compared here.
    EXPECT_EQ(term.term, " Quillotte ") << "the writer neither trims nor lower-cases";
    EXPECT_EQ(term.replacement, "");
    EXPECT_EQ(term.pronunciation, "");
    EXPECT_TRUE(term.isEnabled);
    EXPECT_TRUE(term.allowsFuzzyMatch);
    EXPECT_FALSE(term.isStarred);
    EXPECT_FALSE(term.isLearned);

    const auto rules = run(store->learnedRules(std::nullopt));
    ASSERT_TRUE(rules);
    ASSERT_EQ(rules->size(), 1u);
    EXPECT_EQ(rules->front().before, "write");
    EXPECT_EQ(rules->front().after, "right");
    // This flag marks the pair as typed by hand rather than learned.
    EXPECT_TRUE(rules->front().isUserAdded);

    // A word the store refuses reaches the map as a failure.
    EXPECT_FALSE(run(writer.addWord(" Quillotte ")));
}

TEST_F(VoicePageStore, TheKnownEntriesAreLowerCasedAndEveryCorrectionCounts) {
    ASSERT_TRUE(saveTerm("Quillotte"));
    ASSERT_TRUE(saveTerm("Kubernetes"));
    ASSERT_TRUE(run(store->addMishearing("Right", "Write", MishearingOrigin::typedByHand, {}, Date{1000})));
    const VoicePageData::KnownEntries known = run(VoicePageData::loadKnownEntries(store));
    EXPECT_EQ(known.wordCount, 2);
    EXPECT_EQ(known.words, (std::set<std::string>{"kubernetes", "quillotte"}));
    // A pair is kept as one string, both sides lower-cased and joined by an arrow (U+2192):
    // "Right" and "Write" become "right→write".
    EXPECT_EQ(known.pairs, std::set<std::string>{"right\u2192write"});
    const auto active = run(store->learnedRules(LearnedRuleState::active));
    ASSERT_TRUE(active);
    // The count is checked against the store's own active rules instead of a fixed number, so the
    // two must agree however many rules one mishearing makes.
    EXPECT_EQ(known.pairCount, static_cast<std::int64_t>(active->size()));

    // Without a store the result is empty entries, not a failure.
    const VoicePageData::KnownEntries none = run(VoicePageData::loadKnownEntries(nullptr));
    EXPECT_EQ(none.wordCount, 0);
    EXPECT_TRUE(none.words.empty());
}

// The margins take 40 in all, then the result is held between 0 and 1040: 1200 leaves 1160 and is
// cut to 1040, 1080 meets the limit exactly, 500 leaves 460, and 30 would leave -10 and gives 0.
TEST(VoicePageData, TheContentWidthLeavesTheMarginsAndStopsAt1040) {
    // clang-format off
    const std::pair<double, double> rows[] = {{1200, 1040}, {1080, 1040}, {500, 460}, {30, 0}};
    // clang-format on
    for (const auto& [width, content] : rows) EXPECT_DOUBLE_EQ(VoicePageData::contentWidth(width), content) << width;
}

} // namespace
} // namespace quillotte
