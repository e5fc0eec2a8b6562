#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The user's dictation speed against their typing speed.
namespace SpeedComparison {

// "Slower than your typing speed." below 0.8 of the baseline, "About your
// typing speed." below 1.2, else the ratio to the nearest half and " times
// your typing speed."; none without a positive speed or with a baseline below 1.
std::optional<std::string> sentence(std::optional<double> wordsPerMinute, std::int64_t typingBaseline,
                                    std::string_view locale);
// The speed over the baseline, clamped to 0...1.
double fraction(std::optional<double> wordsPerMinute, double typingBaseline);

} // namespace SpeedComparison

} // namespace quillotte
