// The milestone moment's beats (the wait, the draw-on, the second bounce of
// a large milestone, the reduced and the frozen forms) and the mark drawn
// offscreen at moments along them.
#include "DictationUI/Insights/MilestoneMomentBanner.h"
#include "DictationUI/Insights/MilestoneMomentBeats.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Kind = Milestone::Kind;

// Each row is checked at chosen times on its timeline, counted in seconds from the moment's start.
// The rows fix how the two flags differ: a frozen moment loses the wait and the bounce but keeps
// the draw curve of its size, while reduced motion also swaps that curve for a 0.2 s ease and
// clears drawsOn.
TEST(MilestoneMomentBeats, WaitDrawAndBounceByMilestoneAndMotion) {
    struct Row {
        const char* name;
        Milestone milestone;
        bool reduceMotion;
        bool frozen;
        double drawStart;
        Animation draw;
        // Counted from the start of the moment, not of the draw: 0.25 wait + 1.1 draw + 0.42 pause
        // = 1.77 s. Empty means that no bounce may happen.
        std::optional<double> bounceStart;
    };
    // clang-format off
    const Row rows[] = {
        {"streak30",        {Kind::streak, 30},      false, false, 0.25, Animation::easeOut(1.1),   0.25 + 1.1 + 0.42},
        {"streak14",        {Kind::streak, 14},      false, false, 0.25, Animation::easeOut(0.7),   std::nullopt},
        {"words100000",     {Kind::words, 100000},   false, false, 0.25, Animation::easeOut(1.1),   0.25 + 1.1 + 0.42},
        {"words10000",      {Kind::words, 10000},    false, false, 0.25, Animation::easeOut(0.7),   std::nullopt},
        {"streak30Reduced", {Kind::streak, 30},      true,  false, 0,    Animation::easeInOut(0.2), std::nullopt},
        {"streak30Frozen",  {Kind::streak, 30},      false, true,  0,    Animation::easeOut(1.1),   std::nullopt},
        {"streak14Frozen",  {Kind::streak, 14},      false, true,  0,    Animation::easeOut(0.7),   std::nullopt},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto beats = MilestoneMomentBeats::make(row.milestone, row.reduceMotion, row.frozen);
        EXPECT_DOUBLE_EQ(beats.drawStart, row.drawStart);
        EXPECT_EQ(beats.draw, row.draw);
        EXPECT_EQ(beats.drawsOn, !row.reduceMotion);
        // Has to stop the test on a mismatch, because the optional is dereferenced just below.
        ASSERT_EQ(beats.bounceStart.has_value(), row.bounceStart.has_value());
        if (row.bounceStart) {
            EXPECT_NEAR(*beats.bounceStart, *row.bounceStart, 1e-9);
        }
        // Nothing shows before the draw begins; all of it once it is over.
        if (row.drawStart > 0) {
            // Rows that start at 0 skip this, since the sample would fall at a negative time.
            EXPECT_FALSE(beats.isDrawn(row.drawStart - 0.01));
            EXPECT_EQ(beats.drawnProgress(row.drawStart - 0.01), 0);
        }
        // The start itself already counts as drawn: the bound is inclusive.
        EXPECT_TRUE(beats.isDrawn(row.drawStart));
        // For streak30 the draw is over at 0.25 + 1.1 = 1.35 s and is sampled at 1.25 s. The 0.1 s
        // step back must stay below the shortest draw, the reduced one of 0.2 s, or the sample
        // would no longer lie inside it.
        const double over = row.drawStart + row.draw.duration;
        EXPECT_GT(beats.drawnProgress(over - 0.1), 0);
        EXPECT_LT(beats.drawnProgress(over - 0.1), 1);
        EXPECT_EQ(beats.drawnProgress(over), 1);
        // The one bounce, and the symbol at rest again after it.
        const double late = beats.end() + 1;
        // secondBeat is a count that stays at 1 once the bounce has begun, whereas the scale has
        // to come back to exactly 1.
        EXPECT_EQ(beats.secondBeat(late), row.bounceStart ? 1 : 0);
        EXPECT_EQ(beats.symbolScale(late), 1);
        if (row.bounceStart) {
            EXPECT_EQ(beats.secondBeat(*row.bounceStart - 0.01), 0);
            EXPECT_GT(beats.symbolScale(*row.bounceStart + MilestoneMomentBeats::bounceDuration / 2), 1.1);
        }
    }
    // The second beat comes about 1.52 s after the draw began.
    const auto large = MilestoneMomentBeats::make({Kind::streak, 60}, false, false);
    // A streak of 60 is in no row above, so this also shows that 30 is not the only streak with
    // the long draw and the bounce: 1.1 + 0.42 = 1.52.
    EXPECT_NEAR(*large.bounceStart - large.drawStart, 1.52, 1e-9);
}

// The pixels of the mark's ink (the brand colour at full strength, not the
// faint disc): how many, and the rightmost column that has one.
struct Ink {
    int count = 0;
    // Stays -1 when no pixel counts as ink, which is left of every real column.
    int rightmost = -1;
};
Ink inkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Coordinates here are pixels of the image, so counts and columns grow with its pixel
            // density.
            const QColor c = image.pixelColor(x, y);
            // The disc is the brand colour at 0.14 over grey; the symbol is saturated.
            if (c.saturationF() > 0.5 && c.valueF() > 0.3) {
                ++ink.count;
                ink.rightmost = std::max(ink.rightmost, x);
            }
        }
    return ink;
}

// The mark is sought to 0.2, 1.35, 0.5 and 1.97 s, so a seek must also work backwards. The
// finished symbol is rendered before the partial one to give the later comparisons their
// reference.
TEST(MilestoneMomentMark, TheSymbolDrawsOnFromItsLeadingEdgeAfterTheWait) {
    testing::ensureApplication();
    MilestoneMomentMark mark(Milestone{Kind::streak, 30}, {});
    EXPECT_EQ(mark.symbolName(), "flame.fill");
    mark.seekForTesting(0.2);
    EXPECT_FALSE(mark.isDrawn());
    EXPECT_EQ(inkOf(testing::renderOverDesktop(mark)).count, 0) << "only the disc during the wait";
    // The draw has just ended and the bounce is still 0.42 s away, so the symbol is complete and
    // at its resting size. A sample during the bounce would move the rightmost column.
    mark.seekForTesting(0.25 + 1.1);
    const Ink whole = inkOf(testing::renderOverDesktop(mark));
    // Without a real symbol here the comparisons below would say nothing, so the test ends.
    ASSERT_GT(whole.count, 20);
    mark.seekForTesting(0.25 + 0.25);
    EXPECT_TRUE(mark.isDrawn());
    const Ink partly = inkOf(testing::renderOverDesktop(mark));
    EXPECT_GT(partly.count, 0);
    EXPECT_LT(partly.count, whole.count);
    // A smaller count could also come from a fade. Only a right edge that lags behind the finished
    // one shows that the symbol grows from the left.
    EXPECT_LT(partly.rightmost, whole.rightmost - 2) << "drawn on from the leading edge";
    EXPECT_EQ(mark.secondBeat(), 0);
    // This is 1.97 s, 0.2 s after the bounce began at 1.77 s.
    mark.seekForTesting(0.25 + 1.1 + 0.42 + 0.2);
    EXPECT_EQ(mark.secondBeat(), 1);
    EXPECT_GT(mark.symbolScale(), 1);
}

TEST(MilestoneMomentMark, UnderReduceMotionTheSymbolFadesInAtOnceWithoutABounce) {
    testing::ensureApplication();
    ViewEnvironment calm;
    calm.reduceMotion = true;
    // 100000 words is a milestone that bounces under normal motion, so the missing bounce below is
    // due to the flag and not to the size.
    MilestoneMomentMark mark(Milestone{Kind::words, 100000}, calm);
    EXPECT_EQ(mark.symbolName(), "text.word.spacing");
    // Halfway through the 0.2 s fade, and earlier than the usual 0.25 s wait would allow anything
    // to show.
    mark.seekForTesting(0.1);
    EXPECT_TRUE(mark.isDrawn()) << "no wait";
    EXPECT_GT(mark.drawnProgress(), 0);
    EXPECT_LT(mark.drawnProgress(), 1);
    const Ink fading = inkOf(testing::renderOverDesktop(mark));
    mark.seekForTesting(5);
    const Ink whole = inkOf(testing::renderOverDesktop(mark));
    // One column of slack, as a faint edge pixel can miss the ink thresholds. If nothing at all
    // counted as ink, rightmost would be -1 and this would fail.
    EXPECT_GE(fading.rightmost, whole.rightmost - 1) << "the whole symbol, fainter: a fade, not a draw-on";
    EXPECT_EQ(mark.drawnProgress(), 1);
    EXPECT_EQ(mark.secondBeat(), 0);
    EXPECT_EQ(mark.symbolScale(), 1);
}

// The banner's title and sentence are read as one element that holds
// both, never as two texts of their own.
TEST(MilestoneMomentBanner, ItsTitleAndSentenceAreReadAsOneElement) {
    testing::ensureApplication();
    ViewEnvironment e;
    e.locale = "en_US";
    MilestoneMomentBanner banner(
        Milestone{Kind::streak, 30}, [] {}, [] {}, e);
    banner.resize(640, banner.sizeHint().height());
    banner.show();
    QApplication::processEvents();
    QString title, sentence;
    QWidget* column = nullptr;
    // The first block with text becomes the title and later ones overwrite the sentence, so this
    // relies on the title being found first.
    for (QWidget* child : banner.findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(child)) {
            (title.isEmpty() ? title : sentence) = block->text();
            column = child->parentWidget();
        }
    // The sentence is filled only after the title, so this one check proves that both were found.
    ASSERT_FALSE(sentence.isEmpty());
    ASSERT_TRUE(column);
    const std::vector<QObject*> elements = testing::accessibleElements(&banner);
    for (QObject* element : elements)
        EXPECT_FALSE(dynamic_cast<TextBlock*>(element)) << static_cast<TextBlock*>(element)->text().toStdString();
    ASSERT_NE(std::find(elements.begin(), elements.end(), column), elements.end());
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(column);
    ASSERT_TRUE(read);
    // With no children, a screen reader cannot step into the two blocks and read them again.
    EXPECT_EQ(read->childCount(), 0);
    EXPECT_EQ(read->role(), QAccessible::StaticText);
    EXPECT_EQ(read->text(QAccessible::Name), title + ". " + sentence);
}

// The banner's ground and its border just inside it take the shared
// 10-point continuous corners, not circular ones of the same size.
TEST(MilestoneMomentBanner, ItsGroundAndBorderAreTheSharedContinuousShape) {
    testing::ensureApplication();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        ViewEnvironment e;
        e.locale = "en_US";
        e.colorScheme = scheme;
        MilestoneMomentBanner banner(
            Milestone{Kind::words, 10000}, [] {}, [] {}, e);
        banner.resize(640, banner.sizeHint().height());
        banner.show();
        QApplication::processEvents();
        const QRectF bounds(banner.rect());
        QColor outline = Painting::resolve(ColorToken::brandGraphic, e);
        outline.setAlphaF(0.35f);
        // Paints the reference for a given corner shape. The border path is inset by half a point
        // so that its 1-point pen stays inside the bounds: at a width of 640 the path runs from
        // 0.5 to 639.5 and the stroke from 0 to 640. The outline is translucent, so it has to be
        // painted after the fill.
        const auto expected = [&](const std::function<QPainterPath(const QRectF&)>& shape) {
            return testing::paintedImage(banner.size(), [&](QPainter& p) {
                p.fillPath(shape(bounds), Painting::resolve(ColorToken::quinaryFill, e));
                p.setPen(QPen(outline, 1));
                p.drawPath(shape(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
            });
        };
        const QImage shared = expected(RoundedShapes::continuous10);
        const QImage circular = expected([](const QRectF& r) {
            QPainterPath path;
            path.addRoundedRect(r, 10, 10);
            return path;
        });
        // If both shapes gave the same pixels, a match below could not tell which corners the
        // banner uses.
        ASSERT_NE(shared, circular);
        // Images are compared pixel by pixel, so the colours, the inset and the order of painting
        // must all agree with the reference.
        EXPECT_EQ(testing::renderOwnPaint(banner), shared);
    }
}

} // namespace
} // namespace quillotte
