#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// Folds typographic punctuation to plain ASCII for code and terminals: the
// text normaliser first, then no-break, thin and narrow no-break spaces to a
// space, the prime to an apostrophe, the double prime and guillemets to a
// straight double quote, the minus sign to a hyphen.
std::string plainAsciiPass(std::string_view text);

} // namespace quillotte
