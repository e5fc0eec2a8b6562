/*
 * Checks that JsonNumbers reads a number from parsed JSON only if it fits the target type and the
 * given limits, and otherwise gives an empty optional instead of a wrapped or cut value. Strings,
 * null, booleans and arrays are refused, even when a string holds digits.
 */
#include "DictationCore/Support/JsonNumbers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace quillotte {
namespace {

// The parser stores numbers as signed, unsigned or floating point, and each form can miss the
// range in its own way. "2.0" arrives as floating point and is still accepted, because nothing is
// lost in making it 2.
TEST(JsonNumbers, ReadsWholeNumbersOnlyWhereTheyFit) {
    struct Row {
        const char* json;
        std::optional<std::int64_t> value;
    };
    // As a double this rounds up to 2^63, so testing a double with "not above top" would let 2^63
    // through, although it no longer fits.
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // clang-format off
    const Row rows[] = {
        {"0",                        0},
        {"-12",                      -12},
        {"2.0",                      2},
        {"9223372036854775807",      top},
        {"-9223372036854775808",     std::numeric_limits<std::int64_t>::min()},
        {"18446744073709551615",     std::nullopt},  // would wrap to -1
        {"9223372036854775808",      std::nullopt},
        {"1e300",                    std::nullopt},  // undefined behaviour in a plain conversion
        {"-1e300",                   std::nullopt},
        {"9.2233720368547758e18",    std::nullopt},  // 2^63 as a double
        {"2.5",                      std::nullopt},
        {"\"12\"",                   std::nullopt},
        {"null",                     std::nullopt},
        {"true",                     std::nullopt},
        {"[1]",                      std::nullopt},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(JsonNumbers::integer(nlohmann::json::parse(row.json)), row.value);
        // ordered_json is a type of its own, so the reader has to work for both.
        EXPECT_EQ(JsonNumbers::integer(nlohmann::ordered_json::parse(row.json)), row.value);
    }
}

// Both limits belong to the range: 0 passes with a lower limit of 0, and 10.0 with an upper limit
// of 10.
TEST(JsonNumbers, KeepsToTheGivenRange) {
    const auto json = [](const char* text) { return nlohmann::json::parse(text); };
    EXPECT_EQ(JsonNumbers::integer(json("-1"), 0), std::nullopt);
    EXPECT_EQ(JsonNumbers::integer(json("0"), 0), 0);
    EXPECT_EQ(JsonNumbers::integer(json("11"), 0, 10), std::nullopt);
    EXPECT_EQ(JsonNumbers::integer(json("10.0"), 0, 10), 10);
    EXPECT_EQ(JsonNumbers::finite(json("0.5"), 0.0, 1.0), 0.5);
    // Too large for a signed integer but fine as a double; both sides round to 2^64, so they
    // compare equal.
    EXPECT_EQ(JsonNumbers::finite(json("18446744073709551615"), 0.0), 18446744073709551615.0);
    EXPECT_EQ(JsonNumbers::finite(json("-0.5"), 0.0), std::nullopt);
    EXPECT_EQ(JsonNumbers::finite(json("\"1\"")), std::nullopt);
}

} // namespace
} // namespace quillotte
