// The edit-by-voice card on a layer-shell surface of the test desktop: its
// Revert button answers a click of the pointer, and the keyboard's focus
// stays with the field all along.
#include "ZudavavozIze/EditByVoice/LayerShellEditByVoiceCardWindow.h"
#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "Platform/tests/desktop/helpers/support/WaylandTestPointer.h"
#include "Platform/tests/wayland/WaylandDesktop.h"
#include "ZudavavozIze/tests/desktop/support/WaylandFocusedField.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <chrono>

namespace quillotte {
namespace {

using testing::pumpUntil;

// Counts the drawings of a widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    // An event filter sees each event before the widget it is installed on does, so the count goes
    // up just before the card draws itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False passes the event on to the card. True would swallow the paint, and the count would
        // rise while nothing was drawn.
        return false;
    }
};

TEST(LayerShellEditByVoiceCard, TheRevertButtonAnswersAClickAndTheFieldKeepsTheKeyboard) {
    QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
    QUILLOTTE_SKIP_QT_WAYLAND_UNDER_SANITIZER();
    // Declared first and so destroyed last: the card's widgets need its QApplication, and the
    // card's surface its Wayland connection.
    testing::WaylandFocusedField focused;
    ASSERT_TRUE(focused.start());
    auto pointer = testing::WaylandTestPointer::create();
    ASSERT_TRUE(pointer) << "the compositor offers no virtual pointer";
    // Typed before there is a card, so the field holds "a". The "b" typed after the click must
    // make it "ab", which shows both that the focus stayed and that no key was lost.
    ASSERT_TRUE(focused.typeAndWaitFor("a", "a")) << "the field never had the focus";

    auto window = LayerShellEditByVoiceCardWindow::factory(focused.wayland)(
        std::make_unique<EditByVoicePanelView>(PillAppearance::liquidGlass));
    // The factory falls back to a tool window where there is no layer shell, and the click
    // position worked out below holds only for the layer surface.
    ASSERT_NE(dynamic_cast<LayerShellEditByVoiceCardWindow*>(window.get()), nullptr)
        << "the compositor's layer shell was not used";
    EditByVoicePanelView& view = window->view();
    int reverted = 0;
    view.setOnRevert([&] { ++reverted; });
    EditByVoicePanelContent content;
    content.phase = EditByVoicePanelContent::Phase::replaced;
    content.statusText = "Replaced";
    content.canRevert = true;
    view.setContent(content);
    PaintCounter counter;
    // Installed before the card is ordered front, so that its first paint is counted too.
    view.installEventFilter(&counter);
    const int bottomGap = 40;
    window->place(view.sizeHint(), bottomGap);
    window->orderFront();
    // Drawn again at a frame the compositor drew: the card is on the screen.
    ASSERT_TRUE(pumpUntil([&] { return counter.paints >= 2; }, std::chrono::seconds(10)));

    auto* revert = view.findChild<QPushButton*>();
    ASSERT_NE(revert, nullptr);
    ASSERT_TRUE(revert->isVisible());
    const QRect output = QGuiApplication::primaryScreen()->geometry();
    const QPoint inCard = revert->mapTo(&view, revert->rect().center());
    // The position is worked out from the placement: centred, with its lower edge bottomGap above
    // the output's. On a 1280x720 output a 300x60 card has left (1280 - 300) / 2 = 490 and top 720
    // - 40 - 60 = 620, so a button centre at (250, 30) in the card is clicked at (740, 650).
    const int left = (output.width() - view.width()) / 2;
    const int top = output.height() - bottomGap - view.height();
    ASSERT_TRUE(pointer->click(left + inCard.x(), top + inCard.y(), output.width(), output.height()));
    EXPECT_TRUE(pumpUntil([&] { return reverted == 1; }, std::chrono::seconds(10))) << "Revert never heard the click";

    // The keyboard stayed with the field.
    EXPECT_TRUE(focused.typeAndWaitFor("b", "ab"));
    window->orderOut();
    EXPECT_FALSE(window->isOrderedIn());
    // The view goes with the window, so the filter comes off before the reset. After it, view and
    // revert must not be used.
    view.removeEventFilter(&counter);
    window.reset();
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

} // namespace
} // namespace quillotte
