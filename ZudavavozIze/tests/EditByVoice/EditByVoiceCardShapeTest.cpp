// The edit-by-voice card's window where no compositor draws alpha: cut to
// the card's rounded outline, or its clear corners and margin show black.
#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Panel/FakeOverlayWindowSystem.h"
#include "ZudavavozIze/EditByVoice/QtEditByVoiceCardWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

using testing::ensureApplication;

TEST(EditByVoiceCardWindow, WithoutACompositorTheWindowIsCutToTheRoundedCard) {
    ensureApplication();
    for (const bool composited : {true, false}) {
        SCOPED_TRACE(composited ? "composited" : "no compositor");
        auto windowSystem = std::make_shared<platform::FakeOverlayWindowSystem>();
        windowSystem->composited = composited;
        QtEditByVoiceCardWindow window(std::make_unique<EditByVoicePanelView>(PillAppearance::liquidGlass),
                                       windowSystem);
        const QSize size = window.view().sizeHint();
        window.place(size, 40);
        window.orderFront();
        EXPECT_EQ(window.isShaped(), !composited);
        const QRegion mask = window.view().mask();
        if (composited) {
            EXPECT_TRUE(mask.isEmpty());
            continue;
        }
        const QRect card = window.view().cardRect();
        ASSERT_FALSE(card.isEmpty());
        EXPECT_TRUE(mask.contains(card.center()));
        // Nothing of the margin, nor of the square corners of the card.
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));
        EXPECT_FALSE(mask.contains(QPoint(window.view().width() - 1, window.view().height() - 1)));
        EXPECT_FALSE(mask.contains(card.topLeft() + QPoint(1, 1)));
        EXPECT_FALSE(mask.contains(card.bottomRight() - QPoint(1, 1)));
        // The straight top edge is kept.
        EXPECT_TRUE(mask.contains(QPoint(card.center().x(), card.top())));
        window.orderOut();
    }
}

// The card shows on whichever workspace the user edits in, and stays out of
// the task bar and the window cycle.
TEST(EditByVoiceCardWindow, ItIsOnEveryWorkspace) {
    ensureApplication();
    auto windowSystem = std::make_shared<platform::FakeOverlayWindowSystem>();
    QtEditByVoiceCardWindow window(std::make_unique<EditByVoicePanelView>(PillAppearance::liquidGlass), windowSystem);
    ASSERT_EQ(windowSystem->keptOnEveryWorkspace.size(), 1u);
    EXPECT_EQ(windowSystem->keptOnEveryWorkspace.front(), platform::NativeWindowId(window.view().winId()));
}

// Centred on the usable area of the primary screen, its bottom edge 76
// points above that area's bottom.
TEST(EditByVoiceCardWindow, ThePanelStandsCentredAboveTheBottomOfTheUsableArea) {
    ensureApplication();
    QtEditByVoiceCardWindow window(std::make_unique<EditByVoicePanelView>(PillAppearance::liquidGlass),
                                   std::make_shared<platform::FakeOverlayWindowSystem>());
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    // The card takes its own size; an even and an odd width.
    for (const bool revert : {false, true}) {
        EditByVoicePanelContent content;
        content.phase = EditByVoicePanelContent::Phase::replaced;
        content.statusText = revert ? "Replaced." : "Replaced";
        content.canRevert = revert;
        window.view().setContent(content);
        const QSize size = window.view().sizeHint();
        SCOPED_TRACE(size.width());
        window.place(size, 76);
        const QRect placed = window.view().geometry();
        EXPECT_EQ(placed.size(), size);
        // Whole pixels: an odd width stands half a point off the middle.
        EXPECT_NEAR(placed.x() + placed.width() / 2.0, visible.x() + visible.width() / 2.0, 0.5);
        EXPECT_EQ(visible.y() + visible.height() - (placed.y() + placed.height()), 76);
    }
}

} // namespace
} // namespace quillotte
