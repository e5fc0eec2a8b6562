#include "ZudavavozIze/Pill/QtPillPanel.h"

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Panel/FakeOverlayWindowSystem.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Pill/PillPanelController.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace quillotte {
namespace {

using testing::ensureApplication;

struct NoScreens final : PillScreens {
    std::optional<ScreenRect> mainVisibleFrame() override { return std::nullopt; }
    // The callback is dropped, so no screen change ever reaches the controller from here.
    void observe(std::function<void()>) override {}
};

struct NoAnnouncer final : PillAnnouncer {
    void announce(const std::string&, int) override {}
};

TEST(QtPillPanel, StaysOnEveryWorkspaceAndIsShapedOnlyWithoutACompositor) {
    ensureApplication();
    ManualScheduler scheduler;
    auto controller = PillPanelController::make({
        scheduler.main(),
        scheduler.continuousClock(),
        std::make_shared<PillModel>(),
        [](PillPanelController&) { return std::unique_ptr<PillPanel>(); },
        std::make_shared<NoScreens>(),
        std::make_shared<NoAnnouncer>(),
    });
    for (const bool composited : {true, false}) {
        SCOPED_TRACE(composited ? "composited" : "no compositor");
        // A fresh fake per pass keeps the count at one; a shared one would still hold the first
        // pass's window.
        auto windowSystem = std::make_shared<platform::FakeOverlayWindowSystem>();
        windowSystem->composited = composited;
        QtPillPanel panel(*controller, windowSystem);
        // The window is registered during construction, before it is shown. ASSERT stops here on
        // an empty list, since front() would then be undefined.
        ASSERT_EQ(windowSystem->keptOnEveryWorkspace.size(), 1u);
        EXPECT_EQ(windowSystem->keptOnEveryWorkspace.front(), platform::NativeWindowId(panel.window()->winId()));
        panel.setFrame({100, 100, 120, 66});
        panel.orderFront();
        EXPECT_EQ(panel.isShaped(), !composited);
        panel.orderOut();
    }
}

} // namespace
} // namespace quillotte
