/*
 * Checks word diffs at two levels. The table sends whole texts through diff and compares the
 * rendered pieces and the counts, while the step tests hand key lists straight to steps and look
 * at the edit script with its indices. Where several scripts are equally short, the expected one
 * fixes the tie-break. The longer inputs check the script by replaying it or by picking out its
 * edits.
 */
#include "DictationCore/Text/Words/WordDiff.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Change = WordDiffPiece::Change;
using Step = WordDiff::Step;

// "-word" removed, "+word" added, "word" kept.
std::vector<std::string> render(const WordDiffResult& result) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < result.pieces.size(); ++i) {
        const auto& piece = result.pieces[i];
        // Ids must be the positions 0, 1, 2 and so on, counted across kept, added and removed
        // pieces alike. Rendering a result therefore checks its ids as well.
        EXPECT_EQ(piece.id, static_cast<std::int64_t>(i));
        switch (piece.change) {
        case Change::kept: out.push_back(piece.text); break;
        case Change::added: out.push_back("+" + piece.text); break;
        case Change::removed: out.push_back("-" + piece.text); break;
        }
    }
    return out;
}

// The pieces are written in the notation of render. The two counts are given apart from them, so a
// wrong count fails even when the pieces are right.
struct DiffRow {
    const char* name;
    std::string oldText;
    std::string newText;
    std::vector<std::string> pieces;
    std::int64_t added;
    std::int64_t removed;
};

// clang-format off
const DiffRow kDiffRows[] = {
    {"bothEmpty",          "",                    "",                  {},                                          0, 0},
    {"punctuationOnly",    "?!",                  " ... ",             {},                                          0, 0},
    {"emptyOld",           "",                    "one two",           {"+one", "+two"},                            2, 0},
    {"emptyNew",           "one two",             "",                  {"-one", "-two"},                            0, 2},
    {"foldsCaseAccents",   "Caf\u00E9, OK?",      "cafe ok",           {"cafe", "ok"},                              0, 0},
    {"apostropheForms",    "don\u2019t stop",     "don't stop",        {"don't", "stop"},                           0, 0},
    {"decomposedAccent",   "cafe\u0301",          "caf\u00E9",         {"caf\u00E9"},                               0, 0},
    {"exchange",           "a",                   "b",                 {"-a", "+b"},                                1, 1},
    {"middleWord",         "the quick brown fox", "the quick red fox", {"the", "quick", "-brown", "+red", "fox"},   1, 1},
    {"punctuationChange",  "hello, world",        "hello world!",      {"hello", "world"},                          0, 0},
    {"swapFavoursRemoval", "x y",                 "y x",               {"-x", "y", "+x"},                           1, 1},
    {"reversal",           "one two three",       "three two one",     {"-one", "-two", "three", "+two", "+one"},   2, 2},
    {"insertedWords",      "send it now",         "send it to Ann now", {"send", "it", "+to", "+Ann", "now"},       2, 0},
};
// clang-format on

class Diff : public ::testing::TestWithParam<DiffRow> {};

TEST_P(Diff, PiecesAndCounts) {
    const DiffRow& row = GetParam();
    const WordDiffResult result = WordDiff::diff(row.oldText, row.newText);
    // A kept piece shows the new text's spelling: "Café, OK?" against "cafe ok" renders as "cafe"
    // and "ok", with no edit counted.
    EXPECT_EQ(render(result), row.pieces);
    EXPECT_EQ(result.addedCount, row.added);
    EXPECT_EQ(result.removedCount, row.removed);
    // Texts that differ only in case, accents or punctuation are unchanged, and so is a pair
    // without words, such as "?!" and " ... ".
    EXPECT_EQ(result.isUnchanged(), row.added == 0 && row.removed == 0);
    EXPECT_EQ(WordDiff::compare(row.oldText, row.newText), result);
}

// The row's name becomes part of the test's name, so a new row needs a unique one made of ASCII
// letters and digits.
INSTANTIATE_TEST_SUITE_P(WordDiff, Diff, ::testing::ValuesIn(kDiffRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WordDiff, StepsFollowTheTieBreak) {
    // Keeping x or keeping y both cost two edits. Removing first decides it: x goes from old 0, y
    // is kept from old 1 as new 0, and x is added as new 1.
    EXPECT_EQ(WordDiff::steps({"x", "y"}, {"y", "x"}), (std::vector{Step::removed(0), Step::kept(1, 0), Step::added(1)}));
    // A kept step carries both indices because they drift apart: once b is removed, c is old 2 but
    // new 1.
    EXPECT_EQ(WordDiff::steps({"a", "b", "c"}, {"a", "c"}), (std::vector{Step::kept(0, 0), Step::removed(1), Step::kept(2, 1)}));
    EXPECT_EQ(WordDiff::steps({"a"}, {"b", "a"}), (std::vector{Step::added(0), Step::kept(0, 1)}));
    // Both removal and addition cost the same at every branch: removals first.
    EXPECT_EQ(WordDiff::steps({"a", "b"}, {"c", "d"}),
              (std::vector{Step::removed(0), Step::removed(1), Step::added(0), Step::added(1)}));
    EXPECT_EQ(WordDiff::steps({}, {"a"}), std::vector{Step::added(0)});
    EXPECT_EQ(WordDiff::steps({"a"}, {}), std::vector{Step::removed(0)});
    EXPECT_EQ(caseName(Step::kept(0, 0)), "kept");
}

// The keys reach steps without any folding, so steps itself has to match them by canonical
// equivalence. A comparison by bytes would give a removal and an addition for the first word.
TEST(WordDiff, StepsKeepCanonicallyEquivalentKeys) {
    // A composed é against e followed by U+0301.
    EXPECT_EQ(WordDiff::steps({"caf\u00E9", "au", "lait"}, {"cafe\u0301", "au", "lait"}),
              (std::vector{Step::kept(0, 0), Step::kept(1, 1), Step::kept(2, 2)}));
}

TEST(WordDiff, ScriptRebuildsBothListsOnLongerInput) {
    const std::vector<std::string> oldKeys = {"a", "b", "c", "a", "b", "b", "a"};
    const std::vector<std::string> newKeys = {"c", "b", "a", "b", "a", "c"};
    const auto script = WordDiff::steps(oldKeys, newKeys);
    std::vector<std::string> fromOld, fromNew;
    std::size_t edits = 0;
    for (const auto& step : script) {
        // A kept step feeds both lists, a removal only the old one and an addition only the new
        // one. The lists come back whole only if the steps cover both inputs in order.
        if (const auto* k = step.getIf<Step::Kept>()) {
            EXPECT_EQ(oldKeys[k->oldIndex], newKeys[k->newIndex]);
            fromOld.push_back(oldKeys[k->oldIndex]);
            fromNew.push_back(newKeys[k->newIndex]);
        } else if (const auto* r = step.getIf<Step::Removed>()) {
            fromOld.push_back(oldKeys[r->oldIndex]);
            ++edits;
        } else if (const auto* a = step.getIf<Step::Added>()) {
            fromNew.push_back(newKeys[a->newIndex]);
            ++edits;
        }
    }
    EXPECT_EQ(fromOld, oldKeys);
    EXPECT_EQ(fromNew, newKeys);
    // The longest common subsequence has 4 keys, so the shortest script takes 7 + 6 - 2 * 4 = 5
    // edits. A longer script could still rebuild both lists, hence the separate check.
    EXPECT_EQ(edits, 5u) << "Myers' classic example has an edit distance of 5";
}

// Long lists with a few scattered edits: the trace keeps only what the walk
// back reads, and the script must still be the exact one.
TEST(WordDiff, LongListsKeepTheExactScript) {
    std::vector<std::string> oldKeys;
    // The keys run from w0 to w96 and start over, so each occurs more than 200 times and equal
    // keys alone do not show the right alignment.
    for (int i = 0; i < 20000; ++i) oldKeys.push_back("w" + std::to_string(i % 97));
    std::vector<std::string> newKeys = oldKeys;
    newKeys[5] = "x";                                          // exchanged
    newKeys.erase(newKeys.begin() + 10000);                    // removed
    // This index counts after the erase, which moved the later keys down by one: "y" lands in
    // front of the key that was at old index 15001.
    newKeys.insert(newKeys.begin() + 15000, "y");              // added
    const auto script = WordDiff::steps(oldKeys, newKeys);
    std::vector<Step> edits;
    std::size_t kept = 0;
    for (const auto& step : script) {
        if (step.getIf<Step::Kept>()) ++kept;
        else edits.push_back(step);
    }
    EXPECT_EQ(edits, (std::vector{Step::removed(5), Step::added(5), Step::removed(10000), Step::added(15000)}));
    // Old 5 and old 10000 are not kept, which leaves 19998 kept steps. With the four edits the
    // script has 20002 steps, the old size plus two.
    EXPECT_EQ(kept, oldKeys.size() - 2);
    EXPECT_EQ(script.size(), oldKeys.size() + 2);
}

TEST(WordDiff, ChangeRawValues) {
    EXPECT_EQ(rawValue(Change::removed), "removed");
    EXPECT_EQ(fromRawValue<Change>("added"), Change::added);
    // Raw values are matched with their case, and an unknown one gives nullopt rather than some
    // default change.
    EXPECT_EQ(fromRawValue<Change>("Added"), std::nullopt);
    EXPECT_TRUE(WordDiffResult::empty().isUnchanged());
    EXPECT_TRUE(WordDiffResult::empty().pieces.empty());
}

} // namespace
} // namespace quillotte
