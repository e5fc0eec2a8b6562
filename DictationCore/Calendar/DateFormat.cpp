#include "DictationCore/Calendar/DateFormat.h"

#include "DictationCore/Calendar/TimeZoneImpl.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace quillotte {

namespace {

icu::Locale localeNamed(std::string_view name) {
    if (name.empty()) return icu::Locale::getDefault();
    // POSIX names carry an encoding and a modifier ICU does not want.
    const std::string plain(name.substr(0, name.find_first_of(".@")));
    return icu::Locale::createCanonical(plain.c_str());
}

std::string formatted(std::unique_ptr<icu::DateFormat> format, Date date, const TimeZone& zone) {
    if (!format) return {};
    format->setTimeZone(*zone.impl().zone);
    icu::UnicodeString text;
    format->format(date.unixSeconds() * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::string DateFormat::abbreviated(Date date, const TimeZone& zone, std::string_view locale) {
    return formatted(std::unique_ptr<icu::DateFormat>(
                         icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, localeNamed(locale))),
                     date, zone);
}

std::string DateFormat::shortTime(Date date, const TimeZone& zone, std::string_view locale) {
    return formatted(std::unique_ptr<icu::DateFormat>(
                         icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, localeNamed(locale))),
                     date, zone);
}

} // namespace quillotte
