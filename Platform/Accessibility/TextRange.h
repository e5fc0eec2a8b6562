#pragma once

#include <cstdint>

namespace quillotte::platform {

// A range of a field's text in UTF-16 code units; length 0 is a caret.
struct TextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

} // namespace quillotte::platform
