/*
 * Turns a run of consecutive days into week columns and works out the text around them. columns()
 * places the days, monthLabels() reads those columns to choose which get a month name, and
 * weekdaySymbols() rotates the letters by the same normalized first weekday, so letters and rows
 * agree.
 */
#include "DictationUI/Heatmap/HeatmapGridLayout.h"

#include "DictationCore/Calendar/DateFormat.h"

namespace quillotte::HeatmapGridLayout {

// The remainder of a negative number is negative in C++, hence the + 7: an input of 0 gives -1,
// then 6, then 7.
int normalizedWeekday(int firstWeekday) { return ((firstWeekday - 1) % 7 + 7) % 7 + 1; }

std::vector<Column> columns(std::span<const HeatmapDay> days, int firstWeekday, const Calendar& calendar) {
    if (days.empty()) return {};
    const auto date = days.front().day.date(calendar);
    if (!date) return {};
    const auto fields = calendar.fields(*date);
    if (!fields) return {};
    const int first = normalizedWeekday(firstWeekday);
    // A first day on Sunday (1) in weeks that start on Monday (2) gives (1 - 2 + 7) % 7 = 6 empty
    // cells.
    const auto leading = static_cast<std::size_t>((fields->weekday - first + 7) % 7);
    std::vector<Cell> cells(leading);
    for (const auto& d : days) cells.emplace_back(d);
    // The outer % 7 adds nothing when the weeks are already whole; 16 cells gain 5 and make 3
    // columns.
    cells.resize(cells.size() + (7 - cells.size() % 7) % 7);
    std::vector<Column> result(cells.size() / 7);
    for (std::size_t i = 0; i < cells.size(); ++i) result[i / 7][i % 7] = cells[i];
    return result;
}

std::string monthLabel(const DayKey& day, const Calendar& calendar, std::string_view locale) {
    const auto date = day.date(calendar);
    if (!date) return {};
    return DateFormat::abbreviatedMonth(*date, calendar.timeZone(), locale);
}

std::map<std::size_t, std::string> monthLabels(std::span<const Column> columns, const Calendar& calendar,
                                               std::string_view locale) {
    std::map<std::size_t, std::string> labels;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const HeatmapDay* firstPresent = nullptr;
        const HeatmapDay* monthStart = nullptr;
        for (const Cell& cell : columns[c]) {
            if (!cell) continue;
            if (!firstPresent) firstPresent = &*cell;
            if (!monthStart && cell->day.day == 1) monthStart = &*cell;
        }
        if (firstPresent) labels[c] = monthLabel(firstPresent->day, calendar, locale);
        if (monthStart) {
            labels[c] = monthLabel(DayKey{monthStart->day.year, monthStart->day.month, 1}, calendar, locale);
            continue;
        }
        if (c != 0) labels.erase(c);
    }
    // A label is three columns wide: of neighbours within two columns only
    // the later keeps its label. The pairs come from the list before the pass.
    std::vector<std::size_t> keys;
    // The keys are copied because the loop erases from the map. With labels at 0, 2 and 4, the
    // first two go and 4 stays.
    for (const auto& [k, _] : labels) keys.push_back(k);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i)
        if (keys[i + 1] - keys[i] <= 2) labels.erase(keys[i]);
    return labels;
}

std::array<std::string, 7> weekdaySymbols(int firstWeekday, std::string_view locale) {
    const auto symbols = DateFormat::veryShortWeekdaySymbols(locale);
    std::array<std::string, 7> rows;
    const int first = normalizedWeekday(firstWeekday);
    // For a first weekday of 2, row 0 takes symbols[1] and row 6 wraps round to symbols[0].
    for (int i = 0; i < 7; ++i) rows[static_cast<std::size_t>(i)] = symbols[static_cast<std::size_t>((first - 1 + i) % 7)];
    return rows;
}

} // namespace quillotte::HeatmapGridLayout
