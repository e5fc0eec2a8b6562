/*
 * Checks the word-level edit script between two texts and the totals taken from it. The table
 * sends both texts through the tokenizer, then align, then counts, and compares exact operations.
 * A second test skips the tokenizer and gives align generated word lists, checking only that the
 * script walks both lists completely and in order.
 */
#include "DictationCore/Personalization/WordAlignment.h"

#include "DictationCore/Text/Words/WordTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

using Op = WordAlignment::Operation;

// Rows pin the choice between equally short scripts: for "a b" to "c", deleting "a" and
// substituting "b" is expected, not the reverse. Words differing in case are a substitution, but
// composed and decomposed accents are equal.
struct Row {
    const char* name;
    const char* before;
    const char* after;
    // Indices point into the separate lists, so after a deletion they drift apart: "c" is equal(2,
    // 1) in the first row.
    std::vector<Op> expected;
    // Order is equal, substitutions, deletions, insertions.
    WordAlignment::Counts counts;
};

// clang-format off
const Row kRows[] = {
    {"deletionInside",       "a b c", "a c",   {Op::equal(0, 0), Op::deletion(1), Op::equal(2, 1)},       {2, 0, 1, 0}},
    {"substitutionPairsLast","a b",   "c",     {Op::deletion(0), Op::substitute(1, 0)},                   {0, 1, 1, 0}},
    {"insertionComesFirst",  "a",     "b c",   {Op::insertion(0), Op::substitute(0, 1)},                  {0, 1, 0, 1}},
    {"caseCounts",           "Hello", "hello", {Op::substitute(0, 0)},                                    {0, 1, 0, 0}},
    {"bothEmpty",            "",      "",      {},                                                        {0, 0, 0, 0}},
    {"beforeEmpty",          "",      "x y",   {Op::insertion(0), Op::insertion(1)},                      {0, 0, 0, 2}},
    {"afterEmpty",           "x y",   "",      {Op::deletion(0), Op::deletion(1)},                        {0, 0, 2, 0}},
    {"identical",            "a b c", "a b c", {Op::equal(0, 0), Op::equal(1, 1), Op::equal(2, 2)},       {3, 0, 0, 0}},
    {"canonicalEquivalence", "caf\u00E9", "cafe\u0301", {Op::equal(0, 0)},                                {1, 0, 0, 0}},
};
// clang-format on

class Alignment : public ::testing::TestWithParam<Row> {};

TEST_P(Alignment, AlignAndCount) {
    const Row& row = GetParam();
    const auto ops = WordAlignment::align(WordTokenizer::words(row.before), WordTokenizer::words(row.after));
    EXPECT_EQ(ops, row.expected);
    EXPECT_EQ(WordAlignment::counts(ops), row.counts);
    EXPECT_EQ(WordAlignment::counts(ops).edits(), row.counts.substitutions + row.counts.deletions + row.counts.insertions);
}

// Row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(WordAlignment, Alignment, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Every index of both lists occurs once, in increasing order, for texts of
// many shapes.
TEST(WordAlignment, CoversEveryIndexInOrder) {
    // Four words in lists of up to six force many repeats, and so many ties.
    const std::vector<std::string> vocabulary = {"a", "b", "c", "d"};
    for (unsigned seed = 1; seed < 200; ++seed) {
        std::vector<std::string> before;
        std::vector<std::string> after;
        unsigned s = seed;
        // A small generator with fixed seeds, so failures repeat. Unsigned overflow wraps by
        // definition, and the higher bits are used because the low ones cycle quickly.
        const auto next = [&s] { return s = s * 1103515245u + 12345u, (s >> 16) & 0x7fff; };
        for (unsigned i = next() % 7; i > 0; --i) before.push_back(vocabulary[next() % 4]);
        for (unsigned i = next() % 7; i > 0; --i) after.push_back(vocabulary[next() % 4]);
        const auto ops = WordAlignment::align(before, after);
        std::int64_t nextBefore = 0;
        std::int64_t nextAfter = 0;
        for (const auto& op : ops) {
            if (const auto* e = op.getIf<Op::Equal>()) {
                // The counters advance inside the checks, so they hold the next index still owed
                // by each list.
                EXPECT_EQ(e->beforeIndex, nextBefore++);
                EXPECT_EQ(e->afterIndex, nextAfter++);
                EXPECT_EQ(before[e->beforeIndex], after[e->afterIndex]);
            } else if (const auto* sub = op.getIf<Op::Substitute>()) {
                EXPECT_EQ(sub->beforeIndex, nextBefore++);
                EXPECT_EQ(sub->afterIndex, nextAfter++);
            } else if (const auto* d = op.getIf<Op::Delete>()) {
                EXPECT_EQ(d->beforeIndex, nextBefore++);
            } else {
                // Relies on Insert being the only operation left after the three checks above.
                EXPECT_EQ(op.getIf<Op::Insert>()->afterIndex, nextAfter++);
            }
        }
        // Catches a script that stops early and leaves trailing words uncovered.
        EXPECT_EQ(nextBefore, static_cast<std::int64_t>(before.size()));
        EXPECT_EQ(nextAfter, static_cast<std::int64_t>(after.size()));
    }
}

} // namespace
} // namespace quillotte
