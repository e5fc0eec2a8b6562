/*
 * Converts the system clock's time since the Unix epoch to fractional seconds for a Date.
 */
#include "DictationData/Model/ModelClock.h"

#include <chrono>

namespace quillotte {

Date ModelClock::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Date::fromUnixSeconds(std::chrono::duration<double>(since).count());
}

} // namespace quillotte
