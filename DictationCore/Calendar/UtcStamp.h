#pragma once

#include <ctime>
#include <string>

namespace quillotte {

// A moment as "20250303T141500Z" (UTC, to the second): sorts as it reads,
// and holds no character a file name may not.
std::string utcStamp(std::time_t at);

} // namespace quillotte
