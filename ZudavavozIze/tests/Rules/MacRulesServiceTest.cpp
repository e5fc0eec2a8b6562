/*
 * Runs the rules service and the kinds page over a personalization store, mostly through the
 * fixture's store and its run helper, which waits for a task's result. Rules belong to a subject
 * such as an app category, and the tests check both what the service answers and what is left in
 * the store. A separate test gives the service no store and drives it through RulesModel with its
 * own scheduler.
 */
#include "ZudavavozIze/Rules/MacRulesService.h"
#include "DictationData/tests/support/PersonalizationFixture.h"
#include "DictationUI/Kinds/KindsPageModel.h"
#include "DictationUI/Rules/RulesModel.h"
#include "ZudavavozIze/Rules/StoreKinds.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

const CleanupRuleSubject kEmail = CleanupRuleSubject::category(AppCategory::email);
const CleanupRuleSubject kWork = CleanupRuleSubject::category(AppCategory::workChat);

class StoreRules : public testing::PersonalizationTest {
protected:
    // The base class is constructed first, so its store member can be used in this initializer.
    std::shared_ptr<MacRulesService> service = std::make_shared<MacRulesService>(store);
};

TEST_F(StoreRules, SwitchesAndOwnRulesAreRecordsOfTheSubject) {
    // Only the off state is recorded: switching the rule on again removes the record, so a
    // built-in rule with no record counts as on.
    run(service->setBuiltIn(kEmail, "email.formal", false));
    EXPECT_EQ(run(service->disabledBuiltIns(kEmail)), (std::vector<std::string>{"email.formal"}));
    run(service->setBuiltIn(kEmail, "email.formal", true));
    EXPECT_TRUE(testing::valueOf(run(store->cleanupRulesMatching("email"))).empty()) << "on again leaves no record";

    // The text is stored without its leading spaces and trailing line break, as the comparison
    // below shows.
    const auto id = run(service->addOwnRule(kEmail, std::nullopt, "  Sign as Anna.\r\n"));
    ASSERT_TRUE(id);
    run(service->setBuiltIn(kEmail, "email.paragraphs", false));
    EXPECT_EQ(run(service->ownRules(kEmail)), (std::vector<OwnRuleEntry>{{*id, "Sign as Anna."}}));
    run(service->restoreBuiltIns(kEmail));
    EXPECT_TRUE(run(service->disabledBuiltIns(kEmail)).empty());
    EXPECT_EQ(run(service->ownRules(kEmail)).size(), 1u) << "restoring keeps own rules";

    // An id from one subject does not move its rule to another. A new rule with a new id is added,
    // the email rule stays, and removing the old id affects the email rule.
    const auto elsewhere = run(service->addOwnRule(kWork, *id, "Sign as Anna."));
    ASSERT_TRUE(elsewhere);
    EXPECT_NE(*elsewhere, *id);
    EXPECT_EQ(run(service->ownRules(kEmail)).size(), 1u);
    run(service->removeOwnRule(*id));
    EXPECT_TRUE(run(service->ownRules(kEmail)).empty());
}

TEST_F(StoreRules, TheStoreHoldsTheTwelveRuleLimitEvenIfTheCallerSkipsIt) {
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(run(service->addOwnRule(kWork, std::nullopt, "Rule " + std::to_string(i) + ".")));
    // Rules 0 to 11 fill the limit, so the next one is refused with an empty result rather than
    // replacing an older rule.
    EXPECT_FALSE(run(service->addOwnRule(kWork, std::nullopt, "A thirteenth.")));
}

TEST_F(StoreRules, KindsAreReadWithTheirMarksAndOnlyWhenOn) {
    // The lower-case "r" comes back as "R". Quotes gives no letter and gets "Q", the first of its
    // name, and the kind saved as off is not returned.
    PersonalizationStore::KindChange recipes{std::nullopt,          "Recipes", AppCategory::email, "r",
                                             {"Use metric units."}, true};
    PersonalizationStore::KindChange quotes{std::nullopt, "Quotes", std::nullopt, "", {}, true};
    PersonalizationStore::KindChange hidden{std::nullopt, "Hidden", std::nullopt, "", {}, false};
    for (const auto& change : {recipes, quotes, hidden}) testing::valueOf(run(store->saveCustomKind(change, Date{1})));
    const auto kinds = run(service->customKinds());
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].borrows, AppCategory::email);
    EXPECT_EQ(kinds[0].letter, "R");
    EXPECT_EQ(kinds[0].sentences, (std::vector<std::string>{"Use metric units."}));
    EXPECT_EQ(kinds[1].borrows, std::nullopt);
    EXPECT_EQ(kinds[1].letter, "Q");
}

TEST(StoreRulesWithoutAStore, AnswersEmptyAndKeepsNothing) {
    ManualScheduler scheduler;
    auto service = std::make_shared<MacRulesService>(nullptr);
    auto model = RulesModel::make(service);
    spawn(scheduler.main(), model->load());
    scheduler.runUntilIdle();
    EXPECT_TRUE(model->hasLoaded().get());
    auto added = spawn(scheduler.main(), model->addRule("Keep it short.", kEmail, std::nullopt));
    scheduler.runUntilIdle();
    // Tells a finished task from a pending one before looking inside. The add must complete and
    // answer that nothing was kept, not wait forever.
    ASSERT_TRUE(added.finishedValue());
    EXPECT_FALSE(*added.finishedValue());
}

// The Kinds page over the store: the store's refusals reach the alert in
// the store's own words.
TEST_F(StoreRules, TheKindsPageShowsTheStoresRefusals) {
    auto page = KindsPageModel::make(std::make_shared<StoreKinds>(store), {});
    run(page->save({std::nullopt, "   ", std::nullopt, "", {}, true}));
    EXPECT_EQ(page->problem().get(), std::string("Give the kind a name."));
    run(page->save({std::nullopt, "Recipes", AppCategory::email, "r", {}, true}));
    // "R" collides with the "r" saved above, so marks differing only in case count as the same.
    // The refused kind is not stored, which leaves one to delete.
    run(page->save({std::nullopt, "Reviews", AppCategory::email, "R", {}, true}));
    EXPECT_EQ(page->problem().get(), std::string("Recipes already uses that mark. Give this one a different letter."));
    EXPECT_EQ(page->kinds().get().size(), 1u);
    run(page->deleteKind(page->kinds().get().at(0)));
    EXPECT_TRUE(page->kinds().get().empty());
}

} // namespace
} // namespace quillotte
