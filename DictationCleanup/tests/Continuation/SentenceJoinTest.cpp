/*
 * Checks joining a dictation that opens with a connective to the sentence dictated just before it,
 * by selecting that sentence's stop so that the new text replaces it. A join needs a recent record
 * from the same application, a stop that really ends a sentence, and a field whose text before the
 * caret still ends with the recorded text. When one of these is missing, the dictation is fitted
 * to its place without a join. The Join helper holds a fake field and counts the callbacks, which
 * shows how far an attempt got.
 */
#include "DictationCleanup/Continuation/SentenceJoin.h"
#include "DictationCleanup/tests/Previous/FakePreviousDictationField.h"
#include "DictationCore/Text/Normalization.h"
#include "Platform/Language/RuleNameTagger.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

const std::optional<std::string> kApp = std::string("org.gnome.TextEditor");
// A fixed time lets the age limit be tested exactly on its edge.
const Date kNow{1000};

// Builds a record that allows a join, so a test can spoil one property and know what caused the
// refusal. The age counts back from kNow; a negative one puts the record in the future.
LastDictationRecord record(std::string text, double age = 5) {
    LastDictationRecord r;
    r.text = std::move(text);
    r.bundleID = kApp;
    r.time = kNow.advanced(-age);
    r.method = InsertionStrategy::paste;
    return r;
}

// Stands for one attempt. The counters and the selection carry over between runs, so each case
// makes its own.
struct Join {
    FakePreviousDictationField field;
    int blockedAsked = 0;
    int willJoinCalls = 0;
    bool blocked = false;
    // By default no word is a name, so nothing holds a connective's capital.
    SentenceContinuation::NameTest isName = [](std::string_view, std::string_view) { return false; };

    // The same string fills the field and is passed as the text before the caret, so the two
    // agree. Without a field that text is still passed, and only the means of selecting the stop
    // is gone.
    SentenceJoin::Continued run(std::string_view text, const std::optional<LastDictationRecord>& previous,
                                const std::string& fieldText, bool withField = true) {
        field.setText(fieldText);
        return SentenceJoin::join(
            text, fieldText, {}, isName, previous, kNow, kApp,
            [this] {
                ++blockedAsked;
                return blocked;
            },
            withField ? &field : nullptr, [this] { ++willJoinCalls; });
    }
};

TEST(SentenceJoin, JoinsWithACommaOrASpace) {
    Join j;
    const auto but = j.run("But it rained.", record("I like it."), "Hello there. I like it.");
    EXPECT_EQ(but.result, (SentenceContinuationResult{", but it rained.", true, true, false, true}));
    EXPECT_EQ(but.replaced, ".");
    EXPECT_EQ(j.field.selectedText(), ".");
    EXPECT_EQ(j.willJoinCalls, 1);

    Join k;
    // The record ends in a stop and a space, and both are selected. Replacing only the stop would
    // leave two spaces before "and".
    const auto andMilk = k.run("And milk.", record("I bought eggs. "), "So. I bought eggs. ");
    EXPECT_EQ(andMilk.result, (SentenceContinuationResult{" and milk.", true, true, false, true}));
    EXPECT_EQ(andMilk.replaced, ". ");
    EXPECT_EQ(k.field.selectedText(), ". ");
}

// The tidy-up writes a title with its capital; the connective before it is
// still the one to lower, with the application's own name test.
TEST(SentenceJoin, TheConnectiveLosesItsCapitalBeforeATitle) {
    const platform::RuleNameTagger tagger;
    for (const char* text : {"And Mr john went home.", "But Anna Smith called.", "So Dr Jones is in."}) {
        SCOPED_TRACE(text);
        Join j;
        j.isName = SentenceContinuation::nameTest(tagger);
        const auto joined = j.run(text, record("Go forward ten meters."), "Go forward ten meters.");
        EXPECT_TRUE(joined.result.joinedSentence);
        EXPECT_TRUE(joined.result.loweredStart);
        std::string expected = text;
        // Moves an ASCII capital to its small letter by distance: 'B' is one past 'A', so it
        // becomes 'b'. The sample texts must therefore begin with an ASCII capital.
        expected[0] = static_cast<char>(expected[0] - 'A' + 'a');
        // "and" joins with a space alone, while "but" and "so" take a comma.
        EXPECT_EQ(joined.result.text, (expected.starts_with("and") ? " " : ", ") + expected);
    }
}

TEST(SentenceJoin, JoinsOnlyOnAConnective) {
    // The connective must be complete and end as a word: "As well" lacks its second "as", and
    // "Andrew" only begins like "And". A line break in front also prevents the join.
    const struct {
        const char* text;
        bool joins;
    } rows[] = {{"As well as cheese", true}, {"As well", false},   {"Andrew called", false}, {"And,", true},
                {"\nand more", false},       {"  \t ", false},     {"Yet again", true},      {"so", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        Join j;
        EXPECT_EQ(j.run(row.text, record("I like it."), "Ok. I like it.").result.joinedSentence, row.joins);
    }
}

TEST(SentenceJoin, NeedsAStopThatEndsASentence) {
    // Abbreviations and initials end in a stop that belongs to them, and doubled or mixed marks
    // are more than a plain stop.
    for (const char* previous : {"See etc.", "For e.g.", "Ask Mr.", "Dear J.", "Wow!", "Really?.", "Wait..", "no stop"}) {
        SCOPED_TRACE(previous);
        EXPECT_EQ(SentenceJoin::stopToReplace(previous), std::nullopt);
    }
    EXPECT_EQ(SentenceJoin::stopToReplace("Chapter 5."), ".");
    // The spaces after the stop are part of the answer, because they have to be replaced with it.
    EXPECT_EQ(SentenceJoin::stopToReplace("Done.\t "), ".\t ");
}

TEST(SentenceJoin, NeedsAFreshRecordFromTheSameApplication) {
    // The field ends with the recorded text and the dictation opens with a connective, so only the
    // record can decide the outcome.
    const auto joins = [](LastDictationRecord r) {
        Join j;
        return j.run("And more.", r, "So. I like it.").result.joinedSentence;
    };
    // The limit includes 120 itself, and a record from the future is refused as well.
    EXPECT_TRUE(joins(record("I like it.", 120)));
    EXPECT_FALSE(joins(record("I like it.", 120.5)));
    EXPECT_FALSE(joins(record("I like it.", -1)));
    LastDictationRecord copyOnly = record("I like it.");
    copyOnly.method = InsertionStrategy::copyOnly;
    LastDictationRecord tombstone = record("I like it.");
    tombstone.isTombstone = true;
    LastDictationRecord elsewhere = record("I like it.");
    elsewhere.bundleID = "org.kde.kate";
    LastDictationRecord noBundle = record("I like it.");
    noBundle.bundleID.reset();
    LastDictationRecord spoken = record("I like it.");
    // A stop the speaker asked for aloud is not taken back by a join.
    spoken.endsWithSpokenStop = true;
    for (const auto& r : {copyOnly, tombstone, elsewhere, noBundle, spoken}) EXPECT_FALSE(joins(r));
}

TEST(SentenceJoin, LeavesTheFieldAloneWhenTheCaretMoved) {
    // The field goes on after the recorded sentence, so the attempt ends before the blocked
    // callback is asked.
    Join typedAfter;
    const auto a = typedAfter.run("And more.", record("I like it."), "So. I like it. x");
    EXPECT_FALSE(a.result.joinedSentence);
    EXPECT_EQ(a.result.text, " and more.");  // the sentence before the caret is open
    EXPECT_EQ(typedAfter.blockedAsked, 0);

    Join selected;
    selected.field.setText("So. I like it.");
    // Position 13 is the final stop of this 14-character text. Even though just the right
    // character is selected, selectStop wants a plain caret and must leave the user's selection as
    // it is.
    selected.field.selection = FieldRange{13, 1};
    const auto b = SentenceJoin::selectStop(".", "I like it.", selected.field);
    EXPECT_FALSE(b);
    EXPECT_EQ(selected.field.selection, (FieldRange{13, 1}));

    Join refused;
    refused.field.acceptsSelect = false;
    const auto c = refused.run("And more.", record("I like it."), "So. I like it.");
    EXPECT_FALSE(c.result.joinedSentence);
    // The old stop stays in the field, so the new text opens a sentence and keeps its capital.
    EXPECT_EQ(c.result.text, " And more.");
    EXPECT_EQ(refused.field.calls.back(), "select");  // the caret put back
    // The callback announces a join only once the stop has been selected, so a refused selection
    // must not trigger it.
    EXPECT_EQ(refused.willJoinCalls, 0);

    Join blocked;
    blocked.blocked = true;
    EXPECT_FALSE(blocked.run("And more.", record("I like it."), "So. I like it.").result.joinedSentence);
    EXPECT_EQ(blocked.blockedAsked, 1);

    Join noField;
    EXPECT_FALSE(noField.run("And more.", record("I like it."), "So. I like it.", false).result.joinedSentence);
    // The field is looked for before the callback is asked.
    EXPECT_EQ(noField.blockedAsked, 0);
}

TEST(SentenceJoin, ComparesTheTextBeforeTheCaret) {
    EXPECT_TRUE(SentenceJoin::followsPrevious("Hello there. I like it.", "I like it.", 200));
    EXPECT_FALSE(SentenceJoin::followsPrevious("like it.", "I like it.", 200));
    // The recorded text has 211 characters, more than the limit of 200, so the text before the
    // caret may hold only its tail. A tail of 199 is accepted and one of 198 is too short to prove
    // a match. Its first character counts too, as the "x" shows.
    const std::string previous = std::string(150, 'a') + std::string(60, 'b') + ".";
    const std::string clipped = previous.substr(previous.size() - 199);
    EXPECT_TRUE(SentenceJoin::followsPrevious(clipped, previous, 200));
    EXPECT_FALSE(SentenceJoin::followsPrevious(clipped.substr(1), previous, 200));
    EXPECT_FALSE(SentenceJoin::followsPrevious("x" + clipped.substr(1), previous, 200));
}

// The tail is read back over its own length in UTF-16 units: a field that
// holds it in another normal form spans another length there, reads back
// other characters and is not joined; the caret stays where it was.
TEST(SentenceJoin, ReadsTheTailOverItsOwnLength) {
    const std::string composed = "Nous avons mang\u00e9 du p\u00e2t\u00e9.";
    const std::string decomposed = nfd(composed);
    // If both forms were the same, the four rows below would test one case.
    ASSERT_NE(composed, decomposed);
    // The composed text is 25 UTF-16 units long and the decomposed one 28, one more for each of
    // three accents. Reading 25 units back from a decomposed field misses the first three letters,
    // and reading 28 from a composed one takes in "i. " from the sentence before.
    const struct {
        const char* name;
        std::string previous;
        std::string field;
        bool joins;
    } rows[] = {
        {"bothComposed", composed, "Oui. " + composed, true},
        {"bothDecomposed", decomposed, "Oui. " + decomposed, true},
        {"fieldDecomposed", composed, "Oui. " + decomposed, false},
        {"recordDecomposed", decomposed, "Oui. " + composed, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Join j;
        const auto joined = j.run("And cheese.", record(row.previous), row.field);
        EXPECT_EQ(joined.result.joinedSentence, row.joins);
        EXPECT_EQ(joined.result.text, row.joins ? " and cheese." : " And cheese.");
        EXPECT_EQ(joined.replaced, row.joins ? std::optional<std::string>(".") : std::nullopt);
        EXPECT_EQ(j.field.selectedText(), row.joins ? "." : "") << "only the stop is replaced";
    }
    // The comparison itself accepts both forms, so the two refusals above come from reading the
    // field and not from here.
    EXPECT_TRUE(SentenceJoin::followsPrevious("Oui. " + decomposed, composed, 200));
    EXPECT_FALSE(
        SentenceJoin::followsPrevious("Oui. " + nfd("Nous avons mang\u00e8 du p\u00e2t\u00e9."), composed, 200))
        << "another accent is another character";
}

TEST(SentenceJoin, TellsASpokenStop) {
    const SpokenCommandOptions on = SpokenCommandOptions::standard();
    // With no commands on, the word is just a word, whatever stands before it.
    EXPECT_FALSE(SentenceJoin::spokenStop("that is all period", SpokenCommandOptions::none()));
    EXPECT_TRUE(SentenceJoin::spokenStop("that is all full stop", on));
    EXPECT_FALSE(SentenceJoin::spokenStop("we came to a full stop", on));
    // A stop with no words before it ends nothing, and neither does "period" alone below.
    EXPECT_FALSE(SentenceJoin::spokenStop("full stop", on));
    EXPECT_TRUE(SentenceJoin::spokenStop("that is all period", on));
    // The word before "period" is asked about as in a dictation.
    EXPECT_FALSE(SentenceJoin::spokenStop("we have a grace period", on));
    EXPECT_FALSE(SentenceJoin::spokenStop("period", on));
}

} // namespace
} // namespace quillotte
