/*
 * Checks how words asked for by voice are saved to the personal dictionary, answered with notices
 * and announcements on the pill, and taken out again through a notice's undo. Two tests call the
 * object directly on a manual scheduler and must run it until idle before looking at the fakes.
 * The other speaks the request through a full session.
 */
#include "ZudavavozIze/Session/SpokenDictionaryWords.h"

#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/Session/Fakes/SessionFakes.h"
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(SpokenDictionaryWords, EachWordIsAnsweredOnThePillAndASavedOneCanBeTakenOutAgain) {
    ManualScheduler scheduler;
    auto personalization = std::make_shared<FakePersonalization>();
    auto pill = std::make_shared<FakePill>();
    const Uuid stored = Uuid::random();
    // One result per word, in the order of the words: the first is saved, the second refused with
    // a reason that becomes the notice's text.
    personalization->saveResults = {PersonalizationSaveResult::saved(stored),
                                    PersonalizationSaveResult::rejected("Tirwen is already in your dictionary.")};
    auto words = SpokenDictionaryWords::make(scheduler.main(), personalization, pill);
    words->save({"Quillotte", "Tirwen"});
    scheduler.runUntilIdle();

    ASSERT_EQ(personalization->savedWords, (std::vector<std::vector<std::string>>{{"Quillotte", "Tirwen"}}));
    ASSERT_EQ(pill->notices.size(), 2u);
    EXPECT_EQ(pill->notices[0].text, "Quillotte");
    EXPECT_TRUE(pill->notices[0].wasSaved);
    EXPECT_EQ(pill->notices[1].text, "Tirwen is already in your dictionary.");
    EXPECT_FALSE(pill->notices[1].wasSaved);
    EXPECT_FALSE(pill->notices[1].undo) << "nothing was saved to undo";
    EXPECT_EQ(pill->announcements, (std::vector<std::string>{"Added Quillotte to your dictionary.",
                                                             "Tirwen is already in your dictionary."}));

    // The undo callback is checked before the call because invoking an empty std::function throws.
    // It must hand back the identifier the save returned, and the removal is seen after the
    // scheduler has run again.
    ASSERT_TRUE(pill->notices[0].undo);
    pill->notices[0].undo();
    scheduler.runUntilIdle();
    EXPECT_EQ(personalization->removed, std::vector<Uuid>{stored});
}

TEST(SpokenDictionaryWords, ADictationThatAsksForAWordSavesIt) {
    SessionHarness h;
    h.personalization->saveResults = {PersonalizationSaveResult::saved(Uuid::random())};
    h.speech->result.text = "add tirwen to my dictionary";
    h.hold();
    h.release();
    h.wait(seconds(2));
    ASSERT_EQ(h.personalization->savedWords.size(), 1u);
    EXPECT_EQ(h.personalization->savedWords.front().size(), 1u);
    ASSERT_FALSE(h.pill->notices.empty());
    EXPECT_TRUE(h.pill->notices.back().wasSaved);
}

TEST(SpokenDictionaryWords, WithoutAStoreNothingIsSavedOrShown) {
    ManualScheduler scheduler;
    auto pill = std::make_shared<FakePill>();
    // A null store is allowed: both save and undo must then return quietly, leaving the pill
    // without a notice.
    auto words = SpokenDictionaryWords::make(scheduler.main(), nullptr, pill);
    words->save({"Quillotte"});
    words->undo(Uuid::random());
    scheduler.runUntilIdle();
    EXPECT_TRUE(pill->notices.empty());
}

} // namespace
} // namespace quillotte
