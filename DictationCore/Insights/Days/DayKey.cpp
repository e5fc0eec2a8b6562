#include "DictationCore/Insights/Days/DayKey.h"

#include <charconv>
#include <fmt/format.h>
#include <vector>

namespace quillotte {

namespace {

// Reads an integer the way the platform's standard integer reading does: an
// optional sign, then one or more ASCII digits, nothing else, within 64 bits.
std::optional<std::int64_t> readInteger(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '-' || piece.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

DayKey keyOf(const std::optional<CalendarFields>& fields, const DayKey& fallback) {
    if (!fields) return fallback;
    return DayKey{fields->year, fields->month, fields->day};
}

DateComponents startOfDay(const DayKey& key) { return DateComponents{key.year, key.month, key.day, {}, {}, {}}; }

} // namespace

std::string DayKey::isoString() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

std::optional<DayKey> DayKey::parse(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t hyphen = text.find('-', start);
        const std::size_t end = hyphen == std::string_view::npos ? text.size() : hyphen;
        if (end > start) pieces.push_back(text.substr(start, end - start));
        if (hyphen == std::string_view::npos) break;
        start = hyphen + 1;
    }
    if (pieces.size() != 3) return std::nullopt;
    // A piece that reads as an integer holds ASCII only, so its byte length is
    // its length in user-perceived characters.
    const auto year = readInteger(pieces[0]);
    const auto month = readInteger(pieces[1]);
    const auto day = readInteger(pieces[2]);
    if (!year || !month || !day) return std::nullopt;
    if (pieces[0].size() != 4 || pieces[1].size() != 2 || pieces[2].size() != 2) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    return DayKey{*year, *month, *day};
}

DayKey DayKey::make(Date date, const TimeZone& zone, const Calendar& calendar) {
    const auto fields = calendar.withTimeZone(zone).fields(date);
    if (!fields) return DayKey{0, 0, 0};
    return DayKey{fields->year, fields->month, fields->day};
}

std::optional<Date> DayKey::date(const Calendar& calendar) const {
    return calendar.date(DateComponents{year, month, day, 12, {}, {}});
}

DayKey DayKey::next(const Calendar& calendar) const {
    const auto noon = date(calendar);
    if (!noon) return *this;
    const auto moved = calendar.addingDays(1, *noon);
    if (!moved) return *this;
    return keyOf(calendar.fields(*moved), *this);
}

DayKey DayKey::previous(const Calendar& calendar) const {
    const auto start = calendar.date(startOfDay(*this));
    if (!start) return *this;
    const auto moved = calendar.addingDays(-1, *start);
    if (!moved) return *this;
    return keyOf(calendar.fields(*moved), *this);
}

std::int64_t DayKey::daysBetween(const DayKey& other, const Calendar& calendar) const {
    const auto from = date(calendar);
    const auto to = other.date(calendar);
    if (!from || !to) return 0;
    return calendar.daysBetween(*from, *to).value_or(0);
}

DayKey DayKey::weekStart(const Calendar& calendar, int firstWeekday, const DayKey& key) {
    // The first weekday changes neither the weekday of a date nor day
    // arithmetic, so the calendar serves as it is (no copy to build per call).
    const Calendar& copy = calendar;
    const auto start = copy.date(startOfDay(key));
    if (!start) return key;
    const auto fields = copy.fields(*start);
    if (!fields) return key;
    const std::int64_t back = ((fields->weekday - firstWeekday) % 7 + 7) % 7;
    const auto moved = copy.addingDays(-back, *start);
    if (!moved) return key;
    return keyOf(copy.fields(*moved), key);
}

} // namespace quillotte
