#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillotte {

// Locale-aware numbers for the insights' sentences, through ICU. The caller
// passes the user's current locale as an ICU or POSIX identifier ("en_US",
// "de_DE", "fr_CH.UTF-8"), or an empty one for the process's locale (the root
// locale when the process chose none, C or POSIX). An unknown identifier
// formats as the root locale does.
namespace NumberFormat {

// With the locale's digit grouping: 1,250 in English, 1.250 in German.
std::string grouped(std::int64_t value, std::string_view locale);
// The count, grouped, and its noun: "1 minute", "0 minutes", "1,250 minutes".
std::string counted(std::int64_t value, std::string_view singular, std::string_view plural, std::string_view locale);
// Between 0 and 1 fraction digits, with the locale's decimal separator: 2, 2.5, 2,5.
std::string upToOneFractionDigit(double value, std::string_view locale);

} // namespace NumberFormat

} // namespace quillotte
