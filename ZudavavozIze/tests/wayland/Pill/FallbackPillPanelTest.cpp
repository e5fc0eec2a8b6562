// The pill where the compositor offers no layer shell: the panel factory
// makes an ordinary tool window instead (forced here by giving it no
// connection), drawn by the same view, above the others and asking for no
// focus, shown as a native Wayland window of the test desktop. Giving it
// the keyboard anyway is the compositor's choice on Wayland (sway gives
// every new window the focus): the window then goes at once, the focus goes
// back to the field, and the pill stays away for the rest of the run.
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Pill/PillHostView.h"
#include "Platform/Qt/QtMainExecutor.h"
#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "ZudavavozIze/Pill/LayerShellPillPanel.h"
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "ZudavavozIze/Pill/QtPillPanel.h"
#include "ZudavavozIze/tests/desktop/support/WaylandFocusedField.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace quillotte {
namespace {

using testing::pumpUntil;

TEST(FallbackPillPanel, WithoutALayerShellThePillIsAToolWindowThatGoesWhenTheCompositorGivesItTheFocus) {
    const char* session = std::getenv("QUILLOTTE_DESKTOP_SESSION");
    if (!session || std::string_view(session) != "wayland") GTEST_SKIP() << "needs scripts/with-desktop.sh --wayland";
    QUILLOTTE_SKIP_QT_WAYLAND_UNDER_SANITIZER();
    testing::WaylandFocusedField focused;
    ASSERT_TRUE(focused.start());
    ASSERT_TRUE(focused.typeAndWaitFor("a", "a")) << "the field never had the focus";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    platform::QtMainExecutor main;
    SystemContinuousClock clock;
    auto model = std::make_shared<PillModel>();
    auto announcer = std::make_shared<QtPillAnnouncer>();
    auto controller = PillPanelController::make({
        main,
        clock,
        model,
        LayerShellPillPanel::factory(announcer, nullptr),
        std::make_shared<QtPillScreens>(),
        announcer,
    });
    controller->currentState = [] { return std::make_pair(SessionState::listening(), PillProgressHint::onTime); };

    controller->present();
    ASSERT_TRUE(controller->panel());
    auto* panel = dynamic_cast<QtPillPanel*>(controller->panel());
    ASSERT_NE(panel, nullptr) << "no tool window was made in the layer surface's place";
    QWidget* window = panel->window();
    // The compositor may give the window the focus, and so have it withdrawn,
    // before one look at it finds it exposed: only a shown window is given
    // the focus, so being withdrawn means it was shown.
    ASSERT_TRUE(pumpUntil([&] {
        return (window->windowHandle() && window->windowHandle()->isExposed()) || panel->isWithdrawn();
    })) << "the compositor never showed the pill's window";
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    // Drawn: the view has laid out the capsule it paints.
    EXPECT_TRUE(pumpUntil([&] { return !panel->host()->drawnRegion().isEmpty(); }));
    EXPECT_GT(window->width(), 0);

    ASSERT_TRUE(pumpUntil([&] { return panel->isWithdrawn(); }, std::chrono::seconds(10)))
        << "sway gives a new window the focus: the pill should have gone";
    EXPECT_FALSE(panel->isOrderedIn());
    // A key typed after it lands in the field again.
    EXPECT_TRUE(focused.typeAndWaitFor("b", "ab"));
    // Not shown again: the next dictation would lose the focus once more.
    controller->dismiss();
    controller->present();
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(panel->isOrderedIn());
    controller.reset();
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

} // namespace
} // namespace quillotte
