/*
 * Draws a card with a streak column and a goal column, and words the days of its heat map.
 * heatmapDays() gives each snapshot day a label from insightsDayLabel(), and the InsightsHeroView
 * constructor takes the result and builds the columns, the flame and the share stamp once.
 * arrange() then puts the same columns side by side or stacked, and resizeEvent() calls it when
 * the width crosses wideWidth(). stamp_ stands outside the layout and is placed by hand.
 * StreakFlame runs its own animation: showEvent() starts it, lift_ carries its value, paintEvent()
 * draws it.
 */
#include "DictationUI/Insights/InsightsHeroView.h"

#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationUI/Charts/GoalRingView.h"
#include "DictationUI/Charts/ShareStampButton.h"
#include "DictationUI/Charts/WeekRingStripView.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Heatmap/StreakHeatmapGrid.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/Animation.h"
#include "DictationUI/Motion/MotionDebug.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace quillotte {

namespace {
constexpr int sundayFirstWeekday = 1;
}

using EditorialType::footerFontSize;
using EditorialType::quietInkOpacity;
using Fonts::systemFont;
using Painting::primary;
using Painting::resolve;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// A rest day returns early: its dictation count is not spoken and isInCurrentStreak is not looked
// at, since the sentence itself places the day in the streak. Other days get the count first, then
// the streak: 0 gives ", no dictations", 1 gives ", 1 dictation", 5 gives ", 5 dictations".
std::string insightsDayLabel(const InsightsDay& day, std::string_view locale) {
    std::string label = InsightsWording::longDayLabel(day.day, locale);
    if (day.isRestDay) return label + ", rest day, part of your current streak";
    if (day.dictationCount == 0)
        label += ", no dictations";
    else
        label += ", " + std::to_string(day.dictationCount) + (day.dictationCount == 1 ? " dictation" : " dictations");
    if (day.isInCurrentStreak) label += ", part of your current streak";
    return label;
}

// Keeps the order and length of the snapshot's days. Today is found by comparing with the streak's
// own `today`, not by asking the clock, so the map and the streak agree on the day even when the
// snapshot was made earlier.
std::vector<HeatmapDay> heatmapDays(const InsightsSnapshot& snapshot, std::string_view locale) {
    std::vector<HeatmapDay> days;
    days.reserve(snapshot.heatmap.size());
    for (const InsightsDay& d : snapshot.heatmap)
        days.push_back(HeatmapDay{d.day, d.dictationCount, d.shade, d.isInCurrentStreak, d.isRestDay,
                                  d.day == snapshot.facts.streak.today, insightsDayLabel(d, locale)});
    return days;
}

// lift_ is 0 with the symbol at rest and 1 at the top of the bounce. The widget is 1.2 times the
// resting symbol and symbolScale() gives 1.18 at the top, so a larger swell needs a larger factor
// here and in sizeHint().
StreakFlame::StreakFlame(const StreakSummary& streak, double size, std::optional<QColor> tint, ClaimBounce claimBounce,
                         const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), streak_(streak), size_(size), tint_(std::move(tint)), claimBounce_(std::move(claimBounce)),
      environment_(environment), lift_(std::make_unique<AnimatedValue>(0)) {
    // The streak block's label speaks for it.
    hideFromAccessibility(*this);
    // Room for the bounce's growth.
    setFixedSize((SymbolImage::sizeFor(size_) * 1.2).toSize());
    // The desktop has no symbol effects: the bounce is drawn here as a short
    // swell of the symbol, up and straight back down, ending where it began.
    connect(lift_.get(), &AnimatedValue::changed, this, [this] {
        // Turns the rise into the fall. 0.999 accepts a value a hair short of 1. The target test
        // limits the turn to the rise: the first values on the way down can still lie above 0.999
        // and would otherwise start the fall again.
        if (lift_->value() >= 0.999 && lift_->target() == 1) lift_->animateTo(0, PillMotion::shortSpring);
        update();
    });
}

StreakFlame::~StreakFlame() = default;

QSize StreakFlame::sizeHint() const { return (SymbolImage::sizeFor(size_) * 1.2).toSize(); }

// paintEvent() stands the symbol on the widget's bottom edge, so the baseline is measured up from
// there. A resting symbol 30 high in a widget 36 high gives 36 - 6 = 30. The resting size is used,
// so the answer stays the same during a bounce.
double StreakFlame::baselineAt(int height) const {
    // The symbol's resting box ends a fifth of its height below the baseline.
    return height - 0.2 * SymbolImage::sizeFor(size_).height();
}

double StreakFlame::symbolScale() const { return 1 + 0.18 * lift_->value(); }

// Show events come again whenever the widget is shown anew, but the choice is made once: asked_ is
// set before the tests, so a flame first shown with the goal unmet will not bounce later. Another
// chance takes a new StreakFlame.
void StreakFlame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (asked_) return;
    asked_ = true;
    if (environment_.reduceMotion || MotionDebug::isFrozen()) return;
    if (streak_.current < 1 || !streak_.isGoalMetToday() || !claimBounce_) return;
    // Must stay the last test, because a yes uses up the day. Asked any earlier, it could spend
    // the day's bounce on a flame that then does not move.
    if (!claimBounce_(streak_.today.isoString())) return;
    ++bounces_;
    lift_->animateTo(1, Animation::easeOut(0.12));
}

void StreakFlame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The scaled rectangle stays centred across and keeps its lower edge, so the flame swells
    // upwards while its foot holds still beside the title.
    const QSizeF symbol = SymbolImage::sizeFor(size_) * symbolScale();
    const QRectF r(QPointF((width() - symbol.width()) / 2, height() - symbol.height()), symbol);
    SymbolImage::paint(p, r, "flame.fill",
                       tint_ ? *tint_ : primary(environment_, quietInkOpacity(environment_.increaseContrast)));
}

// The figures are fixed here and there is no setter: new figures need a new view. The columns are
// made without a parent and come under the card when arrange() adds them to its layout.
InsightsHeroView::InsightsHeroView(const InsightsFacts& facts, bool isAtRisk, std::vector<HeatmapDay> heatmap,
                                   std::function<void()> onShare, const ViewEnvironment& e,
                                   StreakFlame::ClaimBounce claimBounce, QWidget* parent)
    : QWidget(parent) {
    setObjectName("insightsHero");
    auto* outer = new QVBoxLayout(this);
    // Without margins the card is as wide as this view, which is why resizeEvent() can compare the
    // view's width with a sum of the card's margins and contents.
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill));
    card_ = card;
    outer->addWidget(card);
    const std::string locale = e.locale;
    const StreakSummary& streak = facts.streak;

    // The streak column.
    streakColumn_ = new QWidget;
    auto* sc = new QVBoxLayout(streakColumn_);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->setSpacing(16);
    // As a single accessibility element the block speaks through the one name set below. A text
    // added to the block has to be added to that name too.
    auto* block = new QWidget;
    markSingleElement(*block, QAccessible::StaticText);
    block->setObjectName("streakBlock");
    auto* b = new QVBoxLayout(block);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(4);
    // The flame stands on the title's first baseline like a letter of it.
    auto* titleRow = new FirstBaselineRow(8);
    titleRow->setObjectName("streakTitleRow");
    if (streak.current >= 1) {
        auto* flame = new StreakFlame(streak, 22, std::nullopt, std::move(claimBounce), e);
        flame->setObjectName("streakFlame");
        // The flame has no font to take a baseline from, so the row is given a function that asks
        // baselineAt(). The title text passes an empty one.
        titleRow->addItem({flame, 0, 0, true, [flame](int, int height) { return flame->baselineAt(height); }});
    }
    const std::string title = InsightsWording::streakTitle(facts, locale);
    auto* titleText = new TextBlock(q(title), EditorialStyles::pageTitle(e));
    titleText->setObjectName("streakTitle");
    titleRow->addItem({titleText, 0, 0, false, {}});
    b->addWidget(titleRow);
    const std::string longest = InsightsWording::longestStreakLine(streak.longest, locale);
    b->addWidget(new TextBlock(q(longest), EditorialStyles::label(e)));
    const auto status = InsightsWording::streakStatusSentence(facts, isAtRisk, locale);
    // The status may be absent: then no line is added, and the accessible name ends after the
    // longest streak.
    if (status) {
        TextStyle style = EditorialStyles::system(footerFontSize(e.readingScale));
        auto* sentence = new TextBlock(q(*status), style);
        sentence->setColor(isAtRisk ? resolve(ColorToken::accent, e) : primary(e, quietInkOpacity(e.increaseContrast)));
        b->addWidget(sentence);
    }
    block->setAccessibleName(q(title + ". " + longest + ". " + status.value_or("")));
    sc->addWidget(block);
    // The map's columns are calendar weeks from Sunday.
    heatmap_ = new StreakHeatmapGrid(std::move(heatmap), EditorialColors::color(ColorToken::brandGraphic), 12, 3,
                                     sundayFirstWeekday, StreakHeatmapGrid::AxisType::fixed,
                                     QStringLiteral("How many dictations you made on each day"),
                                     QStringLiteral("Four shades, from no dictations to your busiest days. A "
                                                    "dashed square is a rest day."),
                                     [](HeatmapShade shade) { return EditorialHeatRamp::color(shade); });
    sc->addWidget(heatmap_);

    // The goal column.
    goalColumn_ = new QWidget;
    auto* gc = new QVBoxLayout(goalColumn_);
    gc->setContentsMargins(0, 0, 0, 0);
    gc->setSpacing(16);
    auto* goalRow = new QWidget;
    markSingleElement(*goalRow, QAccessible::StaticText);
    goalRow->setObjectName("goalRow");
    auto* gr = new QHBoxLayout(goalRow);
    gr->setContentsMargins(0, 0, 68, 0);
    // The spacing is the ring's frame's: its stroke stands half outside it.
    gr->setSpacing(16 - GoalRing::strokeRoom);
    gr->addWidget(new GoalRing(streak.todayFraction(), streak.todayProgress(), streak.isGoalMetToday(),
                               EditorialColors::color(ColorToken::brandGraphic), std::nullopt));
    auto* today = new QVBoxLayout;
    today->setSpacing(4);
    today->addWidget(new TextBlock(QStringLiteral("Today"), EditorialStyles::label(e)));
    today->addWidget(
        new TextBlock(q(InsightsWording::goalProgressLine(streak, locale)), EditorialStyles::readingText(e)));
    gr->addLayout(today, 1);
    goalRow->setAccessibleName(q(InsightsWording::goalRowSpokenSummary(facts, isAtRisk, locale)));
    gc->addWidget(goalRow);
    auto* week = new QVBoxLayout;
    week->setSpacing(0);
    week->addWidget(new TextBlock(QStringLiteral("This week"), EditorialStyles::label(e)));
    // 8 points to the rings' frames: the strip's own room for the strokes
    // lies within them.
    week->addSpacing(8 - int(WeekRingStripView::strokeRoom));
    // The label function takes copies of the goal and the locale, so it stays valid when the strip
    // calls it after this constructor has returned and `facts` is gone.
    const DailyGoal goal = streak.goal;
    auto* strip = new WeekRingStripView(
        facts.weekStrip, EditorialColors::color(ColorToken::brandGraphic), GoalRingView::defaultTrack(), 24,
        WeekRingStripView::FutureStyle::dashedRing,
        [goal, locale](const WeekStripDay& day) { return InsightsWording::weekStripDayLabel(day, goal, locale); },
        std::string("insights.weekRings"));
    // Matters when stacked: the goal column may then grow to the card's full width, and the cap
    // keeps the rings from spreading with it.
    strip->setMaximumWidth(250);
    week->addWidget(strip);
    week->addSpacing(8);
    week->addWidget(
        new TextBlock(q(InsightsWording::weekComparisonLine(facts.week, locale)), EditorialStyles::footerText(e)));
    gc->addLayout(week);
    gc->addStretch(1);

    // arrange() discards the present divider without a null test, so one has to exist before its
    // first call.
    divider_ = new EditorialDivider(EditorialDivider::Axis::vertical);
    if (streak.current >= 1) {
        // A child of the card but in none of its layouts, so it can lie over the content. Without
        // a running streak stamp_ stays null, and arrange() and resizeEvent() test for that.
        auto* stamp = new ShareStampButton(EditorialColors::color(ColorToken::accent),
                                           EditorialColors::color(ColorToken::brandGraphic),
                                           QStringLiteral("Share your streak"), 60, 0, 0.8, true, card);
        stamp->setObjectName("shareStreak");
        QObject::connect(stamp, &QAbstractButton::clicked, stamp, [onShare] {
            if (onShare) onShare();
        });
        stamp_ = stamp;
    }
    // Starts wide; resizeEvent() rearranges when the first real width turns out too small.
    arrange(true);
}

// Replaces the row layout and the divider while the two columns live on. wide_ has to match what
// is laid out, because resizeEvent() acts only on a difference from it.
void InsightsHeroView::arrange(bool wide) {
    wide_ = wide;
    auto* cardWidget = static_cast<EditorialCard*>(card_);
    QVBoxLayout* content = cardWidget->contentLayout();
    // Deleting a layout item leaves its widget alive, which is how the columns survive. The old
    // row's items are freed before the row itself.
    while (content->count() > 0) {
        QLayoutItem* item = content->takeAt(0);
        if (auto* layout = item->layout()) {
            while (layout->count() > 0) delete layout->takeAt(0);
        }
        delete item;
    }
    QBoxLayout* row = wide ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    // The wide spacing of 32, the divider and the goal column's 280 are written out again in
    // wideWidth(); change them together.
    row->setSpacing(wide ? 32 : 24);
    row->addWidget(streakColumn_, 1, Qt::AlignTop);
    auto* divider = static_cast<EditorialDivider*>(divider_);
    // Freed by the event loop, not on the spot, since arrange() can run in the middle of a resize
    // event.
    divider->deleteLater();
    divider_ = new EditorialDivider(wide ? EditorialDivider::Axis::vertical : EditorialDivider::Axis::horizontal);
    if (wide)
        divider_->setFixedHeight(220);
    else
        divider_->setFixedHeight(1);
    row->addWidget(divider_);
    // A fixed width sets the least and the greatest width alike, so the stacked branch has to
    // release both.
    if (wide)
        goalColumn_->setFixedWidth(280);
    else
        goalColumn_->setMaximumWidth(QWIDGETSIZE_MAX), goalColumn_->setMinimumWidth(0);
    row->addWidget(goalColumn_, 0, Qt::AlignTop);
    content->addLayout(row);
    // The new divider has just joined the card as its topmost child; the stamp goes back above it.
    if (stamp_) stamp_->raise();
}

// With card margins adding up to 48 and a map that wants 400, the sum is 48 + 400 + 32 + 1 + 32 +
// 280 = 793: a view 793 wide stands side by side, one of 792 stacks.
int InsightsHeroView::wideWidth() const {
    // Side by side only while the whole heat map fits beside the goal column;
    // else the columns stack rather than cut the map down to a scroll.
    const QMargins card =
        static_cast<EditorialCard*>(card_)->contentLayout()->contentsMargins() + card_->contentsMargins();
    return card.left() + card.right() + heatmap_->sizeHint().width() + 32 + 1 + 32 + 280;
}

void InsightsHeroView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= wideWidth();
    if (wide != wide_) arrange(wide);
    if (stamp_) {
        // Keeps the stamp 20 from the card's right and top edges: on a card 800 wide, a stamp 60
        // wide starts at 800 - 60 - 20 = 720.
        const QSize s = stamp_->sizeHint();
        stamp_->setGeometry(card_->width() - s.width() - 20, 20, s.width(), s.height());
        stamp_->raise();
    }
}

} // namespace quillotte
