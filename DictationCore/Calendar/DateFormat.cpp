/*
 * Turns an instant into text through ICU objects built anew on each call, so calls share no
 * formatter state. The plain date and time styles take a ready-made ICU format, while the other
 * shapes go from a skeleton to the locale's best pattern first. Both routes end in one helper that
 * sets the zone and formats. The weekday symbols come straight from ICU's table and need no date.
 * A reported ICU failure gives empty text rather than an error.
 */
#include "DictationCore/Calendar/DateFormat.h"

#include "DictationCore/Calendar/TimeZoneImpl.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace quillotte {

namespace {

// Cuts at the first dot or at sign, so "de_DE.UTF-8" becomes "de_DE"; a name with neither is kept
// whole.
icu::Locale localeNamed(std::string_view name) {
    if (name.empty()) return icu::Locale::getDefault();
    // POSIX names carry an encoding and a modifier ICU does not want.
    const std::string plain(name.substr(0, name.find_first_of(".@")));
    return icu::Locale::createCanonical(plain.c_str());
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Accepts the null that ICU's factories return on failure and answers with empty text. The zone is
// set on the format itself, so the caller must own it alone.
std::string formatted(icu::DateFormat* format, Date date, const TimeZone& zone) {
    if (!format) return {};
    format->setTimeZone(*zone.impl().zone);
    icu::UnicodeString text;
    // ICU counts milliseconds from 1970 while Date counts seconds from 2001, hence the shift and
    // the factor.
    format->format(date.unixSeconds() * 1000.0, text);
    return utf8(text);
}

// The locale's own pattern for a skeleton ("MMM", "EEEEE"): the field in the
// locale's standing-alone form where it has one.
std::string withSkeleton(const char* skeleton, Date date, const TimeZone& zone, std::string_view locale) {
    const icu::Locale loc = localeNamed(locale);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(loc, status));
    if (U_FAILURE(status) || !generator) return {};
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) return {};
    icu::SimpleDateFormat format(pattern, loc, status);
    if (U_FAILURE(status)) return {};
    return formatted(&format, date, zone);
}

} // namespace

std::string DateFormat::abbreviated(Date date, const TimeZone& zone, std::string_view locale) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, localeNamed(locale)));
    return formatted(format.get(), date, zone);
}

std::string DateFormat::abbreviatedMonth(Date date, const TimeZone& zone, std::string_view locale) {
    return withSkeleton("MMM", date, zone, locale);
}

std::string DateFormat::dayAndMonth(Date date, const TimeZone& zone, std::string_view locale) {
    return withSkeleton("dMMMM", date, zone, locale);
}

std::string DateFormat::narrowWeekday(Date date, const TimeZone& zone, std::string_view locale) {
    return withSkeleton("EEEEE", date, zone, locale);
}

std::string DateFormat::withSkeleton(std::string_view skeleton, Date date, const TimeZone& zone,
                                     std::string_view locale) {
    // Qualified to reach the helper above: the bare name would find this member and recurse
    // without end. The string copy supplies the terminating null that a string_view may lack.
    return quillotte::withSkeleton(std::string(skeleton).c_str(), date, zone, locale);
}

std::string DateFormat::wideWeekday(Date date, const TimeZone& zone, std::string_view locale) {
    return withSkeleton("EEEE", date, zone, locale);
}

std::array<std::string, 7> DateFormat::veryShortWeekdaySymbols(std::string_view locale) {
    std::array<std::string, 7> symbols;
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols table(localeNamed(locale), status);
    if (U_FAILURE(status)) return symbols;
    int32_t count = 0;
    const icu::UnicodeString* days =
        table.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::NARROW);
    // ICU's list is indexed by UCAL_SUNDAY (1) ... UCAL_SATURDAY (7).
    for (int i = 0; i < 7 && i + 1 < count; ++i) symbols[static_cast<std::size_t>(i)] = utf8(days[i + 1]);
    return symbols;
}

std::string DateFormat::shortTime(Date date, const TimeZone& zone, std::string_view locale) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, localeNamed(locale)));
    return formatted(format.get(), date, zone);
}

} // namespace quillotte
