/*
 * Checks trimming at both ends of a text, once with line breaks counted as white space and once
 * with horizontal space only, plus a variant that takes a predicate.
 */
#include "DictationCore/Text/Trimming.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(Trimming, BothEndsOnly) {
    struct Row { const char* text; const char* allWhiteSpace; const char* horizontal; };
    // clang-format off
    const Row rows[] = {
        {"",                              "",               ""},
        {"   ",                           "",               ""},
        {"  hello  world \t",             "hello  world",   "hello  world"},
        {"\n\u00A0Caf\u00E9\u3000\r\n",   "Caf\u00E9",      "\n\u00A0Caf\u00E9\u3000\r\n"},
        {"\u2003ok\u2028",                "ok",             "ok\u2028"},
        {" a \u0301",                     "a \u0301",       "a \u0301"},
        {"\u200Bzero\u200B",              "\u200Bzero\u200B", "\u200Bzero\u200B"},
        {" \xFF ",                        "\uFFFD",         "\uFFFD"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Trimming goes scalar by scalar: in the row ending in a combining accent, the space
        // before it stays because the accent is not white space. A line break stops horizontal
        // trimming, so what lies behind it is kept as well.
        EXPECT_EQ(trimmingWhiteSpaceAndNewlines(row.text), row.allWhiteSpace);
        EXPECT_EQ(trimmingHorizontalWhiteSpace(row.text), row.horizontal);
    }
    // The full stop after the exclamation mark goes, but trimming ends at the first scalar the
    // predicate rejects.
    EXPECT_EQ(trimmingScalars("..hi!.", [](UnicodeScalar s) { return s == U'.'; }), "hi!");
}

} // namespace
} // namespace quillotte
