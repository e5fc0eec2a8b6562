/*
 * Draws the day's goal as a ring that fades into a check-mark disc and back. GoalRing holds the
 * ring, the disc and the number as child widgets, and a single progress value, met_, sets how
 * strongly each one shows through applyMet(). The ring has its own animated value for the arc, and
 * target() works out where it should rest from the fraction, hasDrawn_, reduced motion and the
 * once key. Those inputs must therefore be updated before target() is read. Painting takes the
 * animated value as it stands at that moment.
 */
#include "DictationUI/Charts/GoalRingView.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RingPainter.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/MotionOnce.h"

#include <QPainter>

#include <cmath>

namespace quillotte {

GoalRingView::GoalRingView(double fraction, double frameSide, double lineWidth, DynamicColor tint, DynamicColor track,
                           std::optional<std::string> onceKey, QWidget* parent)
    : QWidget(parent), fraction_(fraction), frameSide_(frameSide), lineWidth_(lineWidth), tint_(tint), track_(track),
      onceKey_(std::move(onceKey)) {
    hideFromAccessibility(*this);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Made in the body because target() reads members that the initialiser list has to set first.
    // With motion allowed and no played key it starts at 0, the empty arc that appear() later
    // grows from.
    shown_ = std::make_unique<AnimatedValue>(target());
    connect(shown_.get(), &AnimatedValue::changed, this, [this] { update(); });
}

GoalRingView::~GoalRingView() = default;

DynamicColor GoalRingView::defaultTrack() { return EditorialTint::track(); }

double GoalRingView::target() const {
    // Without a once key this is false, so the arc rests at 0 until hasDrawn_ is set. Marking the
    // key is a separate step, done in appear() and showAppeared().
    const bool played = onceKey_ && !MotionOnce::shouldPlay(*onceKey_, false);
    return GoalRingModel::shownFraction(fraction_, hasDrawn_, environment_.reduceMotion, played);
}

// Before the first showing target() can still be 0, so a new fraction may cause no movement yet;
// it is stored, and appear() picks it up.
void GoalRingView::setFraction(double fraction) {
    fraction_ = fraction;
    if (environment_.reduceMotion) shown_->set(target());
    else shown_->animateTo(target(), ringDrawAnimation);
}

void GoalRingView::setContentOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

double GoalRingView::shownFraction() const { return shown_->value(); }

QRectF GoalRingView::frame() const { return {lineWidth_ / 2, lineWidth_ / 2, frameSide_, frameSide_}; }

void GoalRingView::finishAnimations() { shown_->finish(); }

// Jumps to the drawn state with no growth. hasDrawn_ has to be set before target() is read, or a
// ring without a key would stay empty; it also stops a later show event from growing the arc.
void GoalRingView::showAppeared() {
    if (onceKey_) MotionOnce::markPlayed(*onceKey_);
    hasDrawn_ = true;
    shown_->set(target());
}

// Clearing the flag drops the arc to 0, unless motion is reduced or the key has played, in which
// case it stays at its full value and appear() has no distance to animate. A hidden ring waits for
// its next show event instead.
void GoalRingView::enterAgain() {
    hasDrawn_ = false;
    shown_->set(target());
    if (isVisible()) appear();
}

void GoalRingView::appear() {
    if (onceKey_) MotionOnce::markPlayed(*onceKey_);
    hasDrawn_ = true;
    if (environment_.reduceMotion) shown_->set(target());
    else shown_->animateTo(target(), ringDrawAnimation);
}

void GoalRingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget is shown again, so the flag limits the growth to
    // the first.
    if (!hasDrawn_) appear();
}

void GoalRingView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // Turning reduced motion on in the middle of a growth ends it at the full value, even if the
    // ring has not been shown yet.
    if (environment.reduceMotion) shown_->set(target());
    update();
}

QSize GoalRingView::sizeHint() const {
    // A 72-point frame with an 8-point line needs 80 points a side: 4 extra on each edge.
    const int side = static_cast<int>(std::ceil(frameSide_ + lineWidth_));
    return {side, side};
}

void GoalRingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(opacity_);
    // The track goes down first so that the arc covers it.
    RingPainter::circle(painter, frame(), lineWidth_, Painting::resolve(track_, environment_));
    RingPainter::arc(painter, frame(), lineWidth_, Painting::resolve(tint_, environment_), shown_->value());
}

GoalMetDisc::GoalMetDisc(double diameter, double checkSize, QWidget* parent)
    : QWidget(parent), diameter_(diameter), checkSize_(checkSize) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void GoalMetDisc::setAppearance(double opacity, double scale) {
    opacity_ = opacity;
    scale_ = scale;
    update();
}

void GoalMetDisc::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize GoalMetDisc::sizeHint() const {
    const int side = static_cast<int>(std::ceil(diameter_));
    return {side, side};
}

void GoalMetDisc::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const QPointF c(width() / 2.0, height() / 2.0);
    // Moving the centre to the origin, scaling and moving back keeps the disc centred; scaling
    // alone would pull it towards the top-left corner.
    painter.translate(c);
    painter.scale(scale_, scale_);
    painter.translate(-c);
    const QRectF disc(c.x() - diameter_ / 2, c.y() - diameter_ / 2, diameter_, diameter_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Painting::resolve(ColorToken::brandFill, environment_));
    painter.drawEllipse(disc);
    const QSizeF s = SymbolImage::sizeFor(checkSize_);
    SymbolImage::paint(painter, QRectF(c.x() - s.width() / 2, c.y() - s.height() / 2, s.width(), s.height()),
                       "checkmark", Painting::resolve(ColorToken::onBrand, environment_));
}

// The met_ value starts at its end point, 0 or 1, so a goal already met shows the disc without a
// transition. The children are created in stacking order: ring, disc, then number on top.
GoalRing::GoalRing(double fraction, std::optional<std::int64_t> number, bool isGoalMet, DynamicColor tint,
                   std::optional<std::string> onceKey, QWidget* parent)
    : QWidget(parent), number_(number), isGoalMet_(isGoalMet),
      ring_(new GoalRingView(fraction, GoalRingModel::frameSize, GoalRingModel::lineWidth, tint,
                             GoalRingView::defaultTrack(), std::move(onceKey), this)),
      disc_(new GoalMetDisc(GoalRingModel::discDiameter, GoalRingModel::checkSize, this)),
      numberBlock_(new TextBlock(this)), met_(std::make_unique<AnimatedValue>(isGoalMet ? 1 : 0)) {
    // The screen that shows the gauge says its value in words.
    hideFromAccessibility(*this);
    hideFromAccessibility(*numberBlock_);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The serif at a fixed 24 points: it does not follow the text size.
    TextStyle style = EditorialType::serifFont(GoalRingModel::numberSize, 500);
    style.tabularDigits = true;
    style.lineLimit = 1;
    numberBlock_->setStyle(style);
    numberBlock_->setAlignment(Qt::AlignHCenter);
    // Clicks on the number pass through to what lies beneath it.
    numberBlock_->setAttribute(Qt::WA_TransparentForMouseEvents);
    showNumber(false);
    connect(met_.get(), &AnimatedValue::changed, this, [this] { applyMet(); });
    // A ring that first shows as the disc keeps its once key for later.
    ring_->setVisible(!isGoalMet);
    applyMet();
}

GoalRing::~GoalRing() = default;

double GoalRing::metProgress() const { return met_->value(); }

// Derives the look of ring, disc and number from met_, so it can be called at any time and as
// often as needed. At 0.5 the ring and disc are both half opaque and the disc is at 0.75 of its
// size.
void GoalRing::applyMet() {
    // A spring can run past its target, and opacities need to stay within 0 to 1.
    const double p = std::clamp(met_->value(), 0.0, 1.0);
    ring_->setContentOpacity(1 - p);
    // The disc scales in with its fade; under Reduce Motion it only fades.
    disc_->setAppearance(p, environment_.reduceMotion ? 1 : 0.5 + 0.5 * p);
    // A child of a hidden parent also reports itself as not visible, so the gauge's own visibility
    // is checked before the ring is shown.
    if (p < 1 && !ring_->isVisible() && isVisible()) ring_->show();
    // The number goes with the ring.
    QColor ink = Painting::primary(environment_);
    // The fade multiplies the colour's own alpha instead of replacing it, so a translucent ink
    // keeps its strength relative to the ring.
    ink.setAlphaF(ink.alphaF() * static_cast<float>(1 - p));
    numberBlock_->setColor(ink);
    numberBlock_->setVisible(number_.has_value() && p < 1);
    update();
}

void GoalRing::setValues(double fraction, std::optional<std::int64_t> number, bool isGoalMet) {
    // Read before number_ is overwritten, because the roll needs both an old and a new count.
    const bool hadNumber = number_.has_value();
    number_ = number;
    // A changed count rolls its digits into place; a count that comes or
    // goes just shows.
    showNumber(hadNumber && number.has_value());
    placeNumber();
    // The fraction goes in before enterAgain(), so that a ring coming back grows to the new value
    // and not to the old one.
    ring_->setFraction(fraction);
    if (isGoalMet != isGoalMet_) {
        isGoalMet_ = isGoalMet;
        if (!isGoalMet) {
            // The ring comes back as a new drawing: without a played once
            // key it grows from empty again.
            ring_->enterAgain();
            // If the ring was hidden, this show event finds hasDrawn_ cleared and starts the
            // growth. If it was already visible, enterAgain() has started it.
            ring_->show();
        }
        met_->animateTo(isGoalMet ? 1 : 0, PillMotion::settle(environment_.reduceMotion));
    }
    // Needed even when the goal state is unchanged: the number's visibility also depends on
    // number_, which may have just come or gone.
    applyMet();
}

QString GoalRing::numberText() const {
    if (!number_) return {};
    return QString::fromStdString(NumberFormat::grouped(*number_, environment_.locale));
}

void GoalRing::finishAnimations() {
    met_->finish();
    ring_->finishAnimations();
    numberBlock_->finishChange();
}

void GoalRing::setEnvironment(const ViewEnvironment& environment) {
    // Compared before environment_ is replaced. A new locale can change the digit grouping, and
    // that text is swapped at once because the count itself has not changed.
    const bool relocale = !canonicallyEqual(environment.locale, environment_.locale);
    environment_ = environment;
    numberBlock_->setEnvironment(environment);
    if (relocale) showNumber(false);
    applyMet();
    placeNumber();
}

QSize GoalRing::sizeHint() const { return ring_->sizeHint(); }

void GoalRing::resizeEvent(QResizeEvent*) {
    // The ring takes the whole 80-point widget, while the disc starts 4 points in and is 72 wide,
    // so both are centred on 40.
    ring_->setGeometry(rect());
    const double lw = GoalRingModel::lineWidth;
    disc_->setGeometry(static_cast<int>(lw / 2), static_cast<int>(lw / 2), static_cast<int>(GoalRingModel::frameSize),
                       static_cast<int>(GoalRingModel::frameSize));
    placeNumber();
}

void GoalRing::showNumber(bool rolls) {
    numberBlock_->setText(numberText(), rolls ? TextBlock::Change::numericRoll : TextBlock::Change::instant);
}

// Centred in the ring, one line tall.
void GoalRing::placeNumber() {
    const int h = numberBlock_->heightForWidth(width());
    numberBlock_->setGeometry(0, (height() - h) / 2, width(), h);
    numberBlock_->raise();
}

} // namespace quillotte
