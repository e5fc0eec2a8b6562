/*
 * Builds the card once in the constructor and then keeps it current through applyState, so the
 * three figures and the week's section can change without a new card. Both paths get their texts
 * from figuresOf and their week from makeWeek. makeWeek reads weekDays_ rather than a parameter,
 * so weekDays_ has to be set before the call. The section is replaced whole, and week_ and
 * bestDay_ are then pointed at the new one.
 */
#include "DictationUI/Home/HomeTodayCard.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationUI/Charts/WeekSparklineView.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Editorial/EditorialStatStrip.h"
#include "DictationUI/Home/HomePageRules.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/LayoutSwap.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QVBoxLayout>

namespace quillotte {

HomeTodayCard::HomeTodayCard(const HomePageState& state, const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), environment_(environment) {
    setObjectName("homeToday");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    card_ = card;
    outer->addWidget(card);
    card->contentLayout()->setSpacing(16);
    card->addContent(new TextBlock(QStringLiteral("Today"), EditorialStyles::label(environment)));

    const std::string_view locale = environment.locale;
    auto* strip = new EditorialStatStrip;
    const Figures figures = figuresOf(state, locale);
    cells_[0] = new EditorialStatCell(figures.numbers[0], QStringLiteral("Words"));
    cells_[1] = new EditorialStatCell(figures.numbers[1], QStringLiteral("Dictations"));
    // Only this cell is given a spoken text, since only the speed can be missing; when it is
    // measured, figures.spokenSpeed is empty.
    cells_[2] =
        new EditorialStatCell(figures.numbers[2], QStringLiteral("Words a minute"), std::nullopt, figures.spokenSpeed);
    for (EditorialStatCell* cell : cells_) strip->addView(cell);
    card->addContent(strip);

    // Without facts weekDays_ stays empty, and makeWeek then gives no section.
    if (state.facts) weekDays_ = state.facts->weekStrip;
    week_ = makeWeek(environment);
    if (week_) {
        // The line is found by its object name because makeWeek returns only the section; the
        // result is null when the week has no best day line.
        bestDay_ = week_->findChild<TextBlock*>("homeBestDay");
        card->addContent(week_);
    }
    // The stretch has to stay the last item: applyState takes the index before it, count() - 1, as
    // the place for a new week.
    card->contentLayout()->addStretch(1);
}

HomeTodayCard::Figures HomeTodayCard::figuresOf(const HomePageState& state, std::string_view locale) {
    Figures figures;
    figures.numbers[0] = QString::fromStdString(InsightsWording::grouped(state.todayWordCount, locale));
    figures.numbers[1] = QString::fromStdString(InsightsWording::grouped(state.todayDictationCount, locale));
    figures.numbers[2] = QString::fromStdString(HomePageRules::speedText(state.todayWordsPerMinute, locale));
    // The spoken text is set only when there is no speed, so a screen reader hears words in place
    // of the figure shown for a missing value.
    if (!state.todayWordsPerMinute) figures.spokenSpeed = QStringLiteral("Not measured yet");
    return figures;
}

QWidget* HomeTodayCard::makeWeek(const ViewEnvironment& environment) const {
    // Null means the card shows no week at all, not even the divider; both callers check for it.
    if (!WeekSparklineModel::hasWords(weekDays_)) return nullptr;
    const std::string_view locale = environment.locale;
    auto* section = new QWidget;
    section->setObjectName("homeWeek");
    auto* week = new QVBoxLayout(section);
    week->setContentsMargins(0, 4, 0, 0);
    week->setSpacing(8);
    week->addWidget(new EditorialDivider);
    week->addWidget(new TextBlock(QStringLiteral("This week"), EditorialStyles::label(environment)));
    week->addWidget(new WeekSparklineView(weekDays_));
    if (const auto line = HomePageRules::bestDayLine(weekDays_, locale)) {
        auto* bestDay = new TextBlock(QString::fromStdString(*line), EditorialStyles::quietText(12, environment));
        bestDay->setObjectName("homeBestDay");
        week->addWidget(bestDay);
    }
    const auto spoken = WeekSparklineModel::spokenSummary(weekDays_, Calendar::gregorian(TimeZone::current()), locale);
    markSingleElement(*section, QAccessible::StaticText);
    // The section reads as one element, so this name has to stand for the sparkline and the texts
    // inside; the plain title serves when there is no summary.
    section->setAccessibleName(QString::fromStdString(spoken.value_or("This week")));
    return section;
}

void HomeTodayCard::applyState(const HomePageState& state) {
    const Figures figures = figuresOf(state, environment_.locale);
    // Comparing with the text on show leaves an unchanged figure alone, so it doesn't roll again.
    for (std::size_t i = 0; i < 3; ++i)
        if (figures.numbers[i] != cells_[i]->numberText()->text())
            cells_[i]->setNumber(figures.numbers[i], i == 2 ? figures.spokenSpeed : std::nullopt);
    // Missing facts count as an empty week, so a week shown before is taken away when the facts
    // go.
    std::vector<WeekStripDay> days = state.facts ? state.facts->weekStrip : std::vector<WeekStripDay>{};
    if (days == weekDays_) return;
    weekDays_ = std::move(days);
    QWidget* week = makeWeek(environment_);
    // The section is made after the card itself, so it is handed the stored environment here,
    // before it goes into the layout.
    if (week) propagateEnvironment(week, environment_);
    // A new week goes before the stretch that ends the card.
    swapInLayout(*card_->contentLayout(), week_, week, card_->contentLayout()->count() - 1);
    week_ = week;
    // bestDay_ points into the section, so it has to be looked up again with each new week.
    bestDay_ = week_ ? week_->findChild<TextBlock*>("homeBestDay") : nullptr;
}

} // namespace quillotte
