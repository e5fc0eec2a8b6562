/*
 * Checks how a model's reply is reduced to the wanted text by taking off an announcing first line,
 * a code fence or enclosing quotes, with a flag for each. A table drives one parameterised test
 * through the call that sees only the reply. A separate test also passes the spoken words, because
 * these decide whether a heading-like first line belongs to the speaker.
 */
#include "DictationCleanup/ModelCleanup/PreambleStripper.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Result = PreambleStripper::Result;

struct Row {
    const char* name;
    const char* text;
    // The flags after the text stand for a removed fence, a removed preamble and removed quotes,
    // in that order. Two are set when two layers went, as in preambleThenQuotes.
    Result expected;
};

// clang-format off
const Row kRows[] = {
    {"announcement",        "Here is the cleaned text:\nHello there.", {"Hello there.", false, true, false}},
    {"openerAlone",         "Sure:",                                   {"", false, true, false}},
    {"headingWithResult",   "Results:\nQ3 grew",                       {"Q3 grew", false, true, false}},
    {"noColonAtEnd",        "Note: call the bank",                     {"Note: call the bank", false, false, false}},
    {"fence",               "```\nls -la\n```",                        {"ls -la", true, false, false}},
    {"fenceWithLanguage",   "```bash\nls -la\n```",                    {"ls -la", true, false, false}},
    {"preambleThenQuotes",  "Sure! Here you go:\n\"Hello.\"",          {"Hello.", false, true, true}},
    {"innerQuoteKeeps",     "\"a\" he said \"b\"",                     {"\"a\" he said \"b\"", false, false, false}},
    {"singleQuotes",        "'a'",                                     {"a", false, false, true}},
    {"curlyDouble",         "\u201CHi\u201D",                          {"Hi", false, false, true}},
    {"curlySingle",         "\u2018Hi\u2019",                          {"Hi", false, false, true}},
    {"unmatchedCurly",      "\u201CHi\u201C",                          {"\u201CHi\u201C", false, false, false}},
    {"fourLayers",          "\u2018\u201C'\"Hi\"'\u201D\u2019",        {"\"Hi\"", false, false, true}},
    {"oneQuote",            "\"",                                      {"\"", false, false, false}},
};
// clang-format on

class Strip : public ::testing::TestWithParam<Row> {};

// In fourLayers three pairs of quotes come off and the fourth stays, so the unwrapping is bounded.
// In innerQuoteKeeps the outer marks pair up, but more of the same kind stand between them, so
// nothing is removed.
TEST_P(Strip, GivesTheTextAndFlags) { EXPECT_EQ(PreambleStripper::strip(GetParam().text), GetParam().expected); }

// GoogleTest wants these names unique and free of spaces and punctuation, which is why the rows
// use camel case.
INSTANTIATE_TEST_SUITE_P(PreambleStripper, Strip, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreambleStripper, ADictatedHeadingStaysWhenItsWordsAreTheSpeakers) {
    // The speaker said "results" and "output": the first line is theirs.
    EXPECT_EQ(PreambleStripper::strip("Results:\nQ3 grew", std::string_view("results q3 grew")).text,
              "Results:\nQ3 grew");
    EXPECT_EQ(PreambleStripper::strip("Final output:\n- one", std::string_view("final output one")).text,
              "Final output:\n- one");
    // A model's announcement uses words the speaker did not say.
    const Result announced =
        PreambleStripper::strip("Here is the cleaned text:\nThe output is ready.", std::string_view("the output is ready"));
    EXPECT_EQ(announced.text, "The output is ready.");
    EXPECT_TRUE(announced.removedPreamble);
}

} // namespace
} // namespace quillotte
