/*
 * Shows one kind mark as a fixed-size widget and cross-fades when the kind changes. setKind()
 * starts the fade, each change of the animated value asks for a repaint, and paintEvent() blends
 * the previous mark with the new one. The previous kind is held only until a paint finds the fade
 * complete.
 */
#include "DictationUI/Kinds/KindMarkView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kinds/KindMarkFade.h"
#include "DictationUI/Kinds/KindMarkPainter.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"

#include <QPainter>

#include <cmath>

namespace quillotte {

KindMarkView::KindMarkView(KindMarkKind kind, double size, DynamicColor tint, QWidget* parent)
    : QWidget(parent), kind_(std::move(kind)), size_(size), tint_(tint), fade_(new AnimatedValue(1, this)) {
    // The control around the mark carries the kind's name.
    hideFromAccessibility(*this);
    // Rounded up so a fractional side is not cut off: a side of 20.5 gives a 21-pixel widget, with
    // the mark still drawn at 20.5.
    setFixedSize(static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)));
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(fade_, &AnimatedValue::changed, this, [this] { update(); });
}

KindMarkView::~KindMarkView() = default;

void KindMarkView::setKind(KindMarkKind kind) {
    if (KindMarkFade::begin(kind_, previous_, *fade_, std::move(kind), environment_.reduceMotion)) update();
}

bool KindMarkView::isEmphasized() const {
    return KindMarkPainter::isEmphasized(environment_.boldText, environment_.increaseContrast);
}

double KindMarkView::fadeProgress() const { return fade_->value(); }

void KindMarkView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // A fade under way ends at once; without a previous kind the new mark is painted at full
    // opacity.
    if (environment_.reduceMotion) {
        fade_->finish();
        previous_.reset();
    }
    update();
}

QSize KindMarkView::sizeHint() const { return size(); }

void KindMarkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    KindMarkPainter::Style style;
    style.ink = Painting::toQColor(tint_.resolve(environment_.colorScheme));
    style.background =
        Painting::toQColor(EditorialColors::color(ColorToken::windowBackground).resolve(environment_.colorScheme));
    style.emphasized = isEmphasized();
    style.rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QRectF square(0, 0, size_, size_);
    const double progress = fade_->value();
    // At progress 0.3 the old mark is drawn at opacity 0.7 and the new one over it at 0.3.
    if (previous_ && progress < 1) {
        painter.setOpacity(1 - progress);
        KindMarkPainter::paint(painter, *previous_, square, style);
    }
    painter.setOpacity(previous_ ? progress : 1);
    KindMarkPainter::paint(painter, kind_, square, style);
    if (progress >= 1) previous_.reset();
}

} // namespace quillotte
