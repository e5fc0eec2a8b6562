#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillotte {

// Filling a format of our own with values, in one pass: whatever a value
// holds ("%1", "%d", "%@") is copied as it is and never read as a format.
// Formats always come from the program; texts from data are only values.
namespace Placeholders {

// "%1" ... "%9" take the values in order; "%%" is one "%"; a placeholder
// without a value, and anything else, stays as written.
std::string substitute(std::string_view format, std::span<const std::string> values);
// Each "%d" takes the next integer in plain decimal (no grouping); "%%" is
// one "%"; a "%d" without an integer stays as written.
std::string integers(std::string_view format, std::span<const std::int64_t> values);

} // namespace Placeholders

} // namespace quillotte
