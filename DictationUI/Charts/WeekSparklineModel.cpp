/*
 * Holds the sparkline's arithmetic and its spoken sentence, apart from any widget. Bars are scaled
 * by the week's largest word count, then placed in columns that shrink when the width is short.
 * The heights and widths are in points and add up within the fixed `height`: bar, gap, then letter
 * row.
 */
#include "DictationUI/Charts/WeekSparklineModel.h"

#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Insights/Support/NumberFormat.h"

#include <algorithm>

namespace quillotte {

bool WeekSparklineModel::hasWords(std::span<const WeekStripDay> days) {
    return std::any_of(days.begin(), days.end(), [](const WeekStripDay& d) { return d.totals.words > 0; });
}

std::int64_t WeekSparklineModel::maxWords(std::span<const WeekStripDay> days) {
    std::int64_t m = 0;
    for (const auto& d : days) m = std::max(m, d.totals.words);
    // The floor of 1 keeps `barHeight` from dividing by zero in a week without words.
    return std::max<std::int64_t>(m, 1);
}

std::string WeekSparklineModel::words(std::int64_t count, std::string_view locale) {
    if (count == 1) return "1 word";
    return NumberFormat::grouped(count, locale) + " words";
}

std::optional<std::string> WeekSparklineModel::spokenSummary(std::span<const WeekStripDay> days,
                                                             const Calendar& calendar, std::string_view locale) {
    std::int64_t total = 0;
    for (const auto& d : days) total += d.totals.words;
    if (total <= 0) return std::nullopt;
    const WeekStripDay* busiest = nullptr;
    for (const auto& d : days)
        if (d.totals.words > 0 && (!busiest || d.totals.words > busiest->totals.words)) busiest = &d;
    if (!busiest) return std::nullopt;
    const std::string first = "This week, " + words(total, locale) + ".";
    std::string name;
    if (busiest->isToday) {
        name = "today";
    } else {
        const auto date = busiest->day.date(calendar);
        if (!date) return first;
        name = DateFormat::wideWeekday(*date, calendar.timeZone(), locale);
    }
    return first + " Busiest day " + name + ", " + words(busiest->totals.words, locale) + ".";
}

bool WeekSparklineModel::waitsToGrow(bool hasGrown, bool motionShouldPlay, bool reduceMotion, bool isFrozen) {
    return !hasGrown && motionShouldPlay && !reduceMotion && !isFrozen;
}

double WeekSparklineModel::barHeight(std::int64_t words, std::int64_t maxWords, bool waits) {
    if (waits) return 0;
    // With a maximum of 530, 100 words give about 6.4 points, while 20 words would give 1.3 and
    // are raised to 4. That keeps a day with few words taller than the 1.5 of an empty one.
    if (words > 0) return std::max(static_cast<double>(words) / static_cast<double>(maxWords) * tallestBar, shortestBar);
    return emptyBar;
}

double WeekSparklineModel::columnWidthFor(double width, std::size_t count) {
    if (count == 0) return 0;
    const double w = std::min(width, maximumWidth);
    const double n = static_cast<double>(count);
    // Seven columns at the full 190 leave 190 − 36 = 154, just 22 each; at 120 they get 12. Under
    // 36 the gaps alone fill the width, and the outer `max` turns the negative result into 0.
    return std::max(0.0, std::min(columnWidth, (w - columnSpacing * (n - 1)) / n));
}

RectF WeekSparklineModel::barRect(std::size_t index, std::size_t count, double width, double barHeight,
                                  double letterHeight) {
    const double column = columnWidthFor(width, count);
    const double x = static_cast<double>(index) * (column + columnSpacing);
    // The bar grows upwards from a fixed foot: with a letter row of 13 the foot is at 56 − 13 − 6
    // = 37, and the tallest bar starts at 3.
    const double bottom = height - letterHeight - barToLetter;
    return {x, bottom - barHeight, column, barHeight};
}

} // namespace quillotte
