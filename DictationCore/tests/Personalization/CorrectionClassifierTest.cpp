/*
 * Checks how the difference between an inserted text and its corrected form is split into spans,
 * and what kind each span gets. The table tests call the kind decision directly on word lists,
 * while the analyze tests run the whole path and compare texts, context and word ranges. When the
 * words are the same, changes in punctuation are still reported, as spans of their own. The last
 * tests cover the JSON form of a span and which kinds can be learned from.
 */
#include "DictationCore/Personalization/CorrectionClassifier.h"

#include "DictationCore/Text/Words/WordTokenizer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quillotte {

// Readable failures of span comparisons.
static void PrintTo(const CorrectionSpan& s, std::ostream* os) {
    *os << rawValue(s.kind) << " '" << s.before << "' -> '" << s.after << "' ('" << s.leadingContext << "' | '"
        << s.trailingContext << "') [" << s.beforeWordRange.lowerBound << "," << s.beforeWordRange.upperBound << ") ["
        << s.afterWordRange.lowerBound << "," << s.afterWordRange.upperBound << ")";
}

namespace {

using K = CorrectionKind;

// An empty before side makes an insertion, and an empty after side a deletion, unless the removed
// words are fillers. Joined spelling is compared with some tolerance: "data base" against
// "databse" is one letter off and still a merge. One word turned into its short form, "sequel" to
// "sql", is a recognition fix, but two words turned into one, "cube control" to "kubectl", are a
// change of meaning. A shared start is not enough either, as "contract" to "cart" shows.
struct KindRow {
    const char* name;
    const char* before;
    const char* after;
    CorrectionKind kind;
};

// clang-format off
const KindRow kKindRows[] = {
    {"insertion",         "",            "fully",       K::insertion},
    {"fillerWord",        "um",          "",            K::fillerRemoval},
    {"fillerPhrase",      "you know",    "",            K::fillerRemoval},
    {"realDeletion",      "really big",  "",            K::deletion},
    {"casing",            "hello",       "Hello",       K::casingOnly},
    {"apostrophe",        "dont",        "don't",       K::punctuationOnly},
    {"splitWord",         "note book",   "notebook",    K::splitMerge},
    {"mergeNearly",       "data base",   "databse",     K::splitMerge},
    {"soundsAlike",       "kelvin",      "kelvo",       K::recognitionFix},
    {"soundsAlikePerWord","there cat",   "their cat",   K::recognitionFix},
    {"meaning",           "cat",         "dog",         K::meaningEdit},
    {"meaningWordCount",  "blue sky",    "ocean",       K::meaningEdit},
    {"shorthandOfWords",  "cube control", "kubectl",    K::meaningEdit},
    {"shorthandOfAWord",  "sequel",      "sql",         K::recognitionFix},
    {"shorterOtherWord",  "big red house", "bird",      K::meaningEdit},
    {"shorterSameStart",  "contract",    "cart",        K::meaningEdit},
};
// clang-format on

class SpanKind : public ::testing::TestWithParam<KindRow> {};

TEST_P(SpanKind, KindOfSpan) {
    const KindRow& row = GetParam();
    // The decision takes word lists, so the texts are tokenized first, and no context or position
    // can influence the kind.
    EXPECT_EQ(CorrectionClassifier::kindOfSpan(WordTokenizer::words(row.before), WordTokenizer::words(row.after)),
              row.kind);
}

INSTANTIATE_TEST_SUITE_P(CorrectionClassifier, SpanKind, ::testing::ValuesIn(kKindRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectionClassifier, EqualAndEmptyTextsHaveNoChange) {
    // The last pair differs only in the number of spaces, which must not count as a change.
    for (const auto& [inserted, final] : {std::pair{"so I think", "so I think"}, std::pair{"", ""},
                                          std::pair{"hello world", "hello  world"}}) {
        SCOPED_TRACE(inserted);
        const CorrectionAnalysis a = CorrectionClassifier::analyze(inserted, final);
        EXPECT_TRUE(a.spans.empty());
        // The rate must be 0 for two empty texts as well, where there are no reference words to
        // divide by.
        EXPECT_EQ(a.wordErrorRate(), 0);
        EXPECT_FALSE(a.hasChanges());
        EXPECT_EQ(a.counts.edits(), 0);
    }
}

TEST(CorrectionClassifier, FillerRemovalAtTheStart) {
    const CorrectionAnalysis a = CorrectionClassifier::analyze("um so I think", "so I think");
    ASSERT_EQ(a.spans.size(), 1u);
    // Word ranges are half-open: {0, 1} covers the removed word "um", and {0, 0} is the empty
    // place at the start of the final text where it would have stood.
    const CorrectionSpan expected{K::fillerRemoval, "um", "", "", "so I think", {0, 1}, {0, 0}};
    EXPECT_EQ(a.spans[0], expected);
    // The reference is the final text, with three words, and not the inserted one with four. One
    // edit therefore gives a rate of 1/3.
    EXPECT_EQ(a.referenceWordCount, 3);
    EXPECT_DOUBLE_EQ(a.wordErrorRate(), 1.0 / 3.0);
    EXPECT_EQ(a.learnableSpans().size(), 1u);
}

TEST(CorrectionClassifier, InsertionGetsEmptyBeforeRangeAtItsPlace) {
    const CorrectionAnalysis a = CorrectionClassifier::analyze("I agree", "I fully agree");
    ASSERT_EQ(a.spans.size(), 1u);
    // The before range {1, 1} is empty but keeps the position between "I" and "agree", while {1,
    // 2} covers "fully" in the final text.
    EXPECT_EQ(a.spans[0], (CorrectionSpan{K::insertion, "", "fully", "I", "agree", {1, 1}, {1, 2}}));
    EXPECT_EQ(a.spans[0].wordCount(), 1);

    const CorrectionAnalysis fromNothing = CorrectionClassifier::analyze("", "two words");
    ASSERT_EQ(fromNothing.spans.size(), 1u);
    // Neighbouring inserted words form one span, so {0, 2} covers both.
    EXPECT_EQ(fromNothing.spans[0], (CorrectionSpan{K::insertion, "", "two words", "", "", {0, 0}, {0, 2}}));
}

TEST(CorrectionClassifier, PunctuationPassWhenNoWordDiffers) {
    const CorrectionAnalysis a = CorrectionClassifier::analyze("hello world", "hello, world");
    ASSERT_EQ(a.spans.size(), 1u);
    // The comma belongs to no word, so it is shown with the word it follows. Both ranges cover
    // that same word.
    EXPECT_EQ(a.spans[0], (CorrectionSpan{K::punctuationOnly, "hello", "hello,", "", "world", {0, 1}, {0, 1}}));
    // A punctuation span counts as a change but is not learnable, so the two questions can have
    // different answers.
    EXPECT_FALSE(a.spans[0].isLearnable());
    EXPECT_TRUE(a.hasChanges());
}

TEST(CorrectionClassifier, ContextCountBoundsAndZero) {
    const std::string inserted = "one two three four five six seven";
    const std::string final = "one two three FOUR five six seven";
    // The changed word has exactly three words on each side, so a context of three reaches both
    // ends of the text without running past them.
    const CorrectionAnalysis three = CorrectionClassifier::analyze(inserted, final, 3);
    ASSERT_EQ(three.spans.size(), 1u);
    EXPECT_EQ(three.spans[0].leadingContext, "one two three");
    EXPECT_EQ(three.spans[0].trailingContext, "five six seven");
    EXPECT_EQ(three.spans[0].kind, K::casingOnly);

    // A count of zero empties the context but must not suppress the span itself.
    const CorrectionAnalysis none = CorrectionClassifier::analyze(inserted, final, 0);
    EXPECT_EQ(none.spans[0].leadingContext, "");
    EXPECT_EQ(none.spans[0].trailingContext, "");
}

TEST(CorrectionClassifier, SeveralSpansInTextOrder) {
    const CorrectionAnalysis a = CorrectionClassifier::analyze("um meet kelvin at the note book", "meet kelvo at the notebook");
    // The unchanged words "meet" and "at the" keep the three changes apart. Without them,
    // neighbouring changes could run together into one span.
    ASSERT_EQ(a.spans.size(), 3u);
    EXPECT_EQ(a.spans[0].kind, K::fillerRemoval);
    EXPECT_EQ(a.spans[1].kind, K::recognitionFix);
    EXPECT_EQ(a.spans[1].before, "kelvin");
    EXPECT_EQ(a.spans[2].kind, K::splitMerge);
    EXPECT_EQ(a.spans[2].after, "notebook");
    // The final text has five words, against seven in the inserted one.
    EXPECT_EQ(a.referenceWordCount, 5);
}

// A word written apart or together keeps the punctuation the user put inside
// it, on either side, but not the punctuation that ends the sentence.
TEST(CorrectionClassifier, SplitOrMergeSpansKeepTheirInnerPunctuation) {
    // clang-format off
    const struct { const char* inserted; const char* final; const char* before; const char* after; } rows[] = {
        {"meet at 3 pm",             "meet at 3 p.m.",             "pm",        "p.m."},
        {"see you at 3 pm, ok",      "see you at 3 p.m., ok",      "pm",        "p.m."},
        {"meet at 3 p.m. today",     "meet at 3 pm today",         "p.m.",      "pm"},
        {"made in the usa",          "made in the U.S.A",          "usa",       "U.S.A"},
        {"we keep the note book.",   "we keep the notebook.",      "note book", "notebook"},
        {"open the notebook.",       "open the note  book.",       "notebook",  "note book"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.final);
        const CorrectionAnalysis a = CorrectionClassifier::analyze(row.inserted, row.final);
        // Calling back() on an empty vector is undefined, so the test has to stop here if no span
        // was found.
        ASSERT_FALSE(a.spans.empty());
        EXPECT_EQ(a.spans.back().kind, K::splitMerge);
        EXPECT_EQ(a.spans.back().before, row.before);
        // Dots of an abbreviation stay, including the last one in "p.m.", while the comma after it
        // and the full stop after "notebook" are left out. The double space in "note  book" comes
        // out as a single one.
        EXPECT_EQ(a.spans.back().after, row.after);
    }
    const CorrectionAnalysis pm = CorrectionClassifier::analyze("meet at 3 pm", "meet at 3 p.m.");
    ASSERT_EQ(pm.spans.size(), 1u);
    // "pm" is one word, but "p.m." is read as two, "p" and "m". The same place is therefore {3, 4}
    // before and {3, 5} after, which is why the change counts as a split.
    EXPECT_EQ(pm.spans[0], (CorrectionSpan{K::splitMerge, "pm", "p.m.", "meet at 3", "", {3, 4}, {3, 5}}));
}

// The same words with dots put between them are the same words: each
// changed separator is its own punctuation span, nothing to learn.
TEST(CorrectionClassifier, DotsBetweenTheSameWordsArePunctuationOnly) {
    using Span = CorrectionSpan;
    // clang-format off
    const struct { const char* inserted; const char* final; std::vector<CorrectionSpan> spans; } rows[] = {
        {"meet at 3 p m",        "meet at 3 p.m.",        {Span{K::punctuationOnly, "p", "p.", "meet at 3", "m", {3, 4}, {3, 4}},
                                                           Span{K::punctuationOnly, "m", "m.", "at 3 p", "", {4, 5}, {4, 5}}}},
        {"meet at 3 p.m. today", "meet at 3 p m today",   {Span{K::punctuationOnly, "p.", "p", "meet at 3", "m today", {3, 4}, {3, 4}},
                                                           Span{K::punctuationOnly, "m.", "m", "at 3 p", "today", {4, 5}, {4, 5}}}},
        {"one two three",        "one.two three",         {Span{K::punctuationOnly, "one", "one.", "", "two three", {0, 1}, {0, 1}}}},
        {"hello world",          "hello,world",           {Span{K::punctuationOnly, "hello", "hello,", "", "world", {0, 1}, {0, 1}}}},
        {"one two",              "one. two",              {Span{K::punctuationOnly, "one", "one.", "", "two", {0, 1}, {0, 1}}}},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.final);
        // Here "p m" and "p.m." both give the words "p" and "m", so nothing was split and the
        // ranges agree on both sides. Each span has its own context of at most three words: for
        // "m" that is "at 3 p", and "meet" no longer fits. "one.two" and "one. two" give alike
        // spans, since the space after the dot plays no part.
        EXPECT_EQ(CorrectionClassifier::analyze(row.inserted, row.final).spans, row.spans);
    }
}

TEST(CorrectionSpan, CodingRoundTripAndRefusals) {
    const CorrectionSpan span{K::splitMerge, "note book", "notebook", "the", "is", {1, 3}, {1, 2}};
    const auto json = span.encoded();
    // The text is compared whole, so the order of the keys is fixed along with their names. A
    // range is written as a pair of bounds, lower first.
    EXPECT_EQ(json.dump(),
              R"({"kind":"splitMerge","before":"note book","after":"notebook","leadingContext":"the",)"
              R"("trailingContext":"is","beforeWordRange":[1,3],"afterWordRange":[1,2]})");
    EXPECT_EQ(CorrectionSpan::decoded(json), span);

    auto missing = json;
    // A missing key is refused, not filled in with an empty text.
    missing.erase("trailingContext");
    // The error may be read only when decoding has failed, so this check has to come first.
    ASSERT_FALSE(CorrectionSpan::decoded(missing));
    EXPECT_EQ(CorrectionSpan::decoded(missing).error().kind, DecodingError::Kind::keyNotFound);

    auto reversed = json;
    // Two numbers are the right shape, but a lower bound above the upper is no valid range. That
    // is reported as corrupted data, unlike the string below, which has the wrong type.
    reversed["beforeWordRange"] = {3, 1};
    ASSERT_FALSE(CorrectionSpan::decoded(reversed));
    EXPECT_EQ(CorrectionSpan::decoded(reversed).error().kind, DecodingError::Kind::dataCorrupted);

    auto unknownKind = json;
    unknownKind["kind"] = "typo";
    EXPECT_FALSE(CorrectionSpan::decoded(unknownKind));

    auto wrongType = json;
    wrongType["afterWordRange"] = "1..2";
    EXPECT_EQ(CorrectionSpan::decoded(wrongType).error().kind, DecodingError::Kind::typeMismatch);
}

TEST(CorrectionKind, RawValuesAndLearnability) {
    // Going through all cases means that a newly listed kind is tested as well: its raw value must
    // lead back to the same kind.
    for (CorrectionKind k : allCases<CorrectionKind>()) EXPECT_EQ(fromRawValue<CorrectionKind>(rawValue(k)), k);
    // Raw values are matched with regard to case, so "CasingOnly" is not accepted for
    // "casingOnly".
    EXPECT_EQ(fromRawValue<CorrectionKind>("CasingOnly"), std::nullopt);
    EXPECT_TRUE(isLearnable(K::fillerRemoval));
    EXPECT_TRUE(isLearnable(K::splitMerge));
    EXPECT_TRUE(isLearnable(K::recognitionFix));
    EXPECT_FALSE(isLearnable(K::meaningEdit));
    EXPECT_FALSE(isLearnable(K::casingOnly));
}

} // namespace
} // namespace quillotte
