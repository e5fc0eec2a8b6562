// The speed card of the insights: what it says aloud in the user's locale,
// and where its figure stands over the gauge, as drawn offscreen.
#include "DictationUI/Charts/HalfRingGauge.h"
#include "DictationUI/Insights/InsightsCards.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace quillotte {
namespace {

class SpeedCard : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }
};

// The spoken figure is grouped as the shown one is, in the same locale.
TEST_F(SpeedCard, SaysItsFigureInTheLocaleItShowsItIn) {
    // clang-format off
    const struct { const char* locale; std::optional<double> median; const char* shown; const char* spoken; } cases[] = {
        {"en_US", 1234.4,       "1,234", "Words a minute, 1,234. Faster than typing."},
        {"de_DE", 1234.4,       "1.234", "Words a minute, 1.234. Faster than typing."},
        {"en_US", std::nullopt, "\u2014", "Words a minute, \u2014. Faster than typing."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ViewEnvironment e;
        e.locale = c.locale;
        std::unique_ptr<QWidget> card(InsightsCards::speedCard(c.median, 40, "Faster than typing.", e));
        auto* figure = dynamic_cast<TextBlock*>(card->findChild<QWidget*>("speedFigure"));
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(card->accessibleName(), QString::fromUtf8(c.spoken));
    }
}

// The lowest row of the block's drawing that is not its background.
int lowestInkRow(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 96 ||
                std::abs(qAlpha(image.pixel(x, y)) - qAlpha(background)) > 96)
                return y;
    return -1;
}

// The first text block below the card that shows `text`.
TextBlock* blockShowing(QWidget* card, const QString& text) {
    for (QWidget* child : card->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(child); block && block->text() == text) return block;
    return nullptr;
}

// The stat cards' labels may take two lines: in a card too narrow for one,
// "Words a minute" wraps whole onto a second line, at its own size, and the
// card makes room for both (it used to be shrunk and cut on one line).
TEST_F(SpeedCard, ItsLabelWrapsOntoASecondLineInANarrowCard) {
    ViewEnvironment e;
    e.locale = "en_US";
    // The largest desktop text: the label is wider than the gauge above it.
    e.readingScale = 1.5;
    e.dynamicTypeScale = 2;
    struct Row {
        const char* name;
        QWidget* card;
        const char* label;
    };
    const Row rows[] = {
        {"speed", InsightsCards::speedCard(142, 40, std::nullopt, e), "Words a minute"},
        {"totalWords", InsightsCards::totalWordsCard(InsightsSnapshot{}, e), "Total words dictated"},
        {"fixes", InsightsCards::fixesCard({12, 30}, e), "Fixes made"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QWidget> card(row.card);
        TextBlock* label = blockShowing(card.get(), QString::fromUtf8(row.label));
        ASSERT_TRUE(label);
        // The card's padding is 20 on each side.
        card->resize(std::max(card->minimumSizeHint().width(), int(label->idealWidth() * 0.7) + 40), 400);
        card->show();
        QApplication::processEvents();
        ASSERT_LT(label->width(), label->idealWidth() * 0.8) << "the card is not narrow enough to need two lines";
        const TextBlock::Layout layout = label->layoutFor(label->width());
        EXPECT_EQ(layout.lines.size(), 2u);
        EXPECT_FALSE(layout.truncated);
        EXPECT_EQ(layout.scale, 1);
        EXPECT_GE(label->height(), std::floor(layout.height));
        // The second line is drawn, not only laid out.
        const QImage drawn = label->grab().toImage();
        EXPECT_GT((lowestInkRow(drawn) + 1) / drawn.devicePixelRatio(), layout.lineHeight);
    }
}

// Figure and gauge stand on one bottom line, and the figure is drawn 4
// points lower than that: the digits sit 4 points below the baseline the
// layout gives them.
TEST_F(SpeedCard, TheFigureStandsFourPointsDownOverTheGauge) {
    ViewEnvironment e;
    e.locale = "en_US";
    std::unique_ptr<QWidget> card(InsightsCards::speedCard(142, 40, std::nullopt, e));
    card->resize(320, card->sizeHint().height());
    card->show();
    QApplication::processEvents();
    auto* figure = dynamic_cast<TextBlock*>(card->findChild<QWidget*>("speedFigure"));
    HalfRingGauge* gauge = nullptr;
    for (QWidget* child : card->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<HalfRingGauge*>(child)) gauge = found;
    ASSERT_TRUE(figure && gauge);
    EXPECT_EQ(figure->mapTo(card.get(), QPoint(0, figure->height())).y(),
              gauge->mapTo(card.get(), QPoint(0, gauge->height())).y());
    const QImage drawn = figure->grab().toImage();
    const double ratio = drawn.devicePixelRatio();
    const double digitsBottom = (lowestInkRow(drawn) + 1) / ratio;
    EXPECT_NEAR(digitsBottom, figure->firstBaseline() + 4, 1.0) << "baseline " << figure->firstBaseline();
}

// The total-words and fixes figures stand 34 points below the card's
// 20-point padding, and the rows under them 8 points apart.
TEST_F(SpeedCard, TheOtherFiguresStand34PointsDown) {
    ViewEnvironment e;
    e.locale = "en_US";
    InsightsSnapshot snapshot = InsightsSnapshot::empty(DayKey{2026, 3, 14});
    snapshot.totalWords = 12400;
    std::unique_ptr<QWidget> cards[] = {std::unique_ptr<QWidget>(InsightsCards::totalWordsCard(snapshot, e)),
                                        std::unique_ptr<QWidget>(InsightsCards::fixesCard(FixesMade{12, 30}, e))};
    for (auto& card : cards) {
        SCOPED_TRACE(card->objectName().toStdString());
        card->resize(320, card->sizeHint().height());
        card->show();
        QApplication::processEvents();
        std::vector<TextBlock*> blocks;
        for (QWidget* child : card->findChildren<QWidget*>())
            if (auto* block = dynamic_cast<TextBlock*>(child)) blocks.push_back(block);
        ASSERT_GE(blocks.size(), 2u);
        std::sort(blocks.begin(), blocks.end(), [&](TextBlock* a, TextBlock* b) {
            return a->mapTo(card.get(), QPoint()).y() < b->mapTo(card.get(), QPoint()).y();
        });
        EXPECT_EQ(blocks[0]->mapTo(card.get(), QPoint()).y(), 20 + 34);
        EXPECT_EQ(blocks[1]->mapTo(card.get(), QPoint()).y() - blocks[0]->mapTo(card.get(), QPoint()).y() -
                      blocks[0]->height(),
                  8);
    }
}

// Each personal best stands on its own rounded ground: filled inside, the
// corners left clear.
TEST_F(SpeedCard, EachPersonalBestStandsOnARoundedGround) {
    ViewEnvironment e;
    e.locale = "en_US";
    InsightsFacts facts = InsightsSnapshot::empty(DayKey{2026, 3, 14}).facts;
    std::unique_ptr<QWidget> bests(InsightsCards::personalBests(facts, e));
    bests->resize(480, bests->sizeHint().height());
    bests->show();
    QApplication::processEvents();
    const auto tiles = bests->findChildren<QWidget*>("bestTile");
    ASSERT_EQ(tiles.size(), 4);
    QImage drawn(tiles[0]->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    tiles[0]->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0) << "the corner is rounded off";
    EXPECT_GT(qAlpha(drawn.pixel(drawn.width() / 2, 4)), 0) << "the ground is filled";
}

// The tiles share the 10-point continuous corners with the milestone
// moment, in light and dark: not circular corners of the same size.
TEST_F(SpeedCard, APersonalBestsGroundIsTheSharedContinuousShape) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        ViewEnvironment e;
        e.locale = "en_US";
        e.colorScheme = scheme;
        InsightsFacts facts = InsightsSnapshot::empty(DayKey{2026, 3, 14}).facts;
        std::unique_ptr<QWidget> bests(InsightsCards::personalBests(facts, e));
        bests->resize(480, bests->sizeHint().height());
        bests->show();
        QApplication::processEvents();
        const auto tiles = bests->findChildren<QWidget*>("bestTile");
        ASSERT_EQ(tiles.size(), 4);
        const QColor fill = Painting::resolve(ColorToken::quinaryFill, e);
        for (QWidget* tile : tiles) {
            const QRectF bounds(tile->rect());
            const QImage shared = testing::paintedImage(
                tile->size(), [&](QPainter& p) { p.fillPath(RoundedShapes::continuous10(bounds), fill); });
            const QImage circular = testing::paintedImage(tile->size(), [&](QPainter& p) {
                QPainterPath path;
                path.addRoundedRect(bounds, 10, 10);
                p.fillPath(path, fill);
            });
            ASSERT_NE(shared, circular);
            const QImage drawn = testing::renderOwnPaint(*tile);
            EXPECT_EQ(drawn, shared);
        }
    }
}

} // namespace
} // namespace quillotte
