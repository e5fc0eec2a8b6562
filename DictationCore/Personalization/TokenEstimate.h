#pragma once

#include <cstdint>
#include <string_view>

namespace quillotte {

// A cheap token count for budgets: a quarter of the characters, rounded up,
// but never fewer than the words.
struct TokenEstimate {
    static std::int64_t estimate(std::string_view text);
};

} // namespace quillotte
