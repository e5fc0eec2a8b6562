#pragma once

#include <string_view>

namespace quillotte::platform {

// Whether a word is correctly spelled in one language. Callable from any
// thread.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;
    virtual bool isCorrect(std::string_view word) = 0;
};

} // namespace quillotte::platform
