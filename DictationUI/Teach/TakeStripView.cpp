/*
 * Draws a row of capsule bars from one Content value, which callers replace whole. The size hint
 * and the painting both read it: the count gives the width, and a non-empty set of misses raises
 * the strip from 26 to 35, which leaves room above the bars. Peaks, outcomes, misses and empty
 * takes are all looked up by the bar's index, counted from 0.
 */
#include "DictationUI/Teach/TakeStripView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillotte {

TakeStripView::TakeStripView(Content content, DynamicColor barTone, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), barTone_(barTone) {
    setObjectName(QStringLiteral("teach.session.strip"));
    setAccessibleName(QString::fromStdString(content_.label));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TakeStripView::setContent(Content content) {
    content_ = std::move(content);
    setAccessibleName(QString::fromStdString(content_.label));
    // The count changes the width and the misses change the height, so the layout has to ask for
    // the size hint again; a repaint alone would keep the old size.
    updateGeometry();
    update();
}

void TakeStripView::setBarTone(DynamicColor barTone) {
    barTone_ = barTone;
    update();
}

void TakeStripView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize TakeStripView::sizeHint() const {
    // A negative count is taken as 0. Gaps lie between bars, not after the last: 5 bars take 5
    // widths and 4 gaps of 12, and no bars take width 0.
    const double n = static_cast<double>(std::max<std::int64_t>(content_.count, 0));
    const double width = n * barWidth + std::max(n - 1, 0.0) * columnGap;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(stripHeight())};
}

double TakeStripView::barHeight(const Content& content, std::int64_t index) {
    const auto peak = content.peaks.find(index);
    const auto outcome = content.outcomes.find(index);
    // Both end checks must come before the iterators are read. The negated comparison turns away
    // NaN as well as 0. A kept take with peak 0.5 gets 16; one with peak 1.4 is capped at 26.
    if (peak == content.peaks.end() || outcome == content.outcomes.end() || outcome->second != TeachOutcome::kept ||
        !(peak->second > 0))
        return 6;
    return 6 + 20 * std::min(peak->second, 1.0);
}

void TakeStripView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double bottom = stripHeight();
    const QColor tone = Painting::resolve(barTone_, environment_);
    const QColor current = Painting::resolve(ColorToken::brandFill, environment_);
    for (std::int64_t i = 0; i < content_.count; ++i) {
        const double x = static_cast<double>(i) * (barWidth + columnGap);
        const double height = barHeight(content_, i);
        const QRectF bar(x, bottom - height, barWidth, height);
        // Capsules with continuous corners; the outline is drawn inside the bar.
        if (content_.empty.contains(i)) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(tone, 1.5));
            // Half of the 1.5 pen falls on each side of the path, hence the inset of 0.75 and the
            // equally smaller radius.
            painter.drawPath(RoundedShapes::continuous(bar.adjusted(0.75, 0.75, -0.75, -0.75), barWidth / 2 - 0.75));
        } else {
            const auto outcome = content_.outcomes.find(i);
            QColor fill = i == content_.current ? current : tone;
            // The alpha is halved on this bar's own copy of the colour, so tone stays whole for
            // the bars after it.
            if (outcome != content_.outcomes.end() && outcome->second == TeachOutcome::skipped)
                fill.setAlphaF(fill.alphaF() * 0.5f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPath(RoundedShapes::continuous(bar, barWidth / 2));
        }
        if (content_.misses.contains(i)) {
            // The pen is cleared here too, since the outline branch leaves its stroke set.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Painting::primary(environment_));
            painter.drawEllipse(QRectF(x, bottom - height - 3 - barWidth, barWidth, barWidth));
        }
    }
}

} // namespace quillotte
