/*
 * Reads, selects and deletes text in real text fields and compares the result with what the field
 * itself then reports. A test first starts a field with a known text and a caret or selection,
 * then builds a reader over the fixture's workspace, pasteboard and keys. The accessibility gate
 * handed to the reader decides which of three routes it takes: accessibility, the Edit menu's Copy
 * or a copy by key. The later tests put a previous-dictation field on top of such a reader. Ranges
 * are a start and a length in UTF-16 units.
 */
#include "ZudavavozIze/Previous/SystemPreviousDictationField.h"
#include "ZudavavozIze/Selection/SystemSelectionReader.h"

#include "Platform/Accessibility/FakeTextFieldAccess.h"
#include "ZudavavozIze/tests/desktop/support/DesktopInsertion.h"

namespace quillotte {
namespace {

class SelectionDesktopTest : public testing::DesktopInsertion {
protected:
    // The gate is a parameter because it is what steers the reader: the fixture's own gate lets it
    // see the field, while a gate over a blind or menus-only accessibility makes it fall back to
    // copying.
    SystemSelectionReader reader(AccessibilityGate g) {
        return SystemSelectionReader({*workspace, g, *pasteboard, *keys, main, clock});
    }
};

// What depends on the toolkit's text units, against a Qt and a GTK field.
class SelectionToolkitTest : public SelectionDesktopTest, public ::testing::WithParamInterface<testing::FieldToolkit> {
protected:
    void SetUp() override {
        // Set before the base set-up runs, so that everything done there already sees the toolkit
        // under test.
        toolkit = GetParam();
        SelectionDesktopTest::SetUp();
    }
};

TEST_P(SelectionToolkitTest, TheSelectionIsReadThroughAccessibility) {
    const struct {
        std::string text;
        std::vector<std::string> selection;
        std::string selected;
    } cases[] = {
        {"Hello wörld!", {"6", "5"}, "wörld"},
        {"Café 😀 naïve 日本", {"5", "8"}, "😀 naïve"},
        {"Café 😀 naïve 日本", {"13", "3"}, " 日本"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, since all of them share the same assertions.
        SCOPED_TRACE(c.selected);
        startField({"--select", c.selection[0], c.selection[1]}, c.text);
        auto r = reader(gate());
        const std::optional<SelectedText> selected = run(r.readSelection());
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->text, c.selected);
        EXPECT_EQ(selected->source, SelectionSource::accessibility);
        EXPECT_EQ(selected->context, c.text);
        // Reading must leave the field's selection as it was.
        EXPECT_EQ(fieldSelection(), (platform::TextRange{std::stoi(c.selection[0]), std::stoi(c.selection[1])}));
    }
}

TEST_F(SelectionDesktopTest, CopyingReadsTheSelectionAndTheClipboardComesBack) {
    copyInAnotherProcess("the user's own clipboard");
    startField({"--select", "6", "5"}, "Hello wörld!");
    // An accessibility interface that sees no field: the reader must copy.
    platform::FakeTextFieldAccess blind;
    auto r = reader(AccessibilityGate(blind, keyboard));
    const std::optional<SelectedText> selected = run(r.readSelection());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->text, "wörld");
    EXPECT_EQ(selected->source, SelectionSource::commandC);
    // Another process is asked, so this shows what the rest of the desktop would paste: the
    // reader's own copy of "wörld" must be gone again.
    EXPECT_EQ(clipboardSeenByAnotherProcess(), "the user's own clipboard");
}

TEST_F(SelectionDesktopTest, TheEditMenusCopyReadsTheSelection) {
    copyInAnotherProcess("the user's own clipboard");
    startField({"--edit-menu", "--select", "6", "5"}, "Hello wörld!");
    // Accessibility that sees no field but can press menus: the copy comes
    // from the Edit menu, and no key is pressed.
    struct MenusOnly final : platform::TextFieldAccess {
        explicit MenusOnly(platform::TextFieldAccess& real) : real(real) {}
        bool isTrusted() override { return real.isTrusted(); }
        // No field means no selection through accessibility, which forces the reader on to the
        // menu.
        std::unique_ptr<platform::FocusedTextField> focusedField() override { return nullptr; }
        bool pressMenuItem(std::int32_t pid, std::string_view menu, std::string_view item) override {
            // Passed on to the real accessibility, so the field's own Copy is what fills the
            // clipboard.
            return real.pressMenuItem(pid, menu, item);
        }
        platform::TextFieldAccess& real;
    } menusOnly(*accessibility);
    auto r = reader(AccessibilityGate(menusOnly, keyboard));
    const std::optional<SelectedText> selected = run(r.readSelection());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->text, "wörld");
    EXPECT_EQ(selected->source, SelectionSource::editCopyMenu);
    EXPECT_EQ(clipboardSeenByAnotherProcess(), "the user's own clipboard");
}

TEST_P(SelectionToolkitTest, ThePreviousDictationIsSelectedBackwardsAndDeleted) {
    startField({}, "Say Grüße 😀");
    auto r = reader(gate());
    SystemPreviousDictationField previous({gate(), *keys, r, main, clock},
                                          [](std::string) -> Task<bool> { co_return false; });
    // The count is in characters, not UTF-16 units: "Grüße" is 5, the space 1 and the emoji 1,
    // which makes 7, though the emoji alone takes two units.
    ASSERT_TRUE(run(previous.selectBackward(7)));
    EXPECT_EQ(run(previous.readSelection()), "Grüße 😀");
    ASSERT_TRUE(run(previous.deleteSelection()));
    EXPECT_TRUE(fieldShows("Say |"));
}

TEST_P(SelectionToolkitTest, ThePreviousDictationIsFoundByRange) {
    startField({"--cursor", "9"}, "Say hello there");
    auto r = reader(gate());
    SystemPreviousDictationField previous({gate(), *keys, r, main, clock},
                                          [](std::string) -> Task<bool> { co_return false; });
    EXPECT_EQ(previous.selectedRange(), (FieldRange{9, 0}));
    // Start 4, length 5: "Say " fills units 0 to 3, and "hello" ends at 9, where the caret stands.
    EXPECT_EQ(previous.text({4, 5}), "hello");
    EXPECT_TRUE(previous.select({4, 5}));
    ASSERT_TRUE(run(previous.deleteSelection()));
    EXPECT_TRUE(fieldShows("Say | there"));
}

// Ranges after an emoji: UTF-16 units for the caller, code points in GTK.
TEST_P(SelectionToolkitTest, ThePreviousDictationIsFoundByRangeAfterAnEmoji) {
    startField({"--cursor", "13"}, "Café 😀 naïve 日本");
    auto r = reader(gate());
    SystemPreviousDictationField previous({gate(), *keys, r, main, clock},
                                          [](std::string) -> Task<bool> { co_return false; });
    EXPECT_EQ(previous.selectedRange(), (FieldRange{13, 0}));
    EXPECT_EQ(previous.text({5, 8}), "😀 naïve");
    EXPECT_TRUE(previous.select({5, 8}));
    const auto own = field->state();
    ASSERT_TRUE(own);
    // The field reports an end, not a length: 5 + 8 = 13. Counted in code points the end would be
    // 12, so a missing conversion shows up here.
    EXPECT_EQ(own->start, 5);
    EXPECT_EQ(own->end, 13);
    ASSERT_TRUE(run(previous.deleteSelection()));
    EXPECT_TRUE(fieldShows("Café | 日本"));
}

// Runs each TEST_P once per toolkit; the TEST_F tests are not repeated. The toolkit's name becomes
// part of the test name, so it must be unique and made of characters that googletest accepts
// there.
INSTANTIATE_TEST_SUITE_P(Toolkits, SelectionToolkitTest,
                         ::testing::Values(testing::FieldToolkit::qt, testing::FieldToolkit::gtk),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

} // namespace
} // namespace quillotte
