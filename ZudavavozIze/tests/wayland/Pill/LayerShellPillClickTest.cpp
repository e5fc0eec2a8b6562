// The pill's buttons on a layer-shell surface: where the view takes clicks
// (a notice's undo), the surface takes the pointer there and hands the
// click to the view, and the keyboard's focus never moves to the pill.
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Pill/PillHostView.h"
#include "DictationUI/Pill/PillNoticeView.h"
#include "Platform/Qt/QtMainExecutor.h"
#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "Platform/tests/desktop/helpers/support/WaylandTestPointer.h"
#include "ZudavavozIze/Pill/LayerShellPillPanel.h"
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "ZudavavozIze/Pill/QtPillPanel.h"
#include "ZudavavozIze/tests/desktop/support/WaylandFocusedField.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace quillotte {
namespace {

using testing::pumpUntil;

TEST(LayerShellPillClick, TheUndoOfANoticeAnswersAClickAndTheFieldKeepsTheKeyboard) {
    const char* session = std::getenv("QUILLOTTE_DESKTOP_SESSION");
    if (!session || std::string_view(session) != "wayland") GTEST_SKIP() << "needs scripts/with-desktop.sh --wayland";
    QUILLOTTE_SKIP_QT_WAYLAND_UNDER_SANITIZER();
    // Comes before everything else made here: its QApplication has to exist before the pill's
    // widgets, and its connection is the one the panel's surface is made on.
    testing::WaylandFocusedField focused;
    ASSERT_TRUE(focused.start());
    auto pointer = testing::WaylandTestPointer::create();
    ASSERT_TRUE(pointer) << "the compositor offers no virtual pointer";
    platform::QtMainExecutor main;
    SystemContinuousClock clock;
    auto model = std::make_shared<PillModel>();
    auto announcer = std::make_shared<QtPillAnnouncer>();
    auto controller = PillPanelController::make({
        main,
        clock,
        model,
        LayerShellPillPanel::factory(announcer, focused.wayland),
        std::make_shared<QtPillScreens>(),
        announcer,
    });
    // The session is idle, so it is the notice that brings the pill up and not a running
    // dictation.
    controller->currentState = [] { return std::make_pair(SessionState::idle(), PillProgressHint::onTime); };

    int undone = 0;
    PillNotice notice;
    notice.id = Uuid::random();
    notice.text = "Added Quillotte to your dictionary.";
    notice.wasSaved = true;
    notice.undoTitle = "Undo";
    // Holds a reference to a local declared after the controller, which would therefore be
    // destroyed before it. The explicit controller.reset() at the end lets the controller go while
    // the counter still exists.
    notice.undo = [&undone] { ++undone; };
    notice.staysUntilReplaced = true;
    controller->showNotice(notice);
    // Looked up after showNotice, which is what puts the pill on the screen here.
    auto* panel = dynamic_cast<LayerShellPillPanel*>(controller->panel());
    ASSERT_NE(panel, nullptr) << "the compositor's layer shell was not used";
    QPushButton* undo = panel->host()->notice()->undoButton();
    // A visible button is not enough: while the panel ignores the mouse, a click at that place
    // would not reach the view.
    ASSERT_TRUE(pumpUntil([&] { return undo->isVisible() && !panel->ignoresMouseEvents(); }));
    // The button's place is read once, below, so the layout must have settled by then. The 300 ms
    // of event handling after it give the surface time to follow.
    panel->host()->finishAnimations();
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));

    // The button's centre within its top-level widget is added to the panel's place on the output.
    // With the frame at (500, 600) and the centre at (180, 20), the click goes to (680, 620);
    // int() drops any fraction of the frame's origin.
    const QPoint inPanel = undo->mapTo(undo->window(), undo->rect().center());
    const ScreenRect frame = panel->frame();
    const QRect output = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(
        pointer->click(int(frame.x) + inPanel.x(), int(frame.y) + inPanel.y(), output.width(), output.height()));
    // The wait ends at the first undo; the ten seconds are spent in full only when the click is
    // lost.
    EXPECT_TRUE(pumpUntil([&] { return undone == 1; }, std::chrono::seconds(10))) << "the undo never heard the click";

    // The keyboard stayed with the field.
    EXPECT_TRUE(focused.typeAndWaitFor("a", "a"));
    // The panel and undo pointers were reached through the controller and must not be used from
    // here on.
    controller.reset();
    // The condition is never true, so this handles events for the full 50 ms, while the connection
    // and the application still exist.
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

} // namespace
} // namespace quillotte
