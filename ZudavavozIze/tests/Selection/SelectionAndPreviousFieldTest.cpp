/*
 * Reads the selected text of the frontmost application and edits the field of the previous
 * dictation, with fakes in place of the desktop. Reading goes from the accessibility interface to
 * the Edit menu's Copy and then to Ctrl+C, while a browser gives its primary selection. The
 * fixture's fakes are shared by the reader, the gate and the previous field, so a change made to
 * them in the middle of a test is seen by objects built earlier. Waits pass on the scheduler's
 * manual clock, so a test can measure them exactly.
 */
#include "ZudavavozIze/Previous/SystemPreviousDictationField.h"
#include "ZudavavozIze/Selection/SystemSelectionReader.h"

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

using platform::FakeKeyPoster;
using platform::FieldRole;
using platform::PasteboardItem;
using Event = FakeKeyPoster::Event;

PasteboardItem textItem(const std::string& text) {
    PasteboardItem item;
    item.set(std::string(platform::Pasteboard::plainTextType), text);
    return item;
}

class SelectionTest : public ::testing::Test {
protected:
    SelectionTest() {
        // The fake and the tests hold the same field state, so a test changes the focused field by
        // writing to it, with no need to focus it again.
        accessibility.focus(field);
        workspace.setFrontmostApplication(platform::RunningApplication{"org.example.Notes", 7, "Notes"});
    }
    AccessibilityGate gate() { return AccessibilityGate(accessibility, keyboard); }
    SystemSelectionReader reader() {
        return SystemSelectionReader({workspace, gate(), pasteboard, keys, scheduler.main(), scheduler.continuousClock()});
    }
    template <class T>
    T run(Task<T> task) {
        // Drives the scheduler until the task ends, letting its clock run on through any waits.
        // Tests that look at a task halfway spawn it themselves.
        return testing::runToEnd(scheduler, std::move(task));
    }

    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    platform::FakeTextFieldAccess accessibility;
    platform::FakeKeyboard keyboard;
    FakeKeyPoster keys;
    platform::FakePasteboard pasteboard;
    platform::FakeWorkspace workspace;
    std::shared_ptr<platform::FakeTextFieldState> field = std::make_shared<platform::FakeTextFieldState>();
};

TEST_F(SelectionTest, AccessibilitySelectionComesWithItsContext) {
    field->value = std::string(450, 'x') + " the end";
    // Positions count from 0: the x's fill 0 to 449, a space stands at 450 and the selection
    // starts at 451. The context expected is 400 x's without that space, so the space goes before
    // the cut to 400. Cutting first would leave only 399 x's.
    field->selection = {451, 3};
    auto r = reader();
    EXPECT_EQ(run(r.readSelection()),
              (SelectedText{"the", "org.example.Notes", SelectionSource::accessibility, std::string(400, 'x')}));
}

TEST_F(SelectionTest, BrowsersGiveThePrimarySelection) {
    pasteboard.setPrimarySelection("highlighted on a page");
    auto r = reader();
    workspace.setFrontmostApplication(platform::RunningApplication{"google-chrome", 3, "Google Chrome"});
    EXPECT_EQ(run(r.readSelection()),
              (SelectedText{"highlighted on a page", "google-chrome", SelectionSource::appleScript, ""}));
}

TEST_F(SelectionTest, CopyingPressesControlCAndRestoresTheClipboard) {
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    // Without a text interface the selection cannot be read directly, which sends the reader on to
    // copying.
    field->hasTextInterface = false;
    // The application answers Ctrl+C by copying.
    bool copied = false;
    pasteboard.onChangeCountRead([&](platform::FakePasteboard& p) {
        // Four events are the whole chord, with both keys pressed and released, so the copy
        // arrives only after the last release. The flag keeps later polls of the change count from
        // copying again.
        if (!copied && keys.events().size() == 4) {
            copied = true;
            p.copyFromElsewhere({textItem("selected words")});
        }
    });
    auto r = reader();
    EXPECT_EQ(run(r.readSelection()), (SelectedText{"selected words", "org.example.Notes", SelectionSource::commandC, ""}));
    const auto c = *keys.keyCodeForCharacter("c");
    // The control key goes down first and comes up last, so the letter is never pressed or
    // released without it. The letter's code is asked of the poster, not fixed here.
    EXPECT_EQ(keys.events(), (std::vector<Event>{{37, true}, {c, true}, {c, false}, {37, false}}));
    // The hook refers to a local variable of this test while the pasteboard belongs to the
    // fixture, so it is taken off before that variable goes away.
    pasteboard.onChangeCountRead(nullptr);
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
}

TEST_F(SelectionTest, TheEditMenusCopyComesBeforeControlC) {
    pasteboard.copyFromElsewhere({textItem("the user's own")});
    field->hasTextInterface = false;
    std::vector<std::string> pressed;
    // The menu action copies at once and reports success, which must be enough for the reader to
    // leave the keyboard alone. The user's own clipboard content comes back here too.
    accessibility.setMenuAction([&](std::string_view menu, std::string_view item) {
        pressed.push_back(std::string(menu) + " > " + std::string(item));
        pasteboard.copyFromElsewhere({textItem("from the menu")});
        return true;
    });
    auto r = reader();
    EXPECT_EQ(run(r.readSelection()),
              (SelectedText{"from the menu", "org.example.Notes", SelectionSource::editCopyMenu, ""}));
    EXPECT_EQ(pressed, std::vector<std::string>{"Edit > Copy"});
    EXPECT_TRUE(keys.events().empty());
    EXPECT_EQ(pasteboard.contents(), std::vector<PasteboardItem>{textItem("the user's own")});
}

TEST_F(SelectionTest, Refusals) {
    // The field has text and a valid selection, so the password role alone can be the cause of the
    // refusal.
    field->value = "pass";
    field->selection = {0, 4};
    field->role = FieldRole::password;
    auto r = reader();
    EXPECT_EQ(run(r.readSelection()), std::nullopt);
    // The role is set back so that the second refusal comes from the application and not from the
    // field.
    field->role = FieldRole::textField;
    workspace.setFrontmostApplication(platform::RunningApplication{"org.keepassxc.KeePassXC", 3, "KeePassXC"});
    EXPECT_EQ(run(r.readSelection()), std::nullopt);
    EXPECT_TRUE(keys.events().empty());
    EXPECT_EQ(logs->messages("Selection"),
              (std::vector<std::string>{"refusing to read a selection: the focused field is a password field",
                                        "refusing to read a selection: this app is on the insertion deny list"}));
    // A copy that never comes gives nothing after the settle time.
    workspace.setFrontmostApplication(std::nullopt);
    field->hasTextInterface = false;
    const Instant start = scheduler.continuousClock().now();
    EXPECT_EQ(run(r.readSelection()), std::nullopt);
    // The reader gives up only after it has waited at least 400 ms for the clipboard to change.
    EXPECT_GE(scheduler.continuousClock().now() - start, milliseconds(400));
}

TEST_F(SelectionTest, PreviousDictationFieldByAccessibilityAndKeys) {
    field->value = "Hello world";
    field->selection = {11, 0};
    auto r = reader();
    std::vector<std::string> inserted;
    SystemPreviousDictationField previous(
        {gate(), keys, r, scheduler.main(), scheduler.continuousClock()},
        [&inserted](std::string text) -> Task<bool> {
            inserted.push_back(text);
            co_return true;
        });
    EXPECT_EQ(previous.selectedRange(), (FieldRange{11, 0}));
    // Ranges are a start and a length: 5 units from position 6 of "Hello world" are "world".
    EXPECT_EQ(previous.text({6, 5}), "world");
    EXPECT_TRUE(previous.select({6, 5}));
    // The field now ignores requests to select, and the answer must be false because the selection
    // did not move. It stays on "world", which is what readSelection finds further down.
    field->ignoresSelect = true;
    EXPECT_FALSE(previous.select({0, 5}));

    // Zero characters is refused before any key is posted.
    EXPECT_FALSE(run(previous.selectBackward(0)));
    EXPECT_TRUE(keys.events().empty());
    const Instant start = scheduler.continuousClock().now();
    EXPECT_TRUE(run(previous.selectBackward(2)));
    EXPECT_GE(scheduler.continuousClock().now() - start, milliseconds(120));
    // Two characters mean two full presses of the inner key within a single hold of the outer one,
    // which is released last. The call returns only after the field has had 120 ms to follow.
    EXPECT_EQ(keys.events(), (std::vector<Event>{{50, true}, {113, true}, {113, false}, {113, true}, {113, false}, {50, false}}));
    EXPECT_EQ(run(previous.readSelection()), "world");
    EXPECT_TRUE(run(previous.deleteSelection()));
    EXPECT_TRUE(run(previous.insert("Earth")));
    EXPECT_EQ(inserted, std::vector<std::string>{"Earth"});

    // Becoming a password field closes the reads and the direct selection at once, on an object
    // that was already in use.
    field->role = FieldRole::password;
    EXPECT_EQ(previous.selectedRange(), std::nullopt);
    EXPECT_EQ(previous.text({0, 1}), std::nullopt);
    EXPECT_FALSE(previous.select({0, 1}));
    // When keys cannot be posted, the methods that work by keys report false.
    keys.setCanPost(false);
    EXPECT_FALSE(run(previous.selectBackward(1)));
    EXPECT_FALSE(run(previous.deleteSelection()));
}

// Collapsing a wrong selection presses Right Arrow and then waits for the
// field, also when part of the press could not be posted: the caller's next
// key must not overtake the one that went out.
TEST_F(SelectionTest, CollapsingASelectionWaitsAfterTheRightArrowWhateverWasPosted) {
    struct Row {
        const char* name;
        // Counts posts from 0: 0 refuses the key going down and 1 refuses it coming up. After a
        // refused press no release is sent, so that row posts nothing.
        int failingPost; // -1: none
        std::vector<Event> posted;
    };
    const Row rows[] = {
        {"bothPosted", -1, {{114, true}, {114, false}}},
        {"upRefused", 1, {{114, true}}},
        {"downRefused", 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row has its own poster, so the count of posts and the list of events start afresh.
        FakeKeyPoster poster;
        if (row.failingPost >= 0) poster.failNth(row.failingPost);
        auto r = reader();
        SystemPreviousDictationField previous({gate(), poster, r, scheduler.main(), scheduler.continuousClock()},
                                              [](std::string) -> Task<bool> { co_return true; });
        auto collapse = spawn(scheduler.main(), previous.collapseSelection());
        scheduler.runUntilIdle();
        EXPECT_EQ(poster.events(), row.posted);
        // The keys are out by now and only the wait remains. The task must still be running after
        // 119 ms and finished at 120 ms, even in the row where nothing was posted.
        scheduler.advance(milliseconds(119));
        EXPECT_FALSE(collapse.isFinished()) << "returned before the field had its time";
        scheduler.advance(milliseconds(1));
        EXPECT_TRUE(collapse.isFinished());
    }
}

} // namespace
} // namespace quillotte
