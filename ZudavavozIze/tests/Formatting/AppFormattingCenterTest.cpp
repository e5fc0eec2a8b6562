/*
 * Exercises the one-shot choice of a kind for the next dictation, from the picker down to the
 * clean-up that uses it. AppFormattingCenter remembers the choice and puts its category and rules
 * into a shared ToneOverrideSlot; FormattingCleanupEngine works from the same slot, which applies
 * to one clean-up. The remembered choice outlives that, so the controls go on showing it. Custom
 * kinds come from a store through reloadCustomKinds, and the tests load them before choosing one.
 */
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/ToneOverridePicker.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Formatting/FormattingCleanupEngine.h"
#include "ZudavavozIze/tests/Session/Fakes/SessionFakes.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quillotte {
namespace {

using Slot = ToneOverrideSlot::Value;

// `base` is the raw text of a category and may match none, as "sonnet" does further down. The
// identifier is random, so a test has to keep the returned record to choose the kind later.
CustomKindRecord kind(std::string name, std::string base, std::vector<std::string> rules, bool enabled = true) {
    CustomKindRecord record;
    record.identifier = Uuid::random();
    record.name = std::move(name);
    record.markCategoryRawValue = std::move(base);
    record.rules = std::move(rules);
    record.isEnabled = enabled;
    return record;
}

// Answers each read with a copy of `answer`, so one setting serves repeated reloads. Until a test
// sets it, the answer is a successful empty list.
class FakeCustomKinds final : public CustomKindsReading {
public:
    tl::expected<std::vector<CustomKindRecord>, AnyError> answer;
    Task<tl::expected<std::vector<CustomKindRecord>, AnyError>> customKinds() override { co_return answer; }
};

// `slot` comes before `center`, which is built from it. Sharing the slot lets a test read it, or
// empty it as a dictation would, without going through the center.
struct Center {
    ManualScheduler scheduler;
    std::shared_ptr<ToneOverrideSlot> slot = std::make_shared<ToneOverrideSlot>();
    AppFormattingCenter center{slot};
    std::shared_ptr<FakeCustomKinds> store = std::make_shared<FakeCustomKinds>();

    // A null `from` stands for having no store at all. Draining the scheduler lets the spawned
    // reload finish before the test looks at its result.
    void reload(std::shared_ptr<CustomKindsReading> from) {
        spawn(scheduler.main(), center.reloadCustomKinds(std::move(from)));
        scheduler.runUntilIdle();
    }
    void load(std::vector<CustomKindRecord> kinds) {
        store->answer = std::move(kinds);
        reload(store);
    }
};

TEST(AppFormattingCenter, StartsWithNoChoiceAndAnEmptySlot) {
    Center c;
    EXPECT_EQ(c.slot->value(), Slot{});
    EXPECT_EQ(c.center.selection(), KindChoice::normalRules());
    EXPECT_EQ(c.center.menuTitle(), "Kind for the next dictation");
}

TEST(AppFormattingCenter, ABuiltInChoiceArmsTheSlotOnceAndChoosingItAgainRearmsIt) {
    Center c;
    c.center.setSelection(KindChoice::builtIn(AppCategory::email));
    EXPECT_EQ(c.slot->value(), (Slot{AppCategory::email, {}}));
    // Taking the value empties the slot, but the center's selection and title stay on email: the
    // choice and its one use are kept apart.
    c.slot->take();
    EXPECT_EQ(c.slot->value(), Slot{});
    EXPECT_EQ(c.center.selection(), KindChoice::builtIn(AppCategory::email));
    EXPECT_EQ(c.center.menuTitle(), "Next dictation: Email");

    // The count starts after the first choice, so it would show both a call made on subscribing
    // and one made by choosing email a second time. It stays 0 for either.
    int notified = 0;
    auto subscription = c.center.nextDictationToneObservable().subscribe([&](const auto&) { ++notified; });
    c.center.setSelection(KindChoice::builtIn(AppCategory::email));
    EXPECT_EQ(c.slot->value(), (Slot{AppCategory::email, {}}));
    EXPECT_EQ(notified, 0) << "the same value arms the slot without telling observers";

    c.center.setSelection(KindChoice::normalRules());
    EXPECT_EQ(c.slot->value(), Slot{});
    EXPECT_EQ(c.center.selection(), KindChoice::normalRules());
}

TEST(AppFormattingCenter, AnOwnKindBringsItsBaseKindAndRules) {
    Center c;
    auto code = kind("Shell notes", "codeAndTerminal", {"Use lower case.", "No full stops."});
    // "sonnet" is no category, so this kind has rules but no base: choosing it arms the slot with
    // std::nullopt and the rules.
    auto loose = kind("Poems", "sonnet", {"Keep line breaks."});
    c.load({code, loose, kind("Off", "email", {"x"}, false)});
    ASSERT_EQ(c.center.customKinds().size(), 2u) << "switched-off kinds are left out";

    c.center.setSelection(KindChoice::custom(code.identifier));
    EXPECT_EQ(c.slot->value(), (Slot{AppCategory::codeAndTerminal, code.rules}));
    EXPECT_EQ(c.center.selection(), KindChoice::custom(code.identifier));
    EXPECT_EQ(c.center.label(c.center.selection()), "Shell notes");
    // The label gives the kind's own name, while the menu title names its base kind: "Shell notes"
    // is announced as "Code and terminal".
    EXPECT_EQ(c.center.menuTitle(), "Next dictation: Code and terminal");
    EXPECT_EQ(c.center.markKind(c.center.selection()), (KindMarkKind{KindMarkKind::Borrowed{AppCategory::codeAndTerminal, "S"}}));

    c.center.setSelection(KindChoice::custom(loose.identifier));
    EXPECT_EQ(c.slot->value(), (Slot{std::nullopt, loose.rules}));
    // With no base kind to name, the title reads as if nothing were chosen, although the slot is
    // armed and the selection is the custom kind.
    EXPECT_EQ(c.center.menuTitle(), "Kind for the next dictation");
    EXPECT_EQ(c.center.markKind(c.center.selection()), (KindMarkKind{KindMarkKind::Letter{"P"}}));

    c.center.setSelection(KindChoice::builtIn(AppCategory::prose));
    EXPECT_EQ(c.slot->value(), (Slot{AppCategory::prose, {}})) << "a built-in choice drops the own kind's rules";
}

TEST(AppFormattingCenter, AReloadDropsAChosenKindThatIsGoneOrUnreadable) {
    Center c;
    auto notes = kind("Notes", "email", {"Be brief."});
    auto other = kind("Other", "prose", {});
    c.load({notes, other});
    c.center.setSelection(KindChoice::custom(notes.identifier));

    c.load({notes});
    EXPECT_EQ(c.center.selection(), KindChoice::custom(notes.identifier)) << "still present: nothing changes";
    EXPECT_EQ(c.slot->value(), (Slot{AppCategory::email, notes.rules}));

    // Gone while its override still waits: the kind and its rules go, its
    // base kind stays chosen and armed.
    notes.isEnabled = false;
    // A switched-off kind counts as gone even though the store still returns it. Notes was chosen
    // with base email, so email without "Be brief." is what remains.
    c.load({notes, other});
    EXPECT_EQ(c.center.nextDictationCustomKind(), std::nullopt);
    EXPECT_EQ(c.center.selection(), KindChoice::builtIn(AppCategory::email));
    EXPECT_EQ(c.center.menuTitle(), "Next dictation: Email");
    EXPECT_EQ(c.slot->value(), (Slot{AppCategory::email, {}}));

    c.center.setSelection(KindChoice::custom(other.identifier));
    // A failed read empties the list of kinds instead of keeping the last good one, so the chosen
    // kind falls back to its base, prose.
    c.store->answer = tl::unexpected(AnyError(Cancelled{}));
    c.reload(c.store);
    EXPECT_TRUE(c.center.customKinds().empty());
    EXPECT_EQ(c.center.selection(), KindChoice::builtIn(AppCategory::prose));
    EXPECT_EQ(c.slot->value(), (Slot{AppCategory::prose, {}}));

    auto loose = kind("Poems", "sonnet", {"Keep line breaks."});
    c.load({loose});
    c.center.setSelection(KindChoice::custom(loose.identifier));
    // Losing the store drops the chosen kind too. Its base "sonnet" matches no category, so there
    // is nothing to fall back to and the slot ends up empty.
    c.reload(nullptr);
    EXPECT_TRUE(c.center.customKinds().empty());
    EXPECT_EQ(c.center.selection(), KindChoice::normalRules()) << "a kind with no base kind leaves none";
    EXPECT_EQ(c.slot->value(), Slot{});
}

TEST(AppFormattingCenter, AReloadThatDropsTheChosenKindArmsItsBaseKindAgain) {
    Center c;
    auto notes = kind("Notes", "email", {"Be brief."});
    c.load({notes});
    c.center.setSelection(KindChoice::custom(notes.identifier));
    c.slot->take(); // the next dictation used it
    // The slot was spent on the line before. A reload that finds the same kind again must not arm
    // it, or one choice would affect two dictations.
    c.load({notes});
    EXPECT_EQ(c.slot->value(), Slot{}) << "a reload that keeps the chosen kind changes nothing";

    // Here the chosen kind disappears after its override was used. The fallback to email counts as
    // a new choice, so the empty slot is filled again.
    c.load({});
    EXPECT_EQ(c.slot->value(), (Slot{AppCategory::email, {}}));
    EXPECT_EQ(c.center.selection(), KindChoice::builtIn(AppCategory::email));

    // Without a store the own kind is cleared, which refreshes the slot.
    c.center.setSelection(KindChoice::builtIn(AppCategory::email));
    c.slot->take();
    c.reload(nullptr);
    // No custom kind was chosen this time, yet the spent slot holds email again after the reload.
    // Compare the reload from a store above, which left a spent slot empty.
    EXPECT_EQ(c.slot->value(), (Slot{AppCategory::email, {}}));
    EXPECT_EQ(c.center.selection(), KindChoice::builtIn(AppCategory::email));
}

TEST(AppFormattingCenter, LabelsAndMarks) {
    Center c;
    const std::pair<AppCategory, const char*> builtIns[] = {
        {AppCategory::aiPrompt, "AI prompts"}, {AppCategory::workChat, "Work messages"},
        {AppCategory::personalChat, "Personal messages"}, {AppCategory::email, "Email"},
        {AppCategory::prose, "Documents"}, {AppCategory::codeAndTerminal, "Code and terminal"}};
    for (auto [category, text] : builtIns) {
        EXPECT_EQ(c.center.label(KindChoice::builtIn(category)), text);
        EXPECT_EQ(c.center.markKind(KindChoice::builtIn(category)), (KindMarkKind{KindMarkKind::Category{category}}));
    }
    // An identifier that no loaded kind has gets the label and mark of the normal rules, so a
    // stale choice still has something to show.
    auto unknown = KindChoice::custom(Uuid::random());
    EXPECT_EQ(c.center.label(unknown), "Normal rules");
    EXPECT_EQ(c.center.markKind(unknown), KindMarkKind{KindMarkKind::NormalRules{}});
    EXPECT_EQ(c.center.label(KindChoice::normalRules()), "Normal rules");

    // Five entries with two repeated pairs leave three: equal choices must also hash alike, or the
    // duplicates would stay in the set.
    std::unordered_set<KindChoice> choices{KindChoice::normalRules(), KindChoice::normalRules(),
                                           KindChoice::builtIn(AppCategory::email), unknown, unknown};
    EXPECT_EQ(choices.size(), 3u);
}

TEST(CustomKindRecord, NormalizedInitialLetter) {
    // The letter is trimmed, cut to one character and upper-cased: "  q " gives "Q" and "xy" gives
    // "X". A blank letter falls back to the name, so " émile" gives "É", and with both blank a
    // middle dot is used.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"  q ", "Name", "Q"}, {"", " \u00e9mile", "\u00C9"}, {" ", "", "\u00B7"}, {"xy", "Name", "X"}};
    for (auto [initial, name, expected] : cases) {
        CustomKindRecord record;
        record.initialLetter = initial;
        record.name = name;
        EXPECT_EQ(record.normalizedInitialLetter(), expected) << initial << "|" << name;
    }
}

TEST(AppFormattingCenter, TheWrappedCleanupSpendsTheChoiceOnce) {
    Center c;
    auto base = std::make_shared<FakeCleanupEngine>(c.scheduler.continuousClock());
    FormattingCleanupEngine engine(base, c.center.slot());
    c.center.setSelection(KindChoice::builtIn(AppCategory::email));
    CleanupContext context;
    context.appCategory = AppCategory::workChat;
    // Both runs get the same context, with workChat as its category. The first reaches the base
    // engine as email because the slot was armed; the second finds the slot empty and keeps
    // workChat.
    for (int i = 0; i < 2; ++i) {
        spawn(c.scheduler.main(), engine.cleanUp("hi", context));
        c.scheduler.runUntilIdle();
    }
    ASSERT_EQ(base->contexts.size(), 2u);
    EXPECT_EQ(base->contexts[0].appCategory, AppCategory::email);
    EXPECT_EQ(base->contexts[1].appCategory, AppCategory::workChat);
    EXPECT_EQ(c.center.selection(), KindChoice::builtIn(AppCategory::email));
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

// Writes a divider as "---", so one comparison of strings covers the texts, their order and where
// the dividers stand.
std::vector<std::string> labels(const std::vector<ToneOverridePicker::Row>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.isDivider ? "---" : row.label);
    return out;
}

TEST(ToneOverridePicker, ListsNormalRulesTheBuiltInKindsInItsOrderThenTheOwnKinds) {
    Center c;
    ToneOverridePicker picker(c.center);
    // With no custom kinds loaded the list ends after the built-in ones, without a trailing
    // divider.
    EXPECT_EQ(labels(picker.rows()),
              (std::vector<std::string>{"Normal rules", "---", "AI prompts", "Code and terminal", "Personal messages",
                                        "Documents", "Email", "Work messages"}));
    EXPECT_TRUE(picker.rows()[0].isSelected);

    auto notes = kind("Notes", "prose", {"Be brief."});
    c.load({notes, kind("Off", "email", {}, false)});
    const auto rows = picker.rows();
    EXPECT_EQ(labels(rows).back(), "Notes");
    // Normal rules, a divider and six built-in kinds fill rows 0 to 7, so the second divider is
    // row 8 and Notes row 9, ten in all.
    EXPECT_EQ(labels(rows)[8], "---");
    EXPECT_EQ(rows.size(), 10u); // the switched-off kind is not there
}

TEST(ToneOverridePicker, TheControlsShowTheChoiceAndKeepShowingItOnceUsed) {
    Center c;
    auto notes = kind("N", "prose", {"Be brief."});
    c.load({notes});
    ToneOverrideMenu menu(c.center);
    NextDictationKindControl control(c.center);
    // The choice is made through the menu's picker and read from both controls, which agree
    // because they share one center.
    menu.picker().choose(KindChoice::builtIn(AppCategory::email));
    EXPECT_EQ(menu.title(), "Next dictation: Email");
    EXPECT_EQ(control.label(), "Email");
    EXPECT_EQ(control.mark(), (KindMarkKind{KindMarkKind::Category{AppCategory::email}}));
    c.slot->take(); // a dictation used it
    EXPECT_EQ(menu.title(), "Next dictation: Email");

    control.picker().choose(KindChoice::custom(notes.identifier));
    EXPECT_EQ(control.label(), "N");
    EXPECT_EQ(control.mark(), (KindMarkKind{KindMarkKind::Borrowed{AppCategory::prose, "N"}}));
    // The control shows the custom kind's own name, "N", whereas the menu title shows its base
    // kind, prose, as "Documents".
    EXPECT_EQ(menu.title(), "Next dictation: Documents");
    const auto rows = menu.picker().rows();
    EXPECT_TRUE(rows.back().isSelected);
    // Choosing a custom kind must not also mark the row of its base kind, so exactly one row is
    // selected.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.isSelected; }), 1);
}

} // namespace
} // namespace quillotte
