#pragma once

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Facts/WeekStripDay.h"
#include "DictationUI/Kit/Geometry.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillotte {

// The week sparkline's rules and geometry, without a display: one bar per
// day scaled against the busiest day, the day's narrow weekday letter
// under it.
struct WeekSparklineModel {
    static constexpr double columnSpacing = 6;
    static constexpr double columnWidth = 22;
    static constexpr double maximumWidth = 190;
    static constexpr double height = 56;
    static constexpr double tallestBar = 34;
    static constexpr double shortestBar = 4;
    static constexpr double emptyBar = 1.5;
    static constexpr double cornerRadius = 3;
    static constexpr double barToLetter = 6;
    static constexpr double letterSize = 11;

    // Whether any day has words.
    static bool hasWords(std::span<const WeekStripDay> days);
    // The largest word count, at least 1.
    static std::int64_t maxWords(std::span<const WeekStripDay> days);
    // "This week, 1,204 words. Busiest day Tuesday, 530 words."; none for a
    // week without words. The busiest day is the earliest of equal counts,
    // "today" when it is today; its name is the wide weekday of `calendar`
    // and `locale`, and the sentence ends after the total when the day has no date.
    static std::optional<std::string> spokenSummary(std::span<const WeekStripDay> days, const Calendar& calendar,
                                                    std::string_view locale);
    // "1 word", "1,204 words".
    static std::string words(std::int64_t count, std::string_view locale);

    // Whether the bars wait at 0 to grow: before the first appearance, while
    // the one-time motion has not played, without Reduce Motion or a freeze.
    static bool waitsToGrow(bool hasGrown, bool motionShouldPlay, bool reduceMotion, bool isFrozen);
    // A bar's height: 0 while waiting, else max(words ÷ max × 34, 4) for a
    // day with words, 1.5 for one without.
    static double barHeight(std::int64_t words, std::int64_t maxWords, bool waits);

    // The width each column gets within `width` (at most 190) for n days.
    static double columnWidthFor(double width, std::size_t count);
    // The bar of column i of n, `barHeight` tall, standing on the letter row.
    static RectF barRect(std::size_t index, std::size_t count, double width, double barHeight, double letterHeight);
};

} // namespace quillotte
