// The edit-by-voice card where the compositor offers no layer shell: a tool
// window of its own that asks for no focus, shown as a native Wayland
// window of the test desktop. sway gives every new window the focus: the
// card then goes at once, the keys go to the field again, and the card
// stays away for the rest of the run.
#include "ZudavavozIze/EditByVoice/QtEditByVoiceCardWindow.h"
#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "Platform/tests/wayland/WaylandDesktop.h"
#include "ZudavavozIze/EditByVoice/LayerShellEditByVoiceCardWindow.h"
#include "ZudavavozIze/tests/desktop/support/WaylandFocusedField.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillotte {
namespace {

using testing::pumpUntil;

TEST(QtEditByVoiceCardWindow, WithoutALayerShellTheCardIsAToolWindowThatGoesWhenTheCompositorGivesItTheFocus) {
    QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
    QUILLOTTE_SKIP_QT_WAYLAND_UNDER_SANITIZER();
    testing::WaylandFocusedField focused;
    ASSERT_TRUE(focused.start());
    ASSERT_TRUE(focused.typeAndWaitFor("a", "a")) << "the field never had the focus";

    // No connection: what the factory makes where there is no layer shell.
    auto made = LayerShellEditByVoiceCardWindow::factory(nullptr)(
        std::make_unique<EditByVoicePanelView>(PillAppearance::liquidGlass));
    auto* window = dynamic_cast<QtEditByVoiceCardWindow*>(made.get());
    ASSERT_NE(window, nullptr) << "no tool window was made in the layer surface's place";
    window->place(window->view().sizeHint(), 40);
    window->orderFront();
    EXPECT_TRUE(window->view().windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    ASSERT_TRUE(pumpUntil([&] { return window->isWithdrawn(); }, std::chrono::seconds(10)))
        << "sway gives a new window the focus: the card should have gone";
    EXPECT_FALSE(window->isOrderedIn());
    // A key typed after it lands in the field again.
    EXPECT_TRUE(focused.typeAndWaitFor("b", "ab"));
    // Not shown again: the next edit would lose the focus once more.
    window->orderFront();
    EXPECT_FALSE(window->isOrderedIn());
    made.reset();
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

} // namespace
} // namespace quillotte
