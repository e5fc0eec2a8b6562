/*
 * Checks how typed settings are converted to and from SettingValue, and how SettingValue compares
 * and hashes. Reading is driven by a table: each row becomes a test of its own that passes a
 * stored value through convert, which picks the typed fromSettingValue from the row's target.
 * Enumerations are read from strings; otherwise the table accepts a change of kind only between
 * integers and doubles. Separate tests cover writing, equality and hashing.
 */
#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationCore/Settings/SettingValueConvertible.h"
#include "DictationCore/Settings/TextSizePreference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>

namespace quillotte {
namespace {

// Declared inside the namespace, so this name hides the nan function that <cmath> may also place
// in the global namespace.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using Converted = std::variant<std::monostate, bool, std::int64_t, double, std::string, RetentionPreset>;
// Stands for the type to read as, since a table row can hold an enumerator but not a template
// argument.
enum class Target { boolean, integer, real, text, retention };

// What reading `stored` as `target` gives; monostate stands for "not accepted".
Converted convert(Target target, const SettingValue& stored) {
    // Brings optionals of different types into one variant: a value keeps its type as the
    // alternative, and an empty optional becomes monostate.
    auto wrap = [](auto opt) -> Converted {
        if (opt) return *opt;
        return std::monostate{};
    };
    switch (target) {
    case Target::boolean: return wrap(fromSettingValue<bool>(stored));
    case Target::integer: return wrap(fromSettingValue<std::int64_t>(stored));
    case Target::real: return wrap(fromSettingValue<double>(stored));
    case Target::text: return wrap(fromSettingValue<std::string>(stored));
    case Target::retention: return wrap(fromSettingValue<RetentionPreset>(stored));
    }
    // Reached only if target holds a value that is none of the enumerators, as each case above
    // returns.
    return std::monostate{};
}

// One conversion to check. The name also becomes part of the test's name, so GoogleTest needs it
// to be unique and made of letters, digits and underscores only.
struct Row {
    const char* name;
    Target target;
    SettingValue stored;
    Converted expected;
};

// Expected result of the rows in which the stored value must not be read as the target type.
const std::monostate rejected;
// The lower limit, minus two to the 63rd, is exact as a double and must convert. Plus two to the
// 63rd is one more than the largest std::int64_t, so it must be refused, as must -1e19. In range,
// the fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
const std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// clang-format off
const Row kRows[] = {
    {"boolFromBool",                 Target::boolean,   SettingValue::ofBool(true),          true},
    {"boolNeverFromIntOne",          Target::boolean,   SettingValue::ofInt(1),              rejected},
    {"boolNeverFromIntZero",         Target::boolean,   SettingValue::ofInt(0),              rejected},
    {"boolNeverFromDouble",          Target::boolean,   SettingValue::ofDouble(1),           rejected},
    {"boolNeverFromString",          Target::boolean,   SettingValue::ofString("true"),      rejected},
    {"intFromInt",                   Target::integer,   SettingValue::ofInt(-42),            std::int64_t{-42}},
    {"intFromDoubleTruncates",       Target::integer,   SettingValue::ofDouble(2.9),         std::int64_t{2}},
    {"intFromNegativeDoubleTowardZero", Target::integer, SettingValue::ofDouble(-2.9),       std::int64_t{-2}},
    {"intFromNegativeZero",          Target::integer,   SettingValue::ofDouble(-0.0),        std::int64_t{0}},
    {"intNotFromNaN",                Target::integer,   SettingValue::ofDouble(nan),         rejected},
    {"intNotFromInfinity",           Target::integer,   SettingValue::ofDouble(inf),         rejected},
    {"intNotFromMinusInfinity",      Target::integer,   SettingValue::ofDouble(-inf),        rejected},
    {"intNotFromTwoToThe63",         Target::integer,   SettingValue::ofDouble(9223372036854775808.0), rejected},
    {"intFromMinusTwoToThe63",       Target::integer,   SettingValue::ofDouble(-9223372036854775808.0), int64Min},
    {"intNotFromBelowRange",         Target::integer,   SettingValue::ofDouble(-1e19),       rejected},
    {"intNotFromBool",               Target::integer,   SettingValue::ofBool(true),          rejected},
    {"intNotFromString",             Target::integer,   SettingValue::ofString("5"),         rejected},
    {"doubleFromDouble",             Target::real,      SettingValue::ofDouble(0.25),        0.25},
    {"doubleFromInt",                Target::real,      SettingValue::ofInt(3),              3.0},
    {"doubleNotFromBool",            Target::real,      SettingValue::ofBool(false),         rejected},
    {"doubleNotFromString",          Target::real,      SettingValue::ofString("3.0"),       rejected},
    {"stringFromString",             Target::text,      SettingValue::ofString("Tink"),      std::string("Tink")},
    {"stringNotFromInt",             Target::text,      SettingValue::ofInt(5),              rejected},
    {"stringNotFromBool",            Target::text,      SettingValue::ofBool(true),          rejected},
    {"enumFromExactRawValue",        Target::retention, SettingValue::ofString("forever"),   RetentionPreset::forever},
    {"enumRawValueIsCaseSensitive",  Target::retention, SettingValue::ofString("Forever"),   rejected},
    {"enumNotFromTitle",             Target::retention, SettingValue::ofString("7 days"),    rejected},
    {"enumNotFromEmptyString",       Target::retention, SettingValue::ofString(""),          rejected},
    {"enumNotFromInt",               Target::retention, SettingValue::ofInt(0),              rejected},
};
// clang-format on

class Conversion : public ::testing::TestWithParam<Row> {};

// Runs once for each row. Comparing variants checks the type too: for doubleFromInt an integer 3
// would not equal the expected 3.0.
TEST_P(Conversion, ReadsStoredForm) {
    const Row& row = GetParam();
    EXPECT_EQ(convert(row.target, row.stored), row.expected) << describe(row.stored);
}

// Uses the row's name in place of an index, so a failure reads
// SettingValue/Conversion.ReadsStoredForm/boolFromBool.
INSTANTIATE_TEST_SUITE_P(SettingValue, Conversion, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingValue, WritesEachKindAsItsOwnForm) {
    EXPECT_EQ(settingValue(true), SettingValue::ofBool(true));
    EXPECT_EQ(settingValue(std::int64_t{7}), SettingValue::ofInt(7));
    EXPECT_EQ(settingValue(2.5), SettingValue::ofDouble(2.5));
    EXPECT_EQ(settingValue(std::string("Pop")), SettingValue::ofString("Pop"));
    // Enumerations are written as their raw value, not as their title, which for this preset is
    // "30 days".
    EXPECT_EQ(settingValue(RetentionPreset::thirtyDays), SettingValue::ofString("thirtyDays"));
    EXPECT_EQ(settingValue(TextSizePreference::extraLarge), SettingValue::ofString("extraLarge"));
    // The title cannot be read back; only the raw value "extraLarge" written above can.
    EXPECT_EQ(fromSettingValue<TextSizePreference>(SettingValue::ofString("Extra large")), std::nullopt);
}

TEST(SettingValue, EqualityAndHashFollowTheFloatingPointRules) {
    // NaN is unequal even to itself, so a stored NaN could not be found by an equality search.
    EXPECT_NE(SettingValue::ofDouble(nan), SettingValue::ofDouble(nan));
    EXPECT_EQ(SettingValue::ofDouble(-0.0), SettingValue::ofDouble(0.0));
    // Equal values must have equal hashes, or an unordered container could miss them. The two
    // zeros differ in their sign bit, so hashing the raw bits would break this.
    EXPECT_EQ(std::hash<SettingValue>{}(SettingValue::ofDouble(-0.0)),
              std::hash<SettingValue>{}(SettingValue::ofDouble(0.0)));
    // Same payload bits, different kinds.
    EXPECT_NE(SettingValue::ofInt(1), SettingValue::ofBool(true));
    EXPECT_NE(SettingValue::ofInt(3), SettingValue::ofDouble(3));
    // Unequal values may share a hash in general. Here the hash is expected to take in the kind,
    // as zero and false would otherwise look alike.
    EXPECT_NE(std::hash<SettingValue>{}(SettingValue::ofInt(0)), std::hash<SettingValue>{}(SettingValue::ofBool(false)));

    const std::unordered_set<SettingValue> set{SettingValue::ofDouble(0.0), SettingValue::ofString("a")};
    // Lookup needs the hash and the equality to agree: the set was given 0.0, and -0.0 has to find
    // it.
    EXPECT_TRUE(set.contains(SettingValue::ofDouble(-0.0)));
    EXPECT_TRUE(set.contains(SettingValue::ofString("a")));
    EXPECT_FALSE(set.contains(SettingValue::ofString("A")));

    // Text is equal under canonical equivalence: a precomposed and a decomposed é.
    EXPECT_EQ(SettingValue::ofString("caf\u00e9"), SettingValue::ofString("cafe\u0301"));
    // The two spellings have different bytes, so a hash over the raw bytes would separate values
    // that compare equal.
    EXPECT_EQ(std::hash<SettingValue>{}(SettingValue::ofString("caf\u00e9")),
              std::hash<SettingValue>{}(SettingValue::ofString("cafe\u0301")));
}

} // namespace
} // namespace quillotte
