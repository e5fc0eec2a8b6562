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

TEST(SpokenCommands, SwitchedOffCommandsStayWords) {
    EXPECT_EQ(SpokenCommands::apply("hello world delete that", SpokenCommandOptions::standard()).text,
              "hello world delete that");
    EXPECT_EQ(SpokenCommands::apply("a comma b new line c", SpokenCommandOptions::none()).text, "a comma b new line c");
}

} // namespace
} // namespace quillotte
