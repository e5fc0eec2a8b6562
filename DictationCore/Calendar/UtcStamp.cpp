/*
 * Splits a time into UTC fields with the reentrant gmtime_r and prints them through strftime.
 */
#include "DictationCore/Calendar/UtcStamp.h"

namespace quillotte {

std::string utcStamp(std::time_t at) {
    std::tm utc{};
    gmtime_r(&at, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, length);
}

} // namespace quillotte
