#include "DictationUI/Onboarding/SetupGuideCardView.h"

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Onboarding/SetupGuideCardLook.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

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

QImage rendered(SetupGuideCardView& card) {
    QImage image(card.sizeHint(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    card.resize(card.sizeHint());
    card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The bands of rows, from the top, in which the card's white text has ink.
std::vector<std::pair<int, int>> textBands(const QImage& image, Side side) {
    const int left = side == Side::right ? 22 + 12 + 18 : 22 + 18;
    const int right = left + 268 - 12 - 36;
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = 22 + 2; y < 22 + 74 - 2; ++y) {
        bool ink = false;
        for (int x = left; x < right && !ink; ++x) {
            const QColor c = image.pixelColor(x, y);
            ink = c.red() > 150 && c.green() > 150 && c.blue() > 150;
        }
        if (ink && !inBand) bands.push_back({y, y});
        if (ink) bands.back().second = y;
        inBand = ink;
    }
    return bands;
}

// 13 pixels semibold: the line runs about 253 pixels, wider than the card's
// 220, so it wraps to two lines with 4 between them.
// The ground is charcoal at 85 % over the dark material, which together let
// only a trace of what lies behind through; under Reduce Transparency it is
// solid charcoal.
TEST(SetupGuideCardView, TheGroundIsCharcoalOverTheMaterialOrSolidCharcoal) {
    testing::ensureApplication();
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce transparency" : "material");
        SetupGuideCardView card({Side::left, line});
        ViewEnvironment environment;
        environment.reduceTransparency = reduce;
        card.setEnvironment(environment);
        QImage image(card.sizeHint(), QImage::Format_ARGB32);
        // A white desktop behind, where it would show through.
        image.fill(Qt::white);
        card.resize(card.sizeHint());
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Above the text, away from the border and the arrow.
        const QColor ground = image.pixelColor(40, 28);
        const double behind = reduce ? 0 : (1 - Look::materialOpacity) * (1 - Look::charcoalOverMaterial);
        const auto expected = [&](int charcoal, int material) {
            const double over = reduce ? charcoal
                                       : charcoal * Look::charcoalOverMaterial +
                                             (1 - Look::charcoalOverMaterial) * Look::materialOpacity * material;
            return over + behind * 255;
        };
        EXPECT_NEAR(ground.red(), expected(0x24, 0x1C), 2);
        EXPECT_NEAR(ground.green(), expected(0x22, 0x1C), 2);
        EXPECT_NEAR(ground.blue(), expected(0x20, 0x1E), 2);
    }
}

TEST(SetupGuideCardView, TheLineIsSetAtThirteenPixelsAndWrapsToTwoLines) {
    testing::ensureApplication();
    for (const auto side : {Side::right, Side::left}) {
        SCOPED_TRACE(caseName(side));
        SetupGuideCardView card({side, line});
        const auto bands = textBands(rendered(card), side);
        ASSERT_EQ(bands.size(), 2u);
        // The white words of the first line, "Find … in this list and",
        // from the ascenders to the baseline: 10 pixels at 13 (7 at 9.75).
        const int firstHeight = bands[0].second - bands[0].first + 1;
        EXPECT_GE(firstHeight, 9);
        EXPECT_LE(firstHeight, 12);
        // Baseline to baseline: the font's line height (about 18) and 4.
        const int pitch = bands[1].first - bands[0].first;
        EXPECT_GE(pitch, 19);
        EXPECT_LE(pitch, 25);
    }
}

// The arrow casts a shadow of its own: beside its tip, where the card's
// shadow is the same at every height, the arrow's adds to it.
TEST(SetupGuideCardView, TheArrowCastsItsShadow) {
    testing::ensureApplication();
    for (const auto side : {Side::right, Side::left}) {
        SCOPED_TRACE(caseName(side));
        SetupGuideCardView card({side, line});
        const QImage image = rendered(card);
        // Two points outside the tip, at its height and 3 down, against a
        // height the arrow does not reach.
        const int x = side == Side::right ? 22 - 2 : 312 - 22 + 1;
        const int besideTip = qAlpha(image.pixel(x, 59 + 3));
        const int besideCard = qAlpha(image.pixel(x, 40));
        EXPECT_GT(besideTip, besideCard + 8) << besideTip << " against " << besideCard;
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
