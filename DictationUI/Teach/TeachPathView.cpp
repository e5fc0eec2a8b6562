/*
 * Shows the levels as a winding column of tiles and tells the host about presses and about the row
 * to scroll to. Tiles, chapter bands and guides are child widgets that rebuild makes and
 * placeChildren positions, while the connecting lines and the passed-over words are painted on the
 * view itself. Both take their heights from rowTop and their sideways shift from offset, which
 * keeps lines and tiles together. The children are made from the levels and the text size, so a
 * change of either has to go through rebuild.
 */
#include "DictationUI/Teach/TeachPathView.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Teach/TeachColors.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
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
        // The tile covers the whole button, so without this it would take the presses meant for
        // the button under it.
        tile_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(tile_->size());
        setEnabled(level.state != TileState::locked);
        setObjectName(QStringLiteral("teach.level.%1").arg(level.number));
        const Key passedOver =
            level.isWrittenFromMisses ? Key::pathAccessibilityPassedOverMisses : Key::pathAccessibilityPassedOver;
        // A passed-over level gets its own spoken name in place of the one its tile would give.
        setAccessibleName(level.isPassedOver ? QString::fromStdString(TeachStrings::format(passedOver, {level.number}))
                                             : tile_->accessibleName());
        if (level.state == TileState::done)
            setAccessibleDescription(QString::fromStdString(TeachStrings::text(Key::pathAccessibilityDoneHint)));
    }
    LevelTileView* tile() const { return tile_; }

protected:
    // QAbstractButton leaves painting to its subclass; the child tile does the drawing, so nothing
    // is painted here.
    void paintEvent(QPaintEvent*) override {}

private:
    LevelTileView* tile_;
};

// The chapter's title above its first level, with a check mark once the
// chapter is done, and a rule under it: a heading for assistive technology.
class ChapterBand final : public QWidget, public EnvironmentAware {
public:
    static constexpr double ruleGap = 6;
    static constexpr double markGap = 8;

    ChapterBand(const std::string& title, bool isDone, QWidget* parent)
        : QWidget(parent), title_(QString::fromStdString(title)), isDone_(isDone) {
        setAccessibleName(title_);
        markHeading(*this);
    }
    void setEnvironment(const ViewEnvironment& environment) override {
        environment_ = environment;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TextStyle style = EditorialStyles::label(environment_);
        const QFont font = Painting::font(style);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const QSizeF symbol = SymbolImage::sizeFor(12);
        // Room for the mark is held back only when it is drawn, and the lower bound of 0 keeps a
        // very narrow band from giving a negative width.
        const double textWidth = std::max(0.0, width() - (isDone_ ? markGap + symbol.width() : 0));
        // Up to two lines, wrapped at word boundaries.
        const double tallest = 2 * metrics.lineSpacing();
        const double textHeight = std::min(
            tallest,
            metrics.boundingRect(QRectF(0, 0, textWidth, tallest), Qt::TextWordWrap | Qt::AlignLeft, title_).height());
        // Centres title, gap and rule as one block. With a title 14 high in a band of 56, the
        // block is 14 + 6 + 0.5 = 20.5 high and starts at 17.75.
        const double top = (height() - (textHeight + ruleGap + 0.5)) / 2;
        const QRectF text(0, top, textWidth, textHeight);
        painter.setPen(isDone_ ? Painting::resolve(TeachColors::doneInk(), environment_)
                               : Painting::ink(style, environment_));
        // Wrapped text is not cut at the bottom of its rectangle, so a third line would run over
        // the rule. The restore lifts the clip again before the mark and the rule, which lie
        // outside it.
        painter.save();
        painter.setClipRect(text);
        painter.drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title_);
        painter.restore();
        if (isDone_) {
            // On the first line's baseline, at the trailing edge. Our symbol drawings come in one weight: the symbol
            // font's semibold has no stand-in on this system.
            const double baseline = top + metrics.ascent();
            SymbolImage::paint(painter, QRectF(QPointF(width() - symbol.width(), baseline - symbol.height()), symbol),
                               "checkmark", Painting::resolve(TeachColors::doneGraphic(), environment_));
        }
        painter.fillRect(QRectF(0, text.bottom() + ruleGap, width(), 0.5), Painting::primary(environment_, 0.1));
    }

private:
    QString title_;
    bool isDone_;
    ViewEnvironment environment_;
};
} // namespace

TeachPathView::TeachPathView(std::vector<PathLevel> levels, double amplitude, OnOpen onOpen, QWidget* parent)
    : QWidget(parent), levels_(std::move(levels)), amplitude_(amplitude), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("teach.path"));
    rebuild();
}

TeachPathView::~TeachPathView() = default;

std::optional<PathScrollRequest> TeachPathView::focusRequest(const std::vector<PathLevel>& levels) {
    // Two passes, because a current level wins even when a done one stands later in the list.
    for (const PathLevel& level : levels)
        if (level.state == TileState::current) return PathScrollRequest{level.number, 0.5, 0.4};
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (it->state == TileState::done) return PathScrollRequest{it->number, 0.5, 0.4};
    return std::nullopt;
}

DynamicColor TeachPathView::segmentColor(TileState from, std::optional<TileState> to) {
    // An empty `to` equals no state, so both tests fail for it and the quiet colour is returned.
    if (from == TileState::done && to == TileState::done) return TeachColors::doneGraphic();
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
    // An equal list keeps the existing widgets and causes no scrolling, so a host may pass its
    // levels again freely.
    if (levels == levels_) return;
    levels_ = std::move(levels);
    rebuild();
    scrollToFocus();
}

void TeachPathView::setScrollHandler(OnScroll onScroll) { onScroll_ = std::move(onScroll); }

void TeachPathView::setEnvironment(const ViewEnvironment& environment) {
    // Compared before environment_ is overwritten. The tile size and the pitch depend on this one
    // flag, so other changes restyle the children without making them again.
    const bool resize = environment.isAccessibilityTextSize() != environment_.isAccessibilityTextSize();
    environment_ = environment;
    if (resize) rebuild();
    for (QObject* child : children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) propagateEnvironment(widget, environment_);
    }
    update();
}

double TeachPathView::rowTop(std::size_t index) const {
    const double pitch = measures(environment_.isAccessibilityTextSize()).pitch;
    double y = 0;
    // A row's own band counts towards its top, but its own pitch does not. With a pitch of 100 and
    // bands on rows 0 and 2, the tops are 56, 156 and 312.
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
    // In a view 400 wide with no offset, a tile 72 wide gives a row of 72 + 10 + 44 = 126, which
    // starts at 200 - 63 = 137. The room for the guide is counted in rows without one too, so
    // tiles keep to the same curve.
    const double x = width() / 2.0 + offset(index, amplitude_) - rowWidth / 2;
    return QRectF(QPointF(x, rowTop(index)), tile).toRect();
}

// Worked out without the rounding in tileRect, so it can lie a fraction of a pixel from the middle
// of that rectangle.
QPointF TeachPathView::tileCentre(std::size_t index) const {
    const QSizeF tile = measures(environment_.isAccessibilityTextSize()).tile;
    const double rowWidth = tile.width() + guideSpacing + guideSize;
    const double x = width() / 2.0 + offset(index, amplitude_) - rowWidth / 2;
    return {x + tile.width() / 2, rowTop(index) + tile.height() / 2};
}

QLineF TeachPathView::segmentLine(std::size_t index) const {
    const double pitch = measures(environment_.isAccessibilityTextSize()).pitch;
    const double middle = rowTop(index) + pitch / 2;
    // The line follows the middle of tile and guide together, not the middle of the tile. Nothing
    // checks here that a next row exists; paintEvent stops one row before the end.
    return {QPointF(width() / 2.0 + offset(index, amplitude_), middle),
            QPointF(width() / 2.0 + offset(index + 1, amplitude_), middle + pitch)};
}

QSize TeachPathView::sizeHint() const {
    const Measures m = measures(environment_.isAccessibilityTextSize());
    // The empty case has to be tested first, since size() - 1 would wrap round to a huge index.
    // Three rows with tops 56, 156 and 312 and a pitch of 100 give a height of 412.
    const double height = levels_.empty() ? 0 : rowTop(levels_.size() - 1) + m.pitch;
    return {static_cast<int>(2 * amplitude_ + m.tile.width() * 2 + guideSize + guideSpacing + 40),
            static_cast<int>(std::ceil(height))};
}

QSize TeachPathView::minimumSizeHint() const { return sizeHint(); }

QWidget* TeachPathView::tileButton(std::int64_t level) const {
    // Finds the tile by the object name its constructor set. Tiles that wait for deletion have
    // already left tiles_, so they are not found, and an unknown level gives null.
    for (QWidget* tile : tiles_)
        if (tile->objectName() == QStringLiteral("teach.level.%1").arg(level)) return tile;
    return nullptr;
}

void TeachPathView::rebuild() {
    // An onOpen_ handler may call setLevels, which leads here from inside a tile's own clicked
    // signal. The tile must outlive that signal, so its deletion is put off; bands and guides are
    // not part of that call and go at once.
    for (QWidget* tile : tiles_) tile->deleteLater();
    tiles_.clear();
    for (QWidget* band : bands_) delete band;
    bands_.clear();
    for (GuideView* guide : guides_) delete guide;
    guides_.clear();
    const Measures m = measures(environment_.isAccessibilityTextSize());
    for (const PathLevel& level : levels_) {
        if (level.bandTitle) {
            // Before the row in the children's order, so it is read first.
            auto* band = new ChapterBand(*level.bandTitle, level.bandIsDone, this);
            band->show();
            bands_.push_back(band);
        }
        auto* button = new TileButton(level, m.tile, this);
        // The handler captures copies, because the reference into levels_ does not outlast the
        // next setLevels.
        const std::int64_t number = level.number;
        const bool open = level.state != TileState::locked;
        connect(button, &QAbstractButton::clicked, this, [this, number, open] {
            if (open && onOpen_) onOpen_(number);
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        tiles_.push_back(button);
        // Beside every level to do now; the others keep the room empty.
        if (level.state == TileState::current) {
            auto* guide = new GuideView(guideSize, GuideExpression::rest, GuideSoundSide::trailing, std::nullopt,
                                        GuideView::defaultSeed, false, this);
            guide->show();
            guides_.push_back(guide);
        }
    }
    // The new children have not been given the view's environment yet.
    for (QObject* child : children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) propagateEnvironment(widget, environment_);
    }
    placeChildren();
    // The row count, bands or pitch may have changed, so the host's layout has to ask for the size
    // hint again.
    updateGeometry();
    update();
}

void TeachPathView::placeChildren() {
    // Guides and bands exist for some rows only, so each list has its own counter. With current
    // levels in rows 1 and 4, the second guide belongs to row 4. The conditions below must match
    // those in rebuild, or children would land beside the wrong rows.
    std::size_t guide = 0;
    std::size_t band = 0;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const QRect rect = tileRect(i);
        tiles_[i]->move(rect.topLeft());
        // QRect::right() is one less than the true edge, hence the + 1 before the spacing. The
        // guide's middle is put level with the tile's.
        if (levels_[i].state == TileState::current && guide < guides_.size())
            guides_[guide++]->move(rect.right() + 1 + int(guideSpacing), rect.center().y() - int(guideSize / 2));
        // The band fills the space that rowTop added above this row.
        if (levels_[i].bandTitle && band < bands_.size())
            bands_[band++]->setGeometry(QRectF(0, rowTop(i) - bandHeight, width(), bandHeight).toRect());
    }
}

void TeachPathView::resizeEvent(QResizeEvent*) { placeChildren(); }

void TeachPathView::showEvent(QShowEvent*) {
    // Forgetting the last request makes each showing ask for the scroll again, even when the level
    // to focus on is the same.
    lastRequest_.reset();
    scrollToFocus();
}

void TeachPathView::scrollToFocus() {
    const std::optional<PathScrollRequest> request = focusRequest(levels_);
    if (request == lastRequest_) return;
    // Remembered even when no handler is set: a handler that arrives later is first called at the
    // next showing or when the focus level changes. An empty request is remembered too, so a level
    // that comes back into focus is asked for again.
    lastRequest_ = request;
    if (!request || !onScroll_) return;
    for (std::size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].number == request->level) {
            const double pitch = measures(environment_.isAccessibilityTextSize()).pitch;
            // The rectangle is one pitch tall across the full width and leaves out a band above
            // the row.
            onScroll_(QRect(0, int(rowTop(i)), width(), int(pitch)), *request);
        }
}

void TeachPathView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The lines first: the tiles and the bands, drawn over them, stand on top.
    for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
        // The pen is made anew for each segment, as its colour depends on the states at both ends.
        QPen pen(Painting::resolve(segmentColor(levels_[i].state, levels_[i + 1].state), environment_), lineWidth,
                 Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawLine(segmentLine(i));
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
        // In a view 400 wide with a tile from 137 to 209, there is 400 - 209 - 10 = 181 on the
        // right and 127 on the left, so the word goes right. Equal room also goes right.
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
