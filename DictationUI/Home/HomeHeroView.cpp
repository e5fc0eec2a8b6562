/*
 * Builds the home page's hero card: the status column with headline, action and waveform, and the
 * numbers column with goal, streak and start button. The constructor decides which widgets exist
 * from a Shape; applyState then updates them in place, or refuses when the new state needs a
 * different Shape. Resizing switches the columns between side by side and stacked. The waveform's
 * frame is put together afresh from the last samples, the status and the environment whenever one
 * of them is set.
 */
#include "DictationUI/Home/HomeHeroView.h"

#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationUI/Charts/GoalRingModel.h"
#include "DictationUI/Charts/GoalRingView.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Home/HomePageRules.h"
#include "DictationUI/Insights/InsightsHeroView.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/LayoutSwap.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Pill/WaveformView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

// The headline's symbol on its disc. A new symbol replaces the old one: the
// old shrinks away as the new grows in its place over 0.2 s (at once under
// Reduce Motion).
class HomeSymbolDisc final : public QWidget {
public:
    // The first symbol is set with motion off and before the signal is connected, so it appears
    // without a change.
    HomeSymbolDisc(std::string name, QColor ink, QColor disc, QWidget* parent = nullptr)
        : QWidget(parent), change_(new AnimatedValue(1, this)) {
        setFixedSize(38, 38);
        set(std::move(name), ink, disc, true);
        connect(change_, &AnimatedValue::changed, this, [this] { update(); });
    }
    // A new name restarts the change from 0, with the name shown until now as the old symbol. New
    // colours alone just repaint and leave a running change as it is.
    void set(std::string name, QColor ink, QColor disc, bool reduceMotion) {
        if (name == name_ && ink == ink_ && disc == disc_) return;
        if (name != name_ && !name_.empty() && !reduceMotion) {
            previous_ = name_;
            change_->set(0);
            change_->animateTo(1, PillMotion::reducedFade);
        } else if (name != name_) {
            change_->set(1);
        }
        name_ = std::move(name);
        ink_ = ink;
        disc_ = disc;
        update();
    }
    bool isChanging() const { return change_->isAnimating(); }
    const QColor& ink() const { return ink_; }
    const QColor& fill() const { return disc_; }
    // Not cleared when a change ends; paintEvent stops drawing it once the value reaches 1.
    const std::string& previousName() const { return previous_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc_);
        painter.drawEllipse(rect());
        // At p = 0.2 the old symbol is drawn at scale 0.9 and opacity 0.8, and the new one over it
        // at scale 0.6 and opacity 0.2. Both use the current ink, so a change of colour applies to
        // the old symbol too.
        const double p = std::clamp(change_->value(), 0.0, 1.0);
        if (p < 1 && !previous_.empty()) drawSymbol(painter, previous_, 1 - 0.5 * p, 1 - p);
        drawSymbol(painter, name_, p < 1 ? 0.5 + 0.5 * p : 1, p < 1 ? p : 1);
    }

private:
    // Centres the symbol at its scaled size: one 20 points wide starts 9 points into the 38-point
    // disc, and at half scale, 10 wide, 14 points in. The opacity is put back to 1 because both
    // symbols share the painter.
    void drawSymbol(QPainter& painter, const std::string& name, double scale, double opacity) {
        const QSizeF symbol = SymbolImage::sizeFor(18) * scale;
        painter.setOpacity(opacity);
        SymbolImage::paint(painter,
                           QRectF(QPointF((width() - symbol.width()) / 2, (height() - symbol.height()) / 2), symbol),
                           name, ink_);
        painter.setOpacity(1);
    }

    std::string name_;
    std::string previous_;
    QColor ink_;
    QColor disc_;
    AnimatedValue* change_;
};

namespace {

QColor resolved(const DynamicColor& color, const ViewEnvironment& e, double opacity = 1) {
    return Painting::toQColor(color.resolve(e.colorScheme).faded(opacity));
}

// Listening wins over work in progress, and both win over a nod, so a nod shows only while the
// status is otherwise idle.
GuideExpression expressionOf(const HomeStatus& status, bool isListening, bool nodding) {
    if (isListening) return GuideExpression::listening;
    if (status.meterWork != WaveformWork::none) return GuideExpression::thinking;
    return nodding ? GuideExpression::pleased : GuideExpression::rest;
}

// The headline's ink and the disc under its symbol.
struct HeadlineInks {
    QColor ink;
    QColor disc;
};

// Attention wins over live when both are set. In those two cases the disc is the ink itself at
// 0.16 opacity; otherwise the two are separate label colours.
HeadlineInks inksOf(const HomeStatus& status, const ViewEnvironment& environment) {
    HeadlineInks inks{Painting::primary(environment), Painting::resolve(ColorToken::quaternaryLabel, environment)};
    if (status.needsAttention) {
        const DynamicColor attention = EditorialColors::destructiveInk();
        inks = {resolved(attention, environment), resolved(attention, environment, 0.16)};
    } else if (status.isLive) {
        const DynamicColor brand = EditorialColors::color(ColorToken::brandGraphic);
        inks = {resolved(brand, environment), resolved(brand, environment, 0.16)};
    }
    return inks;
}

} // namespace

// Holds what decides which widgets are built. Whatever the constructor branches on for a widget's
// existence belongs here, or applyState would keep a card with the wrong parts. The action's title
// and kind are included because its button is never updated in place. A status with an action
// title has no start button.
HomeHeroView::Shape HomeHeroView::shapeOf(const HomePageState& state, bool isFirstRun, const HomePageActions& actions) {
    Shape shape;
    shape.needsAttention = state.status.needsAttention;
    shape.hasDetail = HomePageRules::detailLine(state.status, isFirstRun).has_value();
    if (state.status.actionTitle && state.status.action)
        shape.action = {*state.status.actionTitle, *state.status.action};
    shape.hasStart = actions.startOrStop && !state.status.actionTitle;
    shape.showsGuide = state.showsGuide;
    shape.isFirstRun = isFirstRun;
    return shape;
}

HomeHeroView::HomeHeroView(const HomePageState& state, bool isFirstRun, const HomePageActions& actions,
                           const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), status_(state.status), isListening_(state.isListening), environment_(environment),
      actions_(actions), shape_(shapeOf(state, isFirstRun, actions)) {
    setObjectName("homeHero");
    const HomeStatus& status = state.status;
    const DynamicColor attention = EditorialColors::destructiveInk();
    const DynamicColor brand = EditorialColors::color(ColorToken::brandGraphic);
    const HeadlineInks inks = inksOf(status, environment);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The tint is chosen here alone. needsAttention is part of the Shape, so a change of it leads
    // to a new hero, not to a retinted card.
    auto* card = new EditorialCard(EditorialCardVariant::warm,
                                   status.needsAttention ? attention : EditorialColors::color(ColorToken::brandFill));
    card_ = card;
    outer->addWidget(card);

    // The status column.
    statusColumn_ = new QWidget;
    auto* statusLayout = new QVBoxLayout(statusColumn_);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(16);
    headline_ = new QWidget;
    headline_->setObjectName("homeHeadline");
    // Qt 6.4 has no state for an element that updates often; the name change
    // of each new headline is what a screen reader hears.
    markSingleElement(*headline_, QAccessible::StaticText);
    headline_->setAccessibleName(QString::fromStdString(HomePageRules::headlineAccessibilityLabel(status)));
    auto* headlineLayout = new QVBoxLayout(headline_);
    headlineLayout->setContentsMargins(0, 0, 0, 0);
    headlineLayout->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    disc_ = new HomeSymbolDisc(status.symbolName, inks.ink, inks.disc);
    disc_->setObjectName("homeSymbol");
    // The disc and the title each stand in a column with a stretch below, so that alignDisc can
    // push either one down through its column's top margin.
    discColumn_ = new QVBoxLayout;
    discColumn_->setContentsMargins(0, 0, 0, 0);
    discColumn_->addWidget(disc_);
    discColumn_->addStretch(1);
    titleRow->addLayout(discColumn_, 0);
    TextStyle titleStyle = EditorialStyles::pageTitle(environment);
    titleStyle.lineLimit = 3;
    titleStyle.minimumScale = 0.6;
    title_ = new TextBlock(QString::fromStdString(status.headlineOverride.value_or(status.title)), titleStyle);
    title_->setObjectName("homeTitle");
    title_->setColor(inks.ink);
    // The title's first baseline can move when it is resized, and eventFilter then lines the disc
    // up again.
    title_->installEventFilter(this);
    titleColumn_ = new QVBoxLayout;
    titleColumn_->setContentsMargins(0, 0, 0, 0);
    titleColumn_->addWidget(title_);
    titleColumn_->addStretch(1);
    titleRow->addLayout(titleColumn_, 1);
    headlineLayout->addLayout(titleRow);
    if (const auto line = HomePageRules::detailLine(status, isFirstRun)) {
        detail_ = new TextBlock(QString::fromStdString(*line), EditorialStyles::caption(environment));
        detail_->setObjectName("homeDetail");
        headlineLayout->addWidget(detail_);
    }
    statusLayout->addWidget(headline_);
    if (shape_.action) {
        auto* button = new EditorialProminentButton(QString::fromStdString(shape_.action->first));
        button->setObjectName("homeAction");
        // The action is copied into the handler, which therefore does not depend on the state
        // passed in. applyState reads its actions only to compare shapes, so the buttons keep the
        // handlers they were built with.
        const HomeStatus::Action action = shape_.action->second;
        connect(button, &QAbstractButton::clicked, this, [perform = actions.perform, action] {
            if (perform) perform(action);
        });
        action_ = button;
        statusLayout->addWidget(button, 0, Qt::AlignLeft);
    }
    // A status that needs attention has neither waveform nor compact guide; refreshWaveform and
    // setNodding check for their absence.
    if (!status.needsAttention) {
        auto* live = new QHBoxLayout;
        live->setSpacing(state.showsGuide ? 8 : 0);
        if (state.showsGuide) {
            compactGuide_ = new GuideView(44, expressionOf(status, state.isListening, false), GuideSoundSide::trailing,
                                          std::nullopt, GuideView::defaultSeed, true);
            live->addWidget(compactGuide_);
        }
        waveform_ = new WaveformView;
        waveform_->setObjectName("homeWaveform");
        waveform_->setMinimumHeight(44);
        live->addWidget(waveform_, 1);
        statusLayout->addLayout(live);
        refreshWaveform();
    }
    statusLayout->addStretch(1);

    // The numbers column.
    numbersColumn_ = new QWidget;
    numbers_ = new QVBoxLayout(numbersColumn_);
    numbers_->setContentsMargins(0, 0, 0, 0);
    numbers_->setSpacing(16);
    numbers_->addWidget(new TextBlock(QStringLiteral("Today's goal"), EditorialStyles::label(environment)));
    goal_ = new QWidget;
    auto* goalLayout = new QVBoxLayout(goal_);
    goalLayout->setContentsMargins(0, 0, 0, 0);
    // The sentence's spacing is the ring's frame's: its stroke stands half
    // outside it.
    goalLayout->setSpacing(8 - GoalRing::strokeRoom);
    // Progress and count are remembered so that applyState can tell whether the ring has to
    // change. On the first run the ring is given no middle number.
    progress_ = HomePageRules::goalProgress(state.facts);
    ringNumber_ = state.todayDictationCount;
    // The ring's middle number is today's dictations, whatever the goal counts.
    ring_ = new GoalRing(progress_.fraction, isFirstRun ? std::nullopt : std::optional<std::int64_t>(ringNumber_),
                         progress_.isMet, brand, std::string("home.goalRing"));
    goalLayout->addWidget(ring_, 0, Qt::AlignLeft);
    const std::string sentence = HomePageRules::todaySentence(state.todayDictationCount, state.todayWordCount,
                                                              state.facts, environment.locale);
    sentence_ = new TextBlock(QString::fromStdString(sentence), EditorialStyles::system(13));
    sentence_->setObjectName("homeTodaySentence");
    goalLayout->addWidget(sentence_);
    // Marked before it is named, as the first name fixes how Qt reads the widget. The sentence is
    // the name and the ring's progress is the value.
    markSingleElement(*goal_, QAccessible::StaticText);
    setSingleElementValue(*goal_, QString::fromStdString(GoalRingModel::accessibilityValue(progress_.fraction)));
    goal_->setAccessibleName(QString::fromStdString(sentence));
    numbers_->addWidget(goal_);

    // Kept beside the widget as the record of what it shows; applyState compares against it.
    streakLines_ = streakLinesOf(state);
    streak_ = makeStreak(state);
    if (streak_) numbers_->addWidget(streak_);

    if (shape_.hasStart) {
        auto* button = new QPushButton(state.isListening ? QStringLiteral("Stop") : QStringLiteral("Start"));
        button->setObjectName("homeStart");
        button->setAccessibleName(button->text());
        button->setAccessibleDescription(QStringLiteral("Begins a dictation that keeps listening until you stop it."));
        // A bordered button in the page's appearance, whatever window holds the page.
        button->setPalette(Painting::controlPalette(button->palette(), environment));
        // The handler needs no check for an empty function: hasStart is true only when startOrStop
        // is set.
        connect(button, &QAbstractButton::clicked, this, [start = actions.startOrStop] { start(); });
        start_ = button;
    }
    // The factory may be absent or may return null. The start button then stands alone in the
    // column, without the "Next dictation" label.
    QWidget* kind = actions.makeKindControl ? actions.makeKindControl() : nullptr;
    if (kind) {
        auto* next = new QVBoxLayout;
        next->setSpacing(4);
        next->addWidget(new TextBlock(QStringLiteral("Next dictation"), EditorialStyles::label(environment)));
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(kind);
        if (start_) row->addWidget(start_);
        row->addStretch(1);
        next->addLayout(row);
        numbers_->addLayout(next);
    } else if (start_) {
        numbers_->addWidget(start_, 0, Qt::AlignLeft);
    }
    numbers_->addStretch(1);

    if (state.showsGuide) {
        // The large guide is a child of the card outside any layout, so it is sized by hand here
        // and placed by resizeEvent. Clicks pass through it to the content below.
        guide_ = new GuideView(96, expressionOf(status, state.isListening, false), GuideSoundSide::trailing, std::nullopt,
                               GuideView::defaultSeed, false, card);
        guide_->setAttribute(Qt::WA_TransparentForMouseEvents);
        guide_->resize(guide_->sizeHint());
    }
    auto* body = new QWidget;
    row_ = new QHBoxLayout(body);
    row_->setContentsMargins(0, 0, 0, 0);
    card->addContent(body);
    // The side-by-side layout is a starting point; resizeEvent rearranges the columns if the width
    // turns out too small for it.
    arrange(true);
}

// No lines without facts or before the first dictation. The flame needs a current streak of at
// least 1.
std::optional<HomeHeroView::StreakLines> HomeHeroView::streakLinesOf(const HomePageState& state) const {
    if (!state.facts || state.facts->totalDictations <= 0) return std::nullopt;
    return StreakLines{InsightsWording::streakTitle(*state.facts, environment_.locale),
                       InsightsWording::streakStatusSentence(*state.facts, false, environment_.locale),
                       state.facts->streak.current > 0};
}

// Returns null when there is nothing to show, and leaves placing the widget to the caller.
// state.facts can be read freely after the check, because lines exist only when facts do.
QWidget* HomeHeroView::makeStreak(const HomePageState& state) {
    const auto lines = streakLinesOf(state);
    if (!lines) return nullptr;
    auto* streak = new QWidget;
    streak->setObjectName("homeStreak");
    auto* streakLayout = new QVBoxLayout(streak);
    streakLayout->setContentsMargins(0, 0, 0, 0);
    streakLayout->setSpacing(4);
    auto* streakRow = new QHBoxLayout;
    streakRow->setSpacing(6);
    if (lines->flame)
        streakRow->addWidget(
            new StreakFlame(state.facts->streak, 11, std::nullopt, actions_.claimFlameBounce, environment_));
    streakRow->addWidget(new TextBlock(QString::fromStdString(lines->title), EditorialStyles::label(environment_)), 1);
    streakLayout->addLayout(streakRow);
    std::string spoken = lines->title;
    if (lines->sentence) {
        streakLayout->addWidget(
            new TextBlock(QString::fromStdString(*lines->sentence), EditorialStyles::quietText(12, environment_)));
        // The block is read as one element, so title and sentence are joined: "A" and "B" are
        // spoken as "A, B".
        spoken += ", " + *lines->sentence;
    }
    markSingleElement(*streak, QAccessible::StaticText);
    streak->setAccessibleName(QString::fromStdString(spoken));
    return streak;
}

// For a hero that replaces another: its card starts from the tint the previous one was showing.
// The previous hero must still exist during the call. Under Reduce Motion the new tint simply
// stands.
void HomeHeroView::continueTintFrom(const HomeHeroView& previous) {
    if (environment_.reduceMotion) return;
    card_->animateTintFrom(previous.card_->shownTint(), PillMotion::reducedFade);
}

bool HomeHeroView::isSymbolChangingForTesting() const { return disc_ && disc_->isChanging(); }

QColor HomeHeroView::symbolInkForTesting() const { return disc_ ? disc_->ink() : QColor(); }

QColor HomeHeroView::discFillForTesting() const { return disc_ ? disc_->fill() : QColor(); }

std::string HomeHeroView::previousSymbolForTesting() const { return disc_ ? disc_->previousName() : std::string(); }

// Returns false, with nothing changed, when the state needs other widgets than these. Otherwise
// each part is compared with what it last showed and touched only if it differs, so repeated equal
// states start no new cross-fade.
bool HomeHeroView::applyState(const HomePageState& state, bool isFirstRun, const HomePageActions& actions) {
    if (shapeOf(state, isFirstRun, actions) != shape_) return false;
    const HomeStatus& status = state.status;
    if (status != status_ || state.isListening != isListening_) {
        status_ = status;
        isListening_ = state.isListening;
        const HeadlineInks inks = inksOf(status, environment_);
        disc_->set(status.symbolName, inks.ink, inks.disc, environment_.reduceMotion);
        title_->setText(QString::fromStdString(status.headlineOverride.value_or(status.title)),
                        TextBlock::Change::crossFade);
        title_->setColor(inks.ink);
        // New text can move the baseline without changing the title's size, in which case no
        // resize event would bring the disc along.
        alignDisc();
        const std::optional<std::string> line = HomePageRules::detailLine(status, isFirstRun);
        if (detail_ && line) detail_->setText(QString::fromStdString(*line), TextBlock::Change::crossFade);
        headline_->setAccessibleName(QString::fromStdString(HomePageRules::headlineAccessibilityLabel(status)));
        refreshWaveform();
        // Passes the current nod back in, so that the guides' expression is worked out again from
        // the new status.
        setNodding(nodding_);
        if (start_) {
            const QString text = state.isListening ? QStringLiteral("Stop") : QStringLiteral("Start");
            start_->setText(text);
            start_->setAccessibleName(text);
        }
    }
    const HomePageRules::GoalProgress progress = HomePageRules::goalProgress(state.facts);
    // The count is compared separately: the ring's number can change while progress towards the
    // goal does not. isFirstRun needs no comparison, being part of the Shape.
    if (!(progress == progress_) || state.todayDictationCount != ringNumber_) {
        progress_ = progress;
        ringNumber_ = state.todayDictationCount;
        ring_->setValues(progress.fraction, isFirstRun ? std::nullopt : std::optional<std::int64_t>(ringNumber_),
                         progress.isMet);
        setSingleElementValue(*goal_, QString::fromStdString(GoalRingModel::accessibilityValue(progress.fraction)));
    }
    // One sentence serves as the visible text and as the goal's accessible name, so the two are
    // changed together.
    const QString sentence = QString::fromStdString(HomePageRules::todaySentence(
        state.todayDictationCount, state.todayWordCount, state.facts, environment_.locale));
    if (sentence != sentence_->text()) {
        sentence_->setText(sentence);
        goal_->setAccessibleName(sentence);
    }
    // The streak block is rebuilt whole, and may appear or vanish, when its title, sentence or
    // flame changes.
    if (auto lines = streakLinesOf(state); lines != streakLines_) {
        streakLines_ = std::move(lines);
        QWidget* streak = makeStreak(state);
        // The new block was not there when the page's widgets were given their environment, so it
        // receives it here.
        if (streak) propagateEnvironment(streak, environment_);
        // The position is counted from the goal, because there may be no old block to find it by:
        // the label is at 0 and the goal at 1, so the streak goes to 2.
        swapInLayout(*numbers_, streak_, streak, numbers_->indexOf(goal_) + 1);
        streak_ = streak;
    }
    return true;
}

void HomeHeroView::arrange(bool wide) {
    // Set first, because fitStatusColumn below reads it. Emptying the row deletes just the layout
    // items; the two column widgets live on and are added again in the new direction.
    wide_ = wide;
    while (row_->count() > 0) delete row_->takeAt(0);
    // The divider's axis is given when it is made, so each arrangement gets a new one.
    if (divider_) divider_->deleteLater();
    row_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Stacked, the gaps are an even 24. Side by side they are explicit spacers, since the divider
    // counts towards the space before it.
    row_->setSpacing(wide ? 0 : 24);
    divider_ = new EditorialDivider(wide ? EditorialDivider::Axis::vertical : EditorialDivider::Axis::horizontal);
    // The line between the columns is a drawing, not an element.
    hideFromAccessibility(*divider_);
    divider_->setEnvironment(environment_);
    fitStatusColumn();
    row_->addWidget(statusColumn_, 0);
    // Side by side, the line is the last point of the status column's 32-point
    // trailing inset, and the numbers stand 32 points after it.
    if (wide) row_->addSpacing(32 - dividerWidth);
    row_->addWidget(divider_);
    if (wide) row_->addSpacing(32);
    // The numbers column takes all the remaining stretch; the status column has a stretch of 0.
    row_->addWidget(numbersColumn_, 1);
    if (guide_) guide_->setVisible(wide);
    if (compactGuide_) compactGuide_->setVisible(!wide);
}

QWidget* HomeHeroView::columnDivider() const { return divider_; }

// A content width of 760 gives (760 - 32) / 2 - 32 = 332. The cap of 380 is reached at 856, and
// widths of 96 or less give 0 instead of a negative width. Fractions are cut off.
int HomeHeroView::statusColumnWidth(double contentWidth) {
    // Half of what the two columns share, less the 32 points on the
    // column's trailing side, up to 380.
    return static_cast<int>(std::clamp((contentWidth - 32) / 2 - 32, 0.0, 380.0));
}

void HomeHeroView::fitStatusColumn() {
    // Side by side, the column's width follows the card's, never its
    // headline: "Today's goal" stays where it is as the status changes.
    if (wide_) {
        statusColumn_->setFixedWidth(statusColumnWidth(double(width()) - 40));
    } else {
        // setFixedWidth set both the minimum and the maximum, so both have to be released for the
        // stacked column to use the full width.
        statusColumn_->setMinimumWidth(0);
        statusColumn_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// Only watches: the base class's answer is returned, so the title still handles its own resize.
bool HomeHeroView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == title_ && event->type() == QEvent::Resize) alignDisc();
    return QWidget::eventFilter(watched, event);
}

void HomeHeroView::alignDisc() {
    // The disc's line at 0.72 of its height stands on the title's first
    // baseline, so the disc sits beside the title's first line whatever the
    // title's scale.
    const double offset = title_->firstBaseline() - discBaseline * disc_->height();
    // At most one of the two margins is above 0. With a 38-point disc its line is at 27.36: a
    // baseline at 30 moves the disc down 3, and one at 20 moves the title down 7.
    const int discTop = std::max(0, int(std::lround(offset)));
    const int titleTop = std::max(0, int(std::lround(-offset)));
    // Margins are set only when they differ. Setting them redoes the layout, which can resize the
    // title and lead back here through eventFilter; the comparison lets that come to rest.
    if (discColumn_->contentsMargins().top() != discTop) discColumn_->setContentsMargins(0, discTop, 0, 0);
    if (titleColumn_->contentsMargins().top() != titleTop) titleColumn_->setContentsMargins(0, titleTop, 0, 0);
}

// The flag is kept even while listening or work hides the nod, so applyState can bring it back
// when the status changes.
void HomeHeroView::setNodding(bool nodding) {
    nodding_ = nodding;
    const GuideExpression expression = expressionOf(status_, isListening_, nodding);
    if (guide_) guide_->setExpression(expression);
    if (compactGuide_) compactGuide_->setExpression(expression);
}

void HomeHeroView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The card's content is 20 points in from each side.
    const bool wide = double(width()) - 40 >= wideFrom;
    // The columns are taken apart only when the width crosses the threshold; any other resize just
    // refits the status column.
    if (wide != wide_) arrange(wide);
    else
        fitStatusColumn();
    if (guide_ && wide_) {
        // Keeps the guide 20 points in from the card's lower right corner: a 96 by 96 guide on a
        // card of 800 by 300 stands at 684, 184. It is raised so that the card's content does not
        // cover it.
        guide_->move(card_->width() - 20 - guide_->width(), card_->height() - 20 - guide_->height());
        guide_->raise();
    }
}

// The samples are kept, so a later change of status or environment can redraw the waveform without
// being sent them again.
void HomeHeroView::setWaveform(const WaveformSampleBuffer& buffer) {
    buffer_ = buffer;
    refreshWaveform();
}

void HomeHeroView::refreshWaveform() {
    if (!waveform_) return;
    WaveformFrame frame;
    // Listening without a waveform: the microphone sends nothing, and live
    // bars over it would show a dead take as a live one; they rest.
    const bool resting = isListening_ && !status_.showsWaveform;
    // At rest the frame gets a fresh buffer of the same capacity in place of the last samples,
    // which stay in buffer_ for later.
    frame.buffer = resting ? WaveformSampleBuffer(std::ptrdiff_t(buffer_.capacity)) : buffer_;
    frame.isActive = isListening_ && !resting;
    frame.scale = 2.6;
    frame.fillsWidth = true;
    frame.stillsUnderReduceMotion = true;
    frame.work = status_.meterWork;
    frame.reduceMotion = environment_.reduceMotion;
    // A live status has the brand colour, an idle one the primary ink at 0.55, and one with work
    // in progress the primary ink in full.
    QColor tint = Painting::primary(environment_);
    if (status_.isLive)
        tint = resolved(EditorialColors::color(ColorToken::brandGraphic), environment_);
    else if (status_.meterWork == WaveformWork::none)
        tint.setAlphaF(0.55f);
    waveform_->setFrame(frame, tint);
}

void HomeHeroView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    if (start_) start_->setPalette(Painting::controlPalette(start_->palette(), environment));
    // The waveform's frame and tint carry values taken from the environment, so they are made
    // again.
    refreshWaveform();
}

} // namespace quillotte
