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
#include "DictationUI/Kit/TextBlock.h"

#include <QVBoxLayout>

namespace quillotte {

HomeTodayCard::HomeTodayCard(const HomePageState& state, const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent) {
    setObjectName("homeToday");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    outer->addWidget(card);
    card->contentLayout()->setSpacing(16);
    card->addContent(new TextBlock(QStringLiteral("Today"), EditorialStyles::label(environment)));

    const std::string_view locale = environment.locale;
    auto* strip = new EditorialStatStrip;
    cells_[0] = new EditorialStatCell(QString::fromStdString(InsightsWording::grouped(state.todayWordCount, locale)),
                                      QStringLiteral("Words"));
    cells_[1] = new EditorialStatCell(
        QString::fromStdString(InsightsWording::grouped(state.todayDictationCount, locale)), QStringLiteral("Dictations"));
    cells_[2] = new EditorialStatCell(
        QString::fromStdString(HomePageRules::speedText(state.todayWordsPerMinute, locale)),
        QStringLiteral("Words a minute"), std::nullopt,
        state.todayWordsPerMinute ? std::nullopt : std::optional<QString>(QStringLiteral("Not measured yet")));
    for (EditorialStatCell* cell : cells_) strip->addView(cell);
    card->addContent(strip);

    if (state.facts && WeekSparklineModel::hasWords(state.facts->weekStrip)) {
        week_ = new QWidget;
        week_->setObjectName("homeWeek");
        auto* week = new QVBoxLayout(week_);
        week->setContentsMargins(0, 4, 0, 0);
        week->setSpacing(8);
        week->addWidget(new EditorialDivider);
        week->addWidget(new TextBlock(QStringLiteral("This week"), EditorialStyles::label(environment)));
        week->addWidget(new WeekSparklineView(state.facts->weekStrip));
        if (const auto line = HomePageRules::bestDayLine(state.facts->weekStrip, locale)) {
            bestDay_ = new TextBlock(QString::fromStdString(*line), EditorialStyles::quietText(12, environment));
            bestDay_->setObjectName("homeBestDay");
            week->addWidget(bestDay_);
        }
        const auto spoken = WeekSparklineModel::spokenSummary(state.facts->weekStrip,
                                                              Calendar::gregorian(TimeZone::current()), locale);
        week_->setAccessibleName(QString::fromStdString(spoken.value_or("This week")));
        card->addContent(week_);
    }
    card->contentLayout()->addStretch(1);
}

} // namespace quillotte
