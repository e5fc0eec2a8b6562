#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"

#include <array>
#include <string>
#include <string_view>

namespace quillotte {

// Dates as people read them, in a locale's own words and order. Snippets and
// the views format through here so that one date reads the same everywhere.
// `locale` is an ICU or POSIX locale name ("en_US", "de_DE.UTF-8"); empty
// means the process's default locale.
struct DateFormat {
    // The locale's abbreviated date style without the time: "Jan 5, 2024" in
    // en_US, "05.01.2024" in de_DE.
    static std::string abbreviated(Date date, const TimeZone& zone, std::string_view locale = {});
    // The month alone, abbreviated, as the locale writes it standing alone:
    // "Jan" in en_US, "janv." in fr_FR.
    static std::string abbreviatedMonth(Date date, const TimeZone& zone, std::string_view locale = {});
    // The day and the full month name in the locale's order: "5 January" in
    // en_GB, "January 5" in en_US.
    static std::string dayAndMonth(Date date, const TimeZone& zone, std::string_view locale = {});
    // The weekday alone in its narrow form: "M" for a Monday in en_US.
    static std::string narrowWeekday(Date date, const TimeZone& zone, std::string_view locale = {});
    // The weekday alone in its wide form: "Monday" in en_US.
    static std::string wideWeekday(Date date, const TimeZone& zone, std::string_view locale = {});
    // The locale's very short weekday symbols, Sunday first: S, M, T, W, T, F, S in en_US.
    static std::array<std::string, 7> veryShortWeekdaySymbols(std::string_view locale = {});
    // The locale's short time style without the date: "9:41 AM" in en_US,
    // "09:41" in de_DE.
    static std::string shortTime(Date date, const TimeZone& zone, std::string_view locale = {});
    // The locale's own pattern for an ICU skeleton ("EEEEMMMMd", "MMMd",
    // "j"): the fields in the locale's order and words.
    static std::string withSkeleton(std::string_view skeleton, Date date, const TimeZone& zone,
                                    std::string_view locale = {});
};

} // namespace quillotte
