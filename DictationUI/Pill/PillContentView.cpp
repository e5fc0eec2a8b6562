/*
 * Lays out and paints the pill: a resting mark that turns into a capsule with a symbol, waveform,
 * label, tag and action button. New inputs go through applyInputs, which asks state_ what to show,
 * starts the greeting of a finished dictation, lays out the row and starts the label's change.
 * After that the animated values drive the frames, and their changes are gathered into one queued
 * layout and repaint. The symbol, waveform and button are child widgets placed by layoutCapsule.
 * The label and tag are painted from the same measurements, so layout has to come before painting.
 */
#include "DictationUI/Pill/PillContentView.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Motion/NumericRoll.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Pill/PillSurfacePainter.h"
#include "DictationUI/Pill/PillSymbolView.h"
#include "DictationUI/Pill/PillType.h"
#include "DictationUI/Pill/WaveformView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
QFont labelFont() { return PillType::labelFont(); }
using PillType::actionFont;
using PillType::tagFont;
constexpr double tagPaddingH = 5;
constexpr double tagPaddingV = 1;
constexpr double buttonPadding = 4;
// Waiting for the greeting's first frame: the count shows 0 this long.
constexpr Animation greetingDelay = Animation::linear(0.016);

// The capsule is read by its label: the symbol and the waveform are drawn
// parts of it, not elements of their own. The toolkit lists every child
// widget, so the capsule names its readable children itself.
// The accessibility bus cannot merge a child's action into its parent, so the action button stays a child element.
class PillContentAccessible final : public QAccessibleWidget {
public:
    explicit PillContentAccessible(PillContentView* view) : QAccessibleWidget(view) {}

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QWidgetList list = children();
        // The list is built anew on each call, so an index from an earlier call may no longer
        // exist.
        if (index < 0 || index >= list.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object()) return -1;
        // An object that is not a widget casts to null, which is not in the list, so the answer is
        // -1.
        return static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // Both the count and the lookups go through this list, which keeps their indexes in step.
    // Objects that are not widgets, and child windows, are passed over along with the two drawn
    // parts.
    QWidgetList children() const {
        QWidgetList list;
        auto* view = dynamic_cast<PillContentView*>(widget());
        if (!view) return list;
        for (QObject* object : view->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || child->isWindow()) continue;
            if (child == view->symbolView() || child == view->waveformView()) continue;
            list.append(child);
        }
        return list;
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<PillContentView*>(object)) return new PillContentAccessible(view);
    // Null tells Qt that this factory does not handle the object, and the other factories are
    // asked.
    return nullptr;
}
} // namespace

PillContentView::PillContentView(QWidget* parent)
    : QWidget(parent), symbol_(new PillSymbolView(this)), waveform_(new WaveformView(this)),
      button_(new QPushButton(this)), presence_(new AnimatedValue(0, this)), rowOpacity_(new AnimatedValue(0, this)),
      labelChange_(new AnimatedValue(1, this)), width_(new AnimatedValue(PillMetrics::minimumWidth, this)),
      drop_(new AnimatedValue(0, this)), greetingWait_(new AnimatedValue(0, this)) {
    // The factory is global to the process, so the static installs it with the first view and
    // later views skip it.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)accessibleInstalled;
    setAttribute(Qt::WA_TranslucentBackground);
    button_->setFlat(true);
    button_->setFont(actionFont());
    button_->setCursor(Qt::PointingHandCursor);
    // A click on the button must not move the keyboard focus to the pill.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                                          "padding: 0px %1px; }")
                               .arg(buttonPadding));
    button_->hide();
    connect(button_, &QPushButton::clicked, this, [this] {
        if (callbacks_.onAction) callbacks_.onAction();
    });
    // Several values move in one animation frame (the width, the fades, the
    // label): the capsule is laid out, drawn and its shape told once for the
    // frame, after all of them have moved.
    for (AnimatedValue* value : {presence_, rowOpacity_, labelChange_, width_, drop_}) {
        connect(value, &AnimatedValue::changed, this, [this] {
            // The first value to move in a frame queues the work and the rest find it queued. If
            // the width, the row's opacity and the label all move, there is one layout and one
            // onShapeChanged.
            if (frameDue_) return;
            frameDue_ = true;
            // The view is the context of the queued call, so Qt drops the call if the view is
            // destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    frameDue_ = false;
                    layoutCapsule();
                    update();
                    if (callbacks_.onShapeChanged) callbacks_.onShapeChanged();
                },
                Qt::QueuedConnection);
        });
    }
    connect(width_, &AnimatedValue::changed, this, [this] {
        // The hint is rounded up to whole points, so a step from 200.2 to 200.7 leaves it at 201
        // and the owner is not told of a size change.
        const QSize wanted = sizeHint();
        if (wanted != lastHint_) {
            lastHint_ = wanted;
            updateGeometry();
            if (callbacks_.onSizeChanged) callbacks_.onSizeChanged();
        }
    });
    connect(greetingWait_, &AnimatedValue::changed, this, [this] {
        // Fires when the wait reaches its end. The pending flag keeps the reset to 0, and later
        // changes after the greeting has fired, from starting it again.
        if (greetingPending_ && greetingWait_->value() >= 1) fireGreeting();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

PillContentView::~PillContentView() = default;

void PillContentView::setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }

void PillContentView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // Passed as not the first time, so started_ stays as it is. An environment set before the
    // first inputs leaves those inputs to appear without motion.
    applyInputs(false);
}

void PillContentView::setInputs(const PillContentInputs& inputs) {
    const bool wasVisible = inputs_.isVisible;
    inputs_ = inputs;
    // Presence moves only when visibility flips after the first inputs. The first inputs set it
    // directly in applyInputs.
    if (started_ && wasVisible != inputs.isVisible) {
        const bool rm = environment_.reduceMotion;
        presence_->animateTo(inputs.isVisible ? 1 : 0, inputs.isVisible ? PillMotion::appear(rm) : PillMotion::snap(rm));
    }
    applyInputs(!started_);
}

// Brings the view in line with inputs_ and environment_. The order matters: the presentation is
// taken first, the greeting is reset before the symbol reads hasDrawnMark, and the row is laid out
// before changeLabel measures what is drawn.
void PillContentView::applyInputs(bool firstTime) {
    if (firstTime) {
        presence_->set(inputs_.isVisible ? 1 : 0);
        started_ = true;
    }
    // Comes before the check for the capsule, because PillContentState::body answers capsule only
    // when a presentation is kept.
    const bool reshown = state_.takePresentation(inputs_);
    // The row comes in with the capsule and goes with it; a new presentation
    // on a capsule that stays changes the row's parts in place.
    const bool inserted = body() == PillContentState::Body::capsule;
    if (firstTime) {
        rowOpacity_->set(inserted ? 1 : 0);
    } else if (inserted != capsuleInserted_) {
        const PillMotion::ContentTransition transition = PillMotion::contentTransition(environment_.reduceMotion);
        if (inserted) {
            // The fade in starts from 0 even if an earlier fade out was still under way. The fade
            // out below starts from wherever the opacity is.
            rowOpacity_->set(0);
            rowOpacity_->animateTo(1, transition.insertion);
        } else {
            rowOpacity_->animateTo(0, transition.removal);
        }
    }
    capsuleInserted_ = inserted;
    const std::optional<PillSymbolPlan::DoneWords> words = PillSymbolPlan::doneWords(inputs_.state);
    // From one count to another the count starts again from 0 at once.
    const bool recounts = words && greetedWords_ && words != greetedWords_;
    if (firstTime || words != greetedWords_) {
        // A wait cut short by the restart still ends in its greeting's last
        // steps, which the new greeting's first step then sets back.
        if (greetingPending_) fireGreeting();
        greetedWords_ = words;
        startGreeting();
    }
    // The kept presentation is applied also while the capsule hides, so its symbol, button and
    // name stay those of what was last shown.
    if (const auto& shown = state_.shown()) {
        const PillSymbolEffect effect = PillSymbolPlan::effect(inputs_.state, shown->symbolEffect);
        symbol_->setSymbol(shown->symbolName, effect, state_.hasDrawnMark(), environment_.reduceMotion);
        waveform_->setFrame(waveformFrame(), PillSurfacePainter::primaryInk());
        button_->setText(shown->actionTitle ? qs(*shown->actionTitle) : QString());
        setAccessibleName(qs(shown->accessibilityLabel));
    }
    // Follows the block above because a kept presentation would otherwise leave its own name on
    // the resting mark.
    if (body() == PillContentState::Body::restingMark) setAccessibleName(QStringLiteral("Quillotte is ready"));
    layoutCapsule();
    // Only a new presentation changes its label with motion here. A recount is set at once, and
    // its count up starts later in fireGreeting.
    if (reshown && !recounts)
        changeLabel(PillMotion::settle(environment_.reduceMotion));
    else
        changeLabel(std::nullopt);
    updateGeometry();
    update();
}

WaveformFrame PillContentView::waveformFrame() const {
    WaveformFrame frame;
    frame.buffer = inputs_.waveform;
    frame.isActive = inputs_.state.is<SessionState::Listening>();
    frame.work = PillContentState::workFor(inputs_.state);
    frame.reduceMotion = environment_.reduceMotion;
    return frame;
}

// The short way for new samples: only the waveform is handed a new frame, with no layout, greeting
// or label change.
void PillContentView::setWaveform(const WaveformSampleBuffer& waveform) {
    if (waveform == inputs_.waveform) return;
    inputs_.waveform = waveform;
    if (state_.shown()) waveform_->setFrame(waveformFrame(), PillSurfacePainter::primaryInk());
}

void PillContentView::startGreeting() {
    // Sets the start values in state_ first, since the drop is read from there. With words and
    // motion allowed the capsule starts 3 points low; without words the count and mark are cleared
    // and no wait is started.
    state_.beginGreeting(greetedWords_, environment_.reduceMotion);
    drop_->set(state_.arrivalDrop());
    greetingPending_ = greetedWords_.has_value();
    greetingWait_->set(0);
    if (greetingPending_) greetingWait_->animateTo(1, greetingDelay);
}

void PillContentView::fireGreeting() {
    // Cleared first, so a further change of the wait's value cannot fire the same greeting twice.
    greetingPending_ = false;
    state_.finishGreeting(greetedWords_);
    // The number rolls from 0 to the words inserted.
    layoutCapsule();
    changeLabel(PillMotion::countUp);
    if (!environment_.reduceMotion) drop_->animateTo(0, PillMotion::arrivalSpring);
    else drop_->set(0);
    if (const auto& shown = state_.shown()) {
        // Passing true tells the symbol that its mark is drawn now; applyInputs passed false while
        // the greeting was waiting.
        symbol_->setSymbol(shown->symbolName, PillSymbolPlan::effect(inputs_.state, shown->symbolEffect), true,
                           environment_.reduceMotion);
    }
}

void PillContentView::finishAnimations() {
    // Ending the greeting's wait can start the drop and the label's roll, and a layout can start a
    // new width. The second round finishes what the first one set going.
    for (int round = 0; round < 2; ++round) {
        for (AnimatedValue* value : {greetingWait_, presence_, rowOpacity_, labelChange_, width_, drop_})
            value->finish();
        symbol_->finishAnimations();
    }
    layoutCapsule();
    update();
}

void PillContentView::seekAnimationsForTesting(double seconds) {
    // The wait lasts 0.016 seconds. A seek to 0.1 ends it first, so that the drop and the count up
    // are running when they are moved to that time.
    if (greetingPending_ && seconds >= greetingDelay.totalDuration()) greetingWait_->finish();
    for (AnimatedValue* value : {presence_, rowOpacity_, labelChange_, width_, drop_}) value->seekForTesting(seconds);
    layoutCapsule();
}

// The glass shape as painted. It is the plain capsule when there is no resting mark to grow from
// or motion is reduced.
QRectF PillContentView::drawnCapsuleRect() const {
    const QRectF capsule = capsuleRect();
    if (!inputs_.showsRestingIndicator || environment_.reduceMotion) return capsule;
    // Morphing out of the resting mark: the shape between the two.
    const double p = std::clamp(presence(), 0.0, 1.0);
    const QRectF mark = restingMarkRect();
    // With a mark 40 wide, a capsule 200 wide and a presence of 0.5, the shape is 40 + 160 * 0.5 =
    // 120 wide.
    auto lerp = [p](double a, double b) { return a + (b - a) * p; };
    return {lerp(mark.left(), capsule.left()), lerp(mark.top(), capsule.top()), lerp(mark.width(), capsule.width()),
            lerp(mark.height(), capsule.height())};
}

double PillContentView::presence() const { return presence_->value(); }
double PillContentView::arrivalDrop() const { return drop_->value(); }
std::int64_t PillContentView::drawnCount() const { return state_.countedWords(); }

namespace {
QString joined(const std::vector<QString>& lines) {
    QStringList list;
    for (const QString& line : lines) list << line;
    return list.join(QLatin1Char('\n'));
}
} // namespace

// In the done state the label is built from the rolling count, while labelWidth_ was measured for
// the final count. Other states use the fit from the last layout.
PillContentView::LabelFit PillContentView::drawnFit() const {
    if (std::optional<PillSymbolPlan::DoneWords> words = PillSymbolPlan::doneWords(inputs_.state)) {
        const QString text = qs("+" + std::to_string(drawnCount()) + " " + std::string(words->unit));
        // The half point of slack keeps a text that just fits from being elided over a rounding
        // difference.
        return LabelFit{{QFontMetricsF(labelFont()).elidedText(text, Qt::ElideRight, labelWidth_ + 0.5)},
                        PillType::labelSize,
                        labelWidth_};
    }
    return labelFit_;
}

QString PillContentView::drawnLabel() const { return joined(drawnFit().lines); }

void PillContentView::changeLabel(std::optional<Animation> animation) {
    LabelFit now = drawnFit();
    // Called after many layouts that leave the label alone; an equal label must not restart or cut
    // short a change that is running.
    if (now.lines == drawnFit_.lines && now.pointSize == drawnFit_.pointSize) return;
    // Only a label that shows changes with motion; one coming in with its
    // capsule fades in with the row.
    if (animation && !drawnFit_.lines.empty() && rowOpacity_->value() > 0) {
        changingFrom_ = drawnFit_;
        // Kept for the whole change, so a switch of Reduce Motion halfway does not alter the way
        // the characters move.
        changeReduced_ = environment_.reduceMotion;
        labelChange_->set(0);
        labelChange_->animateTo(1, *animation);
    } else {
        // With no old label and the change at 1, paintLabel draws the new one directly.
        changingFrom_ = {};
        labelChange_->set(1);
    }
    drawnFit_ = std::move(now);
}

QString PillContentView::labelChangingFrom() const {
    return labelChange_->isAnimating() ? joined(changingFrom_.lines) : QString();
}

double PillContentView::labelChange() const { return std::clamp(labelChange_->value(), 0.0, 1.0); }

// The label takes one line; a message longer than the capsule's widest is
// cut at its tail (the capsule's accessibility label and the announcement
// carry it whole).
PillContentView::LabelFit PillContentView::fitLabel(const QString& text, double available) {
    LabelFit fit;
    const QFontMetricsF metrics(labelFont());
    const double natural = std::ceil(metrics.horizontalAdvance(text));
    const double width = std::max(0.0, available);
    fit.width = std::min(natural, width);
    fit.lines = {natural <= width ? text : metrics.elidedText(text, Qt::ElideRight, width)};
    return fit;
}

// Measures the row, settles the capsule's width, then places, fades and clips the child widgets.
// It runs for each animation frame, so what it starts must depend on a real change. The label and
// the tag only take up room here; paintRow draws them.
void PillContentView::layoutCapsule() {
    const std::optional<PillPresentation>& shown = state_.shown();
    // Before the first presentation there is no row to measure, and the children stay hidden.
    if (!shown) {
        symbol_->hide();
        waveform_->hide();
        button_->hide();
        return;
    }
    // The row: symbol, waveform, label, tag, button, 8 apart.
    const QSize symbolSize = symbol_->sizeHint();
    double row = symbolSize.width();
    const double waveformWidth = shown->showsWaveform ? waveform_->sizeHint().width() : 0;
    if (shown->showsWaveform) row += PillMetrics::spacing + waveformWidth;
    // The room is measured for the final count, not the one being drawn. A label rolling from "+0"
    // to "+120" thus does not widen the capsule step by step.
    std::string finalLabel = shown->label;
    if (auto words = PillSymbolPlan::doneWords(inputs_.state))
        finalLabel = "+" + std::to_string(words->count) + " " + std::string(words->unit);
    const double naturalLabel = std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(qs(finalLabel)));
    const double tagWidth =
        shown->tag ? std::ceil(QFontMetricsF(tagFont()).horizontalAdvance(qs(*shown->tag))) + 2 * tagPaddingH : 0;
    const double buttonWidth = shown->actionTitle ? button_->sizeHint().width() : 0;
    // Everything beside the label, including the gap before it. The label gets what is left of the
    // widest capsule after this and the padding on both sides.
    double others = row + PillMetrics::spacing;
    if (shown->tag) others += PillMetrics::spacing + tagWidth;
    if (shown->actionTitle) others += PillMetrics::spacing + buttonWidth;
    const double available = PillMetrics::maximumWidth - 2 * PillMetrics::horizontalPadding - others;
    if (PillSymbolPlan::doneWords(inputs_.state)) {
        // The text stays whole here and only its width is limited, because drawnFit does the
        // eliding with the count of the moment.
        labelFit_ = LabelFit{{qs(finalLabel)}, PillType::labelSize, std::max(0.0, std::min(naturalLabel, available))};
    } else {
        labelFit_ = fitLabel(qs(finalLabel), available);
    }
    labelWidth_ = labelFit_.width;
    const double natural = others + labelWidth_ + 2 * PillMetrics::horizontalPadding;
    const double capsule = std::clamp(natural, PillMetrics::minimumWidth, PillMetrics::maximumWidth);
    // The target is compared, not the animated width. Layouts during the settling therefore do not
    // restart the animation.
    if (capsule != capsuleWidth_) {
        capsuleWidth_ = capsule;
        // The wider end of the move. From 300 to 200 it is 300, so sizeHint keeps room for the old
        // width until the animation is over.
        settlingFrom_ = std::max(width_->value(), capsuleWidth_);
        width_->animateTo(capsule, PillMotion::settle(environment_.reduceMotion));
        if (state_.measureWidth(capsule) && callbacks_.onCapsuleWidth) callbacks_.onCapsuleWidth(capsule);
    }

    const QRectF r = capsuleRect();
    // The row stays while the capsule is on its way out. The small threshold stops the last trace
    // of the animation from holding it.
    const bool showsCapsule = body() == PillContentState::Body::capsule || presence() > 0.001;
    const double rowWidth = natural - 2 * PillMetrics::horizontalPadding;
    // Centred by the row's natural width, so a short row sits in the middle of a capsule held at
    // its minimum width.
    double x = r.center().x() - rowWidth / 2;
    const double mid = r.center().y();
    symbol_->setGeometry(QRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(mid - symbolSize.height() / 2.0)),
                               symbolSize.width(), symbolSize.height()));
    x += symbolSize.width() + PillMetrics::spacing;
    if (shown->showsWaveform) {
        const int h = waveform_->sizeHint().height();
        waveform_->setGeometry(QRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(mid - h / 2.0)),
                                     static_cast<int>(std::ceil(waveformWidth)), h));
        x += waveformWidth + PillMetrics::spacing;
    }
    // Steps over the painted label, and the tag below, to reach the button's place. These steps
    // have to match those in paintRow.
    x += labelWidth_ + PillMetrics::spacing;
    if (shown->tag) x += tagWidth + PillMetrics::spacing;
    if (shown->actionTitle) {
        const QSize b = button_->sizeHint();
        button_->setGeometry(QRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(mid - b.height() / 2.0)),
                                   b.width(), b.height()));
    }
    const bool contentShown = showsCapsule && rowOpacity() > 0;
    symbol_->setVisible(contentShown);
    waveform_->setVisible(contentShown && shown->showsWaveform);
    button_->setVisible(contentShown && shown->actionTitle.has_value());
    // The children fade with the painted label and are cut to the capsule's
    // shape, so no square corner or stray button shows while it widens.
    const double alpha = rowOpacity();
    const QRegion shape(capsuleOutline(r).toFillPolygon().toPolygon());
    for (QWidget* child :
         {static_cast<QWidget*>(symbol_), static_cast<QWidget*>(waveform_), static_cast<QWidget*>(button_)}) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect());
        // An effect is attached only while the row is partly transparent. The child owns it, and
        // setting a null effect deletes it.
        if (alpha < 1) {
            if (!effect) child->setGraphicsEffect(effect = new QGraphicsOpacityEffect(child));
            effect->setOpacity(alpha);
        } else if (effect) {
            child->setGraphicsEffect(nullptr);
        }
        // A child lying wholly inside the outline needs no mask. Otherwise the outline is moved
        // into the child's own coordinates, which masks are given in.
        if (shape.intersected(child->geometry()) == QRegion(child->geometry()))
            child->clearMask();
        else
            child->setMask(shape.translated(-child->pos()));
    }
}

QSize PillContentView::sizeHint() const {
    double w = std::max(state_.capsuleWidth(), state_.shown() ? capsuleWidth_ : 0.0);
    // While the capsule settles from one width to the next it is drawn at
    // every width between: the view holds the widest, so no frame is cut
    // to a square box.
    if (state_.shown() && width_->isAnimating()) w = std::max({w, width_->value(), settlingFrom_});
    return {static_cast<int>(std::ceil(w)), static_cast<int>(PillContentState::contentHeight)};
}

QRectF PillContentView::capsuleRect() const {
    const double w = width_->value();
    // The capsule's lower edge lies 22 points above the view's bottom. The drop is added because y
    // grows downwards, so at 3 points the edge is 19 above.
    const double top = height() - PillContentState::capsuleBottomInset - PillMetrics::height + drop_->value();
    return {(width() - w) / 2, top, w, PillMetrics::height};
}

QRectF PillContentView::restingMarkRect() const {
    // The mark rests on the bottom edge: in a view 66 high it spans from 58 to 66.
    return {(width() - PillContentState::markWidth) / 2, height() - PillContentState::markHeight,
            PillContentState::markWidth, PillContentState::markHeight};
}

void PillContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The capsule is centred in the view and measured from its bottom, so the children have to
    // move with the view's size.
    layoutCapsule();
}

// Paints the glass first and the row over it. The presence is clamped, since it serves as an
// opacity and a spring may run past its ends.
void PillContentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double p = std::clamp(presence(), 0.0, 1.0);
    const bool hasShown = state_.shown().has_value();
    const bool markWanted = inputs_.showsRestingIndicator;
    const bool morphs = markWanted && !environment_.reduceMotion;

    // The mark and the capsule are one glass shape that morphs between the
    // two sizes; under Reduce Motion (own identity) they cross-fade.
    auto surface = [&](const QRectF& rect, bool isMark, double opacity) {
        if (opacity <= 0) return;
        const std::string_view identity =
            isMark ? PillMetrics::surfaceIdentity(environment_.reduceMotion) : PillMetrics::capsuleIdentity;
        const PillSurfaceStyle style =
            PillSurfaceStyle::make(inputs_.appearance, identity, isMark, environment_.reduceTransparency,
                                   environment_.increaseContrast, environment_.displayScale);
        // Saved and restored around the opacity, so one surface does not fade the next.
        painter.save();
        painter.setOpacity(opacity);
        PillSurfacePainter::paintBackground(painter, rect, style);
        PillSurfacePainter::paintOverlay(painter, rect, style);
        painter.restore();
    };

    const QRectF capsule = capsuleRect();
    const QRectF mark = restingMarkRect();
    // With nothing to show or no presence left, only the resting mark can appear, and it does so
    // at full strength.
    if (!hasShown || p <= 0) {
        if (markWanted) surface(mark, true, 1);
        return;
    }
    if (morphs) {
        const QRectF rect = drawnCapsuleRect();
        // The capsule's look is painted in full and the mark's look fades out over it in the same
        // rectangle. At a presence of 0.25 the mark's look is still at 0.75.
        surface(rect, false, 1);
        if (p < 1) surface(rect, true, 1 - p);
    } else {
        // The two shapes keep their own places and sizes here, and their opacities add up to 1.
        if (markWanted) surface(mark, true, 1 - p);
        surface(capsule, false, p);
    }

    // Nothing drawn strays outside the capsule while its width settles.
    painter.setClipPath(capsuleOutline(capsule));
    if (rowOpacity() <= 0) return;
    painter.setOpacity(rowOpacity());
    paintRow(painter, capsule);
}

// Tests the rounded outline, so the corners of the capsule's rectangle do not count. It also
// requires a presentation, which the release handler relies on when it reads one.
bool PillContentView::clickIsOnCapsule(QPointF at) const {
    return body() == PillContentState::Body::capsule && state_.shown() && capsuleOutline(capsuleRect()).contains(at);
}

// A click is the primary button pressed and let go on the capsule; the
// other buttons do nothing.
void PillContentView::mousePressEvent(QMouseEvent* event) {
    pressedOnCapsule_ = event->button() == Qt::LeftButton && clickIsOnCapsule(event->position());
    // The base class ignores the press, which passes it on to the parent widget.
    if (!pressedOnCapsule_) return QWidget::mousePressEvent(event);
    event->accept();
}

void PillContentView::mouseReleaseEvent(QMouseEvent* event) {
    // Both ends have to be on the capsule. A press outside that is let go inside does nothing, and
    // neither does one that is dragged off before it is let go.
    const bool clicked = pressedOnCapsule_ && event->button() == Qt::LeftButton && clickIsOnCapsule(event->position());
    // Only the left button ends the press, so letting go of another button in between does not
    // lose it.
    if (event->button() == Qt::LeftButton) pressedOnCapsule_ = false;
    if (!clicked) return QWidget::mouseReleaseEvent(event);
    if (state_.shown()->cancelsOnClick && callbacks_.onCancel) callbacks_.onCancel();
    // The click is used up even when the presentation does not cancel on a click.
    event->accept();
}

// The label and the tag; the symbol, waveform and button are children.
void PillContentView::paintRow(QPainter& painter, const QRectF& capsule) const {
    const PillPresentation& shown = *state_.shown();
    const double mid = capsule.center().y();
    // QRect::right() is the last column inside the rectangle, so 1 is added to reach the edge.
    // Reading the children's geometry keeps the label in line with their rounded positions.
    double x = symbol_->geometry().right() + 1 + PillMetrics::spacing;
    if (shown.showsWaveform) x = waveform_->geometry().right() + 1 + PillMetrics::spacing;
    paintLabel(painter, x, mid);
    x += labelWidth_ + PillMetrics::spacing;
    if (shown.tag) {
        const QFont tf = tagFont();
        const QFontMetricsF tm(tf);
        // Measured as in layoutCapsule; a different sum here would push the tag into the button or
        // leave a gap.
        const double tw = std::ceil(tm.horizontalAdvance(qs(*shown.tag))) + 2 * tagPaddingH;
        const QRectF tagRect(x, mid - (tm.height() + 2 * tagPaddingV) / 2, tw, tm.height() + 2 * tagPaddingV);
        painter.fillPath(RoundedShapes::continuous(tagRect, tagRect.height() / 2),
                         PillSurfacePainter::quaternaryFill());
        painter.setFont(tf);
        painter.drawText(tagRect, Qt::AlignCenter, qs(*shown.tag));
    }
}

// The label, and while it changes the places whose character changed rolling
// counting up (the old one rising out as the new one rises in, both fading;
// in place under Reduce Motion). A label of more lines fades into the next.
void PillContentView::paintLabel(QPainter& painter, double x, double mid) const {
    // The row's opacity, which each part of the label is multiplied by. At a row opacity of 0.5, a
    // character at 0.4 is drawn at 0.2.
    const double base = painter.opacity();
    painter.setPen(PillSurfacePainter::primaryInk());
    const auto paintFit = [&](const LabelFit& fit, double opacity) {
        if (opacity <= 0) return;
        const QFont font = PillType::font(fit.pointSize);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setOpacity(base * opacity);
        const double lineHeight = metrics.height();
        double y =
            mid - lineHeight * double(fit.lines.size()) / 2 + (lineHeight - metrics.height()) / 2 + metrics.ascent();
        for (const QString& line : fit.lines) {
            painter.drawText(QPointF(x, y), line);
            y += lineHeight;
        }
    };
    const LabelFit& now = drawnFit_;
    const double p = labelChange();
    if (!labelChange_->isAnimating() || changingFrom_.lines.empty()) {
        paintFit(now, 1);
    } else if (now.lines.size() != 1 || changingFrom_.lines.size() != 1 || now.pointSize != changingFrom_.pointSize) {
        paintFit(changingFrom_, 1 - p);
        paintFit(now, p);
    } else {
        const QFont font = PillType::font(now.pointSize);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        // Split into whole code points, so a character outside the basic plane is not cut into its
        // two UTF-16 halves.
        const std::u32string from = changingFrom_.lines.front().toStdU32String();
        const std::u32string to = now.lines.front().toStdU32String();
        // Places line up from the right: the old text ends where the new one does.
        const double toX = x;
        const double fromX =
            x + metrics.horizontalAdvance(now.lines.front()) - metrics.horizontalAdvance(changingFrom_.lines.front());
        const double y = mid - metrics.height() / 2 + metrics.ascent();
        const double h = metrics.height();
        const std::vector<NumericRoll::Place> places = NumericRoll::places(from, to);
        const std::size_t n = places.size();
        const auto drawAt = [&](const std::u32string& text, std::size_t index, double left, double dy, double opacity) {
            painter.setOpacity(base * opacity);
            // Each character stands where the text before it ends, measured as one run, so
            // unchanged characters sit where the finished label has them.
            const double before = metrics.horizontalAdvance(QString::fromStdU32String(text.substr(0, index)));
            painter.drawText(QPointF(left + before, y + dy * h), QString::fromStdU32String(text.substr(index, 1)));
        };
        for (std::size_t k = 0; k < n; ++k) {
            // The shorter text lacks places on the left. With 9 places, 8 old characters and 9 new
            // ones, place 0 has only a new character and place 1 pairs old index 0 with new index
            // 1.
            const bool hasFrom = k + from.size() >= n, hasTo = k + to.size() >= n;
            // For a missing place the unsigned subtraction wraps around, so an index may be used
            // only after its flag has been checked.
            const std::size_t fromIndex = k + from.size() - n, toIndex = k + to.size() - n;
            if (!places[k].changes()) {
                if (hasTo) drawAt(to, toIndex, toX, 0, 1);
                continue;
            }
            if (hasFrom) drawAt(from, fromIndex, fromX, NumericRoll::leavingOffset(p, changeReduced_), 1 - p);
            if (hasTo) drawAt(to, toIndex, toX, NumericRoll::enteringOffset(p, changeReduced_), p);
        }
    }
    // Put back for the tag, which paintRow draws next at the row's opacity.
    painter.setOpacity(base);
}

QPainterPath PillContentView::capsuleOutline(const QRectF& capsule) { return PillSurfacePainter::outline(capsule); }

// Clamped because an animation may run past its ends, while painters and opacity effects work with
// 0 to 1.
double PillContentView::rowOpacity() const { return std::clamp(rowOpacity_->value(), 0.0, 1.0); }

} // namespace quillotte
