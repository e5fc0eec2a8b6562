#pragma once

#include "DictationCore/Calendar/Date.h"

#include <string>
#include <string_view>

namespace quillotte {

// A date said relative to another, in full words and with named days where
// the language has them: "5 minutes ago", "yesterday", "in 2 hours", "now".
// The largest whole unit that fits is used (seconds, minutes, hours, days,
// weeks, months, years). The locale is an ICU or POSIX identifier; nothing
// here reads the process locale.
namespace RelativeDateFormat {

std::string named(Date date, Date relativeTo, std::string_view locale);

} // namespace RelativeDateFormat

} // namespace quillotte
