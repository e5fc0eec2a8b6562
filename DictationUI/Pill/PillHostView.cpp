#include "DictationUI/Pill/PillHostView.h"

#include "DictationUI/Pill/PillContentView.h"
#include "DictationUI/Pill/PillHostRules.h"
#include "DictationUI/Pill/PillNoticeView.h"
#include "DictationUI/Pill/PillTextStrip.h"

#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace quillotte {

PillHostView::PillHostView(std::shared_ptr<PillModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), notice_(new PillNoticeView(this)), strip_(new PillTextStrip(this)),
      content_(new PillContentView(this)), marker_(new PillListMarker(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    notice_->hide();
    strip_->hide();
    marker_->hide();
    PillModel& m = *model_;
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
    subscriptions_.push_back(m.waveform.subscribe(content));
    subscriptions_.push_back(m.isVisible.subscribe(content));
    subscriptions_.push_back(m.showsRestingIndicator.subscribe(content));
    subscriptions_.push_back(m.isPreparing.subscribe(content));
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
            if (!(width == stored)) model_->capsuleWidth.set(width);
        },
        [this] {
            if (callbacks_.onShapeChanged) callbacks_.onShapeChanged();
        },
    });
    refreshContent();
    refreshStrip();
    refreshNotice();
    relayout();
}

PillHostView::~PillHostView() = default;

void PillHostView::setCallbacks(Callbacks callbacks) {
    callbacks_ = std::move(callbacks);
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
    PillContentInputs inputs;
    inputs.state = m.state.get();
    inputs.hint = m.hint.get();
    inputs.waveform = m.waveform.get();
    inputs.appearance = m.appearance.get();
    inputs.isVisible = m.isVisible.get();
    inputs.showsRestingIndicator = m.showsRestingIndicator.get();
    inputs.isPreparing = m.isPreparing.get();
    inputs.previewText = m.previewText.get();
    content_->setInputs(inputs);
    marker_->setVisible(PillHostRules::showsListMarker(m));
}

void PillHostView::refreshStrip() {
    const PillModel& m = *model_;
    strip_->setInputs(m.previewText.get(), m.previewIsVolatile.get(), m.appearance.get(), m.capsuleWidth.get());
}

void PillHostView::refreshNotice() {
    const std::optional<PillNotice>& notice = model_->notice.get();
    if (notice) notice_->setNotice(*notice);
    notice_->setVisible(notice.has_value());
}

QSizeF PillHostView::contentSize() const {
    const QSize contentSize = content_->sizeHint();
    double width = contentSize.width();
    double height = contentSize.height();
    if (model_->notice.get()) {
        const QSize n = notice_->sizeHint();
        width = std::max<double>(width, n.width());
        height += n.height() + noticeSpacing;
    }
    if (!strip_->isEmptyStrip() && !model_->previewText.get().empty()) {
        const QSize s = strip_->sizeHint();
        width = std::max<double>(width, s.width());
        height += s.height();
    }
    return {width + 2 * padding, height + 2 * padding};
}

QSize PillHostView::sizeHint() const {
    const QSizeF s = contentSize();
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

bool PillHostView::acceptsMouse() const { return PillHostRules::acceptsMouse(*model_); }

void PillHostView::relayout() {
    // The content is centred in the view, stacked from the bottom.
    const QSizeF wanted = contentSize();
    const double top = std::round((height() - wanted.height()) / 2) + padding;
    double y = top;
    const double centreX = width() / 2.0;
    auto place = [&](QWidget* w, QSize s) {
        w->setGeometry(static_cast<int>(std::round(centreX - s.width() / 2.0)), static_cast<int>(y), s.width(),
                       s.height());
        y += s.height();
    };
    if (model_->notice.get()) {
        place(notice_, notice_->sizeHint());
        y += noticeSpacing;
    }
    const double innerTop = y;
    const bool showsStrip = !model_->previewText.get().empty() && !strip_->isEmptyStrip();
    strip_->setVisible(showsStrip);
    if (showsStrip) place(strip_, strip_->sizeHint());
    place(content_, content_->sizeHint());
    if (marker_->isVisibleTo(this)) {
        const QSize m = marker_->sizeHint();
        marker_->setGeometry(static_cast<int>(std::round(centreX - m.width() / 2.0)),
                             static_cast<int>(innerTop - listMarkerRise), m.width(), m.height());
        marker_->raise();
    }

    // The size rule and the click pass-through are the panel's; tell it.
    if (callbacks_.onContentSize && wanted != reportedSize_) {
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
        path.addRoundedRect(r.adjusted(-1, -1, 1, 1), r.height() / 2 + 1, r.height() / 2 + 1);
    };
    const QPointF origin = content_->geometry().topLeft();
    if (content_->body() == PillContentState::Body::capsule || content_->presence() > 0) {
        capsuleOf(content_->capsuleRect().translated(origin));
    }
    if (model_->showsRestingIndicator.get()) capsuleOf(content_->restingMarkRect().translated(origin));
    for (QWidget* w : {static_cast<QWidget*>(notice_), static_cast<QWidget*>(strip_), static_cast<QWidget*>(marker_)}) {
        if (w->isVisibleTo(this)) capsuleOf(QRectF(w->geometry()));
    }
    QRegion region;
    for (const QPolygonF& polygon : path.toFillPolygons()) region += QRegion(polygon.toPolygon());
    return region;
}

void PillHostView::finishAnimations() { content_->finishAnimations(); }

void PillHostView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void PillHostView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reportedAcceptsMouse_ = !acceptsMouse();
    relayout();
}

} // namespace quillotte
