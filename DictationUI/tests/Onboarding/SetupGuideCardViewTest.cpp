#include "DictationUI/Onboarding/SetupGuideCardView.h"

#include "DictationUI/Onboarding/SetupGuideCardLook.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

using Side = SetupGuideCardSide;
namespace Look = SetupGuideCardLook;
constexpr const char* line = "Find Quillotte in this list and turn it on.";

TEST(SetupGuideCardView, TheArrowPointsAtTheWindowOnEitherSide) {
    testing::ensureApplication();
    for (const auto side : {Side::right, Side::left}) {
        SCOPED_TRACE(caseName(side));
        SetupGuideCardView card({side, line});
        EXPECT_EQ(card.sizeHint(), QSize(312, 118));
        EXPECT_EQ(card.accessibleName().toStdString(), line);
        QImage image(card.sizeHint(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        card.resize(card.sizeHint());
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The arrow's orange on the edge that faces the window, the dark card beside it.
        const int arrowX = side == Side::right ? 22 + 8 : 312 - 22 - 8;
        const QColor arrow = image.pixelColor(arrowX, 59);
        EXPECT_GT(arrow.red(), 200);
        EXPECT_GT(arrow.green(), 90);
        EXPECT_LT(arrow.blue(), 60);
        EXPECT_LT(image.pixelColor(156, 30).red(), 80);
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
            if (side == Side::right) image.save(QString::fromUtf8(dir) + "/onboarding-guide-card.png");
    }
}

TEST(SetupGuideCardView, ANewStateChangesTheLineAndTheShapeIsTheCardWithoutItsMargin) {
    testing::ensureApplication();
    SetupGuideCardView view({Side::right, line});
    view.setState({Side::left, "Do what this page says, and Quillotte moves on by itself."});
    EXPECT_EQ(view.message().toStdString(), "Do what this page says, and Quillotte moves on by itself.");
    EXPECT_EQ(view.accessibleName(), view.message());
    for (const auto side : {Side::right, Side::left}) {
        SCOPED_TRACE(caseName(side));
        view.setState({side, line});
        // Its window shape is the card and its arrow, without the shadow's margin.
        const QRect shape = view.shape().boundingRect();
        EXPECT_GE(shape.left(), int(Look::margin) - 1);
        EXPECT_LE(shape.right(), int(Look::margin + Look::cardSize.width) + 1);
        EXPECT_LT(shape.height(), int(Look::cardSize.height) + 2);
    }
}

} // namespace
} // namespace quillotte
