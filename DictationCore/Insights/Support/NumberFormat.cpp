/*
 * Turns numbers into display text through ICU. The caller's identifier is resolved to an ICU
 * locale, the formatter's result and error code go through one shared UTF-8 conversion, and if
 * that gives nothing the value is written without a locale by fmt. Callers therefore get text
 * whether or not ICU succeeds.
 */
#include "DictationCore/Insights/Support/NumberFormat.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <fmt/format.h>

#include <optional>

namespace quillotte::NumberFormat {

namespace {

icu::Locale localeOf(std::string_view identifier) {
    if (identifier.empty()) {
        // The process's locale, as dates are written in. A process that chose
        // none (C or POSIX) writes numbers as the root locale does, grouped.
        const icu::Locale& process = icu::Locale::getDefault();
        // ICU represents the C locale as en_US_POSIX, so the variant identifies it.
        if (std::string_view(process.getVariant()) == "POSIX") return icu::Locale::getRoot();
        return process;
    }
    std::string id(identifier);
    // "de_DE.UTF-8" and "de_DE.UTF-8@euro": the codeset is no part of an ICU locale.
    if (const auto dot = id.find('.'); dot != std::string::npos) {
        // With "de_DE.UTF-8@euro" the dot is at 5 and the @ at 11, so six characters go and
        // "de_DE@euro" remains; without an @ everything from the dot on goes.
        const auto at = id.find('@', dot);
        id.erase(dot, at == std::string::npos ? std::string::npos : at - dot);
    }
    return icu::Locale::createCanonical(id.c_str());
}

std::optional<std::string> utf8(const icu::number::FormattedNumber& formatted, UErrorCode status) {
    if (U_FAILURE(status)) return std::nullopt;
    const auto text = formatted.toString(status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::string grouped(std::int64_t value, std::string_view locale) {
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted = icu::number::NumberFormatter::withLocale(localeOf(locale))
                               .grouping(UNUM_GROUPING_AUTO)
                               .formatInt(value, status);
    // The status is passed by value, so formatting has to be finished in its own statement first.
    return utf8(formatted, status).value_or(fmt::format("{}", value));
}

std::string upToOneFractionDigit(double value, std::string_view locale) {
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted = icu::number::NumberFormatter::withLocale(localeOf(locale))
                               .precision(icu::number::Precision::minMaxFraction(0, 1))
                               .roundingMode(UNUM_ROUND_HALFUP)
                               .formatDouble(value, status);
    return utf8(formatted, status).value_or(fmt::format("{}", value));
}

std::string counted(std::int64_t value, std::string_view singular, std::string_view plural, std::string_view locale) {
    // Just the value 1 takes the singular; 0 and -1 take the plural.
    return grouped(value, locale) + " " + std::string(value == 1 ? singular : plural);
}

} // namespace quillotte::NumberFormat
