/*
 * Checks how a personalization store turns repeated corrections into rules, moves those rules
 * between states, lists them, and takes in misheard word pairs. The fixtures wrap a store call in
 * a short helper, so a test reads as a run of sightings followed by checks on the record that came
 * back. State builds up within a test, so the order of calls matters: what a sighting does depends
 * on the sessions, approvals and reversals before it. The last fixture works on a store on disk
 * and opens a second SQLite connection to the same file, whose write lock makes a save fail.
 */
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/PersonalizationFixture.h"

#include <gmock/gmock.h>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using testing::valueOf;

// The default contexts are the same for each call, so two sightings of a pair differ only in what
// the test passes. The kind is fixed to recognitionFix; a test that needs another kind builds the
// candidate itself.
LearnedRuleCandidate fix(std::string before, std::string after, std::string leading = "please send it to",
                         std::string trailing = "by friday") {
    return LearnedRuleCandidate{std::move(before), std::move(after), CorrectionKind::recognitionFix,
                                std::move(leading), std::move(trailing)};
}

class Evidence : public testing::PersonalizationTest {
protected:
    const Uuid sessionA = Uuid::random();
    const Uuid sessionB = Uuid::random();
    // Records one sighting and returns the rule as it stands afterwards. The session decides
    // whether the sighting adds to the session count, and `at` becomes the capture time of its
    // example.
    LearnedRuleRecord see(const LearnedRuleCandidate& candidate, const Uuid& session, bool approval = false,
                          double at = 1000) {
        return valueOf(run(store->recordRuleEvidence(candidate, session, approval, "Anna's MacBook", Date{at})));
    }
};

TEST_F(Evidence, SightingsInTwoSessionsPromoteARule) {
    auto rule = see(fix("jon", "John"), sessionA);
    // The first two numbers are occurrences and sessions, in the order the log line below gives
    // them.
    EXPECT_EQ(rule.evidence, (RuleEvidence{1, 1, 0}));
    EXPECT_EQ(rule.state, std::nullopt);
    EXPECT_EQ(rule.examples.size(), 1u);
    EXPECT_EQ(rule.sourceDeviceName, "Anna's MacBook");
    EXPECT_EQ(personalizationLog().back(), "rule evidence occurrences=1 sessions=1 state=");
    // The same session again raises occurrences to 2 and leaves sessions at 1.
    EXPECT_EQ(see(fix("jon", "John"), sessionA).evidence, (RuleEvidence{2, 1, 0}));
    // Case is ignored when a sighting is matched to a rule, so JON/john counts towards jon/John.
    // It is the third occurrence but the second session, and the second session is what makes the
    // rule active.
    rule = see(fix("JON", "john"), sessionB);
    EXPECT_EQ(rule.evidence, (RuleEvidence{3, 2, 0}));
    EXPECT_EQ(rule.state, LearnedRuleState::active);
    EXPECT_EQ(rule.before, "jon"); // the stored texts stay
    // Three sightings leave two examples; evidence goes on counting after examples stop being
    // added.
    EXPECT_EQ(rule.examples.size(), 2u);
    EXPECT_EQ(valueOf(run(store->learnedRules(std::nullopt))).size(), 1u);
}

TEST_F(Evidence, ApprovalKeepsAPromotionSuggestedAndReversalsDemote) {
    // With approval set, the second session leads only to suggested, where the same evidence
    // without it would give active.
    see(fix("teh", "the"), sessionA, true);
    see(fix("teh", "the"), sessionB, true);
    auto rule = see(fix("teh", "the"), sessionB, true);
    EXPECT_EQ(rule.state, LearnedRuleState::suggested);
    // The rule is made active by hand so that the first reversal has a state to fall from: active
    // to suggested, then suggested to ignored on the second.
    valueOf(run(store->setLearnedRuleState(LearnedRuleState::active, rule.identifier, Date{2000})));
    rule = valueOf(run(store->reverseLearnedRule(rule.identifier, Date{2001})));
    EXPECT_EQ(rule.state, LearnedRuleState::suggested);
    EXPECT_EQ(personalizationLog().back(), "rule reversed reversals=1");
    // With a reversal, more evidence no longer makes it active.
    rule = see(fix("teh", "the"), Uuid::random());
    EXPECT_EQ(rule.state, LearnedRuleState::suggested);
    rule = valueOf(run(store->reverseLearnedRule(rule.identifier, Date{2002})));
    EXPECT_EQ(rule.state, LearnedRuleState::ignored);
    // Ignored is kept when new evidence arrives, even from a session not seen before.
    EXPECT_EQ(see(fix("teh", "the"), Uuid::random()).state, LearnedRuleState::ignored);

    // One sighting gives a rule without a state, and a reversal leaves it without one instead of
    // moving it to ignored.
    auto once = see(fix("recieve", "receive"), sessionA);
    EXPECT_EQ(valueOf(run(store->reverseLearnedRule(once.identifier, Date{3000}))).state, std::nullopt);
    // An identifier with no row is refused. The store gives this same text for a missing cleanup
    // rule or custom kind.
    EXPECT_EQ(refusal(run(store->reverseLearnedRule(Uuid::random(), Date{3000}))),
              "That dictation is no longer in the history.");
}

TEST_F(Evidence, ExamplesKeepSixWordsOfContextAndComeOldestFirst) {
    const std::string ten = "one two three four five six seven eight nine ten";
    // The capture times run 1002, 1000, 1001, so an oldest-first list can't come from insertion
    // order. Three sessions still leave two examples.
    see(fix("jon", "John", ten, ten), sessionA, false, 1002);
    see(fix("jon", "John", "well, then.", ten), sessionB, false, 1000);
    see(fix("jon", "John", ten, ten), Uuid::random(), false, 1001);
    auto rules = valueOf(run(store->learnedRules(std::nullopt)));
    ASSERT_EQ(rules.size(), 1u);
    ASSERT_EQ(rules[0].examples.size(), 2u);
    EXPECT_EQ(rules[0].examples[0].capturedAt, Date{1000});
    // Punctuation is dropped from the context, and a context under six words is kept whole.
    EXPECT_EQ(rules[0].examples[0].leadingContext, "well then");
    // The leading context keeps its last six words and the trailing context its first six, which
    // are the words nearest to the correction on either side.
    EXPECT_EQ(rules[0].examples[1].leadingContext, "five six seven eight nine ten");
    EXPECT_EQ(rules[0].examples[1].trailingContext, "one two three four five six");
}

TEST_F(Evidence, PendingFixesAreTheUnsettledRecognitionFixesMostSeenFirst) {
    see(fix("jon", "John"), sessionA);
    see(fix("kwik", "quick"), sessionA);
    // The second sighting puts kwik (2) ahead of jon (1), although jon was recorded first.
    see(fix("kwik", "quick"), sessionA);
    see(fix("walk", "walked"), sessionA);                                         // an ending apart
    see(LearnedRuleCandidate{"uh", "", CorrectionKind::fillerRemoval, "", ""}, sessionA); // not a recognition fix
    auto settled = see(fix("teh", "the"), sessionA);
    // Once a rule has been set to ignored it counts as settled and leaves the pending list.
    valueOf(run(store->setLearnedRuleState(LearnedRuleState::ignored, settled.identifier, Date{5})));
    EXPECT_THAT(valueOf(run(store->pendingRecognitionFixes(10))),
                ElementsAre(std::pair<std::string, std::string>{"kwik", "quick"},
                            std::pair<std::string, std::string>{"jon", "John"}));
    // A limit of zero gives an empty list, not an error or an unlimited one.
    EXPECT_TRUE(valueOf(run(store->pendingRecognitionFixes(0))).empty());
    // With 1, the result holds only the most seen pair, though jon is pending too.
    EXPECT_EQ(valueOf(run(store->mishearings(1))), (std::vector<CleanupMishearing>{{"kwik", "quick"}}));
    EXPECT_EQ(valueOf(run(store->learnedRules(LearnedRuleState::ignored))).size(), 1u);
    auto fillers = valueOf(run(store->learnedRulesOfKind(CorrectionKind::fillerRemoval)));
    ASSERT_EQ(fillers.size(), 1u);
    valueOf(run(store->deleteLearnedRule(fillers[0].identifier)));
    EXPECT_EQ(refusal(run(store->learnedRuleRecord(fillers[0].identifier))),
              "That dictation is no longer in the history.");
}

class Mishearings : public testing::PersonalizationTest {
protected:
    // Returns the expected value unopened, so a test can look at either the stored rule or the
    // refusal.
    tl::expected<LearnedRuleRecord, AnyError> add(std::string heard, std::string meant,
                                                  MishearingOrigin origin = MishearingOrigin::typedByHand) {
        return run(store->addMishearing(std::move(heard), std::move(meant), origin, "Mac", Date{1000}));
    }
};

// The rows cover blank input, length, sameness, endings and single letters. A lone space counts as
// an empty word, and Cafe and café are the same word, so case and accents are set aside. When both
// words are too long, the message is the one for the misheard word.
TEST_F(Mishearings, PairsAreCheckedBeforeAnythingIsStored) {
    // clang-format off
    const std::vector<std::tuple<std::string, std::string, std::string>> rows = {
        {" ",                  "Quick",             "Fill in both words."},
        {std::string(61, 'a'), std::string(61, 'b'), "Keep the misheard word to 60 characters or fewer."},
        {"kwik",               std::string(61, 'b'), "Keep the word you mean to 60 characters or fewer."},
        {"Cafe",               "café",              "Those are the same word."},
        {"walk",               "walked",            "Those two differ only by an ending, which is grammar rather than hearing."},
        {"run",                "runs",              "Those two differ only by an ending, which is grammar rather than hearing."},
        {"I",                  "eye",               "Both words need at least 2 letters."},
    };
    // clang-format on
    for (const auto& [heard, meant, message] : rows) EXPECT_EQ(refusal(add(heard, meant)), message) << heard;
    EXPECT_TRUE(valueOf(run(store->learnedRules(std::nullopt))).empty());
    // Sixty characters is still allowed, one fewer than the refused rows above. An empty refusal
    // text means the call succeeded.
    EXPECT_EQ(refusal(add(std::string(60, 'a'), "run")), "");
    // The ending check lets run/running through, while run/runs and walk/walked are refused.
    EXPECT_EQ(refusal(add("run", "running")), "");
}

TEST_F(Mishearings, APairIsOneSuggestedRuleWhateverItsSpelling) {
    // The heard word is trimmed and lowercased before storing; the meant word keeps its case,
    // since that is the text to be written.
    auto rule = valueOf(add(" Kwik ", "Quick"));
    EXPECT_EQ(rule.before, "kwik");
    EXPECT_EQ(rule.after, "Quick");
    EXPECT_EQ(rule.state, LearnedRuleState::suggested);
    EXPECT_TRUE(rule.isUserAdded);
    EXPECT_FALSE(rule.isMinedFromHistory);
    EXPECT_EQ(personalizationLog().back(), "mishearing added origin=typedByHand rules=1");
    // Another spelling of the pair comes back with the same identifier, so the existing row was
    // found and no second one made.
    EXPECT_EQ(valueOf(add("KWIK", "quick")).identifier, rule.identifier);
    EXPECT_EQ(valueOf(run(store->learnedRules(std::nullopt))).size(), 1u);

    valueOf(run(store->setLearnedRuleState(LearnedRuleState::active, rule.identifier, Date{2000})));
    // Adding a pair again leaves an active rule active, but brings an ignored one back to
    // suggested, as the next add shows.
    EXPECT_EQ(valueOf(add("kwik", "Quick")).state, LearnedRuleState::active);
    valueOf(run(store->setLearnedRuleState(LearnedRuleState::ignored, rule.identifier, Date{2001})));
    EXPECT_EQ(valueOf(add("kwik", "Quick")).state, LearnedRuleState::suggested);

    auto mined = valueOf(add("toll vane", "Tolvane", MishearingOrigin::minedFromHistory));
    // A mined pair counts as user added too; only isMinedFromHistory tells the two origins apart.
    EXPECT_TRUE(mined.isUserAdded);
    EXPECT_TRUE(mined.isMinedFromHistory);
    EXPECT_EQ(personalizationLog().back(), "mishearing added origin=minedFromHistory rules=2");
}

// A store on disk that another process holds locked past the store's wait.
class LockedStore : public testing::PersonalizationTest {
protected:
    // The order of these members matters. The store opens inside the folder, and the members after
    // it use the store, so the folder has to be built first and is destroyed last.
    testing::TemporaryFolder folder;
    std::shared_ptr<ModelContainer> onDisk = testing::openStore(folder.path());
    std::shared_ptr<PersonalizationStore> disk =
        std::make_shared<PersonalizationStore>(onDisk, scheduler.makeStrand(), scheduler.wallClock());
    // A separate connection to the same database file; it stands in for the other process.
    SqliteDatabase other = std::move(*SqliteDatabase::open(onDisk->storeFile("Synced")->string()));

    // Counts through a context other than the one `disk` works with, so a change still pending in
    // `disk` isn't included.
    std::int64_t storedRules() { return *testing::contextOf(onDisk)->fetchCount<LearnedRule>(); }
};

TEST_F(LockedStore, AChangeWhoseSaveFailedGoesOutWithTheNextSave) {
    const Uuid session = Uuid::random();
    const auto first = valueOf(run(disk->recordRuleEvidence(fix("jon", "John"), session, false, "Mac", Date{1000})));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so the
    // next save from `disk` can't get it.
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
    auto failed = run(disk->recordRuleEvidence(fix("kwik", "quick"), session, false, "Mac", Date{1001}));
    ASSERT_FALSE(failed.has_value());
    ASSERT_TRUE(failed.error().as<ModelError>().has_value());
    EXPECT_EQ(failed.error().as<ModelError>()->domain, "SQLite");
    // Read while the store is still held: what it holds, without the change.
    EXPECT_EQ(valueOf(run(disk->learnedRules(std::nullopt))).size(), 1u);
    ASSERT_TRUE(other.execute("ROLLBACK"));

    // The store reads the pending rule, holds no lock after the read, and
    // has not written it yet.
    EXPECT_EQ(valueOf(run(disk->learnedRules(std::nullopt))).size(), 2u);
    // This could not succeed if another connection held the write lock, so it proves that the read
    // above left none behind. The ROLLBACK gives the lock straight back.
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE; ROLLBACK"));
    // One row in the file against two in the read above: the kwik rule is still only pending.
    EXPECT_EQ(storedRules(), 1);

    // The change concerns the jon rule alone, yet its save also carries the pending kwik rule to
    // the file.
    valueOf(run(disk->setLearnedRuleState(LearnedRuleState::active, first.identifier, Date{1002})));
    EXPECT_EQ(storedRules(), 2);
    auto rules = valueOf(run(disk->learnedRules(std::nullopt)));
    ASSERT_EQ(rules.size(), 2u);
    // The order of the two rules isn't part of this test, so kwik is looked up by its text.
    const auto& kwik = rules[0].before == "kwik" ? rules[0] : rules[1];
    // One occurrence and one example show that the delayed save wrote the sighting once, not
    // twice.
    EXPECT_EQ(kwik.evidence, (RuleEvidence{1, 1, 0}));
    EXPECT_EQ(kwik.examples.size(), 1u);
}

} // namespace
} // namespace quillotte
