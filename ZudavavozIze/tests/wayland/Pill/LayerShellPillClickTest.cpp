// The pill's buttons on a layer-shell surface: where the view takes clicks
// (a notice's undo), the surface takes the pointer there and hands the
// click to the view, and the keyboard's focus never moves to the pill.
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Pill/PillHostView.h"
#include "DictationUI/Pill/PillNoticeView.h"
#include "Platform/Input/VirtualKeyboardKeyPoster.h"
#include "Platform/Qt/QtMainExecutor.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/WaylandTestPointer.h"
#include "ZudavavozIze/Pill/LayerShellPillPanel.h"
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "ZudavavozIze/Pill/QtPillPanel.h"

#include <QApplication>
#include <QEventLoop>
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
#if defined(__SANITIZE_ADDRESS__)
    // Qt's Wayland platform, made in this process, leaves objects at exit
    // that the leak check reports, some in a library already unloaded, which
    // no suppression can name. The plain run covers this test.
    GTEST_SKIP() << "Qt's Wayland platform in this process leaks at exit under the sanitizer";
#endif
    auto wayland = platform::WaylandConnection::open();
    ASSERT_TRUE(wayland);
    auto keyboard = platform::VirtualKeyboardKeyPoster::create(wayland);
    ASSERT_TRUE(keyboard);
    auto pointer = testing::WaylandTestPointer::create();
    ASSERT_TRUE(pointer) << "the compositor offers no virtual pointer";
    auto field = testing::FieldWindowProcess::start({"--text", ""}, testing::FieldToolkit::qt);
    ASSERT_TRUE(field);
    static int argc = 1;
    static char name[] = "quillotte-pill-click-test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "wayland");
    QApplication app(argc, argv);
    platform::QtMainExecutor main;
    SystemContinuousClock clock;
    auto model = std::make_shared<PillModel>();
    auto announcer = std::make_shared<QtPillAnnouncer>();
    auto controller = PillPanelController::make({
        main,
        clock,
        model,
        LayerShellPillPanel::factory([] { return ViewEnvironment{}; }, announcer, wayland),
        std::make_shared<QtPillScreens>(),
        announcer,
    });
    controller->currentState = [] { return std::make_pair(SessionState::idle(), PillProgressHint::onTime); };

    int undone = 0;
    PillNotice notice;
    notice.id = Uuid::random();
    notice.text = "Added Quillotte to your dictionary.";
    notice.wasSaved = true;
    notice.undoTitle = "Undo";
    notice.undo = [&undone] { ++undone; };
    notice.staysUntilReplaced = true;
    controller->showNotice(notice);
    auto* panel = dynamic_cast<LayerShellPillPanel*>(controller->panel());
    ASSERT_NE(panel, nullptr) << "the compositor's layer shell was not used";
    QPushButton* undo = panel->host()->notice()->undoButton();
    ASSERT_TRUE(pumpUntil([&] { return undo->isVisible() && !panel->ignoresMouseEvents(); }));
    panel->host()->finishAnimations();
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));

    const QPoint inPanel = undo->mapTo(undo->window(), undo->rect().center());
    const ScreenRect frame = panel->frame();
    const QRect output = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(
        pointer->click(int(frame.x) + inPanel.x(), int(frame.y) + inPanel.y(), output.width(), output.height()));
    EXPECT_TRUE(pumpUntil([&] { return undone == 1; }, std::chrono::seconds(10))) << "the undo never heard the click";

    // The keyboard stayed with the field.
    ASSERT_TRUE(keyboard->typeText("a"));
    std::optional<testing::FieldState> state;
    EXPECT_TRUE(pumpUntil(
        [&] {
            state = field->state();
            return state && state->text == "a";
        },
        std::chrono::seconds(10)))
        << "the field holds \"" << (state ? state->text : "<nothing>") << "\"";
    controller.reset();
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

} // namespace
} // namespace quillotte
