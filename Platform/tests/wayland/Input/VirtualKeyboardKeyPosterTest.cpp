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

INSTANTIATE_TEST_SUITE_P(Toolkits, VirtualKeyboardTyping, ::testing::Values(FieldToolkit::qt, FieldToolkit::gtk),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

} // namespace
} // namespace quillotte::platform
