#include "DictationUI/Teach/TeachPathView.h"

#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Teach/TeachColors.h"
#include "DictationUI/Teach/TeachStrings.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;

// The tile as a plain button: disabled while locked; a press opens the level.
class TileButton final : public QAbstractButton {
public:
    TileButton(const PathLevel& level, QSizeF size, QWidget* parent) : QAbstractButton(parent) {
        tile_ = new LevelTileView(level.number, level.state, level.strokes, size, 12, this);
        tile_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(tile_->size());
        setEnabled(level.state != TileState::locked);
        setObjectName(QStringLiteral("teach.level.%1").arg(level.number));
        const Key passedOver =
            level.isWrittenFromMisses ? Key::pathAccessibilityPassedOverMisses : Key::pathAccessibilityPassedOver;
        setAccessibleName(level.isPassedOver ? QString::fromStdString(TeachStrings::format(passedOver, {level.number}))
                                             : tile_->accessibleName());
        if (level.state == TileState::done)
            setAccessibleDescription(QString::fromStdString(TeachStrings::text(Key::pathAccessibilityDoneHint)));
    }
    LevelTileView* tile() const { return tile_; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    LevelTileView* tile_;
};
} // namespace

TeachPathView::TeachPathView(std::vector<PathLevel> levels, double amplitude, OnOpen onOpen, QWidget* parent)
    : QWidget(parent), levels_(std::move(levels)), amplitude_(amplitude), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("teach.path"));
    rebuild();
}

TeachPathView::~TeachPathView() = default;

std::optional<PathScrollRequest> TeachPathView::focusRequest(const std::vector<PathLevel>& levels) {
    for (const PathLevel& level : levels)
        if (level.state == TileState::current) return PathScrollRequest{level.number, 0.5, 0.4};
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (it->state == TileState::done) return PathScrollRequest{it->number, 0.5, 0.4};
    return std::nullopt;
}

DynamicColor TeachPathView::segmentColor(TileState from, std::optional<TileState> to) {
    if (from == TileState::done && to == TileState::done) return TeachColors::doneGraphic;
    if (from == TileState::done && to == TileState::current) return EditorialColors::color(ColorToken::brandGraphic);
    return EditorialColors::color(ColorToken::quaternaryLabel);
}

double TeachPathView::offset(std::size_t index, double amplitude) {
    return PathMetrics::waveOffset(static_cast<int>(index), amplitude);
}

TeachPathView::Measures TeachPathView::measures(bool accessibilitySize) {
    const PathMetrics::Size tile = PathMetrics::tileSize(accessibilitySize);
    return Measures{{tile.width, tile.height}, PathMetrics::rowHeightFor(accessibilitySize)};
}

void TeachPathView::setLevels(std::vector<PathLevel> levels) {
    if (levels == levels_) return;
    levels_ = std::move(levels);
    rebuild();
    scrollToFocus();
}

void TeachPathView::setScrollHandler(OnScroll onScroll) { onScroll_ = std::move(onScroll); }

void TeachPathView::setEnvironment(const ViewEnvironment& environment) {
    const bool resize = environment.isAccessibilityTextSize() != environment_.isAccessibilityTextSize();
    environment_ = environment;
    if (resize) rebuild();
    for (QWidget* tile : tiles_) propagateEnvironment(tile, environment_);
    if (guide_) propagateEnvironment(guide_, environment_);
    update();
}

double TeachPathView::rowTop(std::size_t index) const {
    const double pitch = measures(environment_.isAccessibilityTextSize()).pitch;
    double y = 0;
    for (std::size_t i = 0; i <= index && i < levels_.size(); ++i) {
        if (levels_[i].bandTitle) y += bandHeight;
        if (i < index) y += pitch;
    }
    return y;
}

QRect TeachPathView::tileRect(std::size_t index) const {
    const QSizeF tile = measures(environment_.isAccessibilityTextSize()).tile;
    // The tile and the guide stand as one row centred on the path's line.
    const double rowWidth = tile.width() + guideSpacing + guideSize;
    const double x = width() / 2.0 + offset(index, amplitude_) - rowWidth / 2;
    return QRectF(QPointF(x, rowTop(index)), tile).toRect();
}

QLineF TeachPathView::segmentLine(std::size_t index) const {
    const double pitch = measures(environment_.isAccessibilityTextSize()).pitch;
    const double middle = rowTop(index) + pitch / 2;
    return {QPointF(width() / 2.0 + offset(index, amplitude_), middle),
            QPointF(width() / 2.0 + offset(index + 1, amplitude_), middle + pitch)};
}

QSize TeachPathView::sizeHint() const {
    const Measures m = measures(environment_.isAccessibilityTextSize());
    const double height = levels_.empty() ? 0 : rowTop(levels_.size() - 1) + m.pitch;
    return {static_cast<int>(2 * amplitude_ + m.tile.width() * 2 + guideSize + guideSpacing + 40),
            static_cast<int>(std::ceil(height))};
}

QSize TeachPathView::minimumSizeHint() const { return sizeHint(); }

QWidget* TeachPathView::tileButton(std::int64_t level) const {
    for (QWidget* tile : tiles_)
        if (tile->objectName() == QStringLiteral("teach.level.%1").arg(level)) return tile;
    return nullptr;
}

void TeachPathView::rebuild() {
    for (QWidget* tile : tiles_) tile->deleteLater();
    tiles_.clear();
    delete guide_;
    guide_ = nullptr;
    const Measures m = measures(environment_.isAccessibilityTextSize());
    for (const PathLevel& level : levels_) {
        auto* button = new TileButton(level, m.tile, this);
        const std::int64_t number = level.number;
        const bool open = level.state != TileState::locked;
        connect(button, &QAbstractButton::clicked, this, [this, number, open] {
            if (open && onOpen_) onOpen_(number);
        });
        button->show();
        tiles_.push_back(button);
    }
    guide_ = new GuideView(guideSize, GuideExpression::rest, GuideSoundSide::trailing, std::nullopt,
                           GuideView::defaultSeed, false, this);
    for (QWidget* tile : tiles_) propagateEnvironment(tile, environment_);
    propagateEnvironment(guide_, environment_);
    placeChildren();
    updateGeometry();
    update();
}

void TeachPathView::placeChildren() {
    bool placedGuide = false;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const QRect rect = tileRect(i);
        tiles_[i]->move(rect.topLeft());
        if (!placedGuide && levels_[i].state == TileState::current && guide_) {
            guide_->move(rect.right() + 1 + int(guideSpacing), rect.center().y() - int(guideSize / 2));
            placedGuide = true;
        }
    }
    if (guide_) guide_->setVisible(placedGuide);
}

void TeachPathView::resizeEvent(QResizeEvent*) { placeChildren(); }

void TeachPathView::showEvent(QShowEvent*) {
    lastRequest_.reset();
    scrollToFocus();
}

void TeachPathView::scrollToFocus() {
    const std::optional<PathScrollRequest> request = focusRequest(levels_);
    if (request == lastRequest_) return;
    lastRequest_ = request;
    if (!request || !onScroll_) return;
    for (std::size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].number == request->level) {
            const double pitch = measures(environment_.isAccessibilityTextSize()).pitch;
            onScroll_(QRect(0, int(rowTop(i)), width(), int(pitch)), *request);
        }
}

void TeachPathView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The line first, under the tiles.
    for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
        QPen pen(Painting::resolve(segmentColor(levels_[i].state, levels_[i + 1].state), environment_), lineWidth,
                 Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawLine(segmentLine(i));
    }
    // Chapter bands above the first level of each chapter.
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (!levels_[i].bandTitle) continue;
        const double top = rowTop(i) - bandHeight;
        const QRectF band(20, top, width() - 40, bandHeight);
        TextStyle style = EditorialStyles::label(environment_);
        QColor ink = levels_[i].bandIsDone ? Painting::resolve(TeachColors::doneInk, environment_)
                                           : Painting::ink(style, environment_);
        painter.setFont(Painting::font(style));
        painter.setPen(ink);
        const QFontMetricsF metrics(painter.font());
        const double baseline = band.center().y() - 3;
        painter.drawText(QPointF(band.left(), baseline), QString::fromStdString(*levels_[i].bandTitle));
        if (levels_[i].bandIsDone) {
            const QSizeF symbol = SymbolImage::sizeFor(12);
            SymbolImage::paint(painter,
                               QRectF(QPointF(band.right() - symbol.width(), baseline - symbol.height()), symbol),
                               "checkmark", Painting::resolve(TeachColors::doneGraphic, environment_));
        }
        painter.fillRect(QRectF(band.left(), baseline + metrics.descent() + 6, band.width(), 0.5),
                         Painting::primary(environment_, 0.1));
    }
    // The word beside each tile the course passes over.
    const TextStyle quiet = EditorialStyles::caption(environment_);
    painter.setFont(Painting::font(quiet));
    painter.setPen(Painting::primary(environment_, 0.55));
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (!levels_[i].isPassedOver) continue;
        const QString passedOver = QString::fromStdString(
            TeachStrings::text(levels_[i].isWrittenFromMisses ? Key::pathPassedOverMisses : Key::pathPassedOver));
        // On the side of the tile with the more room, so that it is never cut.
        const QRectF tile = tileRect(i);
        const double right = width() - tile.right() - guideSpacing;
        const double left = tile.left() - guideSpacing;
        // Wrapped rather than cut where one line does not fit beside the tile.
        if (right >= left)
            painter.drawText(QRectF(tile.right() + guideSpacing, tile.top(), right, tile.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, passedOver);
        else
            painter.drawText(QRectF(0, tile.top(), left, tile.height()),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, passedOver);
    }
}

} // namespace quillotte
