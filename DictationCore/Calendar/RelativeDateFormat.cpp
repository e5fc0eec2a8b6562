/*
 * Expresses the signed gap between two dates as a count of one unit and lets ICU word it. Units
 * have fixed lengths in seconds, so the result follows elapsed time, not calendar boundaries: 25
 * hours back is one day, 23 hours back is 23 hours even across midnight.
 */
#include "DictationCore/Calendar/RelativeDateFormat.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

#include <fmt/format.h>

#include <cmath>

namespace quillotte {

namespace {

// Drops only the encoding and keeps a modifier after it: "de_DE.UTF-8@euro" becomes "de_DE@euro".
icu::Locale localeOf(std::string_view identifier) {
    std::string id(identifier);
    if (const auto dot = id.find('.'); dot != std::string::npos) {
        const auto at = id.find('@', dot);
        id.erase(dot, at == std::string::npos ? std::string::npos : at - dot);
    }
    return icu::Locale::createCanonical(id.c_str());
}

} // namespace

std::string RelativeDateFormat::named(Date date, Date relativeTo, std::string_view locale) {
    const double seconds = date.secondsSinceReferenceDate - relativeTo.secondsSinceReferenceDate;
    const double magnitude = std::fabs(seconds);
    struct Step {
        double seconds;
        URelativeDateTimeUnit unit;
    };
    // Must stay ordered from longest to shortest, since the loop stops at the first step that
    // fits. A gap of 5400 seconds passes over day and takes hour, where 1.5 truncates to 1.
    static constexpr Step steps[] = {
        {365.0 * 86400, UDAT_REL_UNIT_YEAR}, {30.0 * 86400, UDAT_REL_UNIT_MONTH}, {7.0 * 86400, UDAT_REL_UNIT_WEEK},
        {86400, UDAT_REL_UNIT_DAY},          {3600, UDAT_REL_UNIT_HOUR},          {60, UDAT_REL_UNIT_MINUTE},
    };
    double count = std::trunc(magnitude);
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const Step& step : steps) {
        if (magnitude >= step.seconds) {
            count = std::trunc(magnitude / step.seconds);
            unit = step.unit;
            break;
        }
    }
    const double offset = seconds < 0 ? -count : count;
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(localeOf(locale), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    if (U_SUCCESS(status)) formatter.format(offset, unit, text, status);
    if (U_FAILURE(status)) return fmt::format("{:.0f} s", offset);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace quillotte
