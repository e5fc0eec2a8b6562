#pragma once

#include <cstddef>

namespace quillotte {

// A range of a text field's contents in UTF-16 code units; length 0 is a
// bare caret.
struct FieldRange {
    std::size_t location = 0;
    std::size_t length = 0;

    friend constexpr bool operator==(const FieldRange&, const FieldRange&) = default;
};

} // namespace quillotte
