#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// A custom kind's rules as one stored text, one rule to a line. (The
// kind as the rules page shows it is the value type CustomKindRules.)
namespace CustomKindRuleLines {

// Splits at every line feed (a carriage return followed by a line feed is a
// character of its own and does not split), trims each piece of spaces and
// tabs and drops the empty ones.
std::vector<std::string> split(std::string_view ruleLines);
// Trims each rule of white space and line breaks, drops the empty ones,
// keeps the first CustomKindLimits::maximumRules and joins them with line
// feeds. A line feed inside a rule stays, so it reads back as two rules.
std::string join(const std::vector<std::string>& rules);

} // namespace CustomKindRuleLines

} // namespace quillotte
