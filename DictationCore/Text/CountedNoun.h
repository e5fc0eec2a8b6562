#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillotte {

// A count in plain decimal digits and the noun in its singular or plural:
// "1 word", "0 words", "12 words", so that no "1 words" is ever shown.
// NumberFormat::counted is the same with the locale's digit grouping.
std::string countedNoun(std::int64_t count, std::string_view singular, std::string_view plural);

} // namespace quillotte
