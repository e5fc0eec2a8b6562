#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// Text from outside (a language model's answer) may carry control
// characters that no text field should receive: NUL is valid UTF-8, so it
// survives sanitizedUtf8, and it cuts a C string short wherever the text is
// handed on. Removes every control character (U+0000...U+001F, U+007F,
// U+0080...U+009F) except the line feed and the tab, which dictated text
// uses. Bytes that are not well-formed UTF-8 are left as they are.
std::string removingControlCharacters(std::string_view text);

} // namespace quillotte
