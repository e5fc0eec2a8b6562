/*
 * Checks that text equality, hashing and ordering follow canonical equivalence, so that composed
 * and decomposed spellings count as the same text. The table runs each pair through direct
 * comparison and through both normal forms, which have to give the same verdict. Later tests plug
 * the comparison objects into standard containers, where the agreement of hash, equality and order
 * decides whether a lookup succeeds.
 */
#include "DictationCore/Text/Normalization.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <set>
#include <unordered_set>

namespace quillotte {
namespace {

struct EquivalenceRow {
    const char* name;
    std::string a;
    std::string b;
    bool equal;
};

void PrintTo(const EquivalenceRow& row, std::ostream* os) { *os << row.name; }

// clang-format off
const EquivalenceRow kRows[] = {
    {"precomposedAndDecomposedE", "\u00E9",          "e\u0301",            true},
    {"wordWithAccent",            "Caf\u00E9",       "Cafe\u0301",         true},
    {"markOrderCanonical",        "a\u0323\u0301",   "a\u0301\u0323",      true},
    {"hangul",                    "\uD55C",          "\u1112\u1161\u11AB", true},
    {"angstromSign",              "\u212B",          "\u00C5",             true},
    {"differentAccent",           "\u00E9",          "\u00E8",             false},
    {"caseMatters",               "\u00C9",          "\u00E9",             false},
    {"compatibilityIsNotEqual",   "\uFB01",          "fi",                 false},
    {"plainAscii",                "abc",             "abc",                true},
};
// clang-format on

class CanonicalEquivalence : public ::testing::TestWithParam<EquivalenceRow> {};

TEST_P(CanonicalEquivalence, EqualityAndHashAgree) {
    const EquivalenceRow& row = GetParam();
    EXPECT_EQ(canonicallyEqual(row.a, row.b), row.equal);
    // Asked both ways round, since equivalence has to be symmetric.
    EXPECT_EQ(canonicallyEqual(row.b, row.a), row.equal);
    EXPECT_EQ(nfc(row.a) == nfc(row.b), row.equal);
    EXPECT_EQ(nfd(row.a) == nfd(row.b), row.equal);
    // Unequal rows are not checked for different hashes, because collisions are allowed. For equal
    // rows neither side may sort before the other, which is how an ordered container recognises a
    // duplicate.
    if (row.equal) {
        EXPECT_EQ(canonicalHash(row.a), canonicalHash(row.b));
        EXPECT_FALSE(CanonicalLess{}(row.a, row.b));
        EXPECT_FALSE(CanonicalLess{}(row.b, row.a));
    }
}

INSTANTIATE_TEST_SUITE_P(Normalization, CanonicalEquivalence, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Normalization, FormsOfAnAccentedWord) {
    EXPECT_EQ(nfc("Cafe\u0301"), "Caf\u00E9");
    EXPECT_EQ(nfd("Caf\u00E9"), "Cafe\u0301");
    EXPECT_TRUE(isNfc("Caf\u00E9"));
    EXPECT_FALSE(isNfc("Cafe\u0301"));
    // Ill-formed bytes are not in normal form, as normalizing would replace them with U+FFFD.
    EXPECT_FALSE(isNfc("\xFF"));
}

TEST(Normalization, CanonicalLessIsScalarOrderOfNfc) {
    // U+00E9 sorts after "f" by scalar, whether written composed or not.
    EXPECT_TRUE(CanonicalLess{}("f", "e\u0301"));
    EXPECT_TRUE(CanonicalLess{}("f", "\u00E9"));
    // Plain scalar order with no case folding: Z is U+005A and a is U+0061.
    EXPECT_TRUE(CanonicalLess{}("Z", "a"));
    // A scalar above U+FFFF sorts after U+FFFD (UTF-16 order would not).
    EXPECT_TRUE(CanonicalLess{}("\uFFFD", "\U0001F600"));

    // The two spellings of the accented e collapse into one key, so three initialisers leave two
    // elements.
    std::set<std::string, CanonicalLess> keys{"e\u0301", "\u00E9", "b"};
    EXPECT_EQ(keys.size(), 2u);
    // Lookup with a string_view compiles only because CanonicalLess is a transparent comparator,
    // as std::string does not convert implicitly from a view.
    EXPECT_EQ(keys.count(std::string_view("\u00E9")), 1u);
}

TEST(Normalization, UnorderedContainersUseEquivalence) {
    // Hash and equality must be swapped together: with a plain byte hash, the decomposed spelling
    // would normally land in another bucket and never be compared.
    std::unordered_set<std::string, CanonicalHash, CanonicalEqual> words{"caf\u00E9"};
    EXPECT_TRUE(words.contains("cafe\u0301"));
    EXPECT_FALSE(words.contains("cafe"));
}

} // namespace
} // namespace quillotte
