#pragma once

#include <cstddef>
#include <cstdint>

namespace quillotte {

// A range of a text field's contents in UTF-16 code units, signed as the
// platforms' own ranges are; length 0 is a bare caret.
struct FieldRange {
    std::int64_t location = 0;
    std::int64_t length = 0;

    // A range from unsigned offsets, as the text helpers count them.
    static constexpr FieldRange units(std::size_t location, std::size_t length) {
        return {static_cast<std::int64_t>(location), static_cast<std::int64_t>(length)};
    }

    friend constexpr bool operator==(const FieldRange&, const FieldRange&) = default;
};

} // namespace quillotte
