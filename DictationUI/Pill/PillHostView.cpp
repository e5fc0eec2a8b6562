/*
 * Builds the pill's content from a PillModel: notice, preview strip and capsule stacked top to
 * bottom, with a list marker over them. A model change runs a refresh that hands values to the
 * child views, then relayout, which places them and reports size, click handling and shape to the
 * owner through callbacks. A new waveform skips that path and goes straight to the capsule view.
 * Notice and strip fade with an animated value and keep their place until the fade out ends.
 */
#include "DictationUI/Pill/PillHostView.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Pill/PillContentView.h"
#include "DictationUI/Pill/PillHostRules.h"
#include "DictationUI/Pill/PillNoticeView.h"
#include "DictationUI/Pill/PillTextStrip.h"

#include <QGraphicsOpacityEffect>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace quillotte {

PillHostView::PillHostView(std::shared_ptr<PillModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), notice_(new PillNoticeView(this)), strip_(new PillTextStrip(this)),
      content_(new PillContentView(this)), marker_(new PillListMarker(this)), noticeShown_(new AnimatedValue(0, this)),
      stripShown_(new AnimatedValue(0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    for (auto [widget, value] : {std::pair<QWidget*, AnimatedValue*>{notice_, noticeShown_}, {strip_, stripShown_}}) {
        auto* effect = new QGraphicsOpacityEffect(widget);
        // Starts at 0 to match the animated value, so the first fade in begins from nothing.
        effect->setOpacity(0);
        widget->setGraphicsEffect(effect);
        connect(value, &AnimatedValue::changed, this, [this, widget, value, effect] {
            effect->setOpacity(std::clamp(value->value(), 0.0, 1.0));
            // A faded-out widget is hidden once its value has come to rest with target 0. Until
            // then it still counts in contentSize, so the relayout after hide() is what gives its
            // room back.
            if (value->target() <= 0 && !value->isAnimating() && widget->isVisibleTo(this)) {
                widget->hide();
                relayout();
            } else if (callbacks_.onShapeChanged) {
                callbacks_.onShapeChanged();
            }
        });
    }
    // Children that were not hidden explicitly answer true to isVisibleTo(this), even before the
    // host is on screen. Without these calls the empty notice and strip would take up room in the
    // first relayout.
    notice_->hide();
    strip_->hide();
    marker_->hide();
    PillModel& m = *model_;
    // The refresh comes first because relayout reads the size hints that the new inputs may
    // change.
    auto content = [this](const auto&) {
        refreshContent();
        relayout();
    };
    auto strip = [this](const auto&) {
        refreshStrip();
        relayout();
    };
    subscriptions_.push_back(m.state.subscribe(content));
    subscriptions_.push_back(m.hint.subscribe(content));
    // A new level (several a second while listening) redraws the waveform
    // alone.
    subscriptions_.push_back(m.waveform.subscribe([this](const auto& waveform) { content_->setWaveform(waveform); }));
    subscriptions_.push_back(m.isVisible.subscribe(content));
    subscriptions_.push_back(m.showsRestingIndicator.subscribe(content));
    subscriptions_.push_back(m.isPreparing.subscribe(content));
    subscriptions_.push_back(m.microphoneIsSilent.subscribe(content));
    subscriptions_.push_back(m.listIsOpen.subscribe(content));
    subscriptions_.push_back(m.onAction.subscribe(content));
    subscriptions_.push_back(m.onCancel.subscribe(content));
    subscriptions_.push_back(m.appearance.subscribe([this](const auto&) {
        refreshContent();
        refreshStrip();
        relayout();
    }));
    subscriptions_.push_back(m.previewText.subscribe([this](const auto&) {
        refreshContent();
        refreshStrip();
        relayout();
    }));
    subscriptions_.push_back(m.previewIsVolatile.subscribe(strip));
    subscriptions_.push_back(m.capsuleWidth.subscribe(strip));
    subscriptions_.push_back(m.notice.subscribe([this](const auto&) {
        refreshNotice();
        relayout();
    }));
    content_->setCallbacks({
        [this] { model_->onAction.get()(); },
        [this] { model_->onCancel.get()(); },
        [this](double width) {
            // NaN counts as different.
            const double stored = model_->capsuleWidth.get();
            // Setting the width runs the strip's subscription and with it another relayout, so an
            // equal width is dropped here to end the round trip.
            if (!(width == stored)) model_->capsuleWidth.set(width);
        },
        [this] {
            if (callbacks_.onShapeChanged) callbacks_.onShapeChanged();
        },
        [this] { relayout(); },
    });
    refreshContent();
    refreshStrip();
    refreshNotice();
    relayout();
}

PillHostView::~PillHostView() = default;

void PillHostView::setCallbacks(Callbacks callbacks) {
    callbacks_ = std::move(callbacks);
    // A default QSizeF is invalid (-1 by -1) and matches no real content size, so the relayout
    // below reports the size to the new callbacks even if it has not changed.
    reportedSize_ = QSizeF();
    relayout();
}

void PillHostView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    content_->setEnvironment(environment);
    strip_->setEnvironment(environment);
    notice_->setEnvironment(environment);
    marker_->setEnvironment(environment);
    relayout();
}

void PillHostView::refreshContent() {
    const PillModel& m = *model_;
    // The inputs are built afresh from the model on each call, latest waveform included, so it
    // does not matter which property changed.
    PillContentInputs inputs;
    inputs.state = m.state.get();
    inputs.hint = m.hint.get();
    inputs.waveform = m.waveform.get();
    inputs.appearance = m.appearance.get();
    inputs.isVisible = m.isVisible.get();
    inputs.showsRestingIndicator = m.showsRestingIndicator.get();
    inputs.isPreparing = m.isPreparing.get();
    inputs.microphoneIsSilent = m.microphoneIsSilent.get();
    content_->setInputs(inputs);
    marker_->setVisible(PillHostRules::showsListMarker(m));
}

void PillHostView::refreshStrip() {
    const PillModel& m = *model_;
    // A strip on its way out keeps its last words while it fades.
    if (m.previewText.get().empty() && strip_->isVisibleTo(this)) return;
    strip_->setInputs(m.previewText.get(), m.previewIsVolatile.get(), m.appearance.get(), m.capsuleWidth.get());
}

void PillHostView::refreshNotice() {
    const std::optional<PillNotice>& notice = model_->notice.get();
    const bool reduceMotion = environment_.reduceMotion;
    if (notice) {
        notice_->setNotice(*notice);
        // The target check catches a notice that arrives while the last one is fading out: it
        // turns the fade round. A notice that replaces one already shown or fading in just swaps
        // its content, with no new fade.
        if (!notice_->isVisibleTo(this) || noticeShown_->target() < 1) {
            notice_->show();
            noticeShown_->animateTo(1, PillMotion::appear(reduceMotion));
        }
    } else if (notice_->isVisibleTo(this) && noticeShown_->target() > 0) {
        // The old notice is left in place, so its words stay readable during the fade; the changed
        // handler hides it at the end.
        noticeShown_->animateTo(0, PillMotion::snap(reduceMotion));
    }
}

double PillHostView::noticeOpacity() const {
    return notice_->isVisibleTo(this) ? std::clamp(noticeShown_->value(), 0.0, 1.0) : 0.0;
}
double PillHostView::stripOpacity() const {
    return strip_->isVisibleTo(this) ? std::clamp(stripShown_->value(), 0.0, 1.0) : 0.0;
}

void PillHostView::finishAnimations() {
    noticeShown_->finish();
    stripShown_->finish();
    content_->finishAnimations();
}

// Widths take the largest child and heights add up. With content 200 by 40 and a visible notice
// 240 by 30, the result is 240 wide and 70 plus noticeSpacing high, before padding on both sides.
// The marker is not counted.
QSizeF PillHostView::contentSize() const {
    const QSize contentSize = content_->sizeHint();
    double width = contentSize.width();
    double height = contentSize.height();
    if (notice_->isVisibleTo(this)) {
        const QSize n = notice_->sizeHint();
        width = std::max<double>(width, n.width());
        height += n.height() + noticeSpacing;
    }
    if (strip_->isVisibleTo(this) && !strip_->isEmptyStrip()) {
        const QSize s = strip_->sizeHint();
        width = std::max<double>(width, s.width());
        height += s.height();
    }
    return {width + 2 * padding, height + 2 * padding};
}

QSize PillHostView::sizeHint() const {
    const QSizeF s = contentSize();
    // Rounded up so that a fractional size, say 100.2, asks for 101 and cuts nothing off.
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

bool PillHostView::acceptsMouse() const { return PillHostRules::acceptsMouse(*model_); }

void PillHostView::relayout() {
    // The content is centred in the view, stacked from the bottom.
    const QSizeF wanted = contentSize();
    // Half the spare height goes above the stack: in a view 200 high that wants 100, the padding
    // starts at 50.
    const double top = std::round((height() - wanted.height()) / 2) + padding;
    double y = top;
    const double centreX = width() / 2.0;
    auto place = [&](QWidget* w, QSize s) {
        w->setGeometry(static_cast<int>(std::round(centreX - s.width() / 2.0)), static_cast<int>(y), s.width(),
                       s.height());
        y += s.height();
    };
    if (notice_->isVisibleTo(this)) {
        place(notice_, notice_->sizeHint());
        y += noticeSpacing;
    }
    // Taken below the notice but before the strip, so the marker sits at the top of the strip when
    // one shows and otherwise at the top of the content.
    const double innerTop = y;
    const bool wantsStrip = !model_->previewText.get().empty() && !strip_->isEmptyStrip();
    // Words that return during a fade out find the target at 0 and send the strip back to full
    // opacity.
    if (wantsStrip && (!strip_->isVisibleTo(this) || stripShown_->target() < 1)) {
        strip_->show();
        stripShown_->animateTo(1, PillMotion::appear(environment_.reduceMotion));
    } else if (!wantsStrip && strip_->isVisibleTo(this) && stripShown_->target() > 0) {
        stripShown_->animateTo(0, PillMotion::snap(environment_.reduceMotion));
    }
    if (strip_->isVisibleTo(this)) place(strip_, strip_->sizeHint());
    place(content_, content_->sizeHint());
    if (marker_->isVisibleTo(this)) {
        const QSize m = marker_->sizeHint();
        marker_->setGeometry(static_cast<int>(std::round(centreX - m.width() / 2.0)),
                             static_cast<int>(innerTop - listMarkerRise), m.width(), m.height());
        marker_->raise();
    }

    // The size rule and the click pass-through are the panel's; tell it.
    if (callbacks_.onContentSize && wanted != reportedSize_) {
        // Stored before the call, because an owner that resizes this view from the callback comes
        // back here through resizeEvent and must find the size already reported.
        reportedSize_ = wanted;
        callbacks_.onContentSize(wanted);
    }
    acceptsMouse_ = acceptsMouse();
    if (callbacks_.onAcceptsMouseChanged && acceptsMouse_ != reportedAcceptsMouse_) {
        reportedAcceptsMouse_ = acceptsMouse_;
        callbacks_.onAcceptsMouseChanged(acceptsMouse_);
    }
    if (callbacks_.onShapeChanged) callbacks_.onShapeChanged();
    update();
}

QRegion PillHostView::drawnRegion() const {
    QPainterPath path;
    auto capsuleOf = [&path](const QRectF& r) {
        if (r.isEmpty()) return;
        // Each shape grows by one pixel a side, with the radius to match: a height of 40 gives a
        // 42 high outline with radius 21, so the ends stay fully round.
        path.addRoundedRect(r.adjusted(-1, -1, 1, 1), r.height() / 2 + 1, r.height() / 2 + 1);
    };
    const QPointF origin = content_->geometry().topLeft();
    // Presence keeps the capsule in the region while it is still on its way out, after the body
    // has changed.
    if (content_->body() == PillContentState::Body::capsule || content_->presence() > 0) {
        // The shape as drawn this frame, so an unblended window shows no
        // corner of a capsule that is not there yet.
        capsuleOf(content_->drawnCapsuleRect().translated(origin));
    }
    if (model_->showsRestingIndicator.get()) capsuleOf(content_->restingMarkRect().translated(origin));
    for (QWidget* w : {static_cast<QWidget*>(notice_), static_cast<QWidget*>(strip_), static_cast<QWidget*>(marker_)}) {
        if (w->isVisibleTo(this)) capsuleOf(QRectF(w->geometry()));
    }
    QRegion region;
    for (const QPolygonF& polygon : path.toFillPolygons()) region += QRegion(polygon.toPolygon());
    return region;
}

void PillHostView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void PillHostView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Storing the opposite of the current answer makes the relayout below report click handling on
    // each show, even when it is the same as last time.
    reportedAcceptsMouse_ = !acceptsMouse();
    relayout();
}

} // namespace quillotte
