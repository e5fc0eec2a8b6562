#pragma once

#include "DictationCore/Calendar/Calendar.h"
#include "DictationUI/Heatmap/HeatmapDay.h"

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The calendar arithmetic of the heat map, without drawing: days into week
// columns (oldest on the left, the top row being `firstWeekday`), which
// columns carry a month label, and the weekday letters of the rows.
// `firstWeekday` is 1 (Sunday) ... 7 (Saturday); a value outside that range
// is brought into it (8 is Sunday, 0 is Saturday).
namespace HeatmapGridLayout {

using Cell = std::optional<HeatmapDay>;
using Column = std::array<Cell, 7>;

int normalizedWeekday(int firstWeekday);

// The days (one per calendar day, consecutive, oldest first) after the
// empty cells that bring the first day to its weekday's row, padded at the
// end to whole weeks. No days, or a first day without a date: no columns.
std::vector<Column> columns(std::span<const HeatmapDay> days, int firstWeekday, const Calendar& calendar);

// Column 0 is labelled with the month of its first day, or the month that
// begins inside it; every later column only when a month begins inside it.
// Of labels within 2 columns of the next one, only the later stays.
std::map<std::size_t, std::string> monthLabels(std::span<const Column> columns, const Calendar& calendar,
                                               std::string_view locale);

// The very short weekday symbols, starting with `firstWeekday`'s.
std::array<std::string, 7> weekdaySymbols(int firstWeekday, std::string_view locale);

// The day's abbreviated month ("Jan"); empty when the day has no date.
std::string monthLabel(const DayKey& day, const Calendar& calendar, std::string_view locale);

} // namespace HeatmapGridLayout

} // namespace quillotte
