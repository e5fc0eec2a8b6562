#pragma once

#include <string_view>

// Comparison of texts the way a person of the user's locale sorts them: for
// lists shown or ranked by name. The locale is the process's default (from
// LANG / LC_ALL); under the C or POSIX locale the root collation applies.
namespace quillotte {

// Negative, zero or positive as `a` sorts before, with or after `b`, ignoring
// letter case but not accents.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

// The order a file browser lists names in: like the above, with runs of
// digits compared by their value ("app9" before "app10").
int localizedStandardCompare(std::string_view a, std::string_view b);

} // namespace quillotte
