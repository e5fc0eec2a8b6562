/*
 * Checks that words or phrases repeated by accident shrink to one copy while deliberate repeats
 * stay. One table holds input, expected text and the number of words dropped, and one loop
 * compares both outputs together. The rows that expect no change matter as much as the others:
 * they protect sentence boundaries, line breaks, digits, spelled letters and words that are
 * commonly doubled on purpose.
 */
#include "DictationCleanup/Passes/RepeatCollapse.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

struct Row {
    const char* name;
    std::string input;
    std::string text;
    std::size_t removed;
};

TEST(RepeatCollapse, CollapsesStuttersOnly) {
    // clang-format off
    const Row rows[] = {
        {"empty",              "",                              "",                       0},
        {"oneWordUntouched",   "hello  ",                       "hello  ",                0},
        {"double",             "the the cat",                   "the cat",                1},
        {"caseIgnored",        "The the cat",                   "The cat",                1},
        {"commaDropped",       "the, the cat",                  "the, cat",               1},
        {"phrase",             "I think I think we should go",  "I think we should go",   2},
        {"phraseThrice",       "I think I think I think so",    "I think so",             4},
        {"phraseWithStop",     "we should, we should.",         "we should,",             2},
        {"acrossSentence",     "I went. I went home",           "I went. I went home",    0},
        {"singleAcrossStop",   "Stop. Stop",                    "Stop. Stop",             0},
        {"hadHad",             "she had had enough",            "she had had enough",     0},
        {"byeBye",             "bye bye",                       "bye bye",                0},
        {"noNoNo",             "no no no",                      "no no no",               0},
        {"notNot",             "it is not not important",       "it is not not important", 0},
        {"soSo",               "so, so",                        "so, so",                 0},
        {"haThrice",           "ha ha ha",                      "ha ha ha",               0},
        {"haFourTimes",        "ha ha ha ha",                   "ha ha",                  2},
        {"dashDash",           "dash dash",                     "dash dash",              0},
        {"dotFourTimes",       "dot dot dot dot",               "dot dot dot dot",        0},
        {"symbolPhrase",       "slash foo slash foo",           "slash foo",              2},
        {"acrossLines",        "hello\nhello",                  "hello\nhello",           0},
        {"blankLinesStay",     "a  b\n\n \nc",                  "a b\n\n\nc",             0},
        {"crLf",               "a\r\nb",                        "a\nb",                   0},
        {"punctuationWords",   ", ,",                           ", ,",                    0},
        {"yesBang",            "Yes! yes",                      "Yes! yes",               0},
        {"parisComma",         "Paris, paris",                  "Paris,",                 1},
        // Numbers are read out digit by digit; a repeat is the number.
        {"phoneNumber",        "call five five five one two",   "call five five five one two", 0},
        {"digitPairs",         "pin one two one two",           "pin one two one two",    0},
        {"digitsWritten",      "code 4 4 2",                    "code 4 4 2",             0},
        {"andStillStutters",   "this and and that",             "this and that",          1},
        // A letter said twice is spelling; "a" and "i" are words and stutter.
        {"spelledDouble",      "the gate code is k k nine",     "the gate code is k k nine", 0},
        {"spelledInitials",    "sign it m j j",                 "sign it m j j",          0},
        {"spelledPairs",       "the tag reads x y x y",         "the tag reads x y x y",  0},
        {"articleStutters",    "i saw a a fox",                 "i saw a fox",            1},
        {"pronounStutters",    "i i think so",                  "i think so",             1},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A word exempt on its own can still collapse as part of a phrase: "ha ha ha" stays, but
        // "ha ha ha ha" is the pair "ha ha" said twice and loses 2 words. "dot dot dot dot" shows
        // that this does not hold for spoken symbols, although "slash foo slash foo" does
        // collapse.
        EXPECT_EQ(RepeatCollapse::collapse(row.input), (RepeatCollapseResult{row.text, row.removed}));
    }
}

} // namespace
} // namespace quillotte
