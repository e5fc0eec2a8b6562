#pragma once

#include <cstdint>
#include <vector>

namespace quillotte {

// One day's dictations as counts: how many, their words, and the speed of
// each that has one (words per minute above zero, in no particular order).
struct DayDictationStats {
    std::int64_t dictationCount = 0;
    std::int64_t insertedWordCount = 0;
    std::vector<double> wordsPerMinute;

    friend bool operator==(const DayDictationStats&, const DayDictationStats&) = default;
};

} // namespace quillotte
