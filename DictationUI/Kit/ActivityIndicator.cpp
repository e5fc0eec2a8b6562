/*
 * Draws a ring of spokes shaded by elapsed time, not by a count of frames, so a late frame does
 * not slow the turn. Showing the widget starts the ticker and hiding it stops it; a tick only asks
 * for a repaint, which reads the clock.
 */
#include "DictationUI/Kit/ActivityIndicator.h"

#include "DictationUI/Kit/FrameTicker.h"
#include "DictationUI/Kit/SingleElementAccessible.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace quillotte {

ActivityIndicator::ActivityIndicator(QWidget* parent) : QWidget(parent), ticker_(new FrameTicker(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    markSingleElement(*this, QAccessible::ProgressBar);
    connect(ticker_, &FrameTicker::tick, this, qOverload<>(&QWidget::update));
    clock_.start();
}

bool ActivityIndicator::isSpinning() const { return ticker_->isRunning(); }

void ActivityIndicator::showEvent(QShowEvent*) { ticker_->setRunning(true); }

void ActivityIndicator::hideEvent(QHideEvent*) { ticker_->setRunning(false); }

void ActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    // The darkest spoke goes round once a second.
    const int lead = int(clock_.elapsed() * spokes / 1000) % spokes;
    QColor ink = palette().color(QPalette::WindowText);
    const double inner = side * 0.22;
    const double outer = side * 0.46;
    for (int i = 0; i < spokes; ++i) {
        // How far the spoke trails the lead, wrapped into 0 to 7: with the lead at 1, spoke 0
        // trails by 1 and spoke 2 by 7. Alpha falls from 1.0 at the lead to 0.25 at 7.
        const int behind = (lead - i + spokes) % spokes;
        QColor shade = ink;
        shade.setAlphaF(1.0 - 0.75 * behind / double(spokes - 1));
        painter.setPen(QPen(shade, side * 0.11, Qt::SolidLine, Qt::RoundCap));
        // The quarter turn taken off puts spoke 0 at the top.
        const double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        painter.drawLine(QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                         QPointF(std::cos(angle) * outer, std::sin(angle) * outer));
    }
}

} // namespace quillotte
