// Typing through the compositor's virtual keyboard on the Wayland test
// desktop, into a Qt and a GTK field running as native Wayland clients:
// every character arrives, those of no layout too, and the named keys and
// the layout's own keys act as they do on a physical keyboard.
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/Input/VirtualKeyboardKeyPoster.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "Platform/tests/wayland/WaylandDesktop.h"

#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

using testing::FieldToolkit;
using testing::FieldWindowProcess;

class VirtualKeyboardTyping : public ::testing::TestWithParam<FieldToolkit> {
protected:
    void SetUp() override {
        QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
        connection = WaylandConnection::open();
        ASSERT_TRUE(connection);
        keys = VirtualKeyboardKeyPoster::create(connection);
        ASSERT_TRUE(keys) << "the compositor offers no virtual keyboard";
        // The seat has a keyboard now; the new window gets its focus.
        field = FieldWindowProcess::start({"--text", ""}, GetParam());
        ASSERT_TRUE(field);
        auto access = AtspiTextFieldAccess::create();
        ASSERT_TRUE(access);
        ASSERT_TRUE(testing::eventually([&] { return access->focusedField() != nullptr; }))
            << "the field never had the focus";
    }

    std::string waitForText(const std::string& expected) {
        std::optional<testing::FieldState> state;
        testing::eventually([&] {
            state = field->state();
            return state && state->text == expected;
        });
        return state ? state->text : "<no answer>";
    }

    std::shared_ptr<WaylandConnection> connection;
    std::shared_ptr<VirtualKeyboardKeyPoster> keys;
    std::unique_ptr<FieldWindowProcess> field;
};

TEST_P(VirtualKeyboardTyping, TypesEveryCharacterWhateverTheLayout) {
    EXPECT_TRUE(connection->offers("zwp_virtual_keyboard_manager_v1"));
    EXPECT_TRUE(keys->canPost());
    const std::string text = "Grüße, 世界 ✓ go forward ten meters";
    ASSERT_TRUE(keys->typeText(text));
    EXPECT_EQ(waitForText(text), text);
    // After the text, the layout's own keys type again as US keys do.
    const auto a = keys->keyCodeForCharacter("a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(keys->post(*a, true));
    EXPECT_TRUE(keys->post(*a, false));
    EXPECT_EQ(waitForText(text + "a"), text + "a");
    EXPECT_TRUE(keys->heldModifiers().none());
}

TEST_P(VirtualKeyboardTyping, NamedKeysActAsOnAPhysicalKeyboard) {
    ASSERT_TRUE(keys->typeText("abc"));
    ASSERT_EQ(waitForText("abc"), "abc");
    const auto backspace = keys->keyCode(NamedKey::backspace);
    const auto shift = keys->keyCode(NamedKey::leftShift);
    const auto left = keys->keyCode(NamedKey::leftArrow);
    ASSERT_TRUE(backspace && shift && left);
    EXPECT_TRUE(keys->post(*backspace, true) && keys->post(*backspace, false));
    EXPECT_EQ(waitForText("ab"), "ab");
    // Shift+Left selects the last character; typing replaces it.
    EXPECT_TRUE(keys->post(*shift, true));
    EXPECT_EQ(keys->heldModifiers().bits, std::uint32_t(HeldModifiers::shift));
    EXPECT_TRUE(keys->post(*left, true) && keys->post(*left, false));
    EXPECT_TRUE(keys->post(*shift, false));
    EXPECT_TRUE(keys->heldModifiers().none());
    ASSERT_TRUE(keys->typeText("é"));
    EXPECT_EQ(waitForText("aé"), "aé");
}

// The US keys carry a text made of their characters: no keymap goes to the
// compositor and the client (each would compile it before the first key),
// and every character lands as it was, capitals and symbols with Shift. The
// text goes in pieces of at most 20 characters, as the typed road sends it.
TEST_P(VirtualKeyboardTyping, ATextOfUsKeysIsTypedWithoutAKeymapOfItsOwn) {
    const std::string text = "Go forward ten meters, then LEFT at the 3rd door; ask for \"Mr. O'Neil\" (room #42) & "
                             "say: hi! ~50% of {a|b} <c> [d] ^_^ `e` = f+g\\h/i? $9 @x *y";
    std::string typed;
    for (std::size_t at = 0; at < text.size(); at += 20) {
        const std::string piece = text.substr(at, 20);
        ASSERT_TRUE(keys->typeText(piece)) << piece;
        EXPECT_FALSE(keys->keymapNeedsRestore()) << piece;
        EXPECT_TRUE(keys->heldModifiers().none());
        typed += piece;
        ASSERT_EQ(waitForText(typed), typed);
    }
}

// A text with characters of no layout, typed in pieces as the inserter types
// it: the pieces of US characters between them land in order too.
TEST_P(VirtualKeyboardTyping, ATextTypedInPiecesWithCharactersOfNoLayoutLandsWhole) {
    const std::vector<std::string> pieces = {"Meet at the caf", "é at 10, not the ", "Straße; then ", "ask Zoë ✓ OK."};
    std::string whole;
    for (const auto& piece : pieces) whole += piece;
    keys->prepareTyping(whole);
    for (const auto& piece : pieces) ASSERT_TRUE(keys->typeText(piece)) << piece;
    EXPECT_EQ(waitForText(whole), whole);
    keys->restoreKeymap();
    EXPECT_FALSE(keys->keymapNeedsRestore());
}

INSTANTIATE_TEST_SUITE_P(Toolkits, VirtualKeyboardTyping, ::testing::Values(FieldToolkit::qt, FieldToolkit::gtk),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

} // namespace
} // namespace quillotte::platform
