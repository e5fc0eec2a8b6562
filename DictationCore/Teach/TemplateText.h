#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// Fills a printf-style template that takes one text argument, without a
// locale: "%@" and "%1$@" become the word, "%%" a percent sign. Any other
// directive, and a "%" at the end, stay as written, so a template never reads
// an argument it was not given.
std::string fillTemplate(std::string_view format, std::string_view word);

} // namespace quillotte
