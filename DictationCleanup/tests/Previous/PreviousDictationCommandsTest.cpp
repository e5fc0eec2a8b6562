/*
 * Drives the spoken commands that capitalise, delete or undo the previous dictation against an
 * in-memory field. A command takes a memory of what was last inserted and returns an outcome: done
 * with a new memory, refused with a message, or a request to type the words as ordinary text.
 * Tests chain commands by feeding the memory from one outcome into the next, since nothing is kept
 * between calls except the field's content. Time is a plain value that tests move by hand, and
 * asynchronous work finishes within the helper that runs it.
 */
#include "DictationCleanup/Previous/PreviousDictationCommands.h"
#include "DictationCleanup/tests/Previous/FakePreviousDictationField.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Personalization/EditWatchPolicy.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Message = PreviousDictationCommands::Message;
using Outcome = PreviousDictationOutcome;
using Reversal = PreviousDictationMemory::Reversal;
// Records and commands use this same app, so no test here fails to match because of a different
// app.
const std::optional<std::string> kApp = std::string("org.gnome.TextEditor");

class PreviousDictationCommandsTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    FakePreviousDictationField field;
    // Stands still unless a test moves it, so expected times can be compared exactly.
    Date now{10'000};

    // The age is taken back from the current value of now, so the same moment needs a larger age
    // once now has moved on.
    LastDictationRecord record(std::string text, double age = 5) {
        LastDictationRecord r;
        r.text = std::move(text);
        r.bundleID = kApp;
        r.time = now.advanced(-age);
        r.method = InsertionStrategy::paste;
        return r;
    }

    Outcome run(Task<Outcome> task) {
        std::optional<Outcome> result;
        // The lambda captures nothing and takes the task and result pointer as parameters.
        // Parameters live in the coroutine's own frame, whereas captures would vanish with the
        // temporary closure if the coroutine were suspended.
        spawnDetached(scheduler.main(), [](Task<Outcome> t, std::optional<Outcome>* out) -> Task<void> {
            Outcome o = co_await std::move(t);
            *out = std::move(o);
        }(std::move(task), &result));
        // The coroutine writes to a local variable through a pointer, so it has to finish before
        // this function returns.
        scheduler.runUntilIdle();
        EXPECT_TRUE(result.has_value());
        // If the task never finished, the check above has already failed; the fallback avoids
        // reading an empty optional.
        return result.value_or(Outcome::typeTheWords());
    }

    Outcome perform(StandaloneCommand c, const PreviousDictationMemory& m, bool blocked = false) {
        return run(PreviousDictationCommands::perform(c, m, now, kApp, blocked, field));
    }

    // Only for outcomes already checked to be Done, since the pointer is used without a test. The
    // reference points into the outcome, which must outlive it.
    static const PreviousDictationMemory& memoryOf(const Outcome& o) { return o.getIf<Outcome::Done>()->memory; }
};

TEST_F(PreviousDictationCommandsTest, CapitalisesAndUndoes) {
    field.setText("Hello there. send it to bob");
    const PreviousDictationMemory memory{record("send it to bob"), std::nullopt};
    const Outcome capitalised = perform(StandaloneCommand::capitaliseThat, memory);
    ASSERT_TRUE(capitalised.is<Outcome::Done>()) << caseName(capitalised);
    EXPECT_EQ(capitalised.getIf<Outcome::Done>()->message, Message::capitalised);
    EXPECT_EQ(field.text(), "Hello there. send it to Bob");
    // Age 0 because the changed record takes the time of the command, not that of the original
    // dictation.
    LastDictationRecord changed = record("send it to Bob", 0);
    // The reversal keeps the whole original record beside both texts, so undo can bring back its
    // earlier time as well as its words.
    EXPECT_EQ(memoryOf(capitalised),
              (PreviousDictationMemory{changed, Reversal::restoreText("send it to bob", "send it to Bob", record("send it to bob"))}));

    now = now.advanced(3);
    const Outcome undone = perform(StandaloneCommand::undo, memoryOf(capitalised));
    ASSERT_TRUE(undone.is<Outcome::Done>()) << caseName(undone);
    EXPECT_EQ(undone.getIf<Outcome::Done>()->message, Message::undone);
    EXPECT_EQ(field.text(), "Hello there. send it to bob");
    // Now stands 3 later, so an age of 8 names the same moment as the age of 5 used at the start.
    EXPECT_EQ(memoryOf(undone), (PreviousDictationMemory{record("send it to bob", 8), std::nullopt}));
}

TEST_F(PreviousDictationCommandsTest, DeletesAndTogglesWithUndo) {
    field.setText("Note: fix teh bug");
    LastDictationRecord r = record("the");
    // Marks the dictation as having replaced "teh", so deleting it must put that word back and not
    // leave a gap.
    r.replacedBefore = "teh";
    field.setText("Note: fix the");
    const Outcome deleted = perform(StandaloneCommand::deleteThat, {r, std::nullopt});
    ASSERT_TRUE(deleted.is<Outcome::Done>());
    EXPECT_EQ(field.text(), "Note: fix teh");  // the replaced word comes back
    // The record is kept but marked as deleted; the undo that follows still works from this
    // memory.
    EXPECT_EQ(memoryOf(deleted).record->isTombstone, true);

    const Outcome again = perform(StandaloneCommand::undo, memoryOf(deleted));
    ASSERT_TRUE(again.is<Outcome::Done>()) << caseName(again);
    EXPECT_EQ(field.text(), "Note: fix the");
    // The reversal is used up and the record is live again, which is what lets the next undo act
    // on the dictation itself.
    EXPECT_EQ(memoryOf(again), (PreviousDictationMemory{r, std::nullopt}));

    // With nothing newer to reverse, undo takes the dictation itself back.
    const Outcome third = perform(StandaloneCommand::undo, memoryOf(again));
    ASSERT_TRUE(third.is<Outcome::Done>());
    EXPECT_EQ(field.text(), "Note: fix teh");
}

TEST_F(PreviousDictationCommandsTest, RefusesWhatItCannotFind) {
    const PreviousDictationMemory memory{record("send it"), std::nullopt};
    field.setText("send it ");  // a space typed after it
    // The text must end exactly at the caret. One extra space is enough to refuse, and the field
    // stays untouched.
    EXPECT_EQ(perform(StandaloneCommand::deleteThat, memory), Outcome::refused(std::string(Message::notFound)));
    EXPECT_EQ(field.text(), "send it ");

    field.setText("send it");
    // Something is selected here, so there is no plain caret after the dictation to work from.
    field.selection = FieldRange{0, 4};
    EXPECT_EQ(perform(StandaloneCommand::deleteThat, memory), Outcome::refused(std::string(Message::notFound)));

    // A caret the field cannot place (a negative offset) is no place to count back from.
    field.selection = FieldRange{-1, 0};
    EXPECT_EQ(perform(StandaloneCommand::deleteThat, memory), Outcome::refused(std::string(Message::notFound)));
    EXPECT_EQ(field.text(), "send it");

    // With the caret back at the end of the 7 units the text can be found, so the next refusals
    // come from the blocked flag and the refused keys and carry a different message.
    field.selection = FieldRange{7, 0};
    EXPECT_EQ(perform(StandaloneCommand::deleteThat, memory, true), Outcome::refused(std::string(Message::notAvailable)));
    field.keysAllowed = false;
    EXPECT_EQ(perform(StandaloneCommand::deleteThat, memory), Outcome::refused(std::string(Message::notAvailable)));

    LastDictationRecord gone = record("send it");
    // The field still reads "send it", yet a record marked as deleted is not searched for.
    gone.isTombstone = true;
    EXPECT_EQ(perform(StandaloneCommand::capitaliseThat, {gone, std::nullopt}),
              Outcome::refused(std::string(Message::notFound)));
    // At an age of 121 the record is too old to act on, so the words are typed as dictation
    // instead of being refused.
    EXPECT_EQ(perform(StandaloneCommand::deleteThat, {record("send it", 121), std::nullopt}), Outcome::typeTheWords());
    EXPECT_EQ(perform(StandaloneCommand::undo, {record("send it", 121), std::nullopt}), Outcome::typeTheWords());
    EXPECT_EQ(perform(StandaloneCommand::undo, {record("send it"), std::nullopt}, true),
              Outcome::refused(std::string(Message::notAvailable)));
    EXPECT_EQ(perform(StandaloneCommand::undo, {}), Outcome::typeTheWords());
}

TEST_F(PreviousDictationCommandsTest, FallsBackToKeysCountingCharacters) {
    const std::string text = "caf\u00E9 \U0001F44D\U0001F3FD";  // 6 characters, 8 UTF-16 units
    field.setText("ok " + text);
    // Without readable ranges the command has to select backwards by keys and read the selection
    // to see what it caught.
    field.rangesReadable = false;
    const Outcome deleted = perform(StandaloneCommand::deleteThat, {record(text), std::nullopt});
    ASSERT_TRUE(deleted.is<Outcome::Done>()) << caseName(deleted);
    EXPECT_EQ(field.text(), "ok ");
    EXPECT_NE(std::find(field.calls.begin(), field.calls.end(), "selectBackward"), field.calls.end());

    field.setText("other " + text + "!");
    field.calls.clear();
    // Counting back 6 characters now catches the "!" and misses the "c", so the text read back
    // differs from the record and nothing is deleted.
    EXPECT_EQ(perform(StandaloneCommand::deleteThat, {record(text), std::nullopt}),
              Outcome::refused(std::string(Message::notFound)));
    // The trial selection must be undone before refusing; otherwise the user's next key would
    // overwrite it.
    EXPECT_EQ(field.calls.back(), "collapseSelection");
    EXPECT_EQ(field.selection, (FieldRange::units(utf16Length("other " + text + "!"), 0)));
}

TEST_F(PreviousDictationCommandsTest, UndoesASelectionChangeOnce) {
    field.setText("fix the bug");
    const SelectionChange change{"teh", "the", kApp, now.advanced(-2), SelectionChange::Kind::replacement};
    const PreviousDictationMemory memory{std::nullopt, Reversal::selectionChange(change)};
    // Covers "the" in "fix the bug", the text that the remembered change put in.
    field.selection = FieldRange{4, 3};
    const Outcome undone = run(PreviousDictationCommands::undo(memory, now, kApp, false, field, std::string("the")));
    ASSERT_TRUE(undone.is<Outcome::Done>()) << caseName(undone);
    EXPECT_EQ(field.text(), "fix teh bug");
    // The reversal becomes spent instead of being cleared, so a second undo is refused and not
    // typed as words.
    EXPECT_EQ(memoryOf(undone).reversal, Reversal::spent(kApp, now));

    EXPECT_EQ(perform(StandaloneCommand::undo, memoryOf(undone)), Outcome::refused(std::string(Message::nothingToUndo)));
    // An empty memory would normally lead to typing the words, but here a selection is held, so
    // undo refuses and leaves that selection alone.
    EXPECT_EQ(run(PreviousDictationCommands::undo({}, now, kApp, false, field, std::string("x"))),
              Outcome::refused(std::string(Message::nothingToUndo)));
}

// The held selection is the changed text in another normal form: the same
// characters, so the change is taken back.
TEST_F(PreviousDictationCommandsTest, AHeldSelectionMatchesByCharacters) {
    field.setText("we met at the caf\u00e9");
    const SelectionChange change{"cafe", "caf\u00e9", kApp, now.advanced(-2), SelectionChange::Kind::replacement};
    const PreviousDictationMemory memory{std::nullopt, Reversal::selectionChange(change)};
    // Fourteen units precede the word, whose composed form takes 4. The held text passed below
    // spells the last letter as "e" plus a combining accent, so comparing bytes would miss the
    // match.
    field.selection = FieldRange{14, 4};
    const Outcome undone =
        run(PreviousDictationCommands::undo(memory, now, kApp, false, field, std::string("cafe\u0301")));
    ASSERT_TRUE(undone.is<Outcome::Done>()) << caseName(undone);
    EXPECT_EQ(field.text(), "we met at the cafe");
}

TEST(PreviousDictationCommandsPure, CapitalisesTheLastWordAndBlocksFields) {
    // The last word that begins with a letter is chosen, so "meet at 5" changes "at" and skips the
    // number. Brackets before the word and punctuation or line breaks after it stay, and text
    // without letters comes back unchanged.
    const struct {
        const char* in;
        const char* out;
    } rows[] = {{"meet at 5", "meet At 5"}, {"hello world.\n", "hello World.\n"}, {"...", "..."},
                {"", ""},                   {"see (bob)", "see (Bob)"},          {"  ", "  "}};
    for (const auto& row : rows) EXPECT_EQ(PreviousDictationCommands::capitalisingLastWord(row.in), row.out) << row.in;

    // An unknown app does not block by itself. In the next three checks a single flag is set, and
    // each is enough on its own.
    EXPECT_FALSE(PreviousDictationCommands::isBlockedField(false, false, std::nullopt, false));
    EXPECT_TRUE(PreviousDictationCommands::isBlockedField(true, false, std::nullopt, false));
    EXPECT_TRUE(PreviousDictationCommands::isBlockedField(false, true, kApp, false));
    EXPECT_TRUE(PreviousDictationCommands::isBlockedField(false, false, kApp, true));
    // Stops the test here if the list is empty, because the next line dereferences begin().
    ASSERT_FALSE(EditWatchPolicy::excludedBundleIDs().empty());
    // All the flags are false, so only the app's place in the excluded list can block the field.
    EXPECT_TRUE(PreviousDictationCommands::isBlockedField(false, false, *EditWatchPolicy::excludedBundleIDs().begin(), false));
    EXPECT_FALSE(PreviousDictationCommands::isBlockedField(false, false, kApp, false));
}

} // namespace
} // namespace quillotte
