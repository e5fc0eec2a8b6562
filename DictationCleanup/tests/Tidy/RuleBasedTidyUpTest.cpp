#include "DictationCleanup/Passes/CleanupPostChecks.h"
#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "DictationCore/Concurrency/ManualScheduler.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Utf8.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using K = AppCategory;
using Q = QuestionMarkRule;

struct Row {
    const char* name;
    std::string input;
    std::string expected;
    K kind = K::prose;
    Q rule = Q::openingWord;
};

std::string tidy(const Row& row, const std::vector<DictionaryRule>& rules = {}) {
    return RuleBasedTidyUp::tidy(row.input, row.kind, rules, SpokenCommandOptions::standard(), row.rule);
}

TEST(RuleBasedTidyUp, TidiesTranscripts) {
    // clang-format off
    const Row rows[] = {
        {"fillers",            "um so I think um we should go",       "So I think we should go."},
        {"fillerStopMoves",    "well um. okay",                       "Well. Okay."},
        {"fillerCommaDropped", "so, um, i think",                     "So, I think."},
        {"fillerPhrase",       "I was, you know, tired",              "I was, tired."},
        {"likeStays",          "I was like tired",                    "I was like tired."},
        {"restart",            "meet me on tuesday no wait wednesday", "Wednesday."},
        {"noRestartAfterComma", "Let's meet on Tuesday, no wait, Wednesday", "Let's meet on Tuesday, no wait, Wednesday."},
        {"pronounI",           "i think i can",                       "I think I can."},
        {"shortChat",          "i think i can",                       "I think I can",              K::workChat},
        {"longChat",           "i think we can ship the build by friday noon", "I think we can ship the build by friday noon.", K::workChat},
        {"yesNoQuestion",      "can you send it",                     "Can you send it?"},
        {"yesNoQuestionRule",  "can you send it",                     "Can you send it?",           K::prose, Q::questionMark},
        {"whQuestion",         "what time is it",                     "What time is it?"},
        {"whNotYesNo",         "what time is it",                     "What time is it.",           K::prose, Q::questionMark},
        {"whNotYesNoChat",     "what time is it",                     "What time is it",            K::personalChat, Q::questionMark},
        {"innerCapital",       "iPhone sales are up",                 "iPhone sales are up."},
        {"path",               "/usr/bin is the folder",              "/usr/bin is the folder."},
        {"flag",               "-v prints more",                      "-v prints more."},
        {"sentences",          "hello. world",                        "Hello. World."},
        {"alreadyClosed",      "done!",                               "Done!"},
        {"closedBeforeQuote",  "he said \"stop.\"",                   "He said \"stop.\""},
        {"code",               "\u201Cgit commit\u201D \u2014 done\u2026", "\"git commit\" -- done...", K::codeAndTerminal},
        {"fillerLineGoes",     "first line\num uh\nlast line",        "First line\n\nLast line."},
        {"empty",              "",                                    ""},
        {"blank",              " \n\t ",                              ""},
        {"emailCommands",      "hi sam comma new paragraph thanks for the note period", "Hi sam,\n\nThanks for the note."},
        // A final comma, semicolon or colon gives way to the closing mark.
        {"finalComma",         "hello,",                              "Hello."},
        {"fillerLeavesComma",  "hello um,",                           "Hello."},
        {"finalColon",         "the list is:",                        "The list is."},
        {"finalSemicolonQuote", "can you say \"yes;\"",               "Can you say \"yes?\""},
        {"commaShortChat",     "see you,",                            "See you,",                   K::workChat},
        {"ellipsisStaysOpen",  "well\u2026",                          "Well\u2026"},
        // An ordinal opening a sentence keeps its letters as they are.
        {"ordinal",            "2nd place. 3rd try",                  "2nd place. 3rd try."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tidy(row), row.expected);
    }
}

TEST(RuleBasedTidyUp, AppliesTheDictionaryAndKeepsLineBreaks) {
    const std::vector<DictionaryRule> rules{{"jason", "JSON"}, {std::nullopt, "Dr."}};
    EXPECT_EQ(tidy({"", "ask jason new line then dr. who", ""}, rules), "Ask JSON\nThen Dr. Who.");
    EXPECT_EQ(tidy({"", "one\ntwo", ""}, rules), "One\nTwo.");
}

TEST(RuleBasedTidyUp, ContextFormReadsKindTermsAndRule) {
    CleanupContext context;
    context.appCategory = K::workChat;
    context.dictionaryTerms = {"gonna => going to", "  "};
    context.questionMarkRule = Q::questionMark;
    context.addsPunctuation = false;
    EXPECT_EQ(RuleBasedTidyUp::tidy("um i'm gonna go", context), "I'm going to go");
    EXPECT_EQ(RuleBasedTidyUp::tidy("do you have it", context), "Do you have it?");
    // "you know" is a filler phrase, even inside a question.
    EXPECT_EQ(RuleBasedTidyUp::tidy("do you know it", context), "Do it?");
}

// Text that is not well-formed UTF-8 (a stray Latin-1 byte, a cut-off
// sequence) comes out with U+FFFD in its place, whatever the kind.
TEST(RuleBasedTidyUp, IllFormedTextComesOutWellFormedInEveryKind) {
    const std::string input = "hello \xff\xfe world caf\xc3";
    for (const K kind : allCases<K>()) {
        SCOPED_TRACE(std::string(rawValue(kind)));
        const std::string out = tidy({"", input, "", kind});
        EXPECT_TRUE(isValidUtf8(out)) << out;
        EXPECT_NE(out.find("\uFFFD\uFFFD world caf\uFFFD"), std::string::npos) << out;
    }
}

TEST(RuleBasedTidyUp, WordPassesReportWhatTheyKeep) {
    EXPECT_EQ(RuleBasedTidyUp::removeFillers("um\nso uh, yes"), "\nso, yes");
    EXPECT_EQ(RuleBasedTidyUp::removeRestarts("buy milk scratch buy bread"), "buy bread");
    EXPECT_EQ(RuleBasedTidyUp::fixCasing("i. i, \u201Ci\u201D i'm"), "I. I, \u201Ci\u201D i'm");
    EXPECT_TRUE(RuleBasedTidyUp::keepsCase("snake_case"));
    EXPECT_FALSE(RuleBasedTidyUp::keepsCase(""));
    EXPECT_FALSE(RuleBasedTidyUp::keepsCase("Hello"));
}

TEST(CleanupPostChecks, RecognisesQuestions) {
    EXPECT_TRUE(CleanupPostChecks::isQuestion("so um what now"));
    EXPECT_TRUE(CleanupPostChecks::isQuestion("okay, could anyone help"));
    EXPECT_FALSE(CleanupPostChecks::isQuestion("what a day!"));
    EXPECT_FALSE(CleanupPostChecks::isQuestion("could it be"));
    EXPECT_FALSE(CleanupPostChecks::isQuestion("well so"));
    EXPECT_TRUE(CleanupPostChecks::opensLikeYesNoQuestion("yeah is it done."));
    EXPECT_FALSE(CleanupPostChecks::opensLikeYesNoQuestion("is"));
    EXPECT_FALSE(CleanupPostChecks::opensLikeYesNoQuestion("where is it"));
}

TEST(RuleBasedCleanupEngine, AnswersWithTheTidyUp) {
    ManualScheduler scheduler;
    auto engine = std::make_shared<RuleBasedCleanupEngine>();
    EXPECT_EQ(engine->identifier(), "rule-based");
    CleanupContext context;
    context.appCategory = K::email;
    auto handle = spawn(scheduler.main(), engine->cleanUp("um hello there", context));
    scheduler.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    std::optional<tl::expected<std::string, CleanupFailure>> result;
    spawnDetached(scheduler.main(), [](TaskHandle<tl::expected<std::string, CleanupFailure>> h,
                                       std::optional<tl::expected<std::string, CleanupFailure>>* out) -> Task<void> {
        auto value = co_await h.value();
        *out = std::move(value);
    }(handle, &result));
    scheduler.runUntilIdle();
    ASSERT_TRUE(result && result->has_value());
    EXPECT_EQ(**result, "Hello there.");
}

} // namespace
} // namespace quillotte
