#include "DictationCore/Text/Fuzzy/PhoneticKey.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

struct KeyRow {
    const char* name;
    std::string word;
    std::string key;
    std::string looseKey;
};

// clang-format off
const KeyRow kKeyRows[] = {
    {"phone",   "Phone",   "fn",   "fn"},
    {"knight",  "Knight",  "nt",   "nt"},
    {"wright",  "Wright",  "rt",   "rt"},
    {"cattle",  "cattle",  "ktl",  "ktl"},
    {"kettle",  "kettle",  "ktl",  "ktl"},
    {"xenon",   "xenon",   "ksn",  "ksn"},
    {"queen",   "queen",   "kn",   "kn"},
    {"cell",    "cell",    "sl",   "sl"},
    {"city",    "city",    "st",   "st"},
    {"chrome",  "chrome",  "krm",  "krm"},
    {"otter",   "otter",   "otr",  "otr"},
    {"bridge",  "bridge",  "brdg", "prtk"},
    {"dove",    "dove",    "df",   "tf"},
    {"ghost",   "ghost",   "ost",  "ost"},
    {"digits",  "1234",    "",     ""},
    {"accent",  "C\u00E9cile", "sl",  "sl"},
    {"decomposedAccent", "Ce\u0301cile", "sl", "sl"},
    {"otherScript", "\u043A\u043E\u0442", "\u043A\u043E\u0442", "\u043A\u043E\u0442"},
};
// clang-format on

class Keys : public ::testing::TestWithParam<KeyRow> {};

TEST_P(Keys, KeyAndLooseKey) {
    const KeyRow& row = GetParam();
    EXPECT_EQ(PhoneticKey::key(row.word), row.key);
    EXPECT_EQ(PhoneticKey::keys(row.word), row.looseKey);
}

INSTANTIATE_TEST_SUITE_P(PhoneticKey, Keys, ::testing::ValuesIn(kKeyRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhoneticKey, Letters) {
    EXPECT_EQ(PhoneticKey::letters("Don't 42 Cr\u00E8me!"), "dontcreme");
    EXPECT_EQ(PhoneticKey::letters("Cre\u0300me"), PhoneticKey::letters("cr\u00E8me"));
    EXPECT_EQ(PhoneticKey::droppedLetters().size(), 8u);
}

TEST(PhoneticKey, FuzzyMatch) {
    struct Pair {
        const char* a;
        const char* b;
        bool matches;
    };
    // clang-format off
    const Pair pairs[] = {
        {"cattle", "kettle",  true},   // by key
        {"phase",  "faze",    true},
        {"backs",  "bax",     true},
        {"sea",    "see",     true},
        {"dime",   "time",    true},   // by loose key
        {"there",  "these",   true},   // by letters within the tolerance
        {"carpet", "cricket", true},   // only by the keys differing by one edit
        {"cat",    "dog",     false},
        {"table",  "chair",   false},
        {"1234",   "1234",    false},  // no letters
        {"",       "a",       false},
        {"Caf\u00E9", "cafe\u0301", true},
    };
    // clang-format on
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(PhoneticKey::fuzzyMatch(p.a, p.b), p.matches);
        EXPECT_EQ(PhoneticKey::fuzzyMatch(p.b, p.a), p.matches);
    }
}

// The keys behind the pairs above, so that a pair said to match by its keys
// does not pass only because its letters happen to lie within the tolerance.
TEST(PhoneticKey, KeysBehindTheFuzzyMatches) {
    struct Row {
        const char* a;
        const char* b;
        const char* keyA;
        const char* keyB;
        const char* looseA;
        const char* looseB;
    };
    // clang-format off
    const Row rows[] = {
        {"cattle", "kettle",  "ktl",  "ktl",  "ktl",  "ktl"},   // by key
        {"phase",  "faze",    "fs",   "fs",   "fs",   "fs"},
        {"backs",  "bax",     "bks",  "bks",  "pks",  "pks"},
        {"sea",    "see",     "s",    "s",    "s",    "s"},
        {"dime",   "time",    "dm",   "tm",   "tm",   "tm"},    // by loose key only
        {"there",  "these",   "tr",   "ts",   "tr",   "ts"},    // by letters only
        {"carpet", "cricket", "krpt", "krkt", "krpt", "krkt"},  // by the last step only
        {"cat",    "dog",     "kt",   "dg",   "kt",   "tk"},
        {"table",  "chair",   "tbl",  "kr",   "tpl",  "kr"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ(PhoneticKey::key(row.a), row.keyA);
        EXPECT_EQ(PhoneticKey::key(row.b), row.keyB);
        EXPECT_EQ(PhoneticKey::keys(row.a), row.looseA);
        EXPECT_EQ(PhoneticKey::keys(row.b), row.looseB);
    }
}

} // namespace
} // namespace quillotte
