/*
 * Paints a level's tile and, as a separate widget, the burst of rays around it. The tile's state
 * picks its fill, its ink, whether a number or a check mark stands at the top, and how strongly
 * the strokes below show. The widths, opacities and spoken label come from helpers that work on
 * their arguments alone. For the burst, one amount drives opacity, scale and ray distance
 * together, and nothing is drawn at 0 or below. Both widgets fix their size in the constructor,
 * from measurements that must already be stored.
 */
#include "DictationUI/Teach/LevelTileView.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Teach/TeachColors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
constexpr double kMarkInsetX = 10;
constexpr double kMarkInsetY = 6;
// Height and gap make a step of 5 points from stroke to stroke, so five strokes take 4 * 5 + 2.2 =
// 22.2 points.
constexpr double kStrokeHeight = 2.2;
constexpr double kStrokeGap = 2.8;
} // namespace

// The strokes parameter is moved from before the body runs, so the label has to be built from
// strokes_.
LevelTileView::LevelTileView(std::int64_t number, TileState state, std::vector<LevelTileStroke> strokes, QSizeF size,
                             double radius, QWidget* parent, Reading reading)
    : QWidget(parent), number_(number), state_(state), strokes_(std::move(strokes)), size_(size), radius_(radius) {
    // Hidden before anything names it: naming may make its accessible
    // interface, which is made once.
    if (reading == Reading::hidden)
        hideFromAccessibility(*this);
    else
        setAccessibleName(QString::fromStdString(accessibilityLabel(number_, state_, strokes_)));
    setObjectName(QStringLiteral("teach.level.%1").arg(number_));
    setFixedSize(sizeHint());
}

void LevelTileView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize LevelTileView::sizeHint() const {
    // Painting uses the exact size, so the widget is rounded up: a width of 57.5 takes 58, where
    // 57 would clip the edge.
    return {static_cast<int>(std::ceil(size_.width())), static_cast<int>(std::ceil(size_.height()))};
}

std::string LevelTileView::accessibilityLabel(std::int64_t number, TileState state,
                                              const std::vector<LevelTileStroke>& strokes) {
    switch (state) {
    case TileState::locked:
        return TeachStrings::fill(Key::pathAccessibilityLocked, {number});
    case TileState::done:
        return TeachStrings::fill(Key::pathAccessibilityDone, {number});
    case TileState::current: {
        // A stroke without an outcome compares unequal to kept, so the spoken count leaves out
        // unheard strokes as well as dropped ones.
        const auto kept = std::count_if(strokes.begin(), strokes.end(),
                                        [](const LevelTileStroke& s) { return s.outcome == TeachOutcome::kept; });
        return TeachStrings::fill(Key::pathAccessibilityCurrent, {number, static_cast<std::int64_t>(kept)});
    }
    }
    return {};
}

// Maps a length of 0 to 1 onto the range from numeralSize to numeralSizeFull, then scales it by
// the tile's width against the reference width. A length of 0.5 lands halfway; zero or less gives
// the shortest stroke, and anything above 1 the longest.
double LevelTileView::strokeWidth(double length, double tileWidth) {
    using namespace PathMetrics;
    const double units =
        length > 0 ? numeralSize + (numeralSizeFull - numeralSize) * std::min(length, 1.0) : numeralSize;
    return tileWidth / PathMetrics::tileWidth * units;
}

double LevelTileView::strokeOpacity(TileState state, const std::optional<TeachOutcome>& outcome) {
    // Tested first, so a locked tile shows its strokes at one strength whatever their outcomes.
    if (state == TileState::locked) return PathMetrics::markOpacityLocked;
    if (!outcome) return PathMetrics::markOpacityUnheard;
    return *outcome == TeachOutcome::kept ? 1 : PathMetrics::markOpacityDropped;
}

double LevelTileView::inkOpacity(TileState state, bool increaseContrast) {
    if (state != TileState::locked) return 1;
    // Locked ink is softened to 0.75, except under increased contrast, where it stays at full
    // strength.
    return increaseContrast ? 1 : 0.75;
}

void LevelTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill;
    QColor ink;
    switch (state_) {
    case TileState::locked:
        fill = Painting::resolve(ColorToken::quaternaryLabel, environment_);
        // Multiplies the colour's own alpha instead of replacing it: 0.1 would become 0.035.
        fill.setAlphaF(fill.alphaF() * 0.35f);
        ink = Painting::primary(environment_, inkOpacity(state_, environment_.increaseContrast));
        break;
    case TileState::current:
        fill = Painting::resolve(ColorToken::brandFill, environment_);
        ink = Painting::resolve(ColorToken::onBrand, environment_);
        break;
    case TileState::done:
        fill = Painting::resolve(TeachColors::doneFill(), environment_);
        ink = Painting::resolve(TeachColors::doneOnBrand(), environment_);
        break;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(RoundedShapes::continuous(QRectF(QPointF(0, 0), size_), radius_));

    if (state_ == TileState::done) {
        const QSizeF symbol = SymbolImage::sizeFor(12);
        // Our symbol drawings come in one weight: the symbol font's semibold has no stand-in on this system.
        SymbolImage::paint(painter, QRectF(QPointF(kMarkInsetX, kMarkInsetY), symbol), "checkmark", ink);
    } else {
        TextStyle style;
        style.face = TextStyle::Face::serif;
        style.size = 15;
        style.weight = 500;
        style.tabularDigits = true;
        const QFont font = Painting::font(style);
        painter.setFont(font);
        painter.setPen(ink);
        // drawText() takes a baseline: the inset of 6 plus 1 plus the cap height puts the tops of
        // the digits at about 7.
        const QFontMetricsF metrics(font);
        // Noto Serif's ascent (16 points at 15) hung from the 6-point inset would set the digits into the strokes at
        // 21: their cap height stands there instead.
        painter.drawText(QPointF(kMarkInsetX, kMarkInsetY + metrics.capHeight() + 1), QString::number(number_));
    }

    // The first stroke's top follows the tile's height: a tile of half the reference height starts
    // at half the inset. Stroke thickness and spacing don't scale.
    double y = size_.height() * PathMetrics::tileTopInset / PathMetrics::tileHeight;
    painter.setPen(Qt::NoPen);
    // Paints five strokes at most; later ones are left out, and an empty list leaves just the
    // number or check mark.
    for (std::size_t i = 0; i < strokes_.size() && i < 5; ++i) {
        QColor color = ink;
        // The stroke's opacity multiplies the ink's, so on a locked tile without increased
        // contrast both reductions apply.
        color.setAlphaF(color.alphaF() * float(strokeOpacity(state_, strokes_[i].outcome)));
        painter.setBrush(color);
        const QRectF capsule(kMarkInsetX, y, strokeWidth(strokes_[i].length, size_.width()), kStrokeHeight);
        painter.drawRoundedRect(capsule, kStrokeHeight / 2, kStrokeHeight / 2);
        y += kStrokeHeight + kStrokeGap;
    }
}

CelebrationBurst::CelebrationBurst(QSizeF tile, double amount, QWidget* parent)
    : QWidget(parent), tile_(tile), amount_(amount) {
    hideFromAccessibility(*this);
    // The burst's frame is larger than the tile, and without this it would take clicks meant for
    // the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void CelebrationBurst::setAmount(double amount) {
    amount_ = amount;
    update();
}

void CelebrationBurst::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

// The 12 is rayDistance()'s 6 + 6 at amount 1, and the 10 is the length of the longer rays: a tile
// of 60 by 60 gives 60 + 44 = 104. Changing either there or in paintEvent() means changing it
// here.
QSize CelebrationBurst::sizeHint() const {
    // A widget's painting is clipped to its frame: the burst's frame holds the rays at full amount around the tile.
    const double side = std::max(tile_.width(), tile_.height()) + 2 * (12 + 10);
    return {static_cast<int>(std::ceil(side)), static_cast<int>(std::ceil(side))};
}

// Gives the distance from the centre to the middle of ray i, before the painter's scale. Even rays
// go by the tile's height, odd ones by its width: for a height of 50, an even ray moves from 25 +
// 6 = 31 at amount 0 to 37 at amount 1.
double CelebrationBurst::rayDistance(int i, QSizeF tile, double amount) {
    const double base = i % 2 == 0 ? tile.height() : tile.width();
    return base * 0.5 + 6 + amount * 6;
}

void CelebrationBurst::paintEvent(QPaintEvent*) {
    if (amount_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Opacity stops at 1, while scale and distance go on growing with an amount above it.
    painter.setOpacity(std::min(amount_, 1.0));
    painter.translate(width() / 2.0, height() / 2.0);
    // Applied after the move to the centre, so the burst grows from there: amount 0.5 gives a
    // scale of 0.8.
    const double scale = 0.6 + 0.4 * amount_;
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        const bool even = i % 2 == 0;
        const double length = even ? 10 : 6;
        // Saving and restoring undoes each ray's turn; otherwise the angles would add up to 0, 45,
        // 135 and so on.
        painter.save();
        painter.rotate(i * 45.0);
        painter.setBrush(even ? Painting::resolve(TeachColors::doneGraphic(), environment_)
                              : Painting::resolve(ColorToken::brandGraphic, environment_));
        const double d = rayDistance(i, tile_, amount_);
        // Negative y points outwards from the centre at each turn. With d at 37 and a length of 10
        // the ray runs from 32 to 42, and the radius of half its width rounds the ends.
        painter.drawRoundedRect(QRectF(-1.5, -d - length / 2, 3, length), 1.5, 1.5);
        painter.restore();
    }
}

} // namespace quillotte
