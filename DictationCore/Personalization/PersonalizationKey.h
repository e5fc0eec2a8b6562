#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// The comparison key of personal words and phrases: case and diacritics
// folded without a locale, only letters, marks, numbers and plain spaces
// kept, runs of spaces collapsed and trimmed. Two texts are the same personal
// word exactly when their keys are equal; the key of a key is itself.
// "St. Louis" gives "st louis", "e-mail" gives "email", "---" gives "".
std::string personalizationKey(std::string_view text);

} // namespace quillotte
