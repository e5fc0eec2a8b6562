/*
 * Checks the cleanup rules a user writes, the switches that turn built-in rules off, and the
 * user's own custom kinds. Own rules and switches are rows in one list per subject, sorted by
 * order and then by age, so the tests look at what one change does to its neighbours. The save
 * helpers return the expected value, which lets a test take the identifier for a later edit or
 * read the refusal. Creation times are passed in because they settle the place of rows with equal
 * order.
 */
#include "DictationData/tests/support/PersonalizationFixture.h"

#include <gmock/gmock.h>

namespace quillotte {
namespace {

using testing::valueOf;

// One text covers duplicates, line breaks, length, empty text and the limit of twelve, so a test
// that expects it must make sure that only the intended check can fail.
constexpr const char* kRefused = "A rule is one plain sentence, and it cannot repeat one you already have.";

class CleanupRules : public testing::PersonalizationTest {
protected:
    // Without an identifier a new rule is made; with one, the row under it is saved. The rule is
    // passed as enabled.
    tl::expected<Uuid, AnyError> save(std::string text, std::string subject = "email",
                                      std::optional<Uuid> identifier = std::nullopt, double at = 1000) {
        return run(store->saveCleanupRule(identifier, std::move(subject), std::move(text), true, Date{at}));
    }
    // Returns the subject's switches along with its own rules, so sizes count both.
    std::vector<CleanupRuleRecord> subject(std::string key) { return valueOf(run(store->cleanupRulesMatching(key))); }
};

// Surrounding whitespace is trimmed before a rule is stored or compared, so a duplicate is found
// despite trailing spaces. In the table, 160 characters pass and 161 are refused; the empty
// message marks the accepted row.
TEST_F(CleanupRules, OwnRulesAreCheckedTrimmedAndNumbered) {
    const Uuid first = valueOf(save("  Keep it short.\n"));
    const Uuid second = valueOf(save("Sign with my first name.", "email", std::nullopt, 1001));
    valueOf(save("Use British spelling.", "email", std::nullopt, 1002));
    EXPECT_EQ(subject("email")[0].text, "Keep it short.");
    valueOf(run(store->deleteCleanupRule(second)));
    valueOf(save("No emoji.", "email", std::nullopt, 1003));
    std::vector<std::int64_t> orders;
    for (const auto& r : subject("email")) orders.push_back(r.order);
    // A new rule goes one past the highest order in use. After order 1 is deleted, 0 and 2 remain;
    // the count would give 2 again, while the highest gives 3.
    EXPECT_EQ(orders, (std::vector<std::int64_t>{0, 2, 3}));

    // clang-format off
    const std::vector<std::pair<std::string, const char*>> rows = {
        {"keep it SHORT.  ",            kRefused},  // a duplicate, case aside
        {"IMPORTANT: shout.",           kRefused},
        {"A line\nbreak",               kRefused},
        {std::string(161, 'a'),         kRefused},
        {std::string(160, 'a'),         ""},
        {"",                            kRefused},
    };
    // clang-format on
    for (const auto& [text, message] : rows) EXPECT_EQ(refusal(save(text)), message) << text;
    // Duplicates are looked for within one subject: the text refused for email is accepted for
    // prose.
    EXPECT_EQ(refusal(save("Keep it short.", "prose")), "");
    // The row itself is left out of the duplicate check.
    EXPECT_EQ(refusal(save("KEEP IT SHORT.", "email", first)), "");
}

TEST_F(CleanupRules, TwelveOwnRulesAtMostAndSwitchesDoNotCount) {
    // The switch adds a row to the subject first; twelve own rules still fit after it, so the
    // limit counts own rules only.
    valueOf(run(store->setBuiltInRule("workChat", "noGreeting", false, Date{1})));
    std::optional<Uuid> last;
    for (int i = 0; i < 12; ++i) last = valueOf(save("Rule number " + std::to_string(i) + ".", "workChat"));
    EXPECT_EQ(refusal(save("One too many.", "workChat")), kRefused);
    // An edit at the limit is allowed because it adds no row.
    EXPECT_EQ(refusal(save("Rule number eleven, edited.", "workChat", last)), "");
}

TEST_F(CleanupRules, BuiltInSwitchesAreOneRowOffAndNoneOn) {
    valueOf(save("Keep it short.", "prose", std::nullopt, 500));
    valueOf(run(store->setBuiltInRule("prose", "fillers", false, Date{1})));
    // Switching off a rule that is already off adds no second row: one own rule and two switches
    // make the 3 below.
    valueOf(run(store->setBuiltInRule("prose", "fillers", false, Date{2})));
    valueOf(run(store->setBuiltInRule("prose", "casing", false, Date{3})));
    auto rows = subject("prose");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].builtInKey, "fillers"); // order 0, oldest first
    EXPECT_FALSE(rows[0].isEnabled);
    // Switching back on removes the row, since a built-in rule without a row is on.
    valueOf(run(store->setBuiltInRule("prose", "fillers", true, Date{4})));
    EXPECT_EQ(subject("prose").size(), 2u);
    // Removes the remaining switch, casing, and leaves the user's own rule in place.
    valueOf(run(store->restoreBuiltInRules("prose")));
    rows = subject("prose");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].isOwnRule());
    // An empty key is refused even when switching on, and the list stays as it was.
    EXPECT_EQ(refusal(run(store->setBuiltInRule("prose", "", true, Date{5}))), "That is not a built-in rule.");
    EXPECT_EQ(subject("prose").size(), 1u);
    EXPECT_EQ(refusal(run(store->deleteCleanupRule(Uuid::random()))), "That dictation is no longer in the history.");
}

// The row found under the identifier is the one saved, whatever it was:
// another subject's rule moves into this subject with its order and
// creation time, a built-in switch becomes an own rule, and an identifier
// with no row comes back as a new row under it.
TEST_F(CleanupRules, TheRowOfTheIdentifierIsSavedIntoTheGivenSubject) {
    valueOf(save("Sign with my first name.", "email", std::nullopt, 100));
    // The second email rule gets order 1, which it carries along when it moves below.
    const Uuid moving = valueOf(save("Keep it short.", "email", std::nullopt, 101));
    valueOf(save("No emoji.", "workChat", std::nullopt, 102));
    EXPECT_EQ(valueOf(save("Keep it very short.", "workChat", moving, 200)), moving);
    ASSERT_EQ(subject("email").size(), 1u);
    const auto chat = subject("workChat");
    ASSERT_EQ(chat.size(), 2u);
    EXPECT_EQ(chat[0].text, "No emoji.");
    EXPECT_EQ(chat[1].id, moving);
    EXPECT_EQ(chat[1].text, "Keep it very short.");
    EXPECT_EQ(chat[1].order, 1); // its order from the email rules, not a new one

    valueOf(run(store->setBuiltInRule("prose", "prose.fullPunctuation", false, Date{300})));
    const Uuid proseSwitch = subject("prose").at(0).id;
    // The switch's own identifier is passed in, so its row is reused: the list keeps one entry,
    // now enabled and with a text.
    EXPECT_EQ(valueOf(save("Write in full sentences.", "prose", proseSwitch, 301)), proseSwitch);
    const auto prose = subject("prose");
    ASSERT_EQ(prose.size(), 1u);
    EXPECT_TRUE(prose[0].isOwnRule());
    EXPECT_TRUE(prose[0].isEnabled);
    EXPECT_EQ(prose[0].text, "Write in full sentences.");

    const Uuid gone = Uuid::random();
    EXPECT_EQ(valueOf(save("Use British spelling.", "prose", gone, 400)), gone);
    EXPECT_EQ(subject("prose").size(), 2u);
}

class Kinds : public testing::PersonalizationTest {
protected:
    // Packs its arguments into a KindChange. An empty letter leaves the mark to come from the
    // name, and a borrowed category takes that category's mark instead.
    tl::expected<Uuid, AnyError> save(std::string name, std::string letter = {},
                                      std::optional<AppCategory> borrowed = std::nullopt,
                                      std::vector<std::string> rules = {}, std::optional<Uuid> identifier = std::nullopt,
                                      double at = 1000) {
        PersonalizationStore::KindChange change;
        change.identifier = identifier;
        change.name = std::move(name);
        change.initialLetter = std::move(letter);
        change.markCategory = borrowed;
        change.rules = std::move(rules);
        return run(store->saveCustomKind(change, Date{at}));
    }
    std::vector<CustomKindRecord> kinds() { return valueOf(run(store->customKinds())); }
};

TEST_F(Kinds, NamesRulesAndMarksAreChecked) {
    EXPECT_EQ(refusal(save("   ")), "Give the kind a name.");
    EXPECT_EQ(refusal(save(std::string(41, 'n'))), "Keep the name to 40 characters or fewer.");
    EXPECT_EQ(refusal(save("Notes", "", std::nullopt, {std::string(201, 'r')})),
              "Keep the rule to 200 characters or fewer.");
    std::vector<std::string> thirteen(13, "");
    for (int i = 0; i < 13; ++i) thirteen[i] = "Rule " + std::to_string(i);
    // Fourteen entries go in: a blank one and thirteen rules. The blank is dropped and the rest
    // cut to twelve without a refusal, unlike a rule that is too long.
    thirteen.insert(thirteen.begin(), "   ");
    const Uuid notes = valueOf(save("  Notes  ", "", std::nullopt, thirteen));
    EXPECT_EQ(kinds()[0].name, "Notes");
    EXPECT_EQ(kinds()[0].rules.size(), 12u);
    EXPECT_EQ(personalizationLog().back(), "custom kind saved rules=12");

    // With no letter given, the mark is the name's first letter, and case is ignored, so
    // newsletter collides with Notes.
    EXPECT_EQ(refusal(save("newsletter")), "Notes already uses that mark. Give this one a different letter.");
    // The same name passes with a borrowed mark, which shows that the mark was refused and not the
    // name.
    EXPECT_EQ(refusal(save("newsletter", "", AppCategory::email)), "");
    EXPECT_EQ(refusal(save("Memos", "n")), "Notes already uses that mark. Give this one a different letter.");
    // A kind's own mark doesn't count against it when it is edited.
    EXPECT_EQ(refusal(save("Notes again", "", std::nullopt, {}, notes)), "");
    EXPECT_EQ(refusal(save("Line\nbreak rule", "x", std::nullopt, {"first\nsecond"})), "");
}

TEST_F(Kinds, TwentyAtMostAndNewKindsGoToTheEnd) {
    std::vector<Uuid> made;
    // Marks have to differ, so the kinds take the letters A to T; their names may all be the same.
    // Rising times give them a known age.
    for (int i = 0; i < 20; ++i) made.push_back(valueOf(save("Kind", std::string(1, char('A' + i)), std::nullopt, {},
                                                            std::nullopt, 1000 + i)));
    // The letter z is free, so only the limit can refuse this one.
    EXPECT_EQ(refusal(save("One more", "z")), "You already have 20 kinds of your own. Delete one to make another.");
    EXPECT_EQ(refusal(save("Renamed", "A", std::nullopt, {}, made[0])), "");
    for (int i = 1; i < 20; ++i)
        if (i != 3) valueOf(run(store->deleteCustomKind(made[i])));
    // Orders 0 and 3 are left; a new kind takes the count, 2, and lands between.
    const Uuid newer = valueOf(save("Newer", "N"));
    auto listed = kinds();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1].identifier, newer);
    EXPECT_EQ(listed[1].sortOrder, 2);

    // made[3] appears twice, and its first position counts: it gets 0 and newer gets 1. If the
    // repeat counted, made[3] would get 2 and come last.
    valueOf(run(store->reorderCustomKinds({made[3], newer, made[3]})));
    listed = kinds();
    // made[0] was not listed and keeps its 0; made[3] now shares it, created later.
    EXPECT_EQ(listed[0].identifier, made[0]);
    EXPECT_EQ(listed[1].identifier, made[3]);
    EXPECT_EQ(listed[2].identifier, newer);
    EXPECT_EQ(listed[2].sortOrder, 1);
    // made[5] was deleted in the loop above, so no row is left to delete.
    EXPECT_EQ(refusal(run(store->deleteCustomKind(made[5]))), "That dictation is no longer in the history.");
}

} // namespace
} // namespace quillotte
