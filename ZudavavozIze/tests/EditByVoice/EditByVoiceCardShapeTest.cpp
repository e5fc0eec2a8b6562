// The edit-by-voice card's window where no compositor draws alpha: cut to
// the card's rounded outline, or its clear corners and margin show black.
#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Panel/FakeOverlayWindowSystem.h"
#include "ZudavavozIze/EditByVoice/QtEditByVoiceCardWindow.h"

#include <QApplication>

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

} // namespace
} // namespace quillotte
