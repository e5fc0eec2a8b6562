/*
 * Exercises the models behind the kinds page and the custom kind editor without any widgets. The
 * editor tests set text and read back the parsed rules, the reported problem and whether saving is
 * allowed. The page tests run its coroutines on a manual scheduler against an in-memory store, so
 * a load, save or delete has finished before its results are read. The remaining tests cover how a
 * stored record becomes a mark and how marks compare.
 */
#include "DictationUI/Kinds/CustomKindEditorModel.h"
#include "DictationUI/Kinds/KindsPageModel.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Problem = CleanupRuleBook::RuleProblem;

TEST(CustomKindEditor, RulesAreSplitAtEveryLineBreakAndTrimmed) {
    CustomKindEditorModel editor(CustomKindDraft::blank());
    // The text mixes CRLF, lone LF, lone CR, U+2028 and U+2029. The empty line and the one holding
    // just a tab give no rule, so five are left.
    editor.setRuleText(
        "  Use metric units.\r\n\r\n\t\nWrite temperatures in Celsius.\rNo emoji.\u2028Keep it short.\u2029"
        "Name the dish first.  \n");
    EXPECT_EQ(editor.parsedRules(), (std::vector<std::string>{"Use metric units.", "Write temperatures in Celsius.",
                                                              "No emoji.", "Keep it short.", "Name the dish first."}));
    EXPECT_EQ(editor.ruleProblem(), std::nullopt);
    editor.setName("Recipes");
    EXPECT_TRUE(editor.canSave());
    EXPECT_EQ(editor.finished().rules.size(), 5u);
}

TEST(CustomKindEditor, ProblemsShowAndBlockSave) {
    CustomKindEditorModel editor(CustomKindDraft::blank());
    editor.setName("Recipes");
    struct Case {
        const char* name;
        std::string text;
        std::optional<Problem> problem;
    };
    // Rules 0 to 12, one more than fit; the number in each keeps them from being duplicates of one
    // another.
    std::string thirteen;
    for (int i = 0; i < 13; ++i) thirteen += "Rule number " + std::to_string(i) + ".\r\n";
    // Case is ignored when looking for duplicates, 160 characters still fit while 161 do not, and
    // two sentences on one line pass although a leading label does not.
    const std::vector<Case> cases = {
        {"caseOnlyDuplicate", "Use metric units.\r\nUSE METRIC UNITS.", Problem::duplicate},
        {"headingLabel", "NOTE: use metric units.", Problem::notOneSentence},
        {"twoSentencesOnALine", "Use metric units. Never cups.", std::nullopt},
        {"tooLong", std::string(161, 'a'), Problem::tooLong},
        {"exactly160", std::string(160, 'a'), std::nullopt},
        {"thirteenRules", thirteen, Problem::full},
    };
    for (const Case& c : cases) {
        editor.setRuleText(c.text);
        EXPECT_EQ(editor.ruleProblem(), c.problem) << c.name;
        // The name set above stays valid throughout, so a rule problem is the one thing that can
        // block saving here.
        EXPECT_EQ(editor.canSave(), !c.problem) << c.name;
    }
    // Cutting where rule 12 starts leaves rules 0 to 11. The line break left at the end adds no
    // empty thirteenth rule.
    editor.setRuleText(thirteen.substr(0, thirteen.rfind("Rule number 12")));
    EXPECT_TRUE(editor.canSave()) << "twelve are allowed";
    editor.setRuleText("Use metric units.\r\nUSE METRIC UNITS.");
    EXPECT_EQ(editor.ruleMessage(), "You already have that rule.");
    editor.setRuleText("");
    // Empty rule text is no problem in itself, so it is the blank name that blocks this save.
    editor.setName(" \t ");
    EXPECT_FALSE(editor.canSave());
    editor.setName(" Recipes");
    EXPECT_EQ(editor.finished().name, " Recipes") << "the store trims the name";
}

TEST(CustomKindEditor, OpensAStoredKindAsItIs) {
    CustomKindRecord record;
    record.identifier = Uuid::random();
    record.name = "Recipes";
    // This names no category, so the draft ends up without one and the kind still opens.
    record.markCategoryRawValue = "letters";
    record.rules = {"Use metric units.", "No emoji."};
    CustomKindEditorModel editor(CustomKindDraft::from(record));
    EXPECT_EQ(editor.title(), "This kind");
    EXPECT_EQ(editor.draft().markCategory, std::nullopt);
    EXPECT_EQ(editor.ruleText(), "Use metric units.\nNo emoji.");
    EXPECT_EQ(editor.finished().rules, record.rules);
    EXPECT_EQ(CustomKindEditorModel(CustomKindDraft::blank()).title(), "A new kind");
    const auto options = CustomKindEditorModel::markOptions();
    // The letter option comes first, followed by six categories.
    ASSERT_EQ(options.size(), 7u);
    EXPECT_EQ(options[0].second, "The first letter");
    EXPECT_EQ(options[1].second, "AI prompts");
    EXPECT_EQ(options[2].second, "Code and terminal");
    EXPECT_EQ(options[6].second, "Work messages");
}

// Keeps the kinds in memory and counts the reads. While refusal is set, a save hands that text
// back and leaves the stored kinds alone.
class FakeKinds final : public CustomKindsStore {
public:
    std::vector<CustomKindRecord> stored;
    std::optional<std::string> refusal;
    int reads = 0;

    Task<std::optional<std::vector<CustomKindRecord>>> customKinds() override {
        ++reads;
        return ready(std::optional<std::vector<CustomKindRecord>>(stored));
    }
    Task<std::optional<std::string>> saveCustomKind(CustomKindDraft draft) override {
        if (!refusal) {
            CustomKindRecord record;
            // A draft without an identifier is a new kind and gets a fresh one.
            record.identifier = draft.identifier.value_or(Uuid::random());
            record.name = draft.name;
            record.rules = draft.rules;
            // Erasing first makes a save under a known identifier replace the record instead of
            // adding a second; the replacement moves to the end.
            std::erase_if(stored, [&](const CustomKindRecord& r) { return r.identifier == record.identifier; });
            stored.push_back(record);
        }
        // Without a refusal this is an empty optional, which means the save went through.
        return ready(refusal);
    }
    Task<bool> deleteCustomKind(Uuid identifier) override {
        return ready(std::erase_if(stored, [&](const CustomKindRecord& r) { return r.identifier == identifier; }) > 0);
    }

private:
    template <class T>
    static Task<T> ready(T value) {
        // The value is a by-value parameter and so lives in the coroutine frame, valid however
        // late the task is awaited.
        co_return value;
    }
};

class KindsPage : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::shared_ptr<FakeKinds> store = std::make_shared<FakeKinds>();
    int menuReloads = 0;
    // Members are initialised in the order of declaration, so this has to stand after store, which
    // it reads.
    std::shared_ptr<KindsPageModel> page = KindsPageModel::make(store, [this]() { return countReload(&menuReloads); });

    // The counter's address is copied into the coroutine frame, so the task does not depend on the
    // lambda that started it.
    static Task<void> countReload(int* count) {
        ++*count;
        co_return;
    }
    // Draining the scheduler before returning lets a test check the results on the very next line.
    void run(Task<void> task) {
        spawn(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
    }
};

TEST_F(KindsPage, LoadsOnceAndTellsTheMenuAfterEveryReload) {
    run(page->load());
    run(page->load());
    // The second load finds the list already there, so it neither reads the store nor tells the
    // menu again.
    EXPECT_EQ(store->reads, 1);
    EXPECT_EQ(menuReloads, 1);
    page->makeKind();
    ASSERT_TRUE(page->editing().get());
    run(page->save({std::nullopt, "Recipes", AppCategory::email, "", {"Use metric units."}, true}));
    EXPECT_EQ(page->kinds().get().size(), 1u);
    // One reload came from the load and one from the save.
    EXPECT_EQ(menuReloads, 2);
}

TEST_F(KindsPage, ARefusedSaveShowsTheStoresWordsAndKeepsTheList) {
    run(page->load());
    store->refusal = "You already have 20 kinds of your own. Delete one to make another.";
    run(page->save({std::nullopt, "Recipes", std::nullopt, "", {}, true}));
    EXPECT_EQ(page->problem().get(), store->refusal);
    EXPECT_TRUE(page->kinds().get().empty());
    page->dismissProblem();
    EXPECT_FALSE(page->problem().get());
}

TEST_F(KindsPage, DeletingRemovesTheKindAtOnceAndReloads) {
    // No load comes first: a save fetches the list by itself.
    run(page->save({std::nullopt, "Recipes", std::nullopt, "", {"Use metric units."}, true}));
    run(page->save({std::nullopt, "Letters", std::nullopt, "", {}, true}));
    ASSERT_EQ(page->kinds().get().size(), 2u);
    const CustomKindRecord recipes = page->kinds().get().at(0);
    run(page->deleteKind(recipes));
    ASSERT_EQ(page->kinds().get().size(), 1u);
    EXPECT_EQ(page->kinds().get().at(0).name, "Letters");
}

// Without a store a kind cannot be made, and a save that still arrives says
// so instead of vanishing.
TEST(KindsPageWithoutAStore, SaysKindsCannotBeSaved) {
    ManualScheduler scheduler;
    auto page = KindsPageModel::make(nullptr, {});
    EXPECT_FALSE(page->canMakeKinds());
    page->makeKind();
    EXPECT_FALSE(page->editing().get());
    spawn(scheduler.main(), page->save({std::nullopt, "Recipes", std::nullopt, "", {}, true}));
    scheduler.runUntilIdle();
    EXPECT_EQ(page->problem().get(), std::string(KindsPageModel::noStoreText));
}

TEST(KindsPageMarks, FromTheStoredRecord) {
    CustomKindRecord record;
    record.markCategoryRawValue = "email";
    // The stored lowercase letter is shown in upper case on the borrowed mark.
    record.initialLetter = "r";
    EXPECT_EQ(KindsPageModel::mark(record), KindMarkKind::borrowed(AppCategory::email, "R"));
    record.markCategoryRawValue = "";
    record.initialLetter = "";
    // With neither category nor letter stored, the name's first character that is not blank is
    // used, here the t.
    record.name = "  travel";
    EXPECT_EQ(KindsPageModel::mark(record), KindMarkKind::letter("T"));
    record.name = "";
    // A record with nothing to take a letter from shows a middle dot.
    EXPECT_EQ(KindsPageModel::mark(record), KindMarkKind::letter("\u00B7"));
    // Category names are matched with their case, so this one counts as none and the name supplies
    // the Q.
    record.markCategoryRawValue = "Email";
    record.name = "Quotes";
    EXPECT_EQ(KindsPageModel::mark(record), KindMarkKind::letter("Q"));
    EXPECT_EQ(KindsPageModel::ruleCountText(0), "No rules yet");
    EXPECT_EQ(KindsPageModel::ruleCountText(1), "1 rule");
    EXPECT_EQ(KindsPageModel::ruleCountText(12), "12 rules");
}

TEST(KindMarkKinds, ValuesAndOrder) {
    EXPECT_NE(KindMarkKind::letter("a"), KindMarkKind::letter("A"));
    // The precomposed é and e with a combining accent are the same letter, so the marks are equal
    // and their hashes must agree too.
    EXPECT_EQ(KindMarkKind::letter("\u00E9"), KindMarkKind::letter("e\u0301"));
    EXPECT_EQ(std::hash<KindMarkKind>{}(KindMarkKind::letter("\u00E9")),
              std::hash<KindMarkKind>{}(KindMarkKind::letter("e\u0301")));
    EXPECT_NE(KindMarkKind::borrowed(AppCategory::email, "R"), KindMarkKind::borrowed(AppCategory::prose, "R"));
    EXPECT_NE(KindMarkKind::borrowed(AppCategory::email, "R"), KindMarkKind::letter("R"));
    std::vector<std::string> names;
    for (const KindMarkKind& kind : KindMarkKind::builtIns()) names.push_back(kind.displayName("Normal rules"));
    EXPECT_EQ(names, (std::vector<std::string>{"Normal rules", "AI prompts", "Code and terminal", "Personal messages",
                                               "Documents", "Email", "Work messages"}));
    // A letter mark has no name of its own and falls back to the one passed in.
    EXPECT_EQ(KindMarkKind::letter("x").displayName("Normal rules"), "Normal rules");
}

} // namespace
} // namespace quillotte
