/*
 * Drives the rules model on top of a fixture service and checks what each ends up holding. A test
 * hands a model task to the fixture's run helper, which finishes it on a hand-driven scheduler,
 * and then reads the model's state or the service's tables. Model and service are held side by
 * side so that a test can compare the two, make the service drop writes, or call it past the
 * model. The last test needs neither and checks fixed texts.
 */
#include "DictationUI/Rules/RulesModel.h"
#include "DictationUI/Rules/FixtureCleanupRulesService.h"
#include "DictationUI/Rules/RulesStrings.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Problem = CleanupRuleBook::RuleProblem;

// The service's tables name these subjects by text: kEmail is found under "email" and kWork under
// "workChat".
const CleanupRuleSubject kEmail = CleanupRuleSubject::category(AppCategory::email);
const CleanupRuleSubject kWork = CleanupRuleSubject::category(AppCategory::workChat);
const CleanupRuleSubject kNormal = CleanupRuleSubject::normalRules();

class Rules : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::shared_ptr<FixtureCleanupRulesService> service = std::make_shared<FixtureCleanupRulesService>();
    // Must stay below service, because members are initialised in the order they are declared. A
    // test that replaces service has to make the model again, or the model goes on using the old
    // one.
    std::shared_ptr<RulesModel> model = RulesModel::make(service);

    // Runs a task to its end before returning, so tests read as plain sequential code. The task is
    // queued on the scheduler's main executor and nothing moves until runUntilIdle. For Task<void>
    // the if constexpr drops the return, as there is no value to dereference.
    template <class T>
    T run(Task<T> task) {
        auto handle = spawn(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
    }
    // Returns void because ASSERT_TRUE can only be used in such a function. The number keeps the
    // texts distinct, since a repeated text would be refused as a duplicate: a count of 12 gives
    // "Rule number 0." to "Rule number 11.".
    void fill(const CleanupRuleSubject& subject, int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(run(model->addRule("Rule number " + std::to_string(i) + ".", subject, {})));
    }
};

TEST_F(Rules, LoadingNothingStoresSevenEmptySubjects) {
    run(model->load());
    EXPECT_TRUE(model->hasLoaded().get());
    EXPECT_EQ(model->states().get().size(), 7u);
    for (const auto& [key, state] : model->states().get()) EXPECT_EQ(state, RulesModel::SubjectState{}) << key;
    EXPECT_TRUE(model->customKinds().get().empty());
}

TEST_F(Rules, UnknownSwitchedOffKeysAreDroppedOnLoad) {
    // One stored key names a known built-in rule and the other does not; after the load only
    // "email.formal" may be left.
    service = std::make_shared<FixtureCleanupRulesService>(
        std::map<std::string, std::set<std::string>>{{"email", {"email.formal", "email.gone"}}});
    model = RulesModel::make(service);
    run(model->load());
    EXPECT_EQ(model->state(kEmail).disabled, (std::set<std::string, std::less<>>{"email.formal"}));
    // The text is left empty because the switch is looked up by the rule's identifier.
    EXPECT_FALSE(model->isBuiltInOn({"email.formal", ""}, kEmail));
    EXPECT_TRUE(model->isBuiltInOn({"email.paragraphs", ""}, kEmail));
}

TEST_F(Rules, ASwitchIsWrittenAndADroppedWriteIsReadBack) {
    run(model->load());
    const BuiltInCleanupRule formal{"email.formal", "Full sentences and formal punctuation."};
    run(model->setBuiltIn(formal, kEmail, false));
    EXPECT_FALSE(model->isBuiltInOn(formal, kEmail));
    EXPECT_TRUE(service->disabledTable().at("email").contains("email.formal"));

    // The store holds "off" at this point and the model is asked for "on". A model that simply
    // showed the requested value would answer true below.
    service->dropWritesForTesting();
    run(model->setBuiltIn(formal, kEmail, true));
    EXPECT_FALSE(model->isBuiltInOn(formal, kEmail)) << "the store kept it off, so the switch shows off";
}

TEST_F(Rules, RestoreTurnsOneSubjectBackOn) {
    run(model->setBuiltIn({"email.formal", ""}, kEmail, false));
    // A second subject is switched off too, so a restore that cleared every subject would fail the
    // last check.
    run(model->setBuiltIn({"workChat.noTrailingPeriod", ""}, kWork, false));
    run(model->restoreBuiltIns(kEmail));
    EXPECT_TRUE(model->state(kEmail).disabled.empty());
    EXPECT_FALSE(model->state(kWork).disabled.empty());
}

// What people paste and type: CRLF line ends, emoji and combining marks
// counted as one character each, case-only duplicates, the twelve-rule limit.
TEST_F(Rules, ValidationOnRealisticInput) {
    // The text is 160 characters as a reader counts them, but 400 code points (80 x 3 + 80 x 2)
    // and 1120 bytes in UTF-8. A limit counted in either of those units would refuse it.
    std::string graphemes;
    for (int i = 0; i < 80; ++i) graphemes += "\U0001F469\u200D\U0001F4BB"; // one character each
    for (int i = 0; i < 80; ++i) graphemes += "e\u0301";                    // one character each
    // Has to be stored before the cases run, as the duplicate case is compared with it.
    ASSERT_TRUE(run(model->addRule("Sign my emails as Anna.", kEmail, {})));

    struct Case {
        const char* name;
        std::string text;
        // No value means the text is accepted.
        std::optional<Problem> problem;
    };
    // A line break between sentences is refused, while two sentences on one line pass. Breaks at
    // the end are trimmed first, so a text of nothing else counts as empty.
    const std::vector<Case> cases = {
        {"pastedWithCrlfEnds", "Keep it short.\r\n", std::nullopt},
        {"pastedTwoLinesCrlf", "Keep it short.\r\nNo emoji.", Problem::notOneSentence},
        {"lineSeparator", "Keep it short.\u2028No emoji.", Problem::notOneSentence},
        {"exactly160Graphemes", graphemes, std::nullopt},
        {"161Graphemes", graphemes + "!", Problem::tooLong},
        {"duplicateInOtherCase", "  SIGN MY EMAILS AS ANNA.  ", Problem::duplicate},
        {"headingLabel", "NOTE: keep it short.", Problem::notOneSentence},
        {"colonAfterLowerCase", "note: keep it short.", std::nullopt},
        {"twoSentencesOnOneLine", "Keep it short. No emoji.", std::nullopt},
        {"onlyLineBreaks", "\r\n\r\n", Problem::empty},
    };
    for (const Case& c : cases) EXPECT_EQ(model->validate(c.text, kEmail, {}), c.problem) << c.name;

    // The same text passed validation above and is still no duplicate here, because validate
    // stores nothing.
    ASSERT_TRUE(run(model->addRule("Keep it short.\r\n", kEmail, {})));
    EXPECT_EQ(model->state(kEmail).own.back().text, "Keep it short.") << "stored without the line break";
    EXPECT_FALSE(run(model->addRule(graphemes + "!", kEmail, {})));
    // The two are the Anna rule and "Keep it short."; the refused text left no entry.
    EXPECT_EQ(model->state(kEmail).own.size(), 2u);
}

TEST_F(Rules, TwelveRulesAreFullButEachCanBeEdited) {
    fill(kWork, 12);
    EXPECT_EQ(model->validate("One too many.", kWork, {}), Problem::full);
    EXPECT_FALSE(run(model->addRule("One too many.", kWork, {})));
    // A copy, so the identifier and the old text stay at hand after the edit below.
    const OwnRuleEntry last = model->state(kWork).own.back();
    EXPECT_EQ(model->validate(last.text, kWork, last.id), std::nullopt) << "unchanged is no duplicate";
    // Passing an identifier exempts that one entry from the comparison; rule 0 is another entry
    // and still clashes, whatever the case.
    EXPECT_EQ(model->validate("RULE NUMBER 0.", kWork, last.id), Problem::duplicate);
    ASSERT_TRUE(run(model->addRule("Rule eleven, edited.", kWork, last.id)));
    // An edit keeps both the identifier and the place in the list.
    EXPECT_EQ(model->state(kWork).own.back(), (OwnRuleEntry{last.id, "Rule eleven, edited."}));
    EXPECT_EQ(model->state(kWork).own.size(), 12u);
    EXPECT_TRUE(model->validate("Rule number 0.", kNormal, {}) == std::nullopt) << "other subjects are apart";
}

// The service holds the limit itself: an identifier that names no rule of
// the subject (a rule removed meanwhile, another subject's) adds a rule.
TEST_F(Rules, TheServiceRefusesAThirteenthRuleWhateverIdentifierCameWithIt) {
    fill(kWork, 12);
    ASSERT_TRUE(run(model->addRule("Keep it short.", kEmail, {})));
    const Uuid elsewhere = model->state(kEmail).own.at(0).id;
    // These calls go straight to the service, so the refusal cannot come from the model's own
    // validation.
    for (const Uuid& replacing : {Uuid::random(), elsewhere})
        EXPECT_FALSE(run(service->addOwnRule(kWork, replacing, "A thirteenth rule.")));
    EXPECT_EQ(service->ownTable().at("workChat").size(), 12u);
    const Uuid last = model->state(kWork).own.back().id;
    EXPECT_EQ(run(service->addOwnRule(kWork, last, "Rule eleven, rewritten.")), last) << "a rewrite is no new rule";
}

TEST_F(Rules, RemovalGoesByIdentifierAndARuleMovesToNoOtherSubject) {
    ASSERT_TRUE(run(model->addRule("Keep it short.", kWork, {})));
    const Uuid id = model->state(kWork).own.at(0).id;
    // The same sentence is accepted here because duplicates are looked for within one subject
    // only.
    ASSERT_TRUE(run(model->addRule("Keep it short.", kEmail, id)));
    EXPECT_NE(model->state(kEmail).own.at(0).id, id) << "another subject's identifier adds a new rule";
    run(model->removeRule(id, kWork));
    EXPECT_TRUE(model->state(kWork).own.empty());
    // The email rule has the same text as the removed one, so removal by text could have taken it
    // too.
    EXPECT_EQ(model->state(kEmail).own.size(), 1u);
}

TEST_F(Rules, BorrowedSentencesFollowTheBorrowedKindsSwitches) {
    // Borrows from email, where "email.formal" is off, so only the paragraph sentence is expected.
    // Its own "Use metric units." is not part of the borrowed list.
    const CustomKindRules recipes{Uuid::random(), "Recipes", AppCategory::email, "R", {"Use metric units."}};
    const CustomKindRules travel{Uuid::random(), "Travel", std::nullopt, "T", {}};
    service = std::make_shared<FixtureCleanupRulesService>(
        std::map<std::string, std::set<std::string>>{{"email", {"email.formal"}}},
        std::map<std::string, std::vector<OwnRuleEntry>>{}, std::vector<CustomKindRules>{recipes, travel});
    model = RulesModel::make(service);
    // A switch of the normal rules, which must not alter what is borrowed from email.
    run(model->setBuiltIn({"normal.removeFillers", ""}, kNormal, false));
    run(model->load());
    EXPECT_EQ(model->customKinds().get(), (std::vector<CustomKindRules>{recipes, travel}));
    EXPECT_EQ(model->borrowedSentences(recipes),
              (std::vector<std::string>{"A paragraph break where the speaker started a new thought."}));
    EXPECT_TRUE(model->borrowedSentences(travel).empty());
}

TEST(RulesStrings, BuiltTexts) {
    EXPECT_EQ(RulesStrings::ruleCount(0), "0 rules");
    EXPECT_EQ(RulesStrings::ruleCount(1), "1 rule");
    EXPECT_EQ(RulesStrings::ruleCount(12), "12 rules");
    EXPECT_EQ(RulesStrings::kindNote("Work messages"),
              "These are added to the normal rules whenever Quillotte tidies up work messages.");
    EXPECT_EQ(RulesStrings::borrowNote("Email"), "The normal rules, then email's rules, then these.");
    // The whole name in lower case, and "'s" whatever it ends in.
    EXPECT_EQ(RulesStrings::kindNote("AI prompts"),
              "These are added to the normal rules whenever Quillotte tidies up ai prompts.");
    EXPECT_EQ(RulesStrings::borrowNote("Notes for GitHub"),
              "The normal rules, then notes for github's rules, then these.");
    // Every built-in kind a kind may borrow, as the card's note names it.
    struct Borrowed {
        AppCategory kind;
        const char* note;
    };
    // clang-format off
    const Borrowed borrowed[] = {
        {AppCategory::aiPrompt,        "The normal rules, then ai prompts's rules, then these."},
        {AppCategory::workChat,        "The normal rules, then work messages's rules, then these."},
        {AppCategory::personalChat,    "The normal rules, then personal messages's rules, then these."},
        {AppCategory::email,           "The normal rules, then email's rules, then these."},
        {AppCategory::prose,           "The normal rules, then documents's rules, then these."},
        {AppCategory::codeAndTerminal, "The normal rules, then code and terminal's rules, then these."},
    };
    // clang-format on
    for (const Borrowed& b : borrowed) {
        SCOPED_TRACE(b.note);
        // Goes through subjectName as well, so a renamed subject shows up here: prose becomes
        // "Documents", then "documents's".
        EXPECT_EQ(RulesStrings::borrowNote(RulesStrings::subjectName(CleanupRuleSubject::category(b.kind))), b.note);
    }
    EXPECT_EQ(RulesStrings::subjectName(kNormal), "Normal rules");
    EXPECT_EQ(RulesStrings::subjectName(CleanupRuleSubject::category(AppCategory::prose)), "Documents");
    // These texts spell out the 12 and 160 that the tests above rely on, so a changed limit has to
    // be changed in both places.
    EXPECT_EQ(RulesModel::message(Problem::full), "That is 12 rules, which is as many as one kind holds.");
    EXPECT_EQ(RulesModel::message(Problem::tooLong), "A rule is one sentence, up to 160 characters.");
}

} // namespace
} // namespace quillotte
