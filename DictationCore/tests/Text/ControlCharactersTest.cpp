/*
 * Runs sample strings through removingControlCharacters and compares the bytes that are left.
 */
#include "DictationCore/Text/ControlCharacters.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(ControlCharacters, RemovesEveryControlCharacterButLineFeedAndTab) {
    using namespace std::string_literals;
    struct Row {
        std::string text;
        std::string expected;
    };
    // The s suffix keeps the length of a literal with NUL bytes: without it "\0\0\0" would already
    // arrive empty. The lone lead byte \xc2 stays as it is.
    const Row rows[] = {
        {"\0\0\0"s, ""},
        {"o\0k"s, "ok"},
        {"a\tb\nc", "a\tb\nc"},
        {"a\r\nb", "a\nb"},
        {"bell\x07 esc\x1b[31m del\x7f", "bell esc[31m del"},
        {"c1\xc2\x80\xc2\x9f", "c1"},
        {"caf\xc3\xa9 \xc2\xa0nbsp", "caf\xc3\xa9 \xc2\xa0nbsp"}, // U+00A0 is no control character
        {"cut \xc2", "cut \xc2"},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(removingControlCharacters(row.text), row.expected);
}

} // namespace
} // namespace quillotte
