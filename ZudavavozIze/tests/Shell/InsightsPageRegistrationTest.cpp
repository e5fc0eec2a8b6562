// The Insights page as the main window gets it: registered by the
// composition root over the application's own history store, loading what
// the store holds when the page is made; the History page the same way,
// with a fix saved there stored and learned by personalization.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/tests/support/HistoryFixture.h"
#include "DictationUI/Insights/InsightsPageView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"
#include "ZudavavozIze/History/HistoryPage.h"
#include "ZudavavozIze/Insights/InsightsPage.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::ensureApplication;

// The dictation is recorded before the page is made, as the page loads what the store holds at
// that time. The count of 1 is then followed from the store to the model and on to the view.
TEST(InsightsPageRegistration, TheInsightsPageReadsTheApplicationsHistory) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppEnvironment& env = h.started({true, true});
    ASSERT_TRUE(env.store().historyStore());
    (void)testing::valueOf(testing::runTask(h.scheduler, env.store().historyStore()->recordDictation(testing::draftOf(
                                                             "send the report to the team before lunch"))));

    ShellPageRegistry registry;
    registerShellPages(registry, env);
    EXPECT_TRUE(registry.has(MainWindowItem::insights));
    EXPECT_TRUE(registry.has(MainWindowItem::history));

    std::unique_ptr<QWidget> page(registry.make(MainWindowItem::insights));
    ASSERT_TRUE(dynamic_cast<InsightsPageView*>(page.get()));
    // Loading runs on the harness's scheduler, so the scheduler has to run until idle before
    // hasLoaded and the snapshot mean anything.
    h.scheduler.runUntilIdle();
    auto model = InsightsPage::modelOf(page.get());
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->hasLoaded.get());
    EXPECT_EQ(model->snapshot.get().totalDictations, 1);
    // The static_cast relies on the dynamic_cast asserted above. Reading the view's state as well
    // as the model's shows that the loaded snapshot was handed on.
    EXPECT_EQ(static_cast<InsightsPageView*>(page.get())->state().snapshot.totalDictations, 1);
    EXPECT_EQ(model->privacyLine(), "Your dictations stay on this computer.");
}

// Follows one correction through the page's model into two stores: the record gets the new text,
// and the changed word becomes a learned rule.
TEST(InsightsPageRegistration, TheHistoryPageReadsTheApplicationsHistoryAndItsFixesAreLearned) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppEnvironment& env = h.started({true, true});
    ASSERT_TRUE(env.store().historyStore() && env.store().personalizationStore() && env.personalization());
    (void)testing::valueOf(testing::runTask(
        h.scheduler, env.store().historyStore()->recordDictation(testing::draftOf("the meeting is on chewsday"))));

    ShellPageRegistry registry;
    registerShellPages(registry, env);
    std::unique_ptr<QWidget> page(registry.make(MainWindowItem::history));
    auto model = HistoryPage::modelOf(page.get());
    ASSERT_TRUE(model);
    page->show();
    // The scheduler and the Qt event loop are separate queues, and work done in one can post to
    // the other. Running them in turn a few times lets the shown page finish loading.
    for (int i = 0; i < 3; ++i) {
        h.scheduler.runUntilIdle();
        QApplication::processEvents();
    }
    ASSERT_EQ(model->records.get().size(), 1u);
    // The order matters: the fix is begun on the loaded record, then the draft is replaced, then
    // saved. The assertion before it makes sure there is a record to fix.
    model->beginFix();
    model->fixDraft.set("the meeting is on tuesday");
    (void)testing::runTask(h.scheduler, model->saveFix());
    // Whatever the save has queued beyond its own task is finished here, before the two stores are
    // read.
    h.scheduler.runUntilIdle();
    const auto stored = testing::valueOf(testing::runTask(h.scheduler, env.store().historyStore()->recentRecords(1)));
    EXPECT_EQ(stored[0].finalText, "the meeting is on tuesday");
    const auto rules =
        testing::valueOf(testing::runTask(h.scheduler, env.store().personalizationStore()->learnedRules(std::nullopt)));
    // The old and new sentences differ in one word only, so one rule is expected, from "chewsday"
    // to "tuesday", and not a rule for the whole sentence.
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].before, "chewsday");
    EXPECT_EQ(rules[0].after, "tuesday");
    EXPECT_EQ(env.settings().fixThisUses.get(), 1);
}

// The claim compares the day given with the day stored under one key. The first claim for
// 2026-03-14 stores it and wins, the second finds the same day and loses, and 2026-03-15 differs
// and wins again. The key belongs to no single flame, so all of them share the one claim.
TEST(InsightsPageRegistration, TheFlameBouncesOnceADayForEveryFlame) {
    platform::InMemoryUserDefaults defaults;
    EXPECT_TRUE(InsightsPage::claimFlameBounce(defaults, "2026-03-14"));
    EXPECT_FALSE(InsightsPage::claimFlameBounce(defaults, "2026-03-14"));
    EXPECT_EQ(defaults.value(InsightsPage::streakBouncedOnKey), platform::DefaultsValue(std::string("2026-03-14")));
    EXPECT_TRUE(InsightsPage::claimFlameBounce(defaults, "2026-03-15"));
}

// A day that cannot be stored is not claimed: bouncing then would bounce
// again on every flame shown that day.
TEST(InsightsPageRegistration, AFlameBouncesOnlyOnceTheDayIsStored) {
    platform::InMemoryUserDefaults defaults;
    defaults.setFailsWrites(true);
    // A failed write gives no claim and leaves the key empty, so the day is not used up: once
    // writes work again, the same day can be claimed, and then only once.
    EXPECT_FALSE(InsightsPage::claimFlameBounce(defaults, "2026-03-14"));
    EXPECT_FALSE(defaults.value(InsightsPage::streakBouncedOnKey));
    defaults.setFailsWrites(false);
    EXPECT_TRUE(InsightsPage::claimFlameBounce(defaults, "2026-03-14"));
    EXPECT_FALSE(InsightsPage::claimFlameBounce(defaults, "2026-03-14"));
}

} // namespace
} // namespace quillotte
