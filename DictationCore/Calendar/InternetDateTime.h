#pragma once

#include "DictationCore/Calendar/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// ISO 8601 internet date-time text with whole seconds:
// "2026-03-01T09:30:00Z". Writing uses UTC and drops the fraction of a
// second; reading takes "Z" or a "+hh:mm" / "-hh:mm" offset and nothing else
// (no fraction, no lower-case separators).
std::string internetDateTime(Date date);
std::optional<Date> parseInternetDateTime(std::string_view text);

} // namespace quillotte
