/*
 * Shows the week as a row of child widgets, one cell per day, each painting its ring and letter
 * from the strip's own days, colours and environment. The model decides where an arc should end,
 * and the cell's animated value holds where it is now, so a paint in mid-animation shows the
 * moving value. `setDays` matches old cells to the new days by date, and the first show event
 * sends the arcs to their targets. A cell finds its day by index, so the cells and the days must
 * stay in the same order and number.
 */
#include "DictationUI/Charts/WeekRingStripView.h"

#include "DictationUI/Charts/GoalRingModel.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RingPainter.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/MotionOnce.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <map>

namespace quillotte {

namespace {
QFont letterFont(bool bold) { return Fonts::systemFont(WeekRingStripModel::letterSize, bold ? QFont::Bold : QFont::Normal); }
// Measured in the regular face whichever day is bold, so the strip's height does not depend on
// where today stands.
double letterHeight() { return QFontMetricsF(letterFont(false)).height(); }
} // namespace

// A child of the strip that reads the strip's private state through `owner_` when it paints. The
// strip is its Qt parent, so `owner_` outlives it. `index_` is the day's present place and may
// change; `key_` is the date and stays for the cell's life.
class WeekRingStripView::Cell final : public QWidget {
public:
    Cell(WeekRingStripView* owner, std::size_t index, std::string key, double arcEnd)
        : QWidget(owner), owner_(owner), index_(index), key_(std::move(key)), arc_(new AnimatedValue(arcEnd, this)) {
        setAttribute(Qt::WA_TranslucentBackground);
        connect(arc_, &AnimatedValue::changed, this, [this] { update(); });
    }
    const std::string& key() const { return key_; }
    void setIndex(std::size_t index) { index_ = index; }
    AnimatedValue& arc() const { return *arc_; }
    // In the cell's own coordinates: a 28 point ring in a cell 48 wide starts at x = 10, y = 2.
    // The strip's `ringFrame(int)` adds the cell's position.
    QRectF ringFrame() const {
        return {(width() - owner_->ringSize_) / 2, strokeRoom, owner_->ringSize_, owner_->ringSize_};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment& env = owner_->environment_;
        const WeekStripDay& day = owner_->days_[index_];
        const auto ring = owner_->ringOf(static_cast<int>(index_));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Set once before any drawing, so a future day's letter is dimmed along with its ring.
        painter.setOpacity(ring.opacity);
        const QRectF frame = ringFrame();
        const QColor tint = Painting::resolve(owner_->tint_, env);
        const QColor track = Painting::resolve(owner_->track_, env);
        switch (ring.kind) {
        case WeekRingStripModel::RingKind::dashedFuture:
            RingPainter::circle(painter, frame, ring.lineWidth, track, ring.dash);
            break;
        case WeekRingStripModel::RingKind::faintDot: {
            const double d = ring.dotDiameter;
            painter.setPen(Qt::NoPen);
            painter.setBrush(track);
            painter.drawEllipse(QRectF(frame.center().x() - d / 2, frame.center().y() - d / 2, d, d));
            break;
        }
        case WeekRingStripModel::RingKind::restDay:
            RingPainter::circle(painter, frame, ring.lineWidth, tint, ring.dash);
            break;
        case WeekRingStripModel::RingKind::progress:
            RingPainter::circle(painter, frame, ring.lineWidth, track);
            // Takes the animated value, not `ring.arcEnd`, which is the target and would make the
            // arc jump there.
            RingPainter::arc(painter, frame, ring.lineWidth, tint, arc_->value());
            if (ring.showsCheckmark) {
                const double s = ring.checkmarkSize;
                SymbolImage::paint(painter, QRectF(frame.center().x() - s / 2, frame.center().y() - s / 2, s, s),
                                   "checkmark", tint);
            }
            break;
        }
        const auto letter = WeekRingStripModel::letter(day, env.increaseContrast, Calendar::gregorian(TimeZone::current()),
                                                       env.locale);
        const QFont font = letterFont(letter.bold);
        painter.setFont(font);
        painter.setPen(Painting::primary(env, letter.opacity));
        const QFontMetricsF metrics(font);
        const QString text = QString::fromStdString(letter.text);
        // Text is placed by its baseline, so the ascent is added to put the top of the letter's
        // line `cellSpacing` under the ring.
        painter.drawText(QPointF((width() - metrics.horizontalAdvance(text)) / 2,
                                 frame.bottom() + WeekRingStripModel::cellSpacing + metrics.ascent()),
                         text);
    }

private:
    WeekRingStripView* owner_;
    std::size_t index_;
    std::string key_;
    AnimatedValue* arc_;
};

WeekRingStripView::WeekRingStripView(std::vector<WeekStripDay> days, DynamicColor tint, DynamicColor track,
                                     double ringSize, FutureStyle futureStyle,
                                     std::function<std::string(const WeekStripDay&)> label,
                                     std::optional<std::string> onceKey, QWidget* parent)
    : QWidget(parent), tint_(tint), track_(track), ringSize_(ringSize), futureStyle_(futureStyle),
      label_(std::move(label)), onceKey_(std::move(onceKey)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes last: building the cells calls `ringOf` and `label_`, which need the members set
    // above.
    setDays(std::move(days));
}

WeekRingStripView::~WeekRingStripView() = default;

// False without a once key; `ringOf` passes on separately whether there is one, and that case
// shows the arc at once.
bool WeekRingStripView::onceKeyPlayed() const { return onceKey_ && MotionOnce::hasPlayed(*onceKey_); }

WeekRingStripModel::Ring WeekRingStripView::ringOf(int index) const {
    return WeekRingStripModel::ring(days_[static_cast<std::size_t>(index)], ringSize_, futureStyle_, hasDrawn_,
                                    onceKey_.has_value(), onceKeyPlayed(), environment_.reduceMotion);
}

void WeekRingStripView::setDays(std::vector<WeekStripDay> days) {
    // From here until `rebuild` ends, a cell's index may point at another day or past the end of a
    // shorter week. Nothing in between may paint synchronously; `update()` is fine because it only
    // schedules a paint.
    days_ = std::move(days);
    rebuild();
}

void WeekRingStripView::rebuild() {
    // A day keeps its cell, and its arc, wherever it now stands; a day new
    // to the strip gets a cell of its own showing its own value.
    std::map<std::string, Cell*> previous;
    for (Cell* c : cells_) previous.emplace(c->key(), c);
    std::vector<Cell*> cells;
    cells.reserve(days_.size());
    for (std::size_t i = 0; i < days_.size(); ++i) {
        std::string key = days_[i].day.isoString();
        // While a once key has yet to play this is 0, so new cells start empty and `showEvent` has
        // something to draw in. Otherwise it is the day's fraction.
        const double target = ringOf(static_cast<int>(i)).arcEnd;
        Cell* cell = nullptr;
        if (auto kept = previous.find(key); kept != previous.end()) {
            cell = kept->second;
            // Whatever is still in the map after the loop belongs to days that have left the strip
            // and is deleted below.
            previous.erase(kept);
            cell->setIndex(i);
            // A later change of a day's fraction springs without delay.
            if (environment_.reduceMotion)
                cell->arc().set(target);
            else
                cell->arc().animateTo(target, ringDrawAnimation);
        } else {
            cell = new Cell(this, i, std::move(key), target);
            // Qt leaves a child hidden when it is added to a parent that is already visible, so it
            // has to be shown explicitly.
            cell->show();
        }
        cell->setAccessibleName(label_ ? QString::fromStdString(label_(days_[i])) : QString());
        cell->update();
        cells.push_back(cell);
    }
    for (auto& [key, gone] : previous) delete gone;
    cells_ = std::move(cells);
    // Qt sends no resize event when just the number of cells changes, so the layout is run by
    // hand. The handler does not use its event, which is why null will do.
    resizeEvent(nullptr);
    updateGeometry();
}

void WeekRingStripView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hiding and showing the strip again does not replay the drawing in.
    if (hasDrawn_) return;
    // A strip built later with the same key finds it played and starts with its arcs filled.
    if (onceKey_) MotionOnce::markPlayed(*onceKey_);
    // Set before the loop because `ringOf` reads it: with it true, the targets are the days'
    // fractions and not 0.
    hasDrawn_ = true;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const double target = ringOf(static_cast<int>(i)).arcEnd;
        // The animation depends on the cell's place in the row. When there is none, the arc takes
        // its value at once.
        const auto animation = PillMotion::stagger(static_cast<int>(i), environment_.reduceMotion);
        if (animation)
            cells_[i]->arc().animateTo(target, *animation);
        else
            cells_[i]->arc().set(target);
    }
}

// The index must lie within the present days; it is not checked here, nor in `ringOf`, `ringFrame`
// and `cell`.
double WeekRingStripView::shownArcEnd(int index) const {
    return cells_[static_cast<std::size_t>(index)]->arc().value();
}

QRectF WeekRingStripView::ringFrame(int index) const {
    const Cell* c = cells_[static_cast<std::size_t>(index)];
    return c->ringFrame().translated(c->pos());
}

QWidget* WeekRingStripView::cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }

void WeekRingStripView::finishAnimations() {
    for (Cell* c : cells_) c->arc().finish();
}

// Puts the strip in the state it has after its first showing, with no animation. As `hasDrawn_` is
// then true, a later show event leaves the arcs alone.
void WeekRingStripView::showAppeared() {
    if (onceKey_) MotionOnce::markPlayed(*onceKey_);
    hasDrawn_ = true;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        cells_[i]->arc().set(ringOf(static_cast<int>(i)).arcEnd);
        cells_[i]->update();
    }
}

// Repaints without giving the arcs new targets; colours, contrast and locale are read afresh in
// each cell's `paintEvent`.
void WeekRingStripView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    for (Cell* c : cells_) c->update();
}

QSize WeekRingStripView::sizeHint() const {
    const double h = strokeRoom + ringSize_ + WeekRingStripModel::cellSpacing + letterHeight();
    // Each day asks for its ring plus 12 points, so seven rings of 28 make 280. This is a wish, as
    // `resizeEvent` divides whatever width the strip gets.
    const double w = static_cast<double>(days_.size()) * (ringSize_ + 2 * strokeRoom + 8);
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

void WeekRingStripView::resizeEvent(QResizeEvent*) {
    // The cells share the width equally, with no spacing between them.
    const double n = static_cast<double>(cells_.size());
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // Rounds the edges and not the widths, so neighbours meet without gap or overlap and the
        // last cell ends at the full width. At a width of 100, seven cells have edges at 0, 14,
        // 29, 43 and so on. With no cells `n` is 0, but the loop does not run and nothing is
        // divided.
        const double x0 = std::round(static_cast<double>(i) * width() / n);
        const double x1 = std::round(static_cast<double>(i + 1) * width() / n);
        cells_[i]->setGeometry(static_cast<int>(x0), 0, static_cast<int>(x1 - x0), height());
    }
}

} // namespace quillotte
