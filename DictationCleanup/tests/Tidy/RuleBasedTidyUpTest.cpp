/*
 * Pins the rule-based clean-up of dictated text by exact output, so a change to one pass can shift
 * rows that were written for another. Most tables of rows go straight to the tidy-up through one
 * helper; the rest go through the engine, which does the same work as a coroutine on a hand-driven
 * scheduler. The engine tests share one order: spawn the task, run the scheduler until it is idle,
 * and only then read the result, which the task writes through a pointer to a local. Other tests
 * call single word passes and the question checks by themselves, to show their limits apart from
 * the full tidy-up.
 */
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "DictationCleanup/ModelCleanup/CleanupPostChecks.h"
#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Utf8.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using K = AppCategory;
using Q = QuestionMarkRule;

// One table line. It stays an aggregate so that rows can be written as brace lists that stop
// early; the field order is therefore part of every table below.
struct Row {
    const char* name;
    std::string input;
    std::string expected;
    // Rows that leave out the last two fields run as prose with questions told by their opening
    // word. A row that sets the rule has to spell out the kind as well, since the fields are
    // filled by position.
    K kind = K::prose;
    Q rule = Q::openingWord;
};

// Runs only the input, kind and rule of a row; the name and the expected text are not looked at,
// which is why some callers pass empty strings for them. The standard command options are used, so
// words such as "comma" and "new paragraph" in the input act as commands.
std::string tidy(const Row& row, const std::vector<DictionaryRule>& rules = {}) {
    return RuleBasedTidyUp::tidy(row.input, row.kind, rules, SpokenCommandOptions::standard(), row.rule);
}

// Covers the whole tidy-up at once: fillers, restarts, capitals, spoken commands and the closing
// mark. Rows often come in pairs that differ in one thing, such as "what time is it", which ends
// in "?" under the opening-word rule, in "." under the questionMark rule, and in nothing when that
// rule meets a personal chat.
TEST(RuleBasedTidyUp, TidiesTranscripts) {
    // clang-format off
    const Row rows[] = {
        {"fillers",            "um so I think um we should go",       "So I think we should go."},
        {"fillerStopMoves",    "well um. okay",                       "Well. Okay."},
        {"fillerCommaDropped", "so, um, i think",                     "So, I think."},
        {"fillerPhrase",       "I was, you know, tired",              "I was, tired."},
        {"likeStays",          "I was like tired",                    "I was like tired."},
        // Only the replaced day goes; the days are written with capitals.
        {"restart",            "meet me on tuesday no wait wednesday", "Meet me on Wednesday."},
        {"noRestartAfterComma", "Let's meet on Tuesday, no wait, Wednesday", "Let's meet on Tuesday, no wait, Wednesday."},
        {"pronounI",           "i think i can",                       "I think I can."},
        {"shortChat",          "i think i can",                       "I think I can",              K::workChat},
        {"longChat",           "i think we can ship the build by friday noon", "I think we can ship the build by Friday noon.", K::workChat},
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
        // All rows share one assertion, so the trace is what tells which of them failed.
        SCOPED_TRACE(row.name);
        // A non-fatal check, so one wrong row does not hide the ones after it. In chat the length
        // of the message decides the closing stop: the four words of "i think i can" stay open,
        // while the ten words ending in "friday noon" get a full stop.
        EXPECT_EQ(tidy(row), row.expected);
    }
}

// What the engine answers for one request, run to its end.
std::optional<std::string> engineCleanUp(const std::string& transcript, const CleanupContext& context) {
    // Declared before the engine and the result, so it is destroyed after them.
    ManualScheduler scheduler;
    auto engine = std::make_shared<RuleBasedCleanupEngine>();
    std::optional<tl::expected<std::string, CleanupFailure>> result;
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine's own frame, while captures would live in the temporary lambda, which is gone
    // at the end of this statement even if the task is still suspended. The shared pointer in the
    // frame keeps the engine alive for the task.
    spawnDetached(scheduler.main(), [](std::shared_ptr<RuleBasedCleanupEngine> e, std::string text, CleanupContext c,
                                       std::optional<tl::expected<std::string, CleanupFailure>>* out) -> Task<void> {
        auto value = co_await e->cleanUp(std::move(text), std::move(c));
        *out = std::move(value);
    }(engine, transcript, context, &result));
    // The task holds a pointer to the local result, so it has to be run to its end before this
    // function returns.
    scheduler.runUntilIdle();
    // An empty answer stands for two cases: the task never finished, or it finished with a
    // failure. Neither equals an expected string, so callers that compare the two fail in both
    // cases.
    if (!result || !result->has_value()) return std::nullopt;
    // The first star opens the optional, the second the expected value inside it; both were
    // checked above.
    return **result;
}

// Transcripts whose words the clean-up used to lose or garble, as the
// rule-based engine answers them.
TEST(RuleBasedCleanupEngine, KeepsWhatTheSpeakerMeant) {
    // clang-format off
    const Row rows[] = {
        {"scratchNoun",        "i got a scratch on my car",           "I got a scratch on my car."},
        {"fromScratch",        "we need to start from scratch on the design", "We need to start from scratch on the design."},
        {"orRather",           "the meeting is at two or rather three", "The meeting is at three."},
        {"iMeanMidSentence",   "the deployment is delayed until monday i mean tuesday because we found a bug",
                               "The deployment is delayed until Tuesday because we found a bug."},
        {"whatIMean",          "this is what i mean when i say it",   "This is what I mean when I say it."},
        {"letYouKnow",         "just to let you know the meeting moved", "Just to let you know the meeting moved."},
        {"doYouKnow",          "do you know the way",                 "Do you know the way?"},
        {"contractions",       "yes i'm here and i'll call",          "Yes I'm here and I'll call."},
        {"abbreviation",       "call me at five p.m. tomorrow",       "Call me at five p.m. tomorrow."},
        {"lastSentenceDecides", "did you see the email period he wants the report", "Did you see the email? He wants the report."},
        {"bookATable",         "book a table for four no sorry for five", "Book a table for five."},
        {"countCorrected",     "we need two boxes no sorry three boxes", "We need three boxes."},
        {"phoneNumber",        "call five five five one two one two", "Call five five five one two one two."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CleanupContext context;
        context.appCategory = row.kind;
        // No row of this table sets a kind or a rule, so each runs as prose with the opening-word
        // rule.
        context.questionMarkRule = row.rule;
        // The rows set a correction beside the same words in plain use. "monday i mean tuesday"
        // drops "monday i mean", but "this is what i mean when i say it" keeps every word. In "two
        // boxes no sorry three boxes" the repeated noun goes along with the number, leaving "three
        // boxes".
        EXPECT_EQ(engineCleanUp(row.input, context), row.expected);
    }
}

// Capitals come from word lists and context, not from guessing names: "mr. smith" becomes "Mr.
// smith", with the surname left small. The stop of an abbreviation does not start a sentence,
// while the one in "it was late. we left" does. Month names that are also verbs depend on their
// neighbours: "we may launch in may" gives "We may launch in May".
TEST(RuleBasedTidyUp, CapitalisesWhatAlwaysTakesACapital) {
    // clang-format off
    const Row rows[] = {
        {"contractionsOfI",    "so i've said i'd go",                 "So I've said I'd go."},
        {"typographicApostrophe", "well i\u2019m in",                 "Well I\u2019m in."},
        {"quotedLetterStays",  "the letter \u201Ci\u201D is short",    "The letter \u201Ci\u201D is short."},
        {"abbreviationsGoOn",  "e.g. apples etc. and mr. smith vs. dr. jones", "E.g. apples etc. and Mr. smith vs. Dr. jones."},
        {"stopStillEnds",      "it was late. we left",                "It was late. We left."},
        {"weekdaysAndMonths",  "from monday the third of june to fridays", "From Monday the third of June to Fridays."},
        {"mayAsMonth",         "we may launch in may or early march", "We may launch in May or early March."},
        {"marchAsVerb",        "we march on",                         "We march on."},
        {"titles",             "ask mrs lee and ms park",             "Ask Mrs lee and Ms park."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tidy(row), row.expected);
    }
}

// Looks at the closing mark alone: what gets one, which one, and where. A text made up only of
// snippet placeholders stays as it is, but one that ends in a placeholder after ordinary words is
// closed. Each sentence is judged by itself, so "can you come period i will cook" turns the spoken
// stop into "?" and still ends in a full stop.
TEST(RuleBasedTidyUp, ClosesOnlyWhatNeedsClosing) {
    // clang-format off
    const Row rows[] = {
        {"emoji",              "sounds good \U0001F44D",              "Sounds good \U0001F44D."},
        {"emojiInChat",        "see you there \u2764\uFE0F",          "See you there \u2764\uFE0F", K::workChat},
        {"exclamation",        "that is great!",                      "That is great!"},
        {"questionMarkStays",  "really?",                             "Really?"},
        {"onlySnippet",        "\u27E6SNIP0\u27E7",                   "\u27E6SNIP0\u27E7"},
        {"twoSnippets",        "\u27E6SNIP0\u27E7 \u27E6SNIP1\u27E7", "\u27E6SNIP0\u27E7 \u27E6SNIP1\u27E7"},
        {"snippetInSentence",  "my address is \u27E6SNIP0\u27E7",     "My address is \u27E6SNIP0\u27E7."},
        {"lastSentenceOnly",   "can you come period i will cook",     "Can you come? I will cook."},
        {"questionLast",       "i will cook period can you come",     "I will cook. Can you come?"},
        {"questionAfterComma", "just checking in comma did you get it", "Just checking in, did you get it?"},
        {"pleaseAfterComma",   "can you send it comma please",        "Can you send it, please?"},
        {"statementAfterComma", "if you can comma send it",           "If you can, send it."},
        {"spokenStopKept",     "is it done. yes",                     "Is it done. Yes.",           K::prose, Q::questionMark},
        {"whWordKeepsStop",    "what a day period",                   "What a day."},
        {"yesNoWithIt",        "is it ready",                         "Is it ready?"},
        {"list",               "milk new line eggs new line bread",   "Milk\nEggs\nBread."},
        {"twoLinesNoList",     "hi team new line the office is closed", "Hi team\nThe office is closed."},
        {"paragraphsNoList",   "hello new paragraph thanks new paragraph bye", "Hello\n\nThanks\n\nBye."},
        {"signOff",            "thanks comma new line anna smith",    "Thanks,\nAnna smith."},
        {"commaButNoSignOff",  "thanks comma new line see you all next week", "Thanks,\nSee you all next week."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Line breaks do not close a sentence: "milk new line eggs new line bread" gets its only
        // stop after the last line, though each line opens with a capital.
        EXPECT_EQ(tidy(row), row.expected);
    }
}

TEST(RuleBasedTidyUp, AppliesTheDictionaryAndKeepsLineBreaks) {
    // The first rule replaces a spoken form with a written one; the second has no spoken form and
    // gives only the spelling of a term.
    const std::vector<DictionaryRule> rules{{"jason", "JSON"}, {std::nullopt, "Dr."}};
    // "Dr." is an abbreviation, so no sentence starts after it.
    EXPECT_EQ(tidy({"", "ask jason new line then dr. who", ""}, rules), "Ask JSON\nThen Dr. who.");
    // A break already in the input is treated like a spoken "new line": both lines get a capital,
    // and only the last one gets a stop.
    EXPECT_EQ(tidy({"", "one\ntwo", ""}, rules), "One\nTwo.");
}

// This form takes its settings from a context instead of separate arguments, with the dictionary
// as plain strings that still have to be parsed.
TEST(RuleBasedTidyUp, ContextFormReadsKindTermsAndRule) {
    CleanupContext context;
    context.appCategory = K::workChat;
    // A term with "=>" maps the spoken form to the written one. The blank entry must have no
    // effect on the text.
    context.dictionaryTerms = {"gonna => going to", "  "};
    context.questionMarkRule = Q::questionMark;
    // Switching punctuation off does not hold back question marks: "do you have it" below still
    // gets one.
    context.addsPunctuation = false;
    EXPECT_EQ(RuleBasedTidyUp::tidy("um i'm gonna go", context), "I'm going to go");
    EXPECT_EQ(RuleBasedTidyUp::tidy("do you have it", context), "Do you have it?");
    // After "do", "you know" is the question itself.
    EXPECT_EQ(RuleBasedTidyUp::tidy("do you know it", context), "Do you know it?");
    // Here "you know" sits in the middle of a statement, so it is a filler and goes.
    EXPECT_EQ(RuleBasedTidyUp::tidy("it was you know fine", context), "It was fine");
}

// Text that is not well-formed UTF-8 (a stray Latin-1 byte, a cut-off
// sequence) comes out with U+FFFD in its place, whatever the kind.
TEST(RuleBasedTidyUp, IllFormedTextComesOutWellFormedInEveryKind) {
    // The bytes ff and fe occur nowhere in UTF-8, and c3 opens a two-byte sequence that the end of
    // the text cuts off. A hex escape takes in every hex digit that follows it, so the character
    // after each escape must not be one; here they are a backslash, a space and the end of the
    // literal.
    const std::string input = "hello \xff\xfe world caf\xc3";
    for (const K kind : allCases<K>()) {
        SCOPED_TRACE(std::string(rawValue(kind)));
        const std::string out = tidy({"", input, "", kind});
        EXPECT_TRUE(isValidUtf8(out)) << out;
        // Searches for a part instead of comparing the whole, because the capital at the start and
        // the mark at the end may differ from kind to kind. Two stray bytes must give two
        // replacement characters, not one for the pair.
        EXPECT_NE(out.find("\uFFFD\uFFFD world caf\uFFFD"), std::string::npos) << out;
    }
}

TEST(RuleBasedTidyUp, WordPassesReportWhatTheyKeep) {
    // A line emptied of its filler keeps its break, and the comma after "uh" moves up to the word
    // before it.
    EXPECT_EQ(RuleBasedTidyUp::removeFillers("um\nso uh, yes"), "\nso, yes");
    // The restart takes everything before "scratch" with it, since the speaker begins the whole
    // phrase again.
    EXPECT_EQ(RuleBasedTidyUp::removeRestarts("buy milk scratch buy bread"), "buy bread");
    // A lone "i" becomes a capital even before a stop or comma, but not inside quotation marks,
    // where it is the letter that is meant.
    EXPECT_EQ(RuleBasedTidyUp::fixCasing("i. i, \u201Ci\u201D i'm"), "I. I, \u201Ci\u201D I'm");
    EXPECT_TRUE(RuleBasedTidyUp::keepsCase("snake_case"));
    EXPECT_FALSE(RuleBasedTidyUp::keepsCase(""));
    // An ordinary capital at the start is not enough to make a word keep its case; the underscore
    // form above is.
    EXPECT_FALSE(RuleBasedTidyUp::keepsCase("Hello"));
}

// The checks skip lead-in words such as "so", "um", "okay" and "yeah" before they judge the
// opening, and need more than those: "well so" is no question. A yes-no opening also needs
// something after its verb, so "is" alone does not count, and "where is it" belongs to the other
// sort of question.
TEST(CleanupPostChecks, RecognisesQuestions) {
    EXPECT_TRUE(CleanupPostChecks::isQuestion("so um what now"));
    EXPECT_TRUE(CleanupPostChecks::isQuestion("okay, could anyone help"));
    EXPECT_FALSE(CleanupPostChecks::isQuestion("what a day!"));
    EXPECT_FALSE(CleanupPostChecks::isQuestion("could it be"));
    EXPECT_FALSE(CleanupPostChecks::isQuestion("well so"));
    EXPECT_TRUE(CleanupPostChecks::opensLikeYesNoQuestion("yeah is it done."));
    EXPECT_FALSE(CleanupPostChecks::opensLikeYesNoQuestion("is"));
    EXPECT_FALSE(CleanupPostChecks::opensLikeYesNoQuestion("where is it"));
    // A question word does not settle it. In the first two a clause that opens with one is the
    // subject of a later "is", and the third is an exclamation.
    for (const char* statement : {"how we got the money is a secret", "what i need is sleep", "what an evening"})
        EXPECT_FALSE(CleanupPostChecks::isQuestion(statement)) << statement;
}

// A question gets its mark, a statement that opens with a question word does
// not, and where a dictation holds both the mark stays on the question.
TEST(RuleBasedTidyUp, QuestionMarksGoOnTheQuestion) {
    // clang-format off
    const Row rows[] = {
        {"clauseAsSubject",    "how we split the bill is up to you",  "How we split the bill is up to you."},
        {"whatClause",         "what she wrote was kind",             "What she wrote was kind."},
        {"whyClause",          "why they left is still a mystery",    "Why they left is still a mystery."},
        {"exclamation",        "what a lovely idea",                  "What a lovely idea."},
        {"whichGoesOn",        "the bus was late period which is why i missed the start", "The bus was late. Which is why I missed the start."},
        {"whenClause",         "when the rain stops we can walk home", "When the rain stops we can walk home."},
        {"howExclaimed",       "how nice of you to come",             "How nice of you to come."},
        {"greeting",           "hey how you doing",                   "Hey how you doing?"},
        {"howMany",            "how many chairs do we need",          "How many chairs do we need?"},
        {"whoAsks",            "who is picking up the kids",          "Who is picking up the kids?"},
        {"questionThenStop",   "where is the key period i cannot find it", "Where is the key? I cannot find it."},
        {"questionThenComma",  "which one do you want comma i like the red one", "Which one do you want? I like the red one."},
        {"yesNoThenComma",     "can you call me comma we need to talk", "Can you call me? We need to talk."},
        {"contractedAfterComma", "could you check the numbers comma we're sending them today", "Could you check the numbers? We're sending them today."},
        {"commaInQuestion",    "when you get home comma can you call", "When you get home, can you call?"},
        {"statementFirst",     "i am running late period what time is the train", "I am running late. What time is the train?"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A comma after a question is handled by what follows it. In "which one do you want comma
        // i like the red one" a statement follows, so the comma becomes "?" and the next word gets
        // a capital. In "when you get home comma can you call" the question comes second, so the
        // comma stays and the mark goes to the end.
        EXPECT_EQ(tidy(row), row.expected);
    }
}

// Counts the jobs handed to the pool it stands for.
class CountingPool final : public Executor {
public:
    // Keeps a reference only, so the inner executor must outlive this one.
    explicit CountingPool(Executor& inner) : inner_(inner) {}
    // A plain int without a lock, so jobs must not be posted from two threads at once.
    int posts = 0;
    void post(Job job) override {
        // Counted before the job is passed on, so the count is already right if the inner executor
        // runs the job at once.
        ++posts;
        inner_.post(std::move(job));
    }

private:
    Executor& inner_;
};

TEST(RuleBasedCleanupEngine, WorksOnThePoolAndAsksByTheOpeningWord) {
    ManualScheduler scheduler;
    CountingPool pool(scheduler.pool());
    // The engine is not handed a pool, so this scope is how the counting one reaches it. Being
    // declared after the pool, the scope ends before the pool does.
    DefaultPoolScope scope(pool);
    auto engine = std::make_shared<RuleBasedCleanupEngine>();
    CleanupContext context;
    context.appCategory = K::prose;
    // What the context says of questions does not count.
    context.questionMarkRule = Q::questionMark;
    std::optional<tl::expected<std::string, CleanupFailure>> result;
    // Starts as false, so a task that never gets past its wait fails the check as well.
    bool resumedOnMain = false;
    spawnDetached(scheduler.main(),
                  [](std::shared_ptr<RuleBasedCleanupEngine> e, CleanupContext c, MainExecutor* main, bool* onMain,
                     std::optional<tl::expected<std::string, CleanupFailure>>* out) -> Task<void> {
                      // The executor has to be asked after this wait; asked before it, the answer
                      // would only tell where the task began.
                      auto value = co_await e->cleanUp("um what time does the shop open", std::move(c));
                      *onMain = main->isCurrent();
                      *out = std::move(value);
                  }(engine, context, &scheduler.main(), &resumedOnMain, &result));
    scheduler.runUntilIdle();
    // Fatal, because the next line opens both layers of the result.
    ASSERT_TRUE(result && result->has_value());
    // The "?" shows which rule was used: under the questionMark rule set in the context, a "what
    // time" sentence in prose would end in a full stop.
    EXPECT_EQ(**result, "What time does the shop open?");
    // At least one, since the number of jobs the work is split into is not part of the promise.
    EXPECT_GE(pool.posts, 1) << "the tidy-up ran on the caller's executor";
    EXPECT_TRUE(resumedOnMain);
}

TEST(RuleBasedCleanupEngine, AnswersWithTheTidyUp) {
    EXPECT_EQ(RuleBasedCleanupEngine().identifier(), "rule-based");
    CleanupContext context;
    context.appCategory = K::email;
    // Two words are enough for a closing stop in an email, where a short work chat message would
    // stay open.
    EXPECT_EQ(engineCleanUp("um hello there", context), "Hello there.");
}

// The identifier is the maker's, and the engine has nothing behind it to fall back to.
TEST(RuleBasedCleanupEngine, AnswersWithTheIdentifierItWasMadeWith) {
    ManualScheduler scheduler;
    auto engine = std::make_shared<RuleBasedCleanupEngine>("rules.lab", SpokenCommandOptions::standard());
    std::optional<std::string> effective;
    spawnDetached(scheduler.main(),
                  [](std::shared_ptr<RuleBasedCleanupEngine> e, std::optional<std::string>* out) -> Task<void> {
                      CleanupContext context;
                      // The request runs first, so the identifier read next is the one in force
                      // after a clean-up. The cleaned text does not matter here and is dropped.
                      auto cleaned = co_await e->cleanUp("um hello there", context);
                      (void)cleaned;
                      std::string identifier = co_await e->effectiveIdentifier();
                      *out = std::move(identifier);
                  }(engine, &effective));
    scheduler.runUntilIdle();
    EXPECT_EQ(engine->identifier(), "rules.lab");
    // The optional is empty if the task did not finish, and then it does not equal the name.
    EXPECT_EQ(effective, "rules.lab");
}

} // namespace
} // namespace quillotte
