#include "ZudavavozIze/Insertion/AccessibilityInserter.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Insertion/InsertionChain.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Insertion/TypedUnicodeInserter.h"

#include "Platform/Input/FakeKeyboard.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/Insertion/FakeInserter.h"
#include "ZudavavozIze/tests/desktop/support/DesktopInsertion.h"

#include <thread>

namespace quillotte {
namespace {

using S = InsertionStrategy;

std::string describe(const InsertionError& error) {
    const auto* failed = std::get_if<InsertionError::Failed>(&error.value);
    return std::string(caseName(error)) + (failed ? " " + failed->code : "");
}

const std::string unicodeLine = "Café naïve – Grüße ✓ 😀 日本";
const std::string multiLine = "First line, Grüße ✓\nSecond – 😀\n日本 third";

class InsertionDesktopTest : public testing::DesktopInsertion {
protected:
    std::shared_ptr<TextInserter> make(S strategy) {
        switch (strategy) {
        case S::accessibilityWrite: return std::make_shared<AccessibilityInserter>(gate(), pool);
        case S::typedUnicode:
            return std::make_shared<TypedUnicodeInserter>(*keys, gate(), pool, blocking, clock);
        case S::paste:
            return std::make_shared<PasteboardInserter>(
                PasteboardInserter::Services{*pasteboard, *keys, *workspace, gate(), main, pool, clock});
        default: return std::make_shared<CopyOnlyInserter>(*pasteboard, main);
        }
    }
    InsertionChain chainStartingWith(S first) {
        InsertionChain chain;
        chain.inserters = {make(S::paste), make(S::typedUnicode), make(S::copyOnly), make(S::accessibilityWrite)};
        chain.defaultStrategy = first;
        return chain;
    }
};

// What depends on the toolkit's text units, against a Qt and a GTK field.
class InsertionToolkitTest : public InsertionDesktopTest, public ::testing::WithParamInterface<testing::FieldToolkit> {
protected:
    void SetUp() override {
        toolkit = GetParam();
        InsertionDesktopTest::SetUp();
    }
};

TEST_P(InsertionToolkitTest, EveryStrategyPutsTheTextIntoTheFieldExactly) {
    for (const S strategy : {S::accessibilityWrite, S::paste, S::typedUnicode}) {
        for (const bool multiline : {false, true}) {
            SCOPED_TRACE(std::string(rawValue(strategy)) + (multiline ? " multi-line" : " one line"));
            const std::string& text = multiline ? multiLine : unicodeLine;
            startField(multiline ? std::vector<std::string>{"--multiline"} : std::vector<std::string>{});
            const InsertionChain chain = chainStartingWith(strategy);
            EXPECT_EQ(run(chain.insert(text, InsertionTarget{})), InsertionOutcome::inserted(strategy));
            EXPECT_TRUE(fieldShows(text + "|"));
        }
    }
}

TEST_P(InsertionToolkitTest, TextGoesOverTheSelectionWithTheCaretAfterIt) {
    for (const S strategy : {S::accessibilityWrite, S::paste, S::typedUnicode}) {
        SCOPED_TRACE(std::string(rawValue(strategy)));
        startField({"--select", "6", "5"}, "Hello world!");
        const InsertionChain chain = chainStartingWith(strategy);
        EXPECT_EQ(run(chain.insert("Grüße 😀", InsertionTarget{})), InsertionOutcome::inserted(strategy));
        EXPECT_TRUE(fieldShows("Hello Grüße 😀|!"));
    }
}

// The caret after an emoji and multi-byte text: the write goes there and the
// caret ends after what was written, counted in the field's own units.
TEST_P(InsertionToolkitTest, TheAccessibilityWriteGoesToTheCaretAmidWideCharacters) {
    const struct {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{"--cursor", "7"}, "Café 😀✓ 😀 über| naïve 日本"},
        {{"--cursor", "0"}, "✓ 😀 über|Café 😀 naïve 日本"},
        {{"--select", "5", "8"}, "Café ✓ 😀 über| 日本"},
        {{"--multiline", "--cursor", "13"}, "Café 😀 naïve✓ 😀 über| 日本"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        startField(c.arguments, "Café 😀 naïve 日本");
        // The inserter alone: the chain would hide a failed write behind a paste.
        const auto written = run(make(S::accessibilityWrite)->insert("✓ 😀 über"));
        EXPECT_TRUE(written) << (written ? "" : describe(written.error()));
        EXPECT_TRUE(fieldShows(c.expected));
    }
}

// A busy target reads each key, and the key map, long after it was typed:
// keys remapped for characters the layout lacks keep their symbols until it
// has read them, whether they are put back after the text or used again for
// the seventeenth different character.
TEST_F(InsertionDesktopTest, TypedTextComesWholeIntoABusyField) {
    toolkit = testing::FieldToolkit::gtk;
    const std::string kanji = "日本語の文章を打つ時に使う漢字は多くて難しい 東京都新宿区";
    for (const std::string& text : {multiLine, kanji}) {
        SCOPED_TRACE(text);
        startField({"--multiline", "--slow-keys", "40"});
        EXPECT_TRUE(run(make(S::typedUnicode)->insert(text)));
        EXPECT_TRUE(fieldShows(text + "|"));
    }
}

// A GTK field may leave the caret where it was after the write (at 0):
// the next words would go before the dictation. Such a write is taken back
// and reported, so the chain's next strategy puts the text in once.
TEST_F(InsertionDesktopTest, AnAccessibilityWriteWhoseCaretWillNotMoveIsTakenBackAndReported) {
    toolkit = testing::FieldToolkit::gtk;
    startField({"--pin-caret"}, "Hello");
    const auto written = run(make(S::accessibilityWrite)->insert(" world"));
    EXPECT_EQ(written ? std::string("inserted") : describe(written.error()), "failed axSetSelectedText:-5");
    EXPECT_EQ(fieldText(), "Hello");
}

TEST_F(InsertionDesktopTest, TheChainFallsBackInOrder) {
    startField({});
    // Accessibility lacks listen access (skipped), paste fails, typing inserts.
    platform::FakeKeyboard noListening;
    noListening.setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
    auto failingPaste = std::make_shared<testing::FakeInserter>(S::paste);
    failingPaste->result = tl::unexpected(InsertionError::pasteboardChangedUnderneath());
    InsertionChain chain;
    chain.inserters = {failingPaste, make(S::typedUnicode), make(S::copyOnly),
                       std::make_shared<AccessibilityInserter>(AccessibilityGate(*accessibility, noListening), pool)};
    chain.defaultStrategy = S::accessibilityWrite;
    EXPECT_EQ(run(chain.insert(unicodeLine, InsertionTarget{})), InsertionOutcome::inserted(S::typedUnicode));
    EXPECT_EQ(failingPaste->inserted.size(), 1u);
    EXPECT_TRUE(fieldShows(unicodeLine + "|"));
}

// The focused field's role is known from the focus events alone, so that
// the main executor can ask it without waiting on another application.
TEST_P(InsertionToolkitTest, TheFocusedFieldsRoleFollowsTheFocusEvents) {
    startField({"--multiline"});
    EXPECT_TRUE(pumpUntil([&] { return accessibility->knownFocusedFieldRole() == platform::FieldRole::textArea; }));
    startField({"--password"});
    EXPECT_TRUE(pumpUntil([&] { return accessibility->knownFocusedFieldRole() == platform::FieldRole::password; }));
    EXPECT_TRUE(gate().focusedFieldIsPassword());
    field.reset();
    EXPECT_TRUE(pumpUntil([&] { return accessibility->knownFocusedFieldRole() != platform::FieldRole::password; }));
}

TEST_P(InsertionToolkitTest, APasswordFieldGetsNothing) {
    startField({"--password"});
    for (const S strategy : {S::accessibilityWrite, S::paste, S::typedUnicode}) {
        SCOPED_TRACE(std::string(rawValue(strategy)));
        const InsertionChain chain = chainStartingWith(strategy);
        EXPECT_EQ(run(chain.insert("secret", InsertionTarget{})),
                  InsertionOutcome::blocked(BlockedInsertionReason::secureTextField()));
    }
    const auto focused = accessibility->focusedField();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->role(), platform::FieldRole::password);
    // Nothing was written: the caret has not moved from the empty start.
    EXPECT_EQ(focused->selectedRange(), (platform::TextRange{0, 0}));
}

// What was meant for a password field reaches other applications marked as
// a secret, the mark clipboard managers keep out of their history.
TEST_F(InsertionDesktopTest, ASecretOnTheClipboardCarriesThePasswordManagersMark) {
    // No clock: it is not taken off again (the unit tests follow that).
    CopyOnlyInserter inserter(*pasteboard, main);
    ASSERT_TRUE(run(inserter.insertSecret("hunter two")));
    const std::optional<std::string> targets = clipboardSeenByAnotherProcess("TARGETS");
    ASSERT_TRUE(targets);
    EXPECT_NE(targets->find("x-kde-passwordManagerHint"), std::string::npos) << *targets;
    EXPECT_EQ(clipboardSeenByAnotherProcess("x-kde-passwordManagerHint"), "secret");
    EXPECT_EQ(clipboardSeenByAnotherProcess(), "hunter two");
}

// A secret stays on the clipboard while another process only reads it in
// the background (a clipboard manager), goes a moment after the application
// in front pastes it, and leaves the clipboard as the user had it: their own
// copy back, or nobody holding it.
TEST_F(InsertionDesktopTest, ASecretGoesOnceTheApplicationInFrontPastedItAndGivesTheClipboardBack) {
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    const unsigned long editor = desktop->createWindow("editor", "Editor", 4242);
    const auto serve = [this] { pumpUntil([] { return false; }, std::chrono::milliseconds(10)); };
    for (const bool userCopied : {true, false}) {
        SCOPED_TRACE(userCopied ? "over the user's copy" : "on an empty clipboard");
        if (userCopied) {
            copyInAnotherProcess("the user's own");
        } else {
            pasteboard->clearContents();
        }
        desktop->makeFrontmost(editor);
        CopyOnlyInserter inserter(*pasteboard, main, InsertionStrategy::copyOnly, &clock);
        bool gone = false;
        const Instant copiedAt = clock.now();
        ASSERT_TRUE(run(inserter.insertSecret("hunter two", [&gone] { gone = true; })));
        // Read after the first glance, then left longer than a paste leaves it.
        ASSERT_TRUE(pumpUntil([&] { return !(clock.now() < copiedAt + CopyOnlyInserter::managerGlance); }));
        EXPECT_EQ(clipboardSeenByAnotherProcess(), "hunter two");
        EXPECT_EQ(desktop->askForClipboard(editor, "TARGETS", serve).has_value(), true);
        const Instant readAt = clock.now();
        ASSERT_TRUE(
            pumpUntil([&] { return !(clock.now() < readAt + CopyOnlyInserter::afterPaste + milliseconds(500)); }));
        EXPECT_FALSE(gone);
        EXPECT_EQ(clipboardSeenByAnotherProcess(), "hunter two");

        EXPECT_EQ(desktop->askForClipboard(editor, "UTF8_STRING", serve), "hunter two");
        EXPECT_TRUE(pumpUntil([&] { return gone; }, std::chrono::seconds(5)));
        if (userCopied) {
            EXPECT_EQ(clipboardSeenByAnotherProcess(), "the user's own");
        } else {
            EXPECT_EQ(clipboardSeenByAnotherProcess("TARGETS"), std::nullopt) << "nobody holds the clipboard";
        }
    }
    desktop->destroyWindow(editor);
}

TEST_F(InsertionDesktopTest, TheClipboardHoldsItsOldContentAgainAfterAPaste) {
    copyInAnotherProcess("the user's own clipboard");
    startField({});
    const InsertionChain chain = chainStartingWith(S::paste);
    EXPECT_EQ(run(chain.insert(unicodeLine, InsertionTarget{})), InsertionOutcome::inserted(S::paste));
    EXPECT_TRUE(fieldShows(unicodeLine + "|"));
    // It is back when the insertion is over.
    EXPECT_EQ(pasteboard->string(), "the user's own clipboard");
    EXPECT_EQ(clipboardSeenByAnotherProcess(), "the user's own clipboard");
}

// A modifier still held when the text goes in (a chord trigger let go one
// key at a time): Ctrl+Alt+V is no paste and Alt+Return no new line. Paste
// and typing wait for it to come up; one that stays down makes both give up,
// so the text ends on the clipboard, neither garbled in the field nor lost.
TEST_F(InsertionDesktopTest, AModifierThatStaysHeldLeavesTheTextOnTheClipboard) {
    startField({"--multiline"});
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    desktop->press(testing::XKeys::rightAlt);
    const InsertionChain chain = chainStartingWith(S::paste);
    EXPECT_EQ(run(chain.insert(multiLine, InsertionTarget{})),
              InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable()));
    EXPECT_EQ(clipboardSeenByAnotherProcess(), multiLine);
    desktop->release(testing::XKeys::rightAlt);
    EXPECT_EQ(fieldText(), "");
}

TEST_F(InsertionDesktopTest, AModifierLetGoSoonAfterTheTriggerStillPastesAndTypes) {
    for (const S strategy : {S::paste, S::typedUnicode}) {
        SCOPED_TRACE(std::string(rawValue(strategy)));
        startField({"--multiline"});
        auto desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        desktop->press(testing::XKeys::leftShift);
        // The user lets go a moment later, on another connection.
        std::thread lettingGo([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            auto other = testing::X11TestDesktop::connect();
            if (other) other->release(testing::XKeys::leftShift);
        });
        const InsertionChain chain = chainStartingWith(strategy);
        EXPECT_EQ(run(chain.insert(multiLine, InsertionTarget{})), InsertionOutcome::inserted(strategy));
        lettingGo.join();
        desktop->release(testing::XKeys::leftShift);
        EXPECT_TRUE(fieldShows(multiLine + "|"));
    }
}

// A window without a text field fetches nothing on Ctrl+V: the paste counts
// as failed, and the user's clipboard is back.
TEST_F(InsertionDesktopTest, APasteThatNobodyFetchesFailsAndRestoresTheClipboard) {
    copyInAnotherProcess("the user's own clipboard");
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    const unsigned long window = desktop->createWindow("no-field", "NoField", 4242);
    desktop->makeFrontmost(window);
    const auto pasted = run(make(S::paste)->insert("dictated"));
    EXPECT_EQ(pasted ? std::string("inserted") : describe(pasted.error()), "failed pasteNotFetched");
    EXPECT_EQ(clipboardSeenByAnotherProcess(), "the user's own clipboard");
    desktop->destroyWindow(window);
}

TEST_F(InsertionDesktopTest, CopyOnlyLeavesTheTextForAnotherProcess) {
    InsertionChain chain = chainStartingWith(S::paste);
    chain.copyOnlyMode = true;
    EXPECT_EQ(run(chain.insert(unicodeLine, InsertionTarget{})),
              InsertionOutcome::blocked(BlockedInsertionReason::copyOnlyMode()));
    EXPECT_EQ(clipboardSeenByAnotherProcess(), unicodeLine);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, InsertionToolkitTest,
                         ::testing::Values(testing::FieldToolkit::qt, testing::FieldToolkit::gtk),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

} // namespace
} // namespace quillotte
