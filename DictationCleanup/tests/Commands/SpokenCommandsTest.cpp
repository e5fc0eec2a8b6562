#include "DictationCleanup/Commands/SpokenCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unordered_set>

namespace quillotte {
namespace {

using N = SpokenCommandName;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

} // namespace

void PrintTo(const SpokenCommandResult& r, std::ostream* os) {
    *os << '"' << r.text << "\" applied";
    for (auto n : r.applied) *os << ' ' << caseName(n);
    *os << " scratched";
    for (const auto& w : r.scratchedWords) *os << " [" << w << ']';
}

namespace {

SpokenCommandOptions allOn() { return SpokenCommandOptions::standard().withStandaloneCommands(true); }

TEST(SpokenCommandVocabulary, NamesOptionsAndTexts) {
    EXPECT_EQ(fromRawValue<N>("newLine"), N::newLine);
    EXPECT_EQ(fromRawValue<N>("newline"), std::nullopt);
    EXPECT_EQ(fromRawValue<N>("new line"), std::nullopt);
    EXPECT_EQ(fromRawValue<N>("NewLine"), std::nullopt);
    EXPECT_THAT(phrases(N::newLine), ElementsAre("new line", "newline"));
    EXPECT_EQ(allCases<N>().size(), 10u);
    for (N name : allCases<N>()) {
        SCOPED_TRACE(caseName(name));
        EXPECT_FALSE(explanation(name).empty());
        EXPECT_EQ(worksOnItsOwn(name), standaloneExplanation(name).has_value());
    }
    EXPECT_TRUE(worksOnItsOwn(N::undo));
    EXPECT_FALSE(worksOnItsOwn(N::period));

    const SpokenCommandOptions standard = SpokenCommandOptions::standard();
    EXPECT_EQ(standard, (SpokenCommandOptions{true, true, true, true, true, true, true, false, false, false}));
    EXPECT_EQ(standard.withStandaloneCommands(true), (SpokenCommandOptions{true, true, true, true, true, true, true, true, true, true}));
    EXPECT_EQ(allOn().withStandaloneCommands(false), standard);
    SpokenCommandOptions noUndo = allOn();
    noUndo.undo = false;
    EXPECT_NE(noUndo, allOn());
    EXPECT_NE(std::hash<SpokenCommandOptions>{}(noUndo), std::hash<SpokenCommandOptions>{}(allOn()));
    EXPECT_NE((SpokenCommandResult{"a", {N::comma, N::period}, {}}), (SpokenCommandResult{"a", {N::period, N::comma}, {}}));
}

struct Row {
    const char* name;
    std::string input;
    std::string text;
    std::vector<N> applied;
    std::vector<std::string> scratched;
};

TEST(SpokenCommands, CarriesOutCommands) {
    // clang-format off
    const Row rows[] = {
        {"empty",                 "",                                   "",              {},                          {}},
        {"blank",                 "  \n \r\n ",                         "",              {},                          {}},
        {"spacing",               "hello   world",                      "hello world",   {},                          {}},
        {"commaAndPeriod",        "Hello comma world period",           "Hello, world.", {N::comma, N::period},       {}},
        {"spokenCommaReplaces",   "store, comma",                       "store,",        {N::comma},                  {}},
        {"periodAfterStop",       "Hello. period",                      "Hello.",        {N::period},                 {}},
        {"commaFirst",            "comma first",                        "comma first",   {},                          {}},
        {"lastComma",             "the last comma",                     "the last comma", {},                         {}},
        {"gracePeriod",           "a grace period of two weeks",        "a grace period of two weeks", {},            {}},
        {"deleteThatFile",        "we should delete that file",         "we should delete that file", {},             {}},
        {"lineManager",           "the new line manager called",        "the new line manager called", {},            {}},
        {"helloLineManager",      "hello new line manager",             "hello new line manager", {},                 {}},
        {"paragraph",             "Dear Sam new paragraph thanks for the note", "Dear Sam\n\nthanks for the note", {N::newParagraph}, {}},
        {"twoParagraphs",         "hi new paragraph new paragraph b",   "hi\n\nb",        {N::newParagraph, N::newParagraph}, {}},
        {"leadingParagraph",      "new paragraph hello",                "hello",         {N::newParagraph},           {}},
        {"stopOnCommandLost",     "hello, new line. Then more",         "hello,\nThen more", {N::newLine},            {}},
        {"scratchAll",            "I bought milk, scratch that",        "",              {N::scratchThat},            {"I", "bought", "milk,"}},
        {"scratchClause",         "I need eggs, I bought milk, scratch that I bought bread", "I need eggs, I bought bread", {N::scratchThat}, {"I", "bought", "milk,"}},
        {"scratchPart",           "We went home and they left scratch that", "We went home and", {N::scratchThat},    {"they", "left"}},
        {"forgetPart",            "so I went and I saw it, forget that", "so I went and", {N::forgetThat},           {"I", "saw", "it,"}},
        {"scratchAfterStop",      "Send it to them. Scratch that.",     "Send it to them.", {N::scratchThat},         {}},
        {"scratchSpokenComma",    "hi comma scratch that",              "",              {N::comma, N::scratchThat},  {"hi"}},
        {"scratchStopsAtComma",   "hi comma two scratch that",          "hi,",           {N::comma, N::scratchThat},  {"two"}},
        {"scratchStopsAtLine",    "hi new line two scratch that",       "hi",            {N::newLine, N::scratchThat}, {"two"}},
        {"forgetItAlone",         "forget it",                          "",              {N::forgetThat},             {}},
        {"neverMind",             "it was never mind",                  "",              {N::neverMind},              {"it", "was"}},
        {"undoWithNothing",       "hello world undo",                   "hello world undo", {},                       {}},
        {"undoComma",             "hello comma undo world",             "hello world",   {N::comma, N::undo},         {}},
        {"undoScratch",           "alpha scratch that undo",            "alpha",         {N::scratchThat, N::undo},   {}},
        {"capitaliseAtStart",     "capitalise that",                    "capitalise that", {},                        {}},
        {"capitalise",            "i met paris capitalise that today",  "i met Paris today", {N::capitaliseThat},     {}},
        {"deleteThat",            "hello world delete that",            "",              {N::deleteThat},             {"hello", "world"}},
        {"blankLines",            "one\n\n\n\ntwo",                     "one\n\ntwo",    {},                          {}},
        {"singleBreak",           "one\ntwo",                           "one\ntwo",      {},                          {}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpokenCommands::apply(row.input, allOn()), (SpokenCommandResult{row.text, row.applied, row.scratched}));
    }
}

// "never mind", "forget that", "forget it" and "scratch that" are ordinary
// English as well: they act only where they stand as a command.
TEST(SpokenCommands, ScratchPhrasesInTheirPlainSense) {
    // clang-format off
    const char* const sentences[] = {
        "never mind the weather we are going anyway",
        "we always forget that the office closes early on fridays",
        "try not to forget it when you leave tomorrow",
        "the cat likes to scratch that old sofa in the hall",
        "i never mind waiting when the food is this good",
        "the train was late but never mind it gave me time to read",
        "you will never forget it once you have seen the view",
        "she told me forget it we will sort it out later",
        "do not let me forget that we owe them a call",
    };
    // clang-format on
    for (const char* sentence : sentences) {
        SCOPED_TRACE(sentence);
        const SpokenCommandResult result = SpokenCommands::apply(sentence, allOn());
        EXPECT_EQ(result.text, sentence);
        EXPECT_THAT(result.applied, IsEmpty());
    }
}

TEST(SpokenCommands, ScratchPhrasesWhereTheyStandAsACommand) {
    // clang-format off
    const Row rows[] = {
        {"atTheEnd",          "book the early train scratch that",   "",                       {N::scratchThat}, {"book", "the", "early", "train"}},
        {"endAfterPart",      "we can meet at noon and i will bring lunch forget it", "we can meet at noon and", {N::forgetThat}, {"i", "will", "bring", "lunch"}},
        {"saidAgain",         "order the blue chairs never mind order the green chairs", "order the green chairs", {N::neverMind}, {"order", "the", "blue", "chairs"}},
        {"saidAgainTwoWords", "we need six forget that we need eight", "we need eight",         {N::forgetThat}, {"we", "need", "six"}},
        {"newClause",         "shall we get a taxi never mind i found the bus", "i found the bus", {N::neverMind}, {"shall", "we", "get", "a", "taxi"}},
        {"beforeACommand",    "see you soon scratch that new line bye", "bye",                   {N::scratchThat, N::newLine}, {"see", "you", "soon"}},
        {"ownClause",         "thanks comma sounds good comma scratch that comma cheers", "thanks, cheers", {N::comma, N::comma, N::scratchThat, N::comma}, {"sounds", "good"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpokenCommands::apply(row.input, allOn()),
                  (SpokenCommandResult{row.text, row.applied, row.scratched}));
    }
}

// A spoken "period" is the noun only where the words around it say so.
TEST(SpokenCommands, PeriodBetweenTwoClausesIsTheFullStop) {
    // clang-format off
    const struct { const char* input; const char* text; } rows[] = {
        {"the bus leaves at seven period we should hurry",        "the bus leaves at seven. we should hurry"},
        {"that was the best time period they loved it",           "that was the best time. they loved it"},
        {"it is settled period when you are ready call me",       "it is settled. when you are ready call me"},
        {"thanks period for the record i agree",                  "thanks. for the record i agree"},
        {"the notice period ends in june",                        "the notice period ends in june"},
        {"we had a long period of rain",                          "we had a long period of rain"},
        {"the billing period is almost over",                     "the billing period is almost over"},
        {"the trial period for new users is short",               "the trial period for new users is short"},
        {"she missed first period today",                         "she missed first period today"},
        {"it was done period is that clear",                      "it was done. is that clear"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(SpokenCommands::apply(row.input, allOn()).text, row.text);
    }
}

TEST(SpokenCommands, CapitaliseThatBeforeAnd) {
    EXPECT_EQ(SpokenCommands::apply("we flew to lisbon capitalize that and then to porto capitalize that", allOn()),
              (SpokenCommandResult{"we flew to Lisbon and then to Porto", {N::capitaliseThat, N::capitaliseThat}, {}}));
    // Said as an instruction, the words before show it.
    EXPECT_EQ(SpokenCommands::apply("you should capitalize that and the title", allOn()).text,
              "you should capitalize that and the title");
}

TEST(SpokenCommands, SwitchedOffCommandsStayWords) {
    EXPECT_EQ(SpokenCommands::apply("hello world delete that", SpokenCommandOptions::standard()).text,
              "hello world delete that");
    EXPECT_EQ(SpokenCommands::apply("a comma b new line c", SpokenCommandOptions::none()).text, "a comma b new line c");
}

} // namespace
} // namespace quillotte
