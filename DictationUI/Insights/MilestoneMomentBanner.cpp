/*
 * Shows a milestone as a card with a symbol that draws itself on, and moves that card in and out.
 * Two animated values drive it all. The mark's clock counts seconds, and each repaint turns the
 * current second into progress and scale through the beats. The card's presence runs between 0 and
 * 1 and sets opacity, height limit and, when leaving, the moment of deletion. Both report changes
 * by signal, so no other timer is involved.
 */
#include "DictationUI/Insights/MilestoneMomentBanner.h"

#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/MotionDebug.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

using EditorialType::footerFontSize;
using EditorialType::quietInkOpacity;
using Fonts::systemFont;
using Painting::primary;
using Painting::resolve;

// The beats are computed once here from the environment passed in, so the timing stays fixed for
// the life of the mark.
MilestoneMomentMark::MilestoneMomentMark(const Milestone& milestone, const ViewEnvironment& e, QWidget* parent)
    : QWidget(parent), symbol_(milestone.kind == Milestone::Kind::streak ? "flame.fill" : "text.word.spacing"),
      environment_(e), beats_(MilestoneMomentBeats::make(milestone, e.reduceMotion, MotionDebug::isFrozen())),
      clock_(new AnimatedValue(0, this)) {
    // The banner's texts say what it marks.
    hideFromAccessibility(*this);
    // The painting code centres the symbol at 22, half of this side, so the two must change
    // together.
    setFixedSize(44, 44);
    connect(clock_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

MilestoneMomentMark::~MilestoneMomentMark() = default;

double MilestoneMomentMark::elapsed() const { return clock_->value(); }

// Runs once: hiding and showing the mark again does not replay the beats.
void MilestoneMomentMark::start() {
    if (started_) return;
    started_ = true;
    // The clock runs in seconds from 0 to the last beat.
    const double end = beats_.end();
    clock_->set(0);
    // A linear run from 0 to `end` lasting `end` seconds makes the clock's value equal the seconds
    // elapsed.
    clock_->animateTo(end, Animation::linear(end));
}

void MilestoneMomentMark::showDrawn() {
    // isDrawn() stays false until started_ is set, whatever the clock reads, so starting must come
    // before finishing.
    start();
    clock_->finish();
    update();
}

void MilestoneMomentMark::seekForTesting(double seconds) {
    start();
    if (seconds >= beats_.end()) {
        clock_->finish();
    } else {
        // A clock that has already run out has no animation left to seek in, so a fresh run is set
        // up first.
        if (!clock_->isAnimating()) {
            clock_->set(0);
            clock_->animateTo(beats_.end(), Animation::linear(beats_.end()));
        }
        clock_->seekForTesting(seconds);
    }
    update();
}

void MilestoneMomentMark::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void MilestoneMomentMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor tint = resolve(ColorToken::brandGraphic, environment_);
    QColor disc = tint;
    disc.setAlphaF(0.14f);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(rect()));
    // Before the draw begins, the disc stands alone.
    if (!isDrawn()) return;
    const double drawn = drawnProgress();
    // The box grows around the centre: a symbol of 20 by 20 at scale 1.25 fills 25 by 25, from 9.5
    // to 34.5.
    const QSizeF s = SymbolImage::sizeFor(20) * symbolScale();
    const QRectF box(QPointF(22 - s.width() / 2, 22 - s.height() / 2), s);
    if (beats_.drawsOn) {
        // Drawn on from its leading edge.
        p.setClipRect(QRectF(box.left(), box.top(), box.width() * drawn, box.height()));
    } else {
        // Set after the disc is painted, so the fade touches the symbol alone.
        p.setOpacity(drawn);
    }
    SymbolImage::paint(p, box, symbol_, tint);
}

// Both callbacks may be empty; a click then does nothing. Neither button removes the card itself,
// which takes a call to leave().
MilestoneMomentBanner::MilestoneMomentBanner(Milestone milestone, std::function<void()> onShare,
                                             std::function<void()> onDone, const ViewEnvironment& e, QWidget* parent)
    : QWidget(parent), milestone_(milestone), environment_(e) {
    setObjectName("milestoneMoment");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(16);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    mark_ = new MilestoneMomentMark(milestone, e);
    top->addWidget(mark_);
    auto* texts = new QWidget;
    // The title and its sentence are read as one line.
    markSingleElement(*texts, QAccessible::StaticText);
    auto* t = new QVBoxLayout(texts);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(2);
    const std::string title = InsightsWording::milestoneTitle(milestone.kind, milestone.value, e.locale);
    const std::string sentence = InsightsWording::milestoneSentence(milestone.kind, milestone.value, e.locale);
    TextStyle titleStyle = EditorialStyles::sectionTitle(e);
    titleStyle.tabularDigits = true;
    t->addWidget(new TextBlock(QString::fromStdString(title), titleStyle));
    t->addWidget(new TextBlock(QString::fromStdString(sentence), EditorialStyles::footerText(e)));
    texts->setAccessibleName(QString::fromStdString(title + ". " + sentence));
    top->addWidget(texts, 1);
    auto* share = new QuietButton(QStringLiteral("Share"), false, "square.and.arrow.up");
    share->setObjectName("shareMilestone");
    QObject::connect(share, &QAbstractButton::clicked, this, [onShare] {
        if (onShare) onShare();
    });
    share_ = share;
    top->addWidget(share);
    auto* done = new EditorialProminentButton(QStringLiteral("Done"));
    done->setObjectName("milestoneDone");
    done->setShortcut(QKeySequence(Qt::Key_Return));
    QObject::connect(done, &QAbstractButton::clicked, this, [onDone] {
        if (onDone) onDone();
    });
    done_ = done;
    top->addWidget(done);
    // Until this call `top` belongs to no widget; joining the outer layout gives the widgets in it
    // the card as their parent.
    v->addLayout(top);
    auto* guideRow = new QHBoxLayout;
    guideRow->addStretch(1);
    guideRow->addWidget(new GuideView(44, GuideExpression::pleased));
    guideRow->addStretch(1);
    v->addLayout(guideRow);
}

// The animated value exists only after the first move, and a card that never moved counts as fully
// in.
double MilestoneMomentBanner::presence() const { return presence_ ? presence_->value() : 1; }

// The first call builds the value, starting at 1, and wires its effects; later calls only set a
// new target. A card can therefore leave without having entered.
void MilestoneMomentBanner::movePresence(double target, const Animation& animation) {
    if (!presence_) {
        presence_ = new AnimatedValue(1, this);
        auto* fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(fade);
        connect(presence_, &AnimatedValue::changed, this, [this, fade] {
            // A spring may swing past its target, and neither opacity nor height may follow it
            // outside 0 to 1.
            const double p = std::clamp(presence_->value(), 0.0, 1.0);
            // At rest and fully in, the effect is switched off, so the card paints directly again.
            fade->setEnabled(p < 1 || presence_->isAnimating());
            fade->setOpacity(p);
            if (!environment_.reduceMotion) {
                // Drawn from its top edge down: its height grows with it.
                const int natural = layout()->hasHeightForWidth() && width() > 0 ? layout()->heightForWidth(width())
                                                                                 : layout()->sizeHint().height();
                // A natural height of 101 at presence 0.5 gives a limit of 51. At 1 the limit is
                // lifted, leaving the layout free to resize the card.
                setMaximumHeight(p >= 1 ? QWIDGETSIZE_MAX : int(std::ceil(natural * p)));
            }
            // Deletion is deferred because this handler runs inside a signal of presence_, which
            // the card owns.
            if (leaving_ && !presence_->isAnimating()) deleteLater();
        });
    }
    presence_->animateTo(target, animation);
}

// The first move makes sure the value exists and is wired; set(0) then fixes the starting point
// before the card rises to 1.
void MilestoneMomentBanner::enter() {
    movePresence(0, Animation::linear(0));
    presence_->set(0);
    movePresence(1, PillMotion::appear(environment_.reduceMotion));
}

void MilestoneMomentBanner::leave() {
    if (leaving_) return;
    leaving_ = true;
    // The new name keeps a search for "milestoneMoment" from finding a card on its way out.
    setObjectName("milestoneMomentLeaving");
    // Disabled buttons take neither clicks nor the Return shortcut, so no callback fires during
    // the exit.
    done_->setEnabled(false);
    share_->setEnabled(false);
    movePresence(0, PillMotion::snap(environment_.reduceMotion));
}

void MilestoneMomentBanner::finishMoving() {
    if (presence_) presence_->finish();
}

void MilestoneMomentBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(RoundedShapes::continuous10(QRectF(rect())), resolve(ColorToken::quinaryFill, environment_));
    // The border lies just inside the same shape: its line is centred half
    // a point in from the edge.
    QColor outline = resolve(ColorToken::brandGraphic, environment_);
    outline.setAlphaF(0.35f);
    p.setPen(QPen(outline, 1));
    p.drawPath(RoundedShapes::continuous10(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

} // namespace quillotte
