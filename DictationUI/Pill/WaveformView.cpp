/*
 * Paints the frame it was last given as rounded bars and repaints them from a ticker. setFrame
 * stores the inputs together with the moment the current work began. elapsed() turns that moment
 * into seconds, and paintEvent passes them to the frame, which works out the bars. setFrame,
 * showEvent and hideEvent each decide anew whether the ticker runs.
 */
#include "DictationUI/Pill/WaveformView.h"

#include "DictationUI/Kit/FrameTicker.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Pill/PillMetrics.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

WaveformView::WaveformView(QWidget* parent)
    : QWidget(parent), tint_(Qt::white), now_(steadySeconds), ticker_(new FrameTicker(this)) {
    // A drawing of the sound: what it shows is said in words beside it.
    hideFromAccessibility(*this);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(ticker_, &FrameTicker::tick, this, qOverload<>(&QWidget::update));
}

WaveformView::~WaveformView() = default;

void WaveformView::setClockForTesting(Clock clock) { now_ = std::move(clock); }

double WaveformView::elapsed() const {
    if (!workBegan_) return 0;
    // The floor keeps the sweep from getting a negative time when the clock is swapped for one
    // that reads earlier than the stored start.
    return std::max(0.0, now_() - *workBegan_);
}

bool WaveformView::clockIsRunning() const { return ticker_->isRunning(); }

void WaveformView::setFrame(const WaveformFrame& frame, QColor tint) {
    if (frame == frame_ && tint == tint_) return;
    const WaveformWork old = frame_.work;
    if (frame.work != old) {
        if (frame.work == WaveformWork::none) {
            workBegan_.reset();
        } else {
            // Coming from no work, workBegan_ is empty and elapsed() gives 0. The start is set
            // back by the carried time: at clock 100 with 0.5 carried it becomes 99.5, so
            // elapsed() reads 0.5 at once.
            const double carried = WaveformSweep::carriedElapsed(elapsed(), old, frame.work);
            workBegan_ = now_() - carried;
        }
    }
    // Of the frame's fields, sizeHint() reads just these two, so other changes skip the relayout.
    // Compare before frame_ is overwritten.
    const bool resized = frame.scale != frame_.scale || frame.fillsWidth != frame_.fillsWidth;
    frame_ = frame;
    tint_ = tint;
    if (resized) updateGeometry();
    updateClock();
    update();
}

void WaveformView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (frame_.work != WaveformWork::none && !workBegan_) workBegan_ = now_();
    updateClock();
}

void WaveformView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateClock();
}

void WaveformView::updateClock() { ticker_->setRunning(frame_.animates() && isVisible()); }

QSize WaveformView::sizeHint() const {
    const double s = std::max(frame_.scale, 0.1);
    // Rounding up keeps the bars from being cut: at scale 1, 74.5 becomes 75.
    return {static_cast<int>(std::ceil(frame_.fillsWidth ? 0 : frame_.naturalWidth())),
            static_cast<int>(std::ceil(PillMetrics::waveformHeight * s))};
}

void WaveformView::paintEvent(QPaintEvent*) {
    const double s = std::max(frame_.scale, 0.1);
    // The canvas is centred; with fillsWidth it takes the width up to the
    // natural width, aligned leading.
    const double canvasWidth = frame_.fillsWidth ? std::min<double>(width(), frame_.naturalWidth()) : frame_.naturalWidth();
    const double canvasHeight = PillMetrics::waveformHeight * s;
    // In a view 100 wide, a canvas of 74.5 starts at 12.75.
    const double left = frame_.fillsWidth ? 0 : (width() - canvasWidth) / 2;
    const double top = (height() - canvasHeight) / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const WaveformBar& bar : frame_.bars(canvasWidth, canvasHeight, elapsed())) {
        QColor colour = tint_;
        // The bar's opacity multiplies the tint's own: 0.5 and 0.55 give 0.275.
        colour.setAlphaF(static_cast<float>(tint_.alphaF() * bar.opacity));
        painter.fillPath(
            RoundedShapes::continuous(QRectF(left + bar.x, top + bar.y, bar.width, bar.height), bar.cornerRadius),
            colour);
    }
}

} // namespace quillotte
