#include "ZudavavozIze/Insertion/AccessibilityInserter.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Insertion/TypedUnicodeInserter.h"

#include "DictationCore/Text/Utf16.h"
#include "Platform/Accessibility/FakeTextFieldAccess.h"
#include "Platform/Input/FakeKeyPoster.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using platform::FakeTextFieldState;
using platform::FieldRole;
using platform::PasteboardItem;
using Result = tl::expected<void, InsertionError>;

std::optional<InsertionError> errorOf(const Result& r) {
    if (r) return std::nullopt;
    return r.error();
}

PasteboardItem textItem(const std::string& text) {
    PasteboardItem item;
    item.set(std::string(platform::Pasteboard::plainTextType), text);
    return item;
}

// Runs its jobs on `inner`, and counts them and those during which a paste's
// restore was set up: the restore's state belongs to the main executor.
class WatchedExecutor final : public SerialExecutor {
public:
    explicit WatchedExecutor(Executor& inner) : inner_(inner) {}
    void post(Job job) override {
        inner_.post([this, job = std::move(job)]() mutable {
            ExecutorScope scope(this);
            const int before = PasteboardInserter::restoresUnderway();
            job();
            ++jobsRun;
            if (PasteboardInserter::restoresUnderway() > before) ++restoresSetUp;
        });
    }
    int jobsRun = 0;
    int restoresSetUp = 0;

private:
    Executor& inner_;
};

class InsertersTest : public ::testing::Test {
public:
    InsertersTest() {
        accessibility.focus(field);
        // The target of a paste fetches the clipboard when it sees Ctrl+V.
        keys.onPost([this](const platform::FakeKeyPoster::Event& e) {
            if (targetFetches && e.keyCode == *keys.keyCodeForCharacter("v") && e.down) pasteboard.fetchFromElsewhere();
            // A terminal that pastes the highlighted text asks for it at Shift+Insert.
            if (targetFetches && e.keyCode == *keys.keyCode(platform::NamedKey::insert) && e.down)
                pasteboard.fetchPrimaryFromElsewhere();
        });
    }

    template <class T>
    T run(Task<T> task) {
        return testing::runToEnd(scheduler, std::move(task));
    }
    AccessibilityGate gate() { return AccessibilityGate(accessibility, keyboard); }
    PasteboardInserter pasteInserter(Duration settle = milliseconds(500)) {
        return PasteboardInserter({pasteboard, keys, workspace, gate(), scheduler.main(), scheduler.pool(),
                                   scheduler.continuousClock()},
                                  milliseconds(500), settle);
    }

    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    platform::FakeTextFieldAccess accessibility;
    platform::FakeKeyboard keyboard;
    platform::FakeKeyPoster keys;
    platform::FakePasteboard pasteboard;
    platform::FakeWorkspace workspace;
    std::shared_ptr<FakeTextFieldState> field = std::make_shared<FakeTextFieldState>();
    bool targetFetches = true;
};

// --- Accessibility write ----------------------------------------------------

TEST_F(InsertersTest, AccessibilityWriteReplacesTheSelectionAndLeavesTheCaretAfterIt) {
    field->value = "Hello world";
    field->selection = {6, 5};
    AccessibilityInserter inserter(gate(), scheduler.pool());
    EXPECT_EQ(run(inserter.availability()), InsertionAvailability::available());
    EXPECT_TRUE(run(inserter.insert("Grüße 😀")));
    EXPECT_EQ(field->value, "Hello Grüße 😀");
    EXPECT_EQ(field->selection, (platform::TextRange{14, 0}));
}

TEST_F(InsertersTest, AccessibilityWriteCountsOnlyAChangedField) {
    AccessibilityInserter inserter(gate(), scheduler.pool());
    // The text was in the field already and the write did nothing.
    field->value = "say hello";
    field->selection = {9, 0};
    field->ignoresWrites = true;
    EXPECT_EQ(errorOf(run(inserter.insert("hello"))), InsertionError::failed("axWriteNotVisible"));
    // A field that reformats what it is given did take the write.
    field->ignoresWrites = false;
    field->reformatsTo = "HELLO";
    EXPECT_TRUE(run(inserter.insert("hello")));
    EXPECT_EQ(field->value, "say helloHELLO");
    // The selection replaced by the very same text: the caret moved.
    field->reformatsTo.reset();
    field->value = "hello";
    field->selection = {0, 5};
    EXPECT_TRUE(run(inserter.insert("hello")));
}

// The user types (or presses Return) between the inserter's look at the
// field and its write: nothing is written, the typing stays, and the chain
// goes on to a road that inserts at the caret as it is then.
TEST_F(InsertersTest, AccessibilityWriteLeavesAFieldThatMovedOnAlone) {
    field->value = "Hello.";
    field->selection = {6, 0};
    field->beforeWrite = [](FakeTextFieldState& f) {
        f.value = "Hello.\n";
        f.selection = {7, 0};
        f.beforeWrite = nullptr;
    };
    AccessibilityInserter inserter(gate(), scheduler.pool());
    EXPECT_EQ(errorOf(run(inserter.insert(" Go on."))), InsertionError::failed("axSetSelectedText:-6"));
    EXPECT_EQ(field->value, "Hello.\n");
    EXPECT_EQ(field->selection, (platform::TextRange{7, 0}));
    // As it is now, the text goes in at the caret.
    EXPECT_TRUE(run(inserter.insert("Go on.")));
    EXPECT_EQ(field->value, "Hello.\nGo on.");
}

TEST_F(InsertersTest, AccessibilityWriteRefusals) {
    AccessibilityInserter inserter(gate(), scheduler.pool());
    field->refuseWritesWith = -3;
    EXPECT_EQ(errorOf(run(inserter.insert("x"))), InsertionError::failed("axSetSelectedText:-3"));
    field->role = FieldRole::other;
    EXPECT_EQ(errorOf(run(inserter.insert("x"))),
              InsertionError::strategyUnavailable(InsertionStrategy::accessibilityWrite));
    field->role = FieldRole::password;
    EXPECT_EQ(errorOf(run(inserter.insert("x"))),
              InsertionError::blocked(BlockedInsertionReason::secureTextField()));
    accessibility.focus(nullptr);
    EXPECT_EQ(errorOf(run(inserter.insert("x"))), InsertionError::noFocusedElement());
    // Listen access missing while accessibility is on.
    keyboard.setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
    EXPECT_EQ(run(inserter.availability()), InsertionAvailability::missingAccessibilityPermission());
    EXPECT_EQ(field->writeCount, 0);
}

// --- Typed Unicode ----------------------------------------------------------

TEST_F(InsertersTest, ChunksEndAtCharacterBoundaries) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::size_t> unitsPerChunk;
    };
    const std::string nineteen(19, 'a');
    const Row rows[] = {
        {"empty", "", {}},
        {"exactlyTwenty", std::string(20, 'a'), {20}},
        {"twentyOne", std::string(21, 'a'), {20, 1}},
        // The emoji's two units would straddle units 20 and 21.
        {"emojiAtTheCut", nineteen + "😀b", {19, 3}},
        // e + combining acute is one character of two units.
        {"combiningMarkAtTheCut", nineteen + "e\u0301", {19, 2}},
        {"familyEmoji", nineteen + "👨‍👩‍👧", {19, 8}},
        {"longCluster", "a" + [] { std::string s; for (int i = 0; i < 25; ++i) s += "\u0301"; return s; }(), {20, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto chunks = TypedUnicodeInserter::chunks(row.text);
        std::vector<std::size_t> units;
        std::string joined;
        for (const auto& c : chunks) {
            units.push_back(utf16Length(c));
            joined += c;
        }
        EXPECT_EQ(units, row.unitsPerChunk);
        EXPECT_EQ(joined, row.text);
    }
}

TEST_F(InsertersTest, TypingPostsChunksWithPausesBetween) {
    TypedUnicodeInserter inserter(keys, gate(), scheduler.pool(), scheduler.blocking(), scheduler.continuousClock());
    const std::string text = std::string(19, 'a') + "😀" + std::string(24, 'b');
    const Instant start = scheduler.continuousClock().now();
    EXPECT_TRUE(run(inserter.insert(text)));
    EXPECT_EQ(keys.typedChunks().size(), 3u);
    EXPECT_EQ(keys.typedText(), text);
    // Two pauses between chunks, and the remapped keys restored after.
    EXPECT_GE(scheduler.continuousClock().now() - start, milliseconds(8) + TypedUnicodeInserter::keymapRestoreDelay);
    EXPECT_EQ(keys.restoreCount(), 1);
    EXPECT_FALSE(keys.keymapNeedsRestore());
    EXPECT_EQ(logs->messages("TypedUnicodeInserter"), std::vector<std::string>{"typed 45 UTF-16 units"});
}

// A modifier held when the keys go out changes what they mean; the inserter
// waits a little for it to come up, and gives up rather than type the wrong
// keys, so the chain goes on and the text ends on the clipboard.
TEST_F(InsertersTest, TypingWaitsForHeldModifiersAndGivesUpOnOneThatStays) {
    using M = platform::HeldModifiers;
    TypedUnicodeInserter inserter(keys, gate(), scheduler.pool(), scheduler.blocking(), scheduler.continuousClock());
    keys.holdModifiers(M::shift, 3);
    EXPECT_TRUE(run(inserter.insert("let go")));
    EXPECT_EQ(keys.typedText(), "let go");
    keys.holdModifiers(M::alt);
    EXPECT_EQ(errorOf(run(inserter.insert("more"))), InsertionError::failed("modifierHeld"));
    keys.holdModifiers(M::control);
    EXPECT_EQ(errorOf(run(inserter.insert("more"))), InsertionError::failed("modifierHeld"));
    EXPECT_EQ(keys.typedText(), "let go");
}

TEST_F(InsertersTest, TypingRefusals) {
    TypedUnicodeInserter inserter(keys, gate(), scheduler.pool(), scheduler.blocking(), scheduler.continuousClock());
    field->role = FieldRole::password;
    EXPECT_EQ(errorOf(run(inserter.insert("secret"))),
              InsertionError::blocked(BlockedInsertionReason::secureTextField()));
    EXPECT_TRUE(keys.typedChunks().empty());
    field->role = FieldRole::textField;
    keys.failNth(1);
    EXPECT_EQ(errorOf(run(inserter.insert(std::string(30, 'x')))),
              InsertionError::failed("couldNotBuildEvent"));
    EXPECT_EQ(keys.typedChunks().size(), 1u);
    keys.setCanPost(false);
    EXPECT_EQ(run(inserter.availability()), InsertionAvailability::unavailable("postEventAccessNotGranted"));
}

// --- Paste ------------------------------------------------------------------

// The target has the restore delay to read the text; the insertion ends
// once the user's clipboard is back after it.
TEST_F(InsertersTest, PasteEndsOnceTheClipboardIsBackAfterTheDelay) {
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    auto inserter = pasteInserter();
    EXPECT_EQ(run(inserter.availability()), InsertionAvailability::available());
    auto handle = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.runUntilIdle();
    const auto v = *keys.keyCodeForCharacter("v");
    EXPECT_EQ(keys.events(), (std::vector<platform::FakeKeyPoster::Event>{{37, true}, {v, true}, {v, false}, {37, false}}));
    EXPECT_EQ(pasteboard.string(), "dictated");
    scheduler.advance(milliseconds(480));
    EXPECT_FALSE(handle.isFinished());
    EXPECT_EQ(pasteboard.string(), "dictated");
    scheduler.advance(milliseconds(40));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_TRUE(*handle.finishedValue());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
}

// A paste that comes before the last one's clipboard is back puts it back
// first, so the user's own is what comes back in the end, also when the
// other paste is edit by voice's (an inserter of its own).
TEST_F(InsertersTest, APasteBeforeTheRestorePutsTheUsersClipboardBackFirst) {
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    auto session = pasteInserter();
    auto editByVoice = pasteInserter();
    auto first = spawn(scheduler.main(), session.insert("one"));
    scheduler.runUntilIdle();
    ASSERT_EQ(pasteboard.string(), "one");
    auto second = spawn(scheduler.main(), editByVoice.insert("two"));
    scheduler.runUntilIdle();
    EXPECT_EQ(pasteboard.string(), "two");
    scheduler.advance(seconds(1));
    ASSERT_TRUE(first.isFinished() && second.isFinished());
    EXPECT_TRUE(*first.finishedValue());
    EXPECT_TRUE(*second.finishedValue());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
}

// The restore still to come is set up on main, where everything else that
// reads or puts it back runs, never on the paste's worker.
TEST_F(InsertersTest, APasteSetsUpItsRestoreOnMain) {
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    WatchedExecutor work(scheduler.pool());
    PasteboardInserter inserter(
        {pasteboard, keys, workspace, gate(), scheduler.main(), work, scheduler.continuousClock()});
    const int underway = PasteboardInserter::restoresUnderway();
    auto handle = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.runUntilIdle();
    EXPECT_EQ(PasteboardInserter::restoresUnderway(), underway + 1);
    EXPECT_EQ(work.restoresSetUp, 0);
    scheduler.advance(seconds(1));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(PasteboardInserter::restoresUnderway(), underway);
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
}

// Waiting for the restore delay keeps main idle: nothing needs looking at
// before it is over.
TEST_F(InsertersTest, TheRestoreWaitsWithoutWakingMain) {
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    WatchedExecutor main(scheduler.main());
    PasteboardInserter inserter(
        {pasteboard, keys, workspace, gate(), main, scheduler.pool(), scheduler.continuousClock()});
    auto handle = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.runUntilIdle();
    ASSERT_EQ(keys.events().size(), 4u);
    const int jobsBefore = main.jobsRun;
    scheduler.advance(milliseconds(450));
    EXPECT_FALSE(handle.isFinished());
    EXPECT_EQ(pasteboard.string(), "dictated");
    EXPECT_LE(main.jobsRun - jobsBefore, 3);
    scheduler.advance(milliseconds(100));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
}

// Waiting for a target that fetches late keeps main idle too: the
// clipboard's own news of the fetch ends the wait, at once, for the
// clipboard and for a terminal's PRIMARY selection alike.
TEST_F(InsertersTest, TheWaitForALateFetchWakesMainOnlyForTheFetch) {
    targetFetches = false;
    WatchedExecutor main(scheduler.main());
    PasteboardInserter inserter(
        {pasteboard, keys, workspace, gate(), main, scheduler.pool(), scheduler.continuousClock()});
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "primary selection" : "clipboard");
        if (terminal) workspace.setFrontmostApplication(platform::RunningApplication{"xterm", 1, "XTerm"});
        const std::size_t keysBefore = keys.events().size();
        auto late = spawn(scheduler.main(), inserter.insert("dictated"));
        scheduler.runUntilIdle();
        ASSERT_GT(keys.events().size(), keysBefore);
        const int jobsBefore = main.jobsRun;
        scheduler.advance(milliseconds(1500));
        EXPECT_FALSE(late.isFinished());
        EXPECT_LE(main.jobsRun - jobsBefore, 3);
        if (terminal)
            pasteboard.fetchPrimaryFromElsewhere();
        else
            pasteboard.fetchFromElsewhere();
        scheduler.runUntilIdle();
        scheduler.advance(PasteboardInserter::fetchGrace);
        ASSERT_TRUE(late.isFinished());
        EXPECT_TRUE(*late.finishedValue());
        scheduler.advance(seconds(1));
    }
}

// A quit while a paste waits out its delay puts the user's clipboard back
// at once, and the paste that was waiting then leaves a later copy alone.
TEST_F(InsertersTest, AQuitDuringAPastePutsTheUsersClipboardBackAtOnce) {
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    auto inserter = pasteInserter();
    auto handle = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.advance(milliseconds(100));
    EXPECT_EQ(pasteboard.string(), "dictated");
    PasteboardInserter::restorePendingNow(pasteboard);
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
    pasteboard.copyFromElsewhere({textItem("theirs")});
    scheduler.advance(seconds(1));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_TRUE(*handle.finishedValue());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("theirs")});
    PasteboardInserter::restorePendingNow(pasteboard);
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("theirs")});
}

TEST_F(InsertersTest, PasteMarksTheTextForClipboardManagers) {
    ASSERT_TRUE(PasteboardInserter::writeMarkedText("hi", pasteboard));
    const PasteboardItem& item = pasteboard.contents().front();
    EXPECT_EQ(item.data(platform::Pasteboard::plainTextType), "hi");
    EXPECT_EQ(item.data("org.nspasteboard.TransientType"), "");
    EXPECT_EQ(item.data("org.nspasteboard.AutoGeneratedType"), "");
    EXPECT_EQ(item.data("org.nspasteboard.source"), "com.zop.quillotte");
    EXPECT_EQ(item.data("x-kde-passwordManagerHint"), "secret");
}

TEST_F(InsertersTest, PasteIntoATerminalAddsShift) {
    workspace.setFrontmostApplication(platform::RunningApplication{"org.gnome.Terminal", 1, "Terminal"});
    auto inserter = pasteInserter();
    EXPECT_TRUE(run(inserter.insert("ls")));
    const auto v = *keys.keyCodeForCharacter("v");
    EXPECT_EQ(keys.events(), (std::vector<platform::FakeKeyPoster::Event>{
                                 {37, true}, {50, true}, {v, true}, {v, false}, {50, false}, {37, false}}));
}

TEST_F(InsertersTest, AClipboardChangedAfterThePasteIsKept) {
    pasteboard.copyFromElsewhere({textItem("old")});
    auto inserter = pasteInserter();
    auto handle = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.runUntilIdle();
    ASSERT_EQ(keys.events().size(), 4u);
    pasteboard.copyFromElsewhere({textItem("copied meanwhile")});
    scheduler.advance(seconds(1));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("copied meanwhile")});
}

TEST_F(InsertersTest, AClipboardThatNeverSettlesIsRestoredAndNothingIsPasted) {
    pasteboard.copyFromElsewhere({textItem("old")});
    pasteboard.hideWritesForReads(-1);
    auto inserter = pasteInserter(Duration{});
    EXPECT_EQ(errorOf(run(inserter.insert("dictated"))), InsertionError::pasteboardChangedUnderneath());
    EXPECT_TRUE(keys.events().empty());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("old")});
    EXPECT_EQ(logs->messages("PasteInserter"),
              std::vector<std::string>{"the pasteboard never settled, nothing was pasted"});
}

// The keys wait until the clipboard holds the text, looked at every
// millisecond, and go at the first look that finds it; the target's fetch
// needs no clock.
TEST_F(InsertersTest, ThePasteKeysGoWhenTheClipboardTellsItHoldsTheText) {
    pasteboard.copyFromElsewhere({textItem("old")});
    pasteboard.hideWritesForReads(-1);
    auto inserter = pasteInserter();
    auto handle = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.runUntilIdle();
    scheduler.advance(milliseconds(3));
    EXPECT_TRUE(keys.events().empty());
    EXPECT_FALSE(handle.isFinished());
    pasteboard.showHiddenWrite();
    scheduler.runUntilIdle();
    EXPECT_TRUE(keys.events().empty());
    scheduler.advance(PasteboardInserter::settlePollInterval);
    EXPECT_EQ(keys.events().size(), 4u);
    EXPECT_EQ(pasteboard.string(), "dictated");
    scheduler.advance(seconds(1));
    EXPECT_TRUE(handle.isFinished());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("old")});
}

TEST_F(InsertersTest, PasteGoesAheadOnlyWithoutForeignModifiers) {
    using M = platform::HeldModifiers;
    struct Row {
        const char* name;
        std::uint32_t held;
        bool terminal;
        bool pastes;
    };
    // clang-format off
    const Row rows[] = {
        {"controlIsPressedAnyway",  M::control,            false, true},
        {"shiftInATerminal",        M::shift,              true,  true},
        {"shiftElsewhere",          M::shift,              false, false},
        {"rightAlt",                M::alt,                false, false},
        {"altGraph",                M::altGraph,           false, false},
        {"superWithControl",        M::super | M::control, false, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        struct Fresh final : InsertersTest {
            void TestBody() override {}
        } fixture;
        if (row.terminal)
            fixture.workspace.setFrontmostApplication(platform::RunningApplication{"org.gnome.Terminal", 1, "Terminal"});
        fixture.pasteboard.copyFromElsewhere({textItem("old")});
        fixture.keys.holdModifiers(row.held);
        auto inserter = fixture.pasteInserter();
        const Result result = fixture.run(inserter.insert("dictated"));
        fixture.scheduler.advance(seconds(1));
        if (row.pastes) {
            EXPECT_TRUE(result);
        } else {
            EXPECT_EQ(errorOf(result), InsertionError::failed("modifierHeld"));
            EXPECT_TRUE(fixture.keys.events().empty());
            EXPECT_EQ(fixture.pasteboard.writeCount(), 0);
        }
        EXPECT_EQ(fixture.pasteboard.contents(), std::vector<PasteboardItem>{textItem("old")});
    }
}

// The user's clipboard comes back only after the target took the text: a
// target that fetches late still gets the dictation, and a paste nobody
// fetched counts as failed, so the chain goes on.
TEST_F(InsertersTest, TheClipboardComesBackOnlyAfterTheTargetFetchedTheText) {
    pasteboard.copyFromElsewhere({textItem("old")});
    targetFetches = false;
    auto inserter = pasteInserter();
    auto late = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.runUntilIdle();
    ASSERT_EQ(keys.events().size(), 4u);
    scheduler.advance(milliseconds(1500));
    EXPECT_FALSE(late.isFinished());
    EXPECT_EQ(pasteboard.string(), "dictated");
    pasteboard.fetchFromElsewhere();
    scheduler.advance(milliseconds(50));
    EXPECT_EQ(pasteboard.string(), "dictated");
    scheduler.advance(PasteboardInserter::fetchGrace);
    ASSERT_TRUE(late.isFinished());
    EXPECT_TRUE(*late.finishedValue());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("old")});

    auto never = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.advance(PasteboardInserter::fetchLimit - milliseconds(20));
    EXPECT_FALSE(never.isFinished());
    scheduler.advance(milliseconds(40));
    ASSERT_TRUE(never.isFinished());
    EXPECT_EQ(errorOf(*never.finishedValue()), InsertionError::failed("pasteNotFetched"));
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("old")});
}

// XTerm has no Ctrl+Shift+V: it pastes the highlighted text with
// Shift+Insert. The text goes there as the PRIMARY selection, the clipboard
// is left alone, no Ctrl+V reaches the shell, and what was highlighted comes
// back after.
TEST_F(InsertersTest, IntoXTermThePrimarySelectionIsPastedWithShiftInsert) {
    workspace.setFrontmostApplication(platform::RunningApplication{"xterm", 1, "XTerm"});
    pasteboard.copyFromElsewhere({textItem("old")});
    pasteboard.setPrimarySelection("highlighted");
    auto inserter = pasteInserter();
    EXPECT_TRUE(run(inserter.insert("dictated")));
    const unsigned shift = *keys.keyCode(platform::NamedKey::leftShift);
    const unsigned insert = *keys.keyCode(platform::NamedKey::insert);
    const std::vector<platform::FakeKeyPoster::Event> chord{
        {shift, true}, {insert, true}, {insert, false}, {shift, false}};
    EXPECT_EQ(keys.events(), chord);
    EXPECT_EQ(pasteboard.writeCount(), 0);
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("old")});
    EXPECT_EQ(pasteboard.primarySelectionText(), "highlighted");

    // Nothing was highlighted: nothing is left highlighted.
    pasteboard.setPrimarySelection(std::nullopt);
    EXPECT_TRUE(run(inserter.insert("dictated")));
    EXPECT_EQ(pasteboard.primarySelectionText(), std::nullopt);
    EXPECT_FALSE(pasteboard.ownsPrimarySelection());

    // The terminal never asked: failed, so the chain types instead.
    targetFetches = false;
    pasteboard.setPrimarySelection("highlighted");
    auto never = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.advance(PasteboardInserter::fetchLimit + milliseconds(20));
    ASSERT_TRUE(never.isFinished());
    EXPECT_EQ(errorOf(*never.finishedValue()), InsertionError::failed("pasteNotFetched"));
    EXPECT_EQ(pasteboard.primarySelectionText(), "highlighted");

    // No PRIMARY selection of ours (Wayland): failed at once, no key.
    const std::size_t posted = keys.events().size();
    pasteboard.refuseWrites(true);
    EXPECT_EQ(errorOf(run(inserter.insert("dictated"))), InsertionError::pasteboardUnavailable());
    EXPECT_EQ(keys.events().size(), posted);
}

TEST_F(InsertersTest, PasteRefusals) {
    pasteboard.copyFromElsewhere({textItem("old")});
    auto inserter = pasteInserter();
    field->role = FieldRole::password;
    EXPECT_EQ(errorOf(run(inserter.insert("x"))),
              InsertionError::blocked(BlockedInsertionReason::secureTextField()));
    EXPECT_EQ(pasteboard.writeCount(), 0);
    field->role = FieldRole::textField;

    pasteboard.refuseWrites(true);
    EXPECT_EQ(errorOf(run(inserter.insert("x"))), InsertionError::pasteboardUnavailable());
    pasteboard.refuseWrites(false);
    pasteboard.copyFromElsewhere({textItem("old")});

    // The last key event fails: Control is let go again, the clipboard comes back.
    keys.failNth(3);
    EXPECT_EQ(errorOf(run(inserter.insert("x"))), InsertionError::failed("couldNotPostKeystroke"));
    EXPECT_EQ(keys.events().back(), (platform::FakeKeyPoster::Event{37, false}));
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("old")});

    keys.removeFromLayout("v");
    EXPECT_EQ(run(inserter.availability()), InsertionAvailability::unavailable("noKeyCodeProducesV"));
    EXPECT_EQ(errorOf(run(inserter.insert("x"))), InsertionError::failed("noKeyCodeProducesV"));
    EXPECT_EQ(PasteboardInserter::restoreDelayFromSetting(200), milliseconds(500));
    EXPECT_EQ(PasteboardInserter::restoreDelayFromSetting(800), milliseconds(800));
}

TEST_F(InsertersTest, ACancelledPasteStillPastesAndRestores) {
    auto inserter = pasteInserter();
    auto handle = spawn(scheduler.main(), inserter.insert("dictated"));
    scheduler.runUntilIdle();
    handle.cancel();
    scheduler.advance(milliseconds(100));
    EXPECT_FALSE(handle.isFinished()) << "the cancelled paste still waits out the restore delay";
    EXPECT_EQ(pasteboard.string(), "dictated");
    scheduler.advance(milliseconds(500));
    ASSERT_TRUE(handle.isFinished());
    EXPECT_TRUE(*handle.finishedValue());
    EXPECT_TRUE(pasteboard.contents().empty()); // empty before, empty again
}

TEST_F(InsertersTest, CopyOnlyLeavesPlainText) {
    CopyOnlyInserter inserter(pasteboard, scheduler.main());
    EXPECT_TRUE(run(inserter.insert("kept")));
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("kept")});
    pasteboard.refuseWrites(true);
    EXPECT_EQ(errorOf(run(inserter.insert("kept"))), InsertionError::pasteboardUnavailable());
}

// A text meant for a password field is copied marked as a secret, and taken
// off the clipboard a moment after it was pasted, or after a short time,
// but never when someone copied something else meanwhile. Only a fetch by
// the application in front is a paste: a clipboard manager reading in the
// background is none. Taking it off gives back what the user had copied.
TEST_F(InsertersTest, ASecretOnTheClipboardIsMarkedAndTakenOffOnceUsed) {
    struct Row {
        const char* name;
        // What happens, seconds after the copy: a paste, a read in the
        // background, another copy, or another dictation pasting (it puts
        // the secret back once done).
        std::vector<std::pair<double, const char*>> events;
        double stillThereAt;
        std::optional<double> goneBy;
    };
    // clang-format off
    const Row rows[] = {
        {"nobodyPastes",              {},                                                  29.5, 30.2},
        {"aManagerGlancesAtOnce",     {{0.05, "paste"}},                                   29.5, 30.2},
        {"readInTheBackgroundLater",  {{0.05, "read"}, {9.0, "read"}, {19.0, "read"}},     29.5, 30.2},
        {"pastedAfterAFewSeconds",    {{0.05, "read"}, {5.0, "paste"}},                     5.5,  6.2},
        {"anotherDictationPastes",    {{3.0, "pasteRoad"}},                                29.5, 30.2},
        {"someoneElseCopies",         {{3.0, "copy"}},                                     31.0, std::nullopt},
    };
    // clang-format on
    CopyOnlyInserter inserter(pasteboard, scheduler.main(), InsertionStrategy::copyOnly, &scheduler.continuousClock());
    PasteboardItem secret = textItem("hunter two");
    secret.set("x-kde-passwordManagerHint", "secret");
    for (const bool hadContent : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (hadContent ? ", over the user's copy" : ", on an empty clipboard"));
            pasteboard.clearContents();
            if (hadContent) pasteboard.copyFromElsewhere({textItem("the user's own")});
            const std::vector<PasteboardItem> before = pasteboard.contents();
            int told = 0;
            ASSERT_TRUE(run(inserter.insertSecret("hunter two", [&told] { ++told; })));
            EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{secret});
            const Instant copiedAt = scheduler.continuousClock().now();
            auto at = [&](double s) { return copiedAt + milliseconds(std::int64_t(s * 1000)); };
            auto advanceTo = [&](double s) { scheduler.advance(at(s) - scheduler.continuousClock().now()); };
            for (const auto& [when, what] : row.events) {
                advanceTo(when);
                const std::string event = what;
                if (event == "paste") {
                    pasteboard.fetchFromElsewhere();
                } else if (event == "read") {
                    pasteboard.readInTheBackground();
                } else if (event == "pasteRoad") {
                    ASSERT_TRUE(pasteboard.writeItems({textItem("another dictation")}));
                    pasteboard.fetchFromElsewhere();
                    ASSERT_TRUE(pasteboard.writeItems({secret}));
                } else {
                    pasteboard.copyFromElsewhere({textItem("theirs")});
                }
            }
            advanceTo(row.stillThereAt);
            if (row.goneBy) {
                EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{secret}) << "at " << row.stillThereAt;
                EXPECT_EQ(told, 0);
                advanceTo(*row.goneBy);
                EXPECT_EQ(pasteboard.contents(), before) << "by " << *row.goneBy << " s";
            } else {
                EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("theirs")});
            }
            EXPECT_EQ(told, 1);
            scheduler.advance(seconds(40));
        }
    }
}

// Where the clipboard cannot tell who reads, a fetch while another
// application is in front is no paste of the secret; one while the
// application it was copied for is in front again is.
TEST_F(InsertersTest, ASecretIsTakenOffOnlyForAFetchWhileItsApplicationIsInFront) {
    const platform::RunningApplication vault{"org.keepassxc.KeePassXC", 41, "KeePassXC"};
    const platform::RunningApplication browser{"firefox", 42, "Firefox"};
    workspace.setFrontmostApplication(vault);
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    CopyOnlyInserter inserter(pasteboard, scheduler.main(), InsertionStrategy::copyOnly, &scheduler.continuousClock(),
                              &workspace);
    ASSERT_TRUE(run(inserter.insertSecret("hunter two")));
    scheduler.advance(seconds(3));
    workspace.setFrontmostApplication(browser);
    pasteboard.fetchFromElsewhere();
    scheduler.advance(seconds(3));
    EXPECT_EQ(pasteboard.string(), "hunter two") << "read while the browser was in front";
    workspace.setFrontmostApplication(vault);
    pasteboard.fetchFromElsewhere();
    scheduler.advance(milliseconds(1200));
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
}

// A second secret copied over the first, within its lifetime, never brings
// the first back: once the last one goes, what the user had copied before the
// first comes back (on an empty clipboard, nothing). A secret of ours found
// with no record of it (an earlier run's) is not given back either.
TEST_F(InsertersTest, SecretsCopiedOneOverAnotherGiveBackTheUsersClipboardInTheEnd) {
    CopyOnlyInserter inserter(pasteboard, scheduler.main(), InsertionStrategy::copyOnly, &scheduler.continuousClock());
    for (const bool pasted : {false, true}) {
        for (const bool hadContent : {true, false}) {
            SCOPED_TRACE(std::string(pasted ? "the second is pasted" : "nobody pastes") +
                         (hadContent ? ", over the user's copy" : ", on an empty clipboard"));
            pasteboard.clearContents();
            if (hadContent) pasteboard.copyFromElsewhere({textItem("the user's own")});
            const std::vector<PasteboardItem> before = pasteboard.contents();
            ASSERT_TRUE(run(inserter.insertSecret("first")));
            scheduler.advance(seconds(10));
            ASSERT_TRUE(run(inserter.insertSecret("second")));
            scheduler.advance(seconds(25));
            EXPECT_EQ(pasteboard.string(), "second");
            if (pasted) {
                pasteboard.fetchFromElsewhere();
                scheduler.advance(seconds(2));
            } else {
                scheduler.advance(seconds(6));
            }
            EXPECT_EQ(pasteboard.contents(), before);
            scheduler.advance(seconds(40));
        }
    }

    PasteboardItem strayed = textItem("an earlier run's");
    strayed.set("x-kde-passwordManagerHint", "secret");
    pasteboard.copyFromElsewhere({strayed});
    ASSERT_TRUE(run(inserter.insertSecret("third")));
    scheduler.advance(seconds(31));
    EXPECT_TRUE(pasteboard.contents().empty());
}

// Once a secret has gone, nothing of it is kept: the same secret copied
// again by a password manager is no secret of ours, and the user's copy of
// back then never comes back in place of it.
TEST_F(InsertersTest, NothingOfASecretIsKeptOnceItHasGone) {
    CopyOnlyInserter inserter(pasteboard, scheduler.main(), InsertionStrategy::copyOnly, &scheduler.continuousClock());
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    ASSERT_TRUE(run(inserter.insertSecret("hunter two")));
    scheduler.advance(CopyOnlyInserter::secretLifetime + seconds(1));
    ASSERT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
    PasteboardItem managers = textItem("hunter two");
    managers.set("x-kde-passwordManagerHint", "secret");
    pasteboard.copyFromElsewhere({managers});
    ASSERT_TRUE(run(inserter.insertSecret("another")));
    scheduler.advance(CopyOnlyInserter::secretLifetime + seconds(1));
    EXPECT_TRUE(pasteboard.contents().empty());
}

// The paste's own text carries the secret's mark too: a secret copied while
// the paste is still to give the user's clipboard back must not take the
// pasted text for an earlier secret of ours, or the user's copy is lost.
TEST_F(InsertersTest, ASecretCopiedRightAfterAPasteGivesBackTheUsersClipboard) {
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    auto paste = pasteInserter();
    CopyOnlyInserter copy(pasteboard, scheduler.main(), InsertionStrategy::copyOnly, &scheduler.continuousClock());
    auto pasting = spawn(scheduler.main(), paste.insert("dictated"));
    scheduler.advance(milliseconds(100));
    ASSERT_FALSE(pasting.isFinished());
    ASSERT_TRUE(run(copy.insertSecret("hunter two")));
    EXPECT_EQ(pasteboard.string(), "hunter two");
    scheduler.advance(CopyOnlyInserter::secretLifetime + seconds(1));
    EXPECT_TRUE(pasting.isFinished());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
}

} // namespace
} // namespace quillotte
