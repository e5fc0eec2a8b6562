#include "DictationUI/Charts/WeekRingStripView.h"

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

namespace quillotte {

namespace {
QFont letterFont(bool bold) { return Fonts::systemFont(WeekRingStripModel::letterSize, bold ? QFont::Bold : QFont::Normal); }
double letterHeight() { return QFontMetricsF(letterFont(false)).height(); }
} // namespace

class WeekRingStripView::Cell final : public QWidget {
public:
    Cell(WeekRingStripView* owner, std::size_t index) : QWidget(owner), owner_(owner), index_(index) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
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
            RingPainter::arc(painter, frame, ring.lineWidth, tint, owner_->shownArcEnd(static_cast<int>(index_)));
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
        painter.drawText(QPointF((width() - metrics.horizontalAdvance(text)) / 2,
                                 frame.bottom() + strokeRoom + WeekRingStripModel::cellSpacing + metrics.ascent()),
                         text);
    }

private:
    WeekRingStripView* owner_;
    std::size_t index_;
};

WeekRingStripView::WeekRingStripView(std::vector<WeekStripDay> days, DynamicColor tint, DynamicColor track,
                                     double ringSize, FutureStyle futureStyle,
                                     std::function<std::string(const WeekStripDay&)> label,
                                     std::optional<std::string> onceKey, QWidget* parent)
    : QWidget(parent), tint_(tint), track_(track), ringSize_(ringSize), futureStyle_(futureStyle),
      label_(std::move(label)), onceKey_(std::move(onceKey)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setDays(std::move(days));
}

WeekRingStripView::~WeekRingStripView() = default;

bool WeekRingStripView::onceKeyPlayed() const { return onceKey_ && MotionOnce::hasPlayed(*onceKey_); }

WeekRingStripModel::Ring WeekRingStripView::ringOf(int index) const {
    return WeekRingStripModel::ring(days_[static_cast<std::size_t>(index)], ringSize_, futureStyle_, hasDrawn_,
                                    onceKey_.has_value(), onceKeyPlayed(), environment_.reduceMotion);
}

void WeekRingStripView::setDays(std::vector<WeekStripDay> days) {
    days_ = std::move(days);
    rebuild();
}

void WeekRingStripView::rebuild() {
    while (cells_.size() > days_.size()) {
        delete cells_.back();
        cells_.pop_back();
    }
    while (cells_.size() < days_.size()) {
        auto* cell = new Cell(this, cells_.size());
        cell->show();
        cells_.push_back(cell);
    }
    while (arcs_.size() < days_.size()) {
        auto arc = std::make_unique<AnimatedValue>(ringOf(static_cast<int>(arcs_.size())).arcEnd);
        connect(arc.get(), &AnimatedValue::changed, this, [this] {
            for (Cell* c : cells_) c->update();
        });
        arcs_.push_back(std::move(arc));
    }
    arcs_.resize(days_.size());
    for (std::size_t i = 0; i < days_.size(); ++i) {
        cells_[i]->setAccessibleName(label_ ? QString::fromStdString(label_(days_[i])) : QString());
        // A later change of a day's fraction springs without delay.
        const double target = ringOf(static_cast<int>(i)).arcEnd;
        if (environment_.reduceMotion) arcs_[i]->set(target);
        else arcs_[i]->animateTo(target, PillMotion::gentleSpring);
        cells_[i]->update();
    }
    resizeEvent(nullptr);
    updateGeometry();
}

void WeekRingStripView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (hasDrawn_) return;
    if (onceKey_) MotionOnce::markPlayed(*onceKey_);
    hasDrawn_ = true;
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const double target = ringOf(static_cast<int>(i)).arcEnd;
        const auto animation = PillMotion::stagger(static_cast<int>(i), environment_.reduceMotion);
        if (animation) arcs_[i]->animateTo(target, *animation);
        else arcs_[i]->set(target);
    }
}

double WeekRingStripView::shownArcEnd(int index) const { return arcs_[static_cast<std::size_t>(index)]->value(); }

QRectF WeekRingStripView::ringFrame(int index) const {
    const Cell* c = cells_[static_cast<std::size_t>(index)];
    return c->ringFrame().translated(c->pos());
}

QWidget* WeekRingStripView::cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }

void WeekRingStripView::finishAnimations() {
    for (auto& arc : arcs_) arc->finish();
}

void WeekRingStripView::showAppeared() {
    if (onceKey_) MotionOnce::markPlayed(*onceKey_);
    hasDrawn_ = true;
    for (std::size_t i = 0; i < arcs_.size(); ++i) arcs_[i]->set(ringOf(static_cast<int>(i)).arcEnd);
    for (Cell* c : cells_) c->update();
}

void WeekRingStripView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    for (Cell* c : cells_) c->update();
}

QSize WeekRingStripView::sizeHint() const {
    const double h = strokeRoom + ringSize_ + strokeRoom + WeekRingStripModel::cellSpacing + letterHeight();
    const double w = static_cast<double>(days_.size()) * (ringSize_ + 2 * strokeRoom + 8);
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

void WeekRingStripView::resizeEvent(QResizeEvent*) {
    // The cells share the width equally, with no spacing between them.
    const double n = static_cast<double>(cells_.size());
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const double x0 = std::round(static_cast<double>(i) * width() / n);
        const double x1 = std::round(static_cast<double>(i + 1) * width() / n);
        cells_[i]->setGeometry(static_cast<int>(x0), 0, static_cast<int>(x1 - x0), height());
    }
}

} // namespace quillotte
