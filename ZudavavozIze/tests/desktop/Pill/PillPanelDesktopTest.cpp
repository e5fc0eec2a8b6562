/*
 * Runs one scenario of the pill panel on a real X display twice, without a window manager and
 * under openbox, and checks that the keyboard focus stays in a separate text field. The fixture
 * builds the controller around a shared model and answers its state queries from its own fields,
 * so the test changes both together. Focus is checked in two ways: by asking the X server and by
 * typing a key that must arrive in the field. Each key adds one letter, so the expected text grows
 * from "a" to "aaaa" and the order of the checks matters.
 */
#include "DictationUI/Pill/PillHostView.h"
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "ZudavavozIze/Pill/QtPillPanel.h"
#include "ZudavavozIze/tests/desktop/support/DesktopInsertion.h"
#include "ZudavavozIze/tests/desktop/support/OpenboxProcess.h"

#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillotte {
namespace {

enum class WindowManager { none, openbox };

using testing::OpenboxProcess;

class PillPanelDesktopTest : public testing::DesktopInsertion, public ::testing::WithParamInterface<WindowManager> {
protected:
    void SetUp() override {
        DesktopInsertion::SetUp();
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        if (GetParam() == WindowManager::openbox) {
            // Started before the controller is made, so that the panel's window comes up under a
            // running window manager.
            openbox = OpenboxProcess::start(desktop->display());
            ASSERT_TRUE(openbox) << "openbox did not start (package openbox)";
        }
        controller = PillPanelController::make({
            main,
            clock,
            model,
            QtPillPanel::factory(announcer),
            std::make_shared<QtPillScreens>(),
            announcer,
        });
        controller->currentState = [this] { return std::make_pair(state, hint); };
    }
    void TearDown() override {
        // The controller goes first and the window manager last, so the panel closes while openbox
        // still runs.
        controller.reset();
        DesktopInsertion::TearDown();
        openbox.reset();
    }

    Window inputFocus() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(desktop->display(), &focus, &revert);
        return focus;
    }
    // The cast holds because SetUp passes QtPillPanel's own factory. There must already be a
    // panel, so the test first waits for panelIsViewable.
    QtPillPanel& panel() { return static_cast<QtPillPanel&>(*controller->panel()); }
    bool panelIsViewable() {
        XWindowAttributes attributes{};
        // The null check comes first because panel() dereferences the pointer. IsViewable means
        // that the window and its ancestors are mapped, not that nothing covers it.
        return controller->panel() &&
               XGetWindowAttributes(desktop->display(), panel().window()->winId(), &attributes) &&
               attributes.map_state == IsViewable;
    }
    // The field still has the keyboard: a typed key lands in it.
    ::testing::AssertionResult typingReachesTheField(const std::string& expected) {
        // Each call adds one letter, so expected is the field's whole text, not just the new part.
        desktop->tap(testing::XKeys::a);
        if (pumpUntil([&] { return fieldText() == expected; }, std::chrono::seconds(10)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the field holds \"" << fieldText().value_or("<nothing>") << "\"";
    }
    // Waits until the panel has drawn what the model says.
    void settle() {
        panel().host()->finishAnimations();
        // The condition is never true, so events are pumped for the full 300 ms and pending
        // repaints get done.
        pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    }
    void screenshot(const char* name) {
        const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR");
        // Both parameters would write the same file names, so only the run without a window
        // manager saves pictures.
        if (!dir || GetParam() != WindowManager::none) return;
        // The picture takes in 24 more pixels at the left, top and right: a 200 x 60 window gives
        // 248 x 84.
        const QRect frame = panel().window()->frameGeometry().adjusted(-24, -24, 24, 0);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                                          frame.height());
        shot.save(QString::fromUtf8(dir) + "/pill-" + name + ".png");
    }

    std::unique_ptr<testing::X11TestDesktop> desktop;
    std::unique_ptr<OpenboxProcess> openbox;
    std::shared_ptr<PillModel> model = std::make_shared<PillModel>();
    std::shared_ptr<QtPillAnnouncer> announcer = std::make_shared<QtPillAnnouncer>();
    std::shared_ptr<PillPanelController> controller;
    SessionState state = SessionState::listening();
    PillProgressHint hint = PillProgressHint::onTime;
};

TEST_P(PillPanelDesktopTest, ShowingUpdatingAndDismissingNeverTakesTheFocus) {
    startField({});
    const Window fieldFocus = inputFocus();
    ASSERT_NE(fieldFocus, static_cast<Window>(0));

    controller->present();
    ASSERT_TRUE(pumpUntil([&] { return panelIsViewable(); }));
    EXPECT_EQ(inputFocus(), fieldFocus);
    EXPECT_TRUE(typingReachesTheField("a"));

    // Bottom centre of the screen, above other windows, on every workspace,
    // never focusable.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = panel().window()->geometry();
    EXPECT_NEAR(frame.center().x(), available.center().x(), 1);
    // QRect::bottom() is one less than the real edge. With an available area ending at 1080 the
    // window ends at 1086, so its last 6 pixels reach past the area.
    EXPECT_EQ(frame.bottom() + 1, available.bottom() + 1 + 6);
    EXPECT_TRUE(panel().window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel().window()->testAttribute(Qt::WA_ShowWithoutActivating));
    XWMHints* hints = XGetWMHints(desktop->display(), panel().window()->winId());
    ASSERT_TRUE(hints);
    // The Qt flag above is checked again in WM_HINTS, which is what a window manager reads to
    // decide about giving focus.
    EXPECT_TRUE((hints->flags & InputHint) && !hints->input);
    XFree(hints);
    settle();
    screenshot("listening");

    model->previewText.set("so the plan for tomorrow is to meet at nine and then");
    // The fixture's state changes before the model's, so a controller that asks during the change
    // gets the new value.
    state = SessionState::transcribing();
    model->state.set(state);
    settle();
    EXPECT_TRUE(typingReachesTheField("aa"));
    screenshot("transcribing");

    model->previewText.set("");
    state = SessionState::done(12, false);
    model->state.set(state);
    settle();
    screenshot("done");
    PillNotice notice;
    notice.id = Uuid::random();
    notice.text = "Added Quillotte to your dictionary.";
    notice.wasSaved = true;
    notice.undoTitle = "Undo";
    // The callback does nothing; that there is one is what lets the panel take clicks below.
    notice.undo = [] {};
    notice.staysUntilReplaced = true;
    controller->showNotice(notice);
    controller->announce("Inserted 12 words", PillAnnouncementPriority::medium);
    settle();
    EXPECT_FALSE(panel().ignoresMouseEvents()); // the undo takes clicks
    EXPECT_EQ(inputFocus(), fieldFocus);
    EXPECT_TRUE(typingReachesTheField("aaa"));

    controller->dismiss();
    state = SessionState::idle();
    model->state.set(state);
    notice.undo = nullptr;
    notice.undoTitle.reset();
    controller->showNotice(notice);
    settle();
    EXPECT_TRUE(panel().ignoresMouseEvents()); // the resting mark lets clicks through
    EXPECT_TRUE(panelIsViewable());            // the resting mark stays on screen
    EXPECT_EQ(inputFocus(), fieldFocus);
    EXPECT_TRUE(typingReachesTheField("aaaa"));
}

INSTANTIATE_TEST_SUITE_P(Pill, PillPanelDesktopTest, ::testing::Values(WindowManager::none, WindowManager::openbox),
                         [](const auto& info) {
                             return std::string(info.param == WindowManager::none ? "NoWindowManager" : "Openbox");
                         });

} // namespace
} // namespace quillotte
