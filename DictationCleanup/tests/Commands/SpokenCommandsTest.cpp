/*
 * Runs dictated sentences through SpokenCommands::apply and compares the text that comes out, the
 * commands carried out and the words thrown away. Many cases come in near-identical pairs, where a
 * phrase is a command in one sentence and ordinary English in the other, so a change to the rules
 * has to keep both sides. apply takes no word model as an argument: tests that depend on one, or
 * on its absence, set it through CommandWordModel first, as a null pointer, a fake with scores set
 * by hand, or the recogniser's own model held by the fixture.
 */
#include "DictationCleanup/Commands/SpokenCommands.h"

#include "DictationCleanup/Commands/CommandWordModel.h"
#include "Platform/Speech/FakeNgramModel.h"
#include "Platform/Speech/PocketsphinxNgramModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <unordered_set>

namespace quillotte {
namespace {

using N = SpokenCommandName;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

} // namespace

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of the result type. Inside the unnamed namespace it would not be found, and a failed comparison
// would show the result in the default form; that is why the unnamed namespace is closed before it
// and opened again after.
void PrintTo(const SpokenCommandResult& r, std::ostream* os) {
    *os << '"' << r.text << "\" applied";
    for (auto n : r.applied) *os << ' ' << caseName(n);
    *os << " scratched";
    // The brackets show where one word ends and the next begins, and that a mark belongs to its
    // word: "[milk,]" is a single entry with its comma.
    for (const auto& w : r.scratchedWords) *os << " [" << w << ']';
}

namespace {

// The standard options leave three switches off, and a command that is switched off stays in the
// text as words. Tests of what a phrase means therefore start from here, or a phrase could stay a
// word for the wrong reason.
SpokenCommandOptions allOn() { return SpokenCommandOptions::standard().withStandaloneCommands(true); }

TEST(SpokenCommandVocabulary, NamesOptionsAndTexts) {
    EXPECT_EQ(fromRawValue<N>("newLine"), N::newLine);
    // The lookup is exact in case and spacing. "newline" is one of the phrases a speaker may say
    // for this command, as the list below shows, but it is not the stored name, so it finds
    // nothing.
    EXPECT_EQ(fromRawValue<N>("newline"), std::nullopt);
    EXPECT_EQ(fromRawValue<N>("new line"), std::nullopt);
    EXPECT_EQ(fromRawValue<N>("NewLine"), std::nullopt);
    EXPECT_THAT(phrases(N::newLine), ElementsAre("new line", "newline"));
    // The loop below takes in a new command by itself, but this number has to be raised by hand.
    EXPECT_EQ(allCases<N>().size(), 10u);
    for (N name : allCases<N>()) {
        SCOPED_TRACE(caseName(name));
        EXPECT_FALSE(explanation(name).empty());
        // Both directions count: a command that works on its own needs a standalone explanation,
        // and one that does not must have none.
        EXPECT_EQ(worksOnItsOwn(name), standaloneExplanation(name).has_value());
    }
    EXPECT_TRUE(worksOnItsOwn(N::undo));
    EXPECT_FALSE(worksOnItsOwn(N::period));

    const SpokenCommandOptions standard = SpokenCommandOptions::standard();
    // The values go by position: seven switches on, then the three standalone ones off. Changing
    // the order in which the options are declared changes what this line states, even though it
    // still compiles.
    EXPECT_EQ(standard, (SpokenCommandOptions{true, true, true, true, true, true, true, false, false, false}));
    EXPECT_EQ(standard.withStandaloneCommands(true), (SpokenCommandOptions{true, true, true, true, true, true, true, true, true, true}));
    // Switching the standalone commands on and off again has to give back the standard options, so
    // withStandaloneCommands may not touch the other seven.
    EXPECT_EQ(allOn().withStandaloneCommands(false), standard);
    SpokenCommandOptions noUndo = allOn();
    noUndo.undo = false;
    EXPECT_NE(noUndo, allOn());
    // Unequal values are allowed to share a hash, so this is no general rule. It is checked for
    // this pair because a hash that left the undo switch out would give both the same number.
    EXPECT_NE(std::hash<SpokenCommandOptions>{}(noUndo), std::hash<SpokenCommandOptions>{}(allOn()));
    // The order of the applied commands is part of equality: the same two commands the other way
    // round make a different result.
    EXPECT_NE((SpokenCommandResult{"a", {N::comma, N::period}, {}}), (SpokenCommandResult{"a", {N::period, N::comma}, {}}));
}

// The applied list is in the order spoken and keeps a command that was undone later: "hello comma
// undo world" gives {comma, undo} although no comma is left. The scratched list works the other
// way: after "alpha scratch that undo" the word is back in the text and the list is empty.
struct Row {
    const char* name;
    std::string input;
    std::string text;
    std::vector<N> applied;
    std::vector<std::string> scratched;
};

// The scratch rows fix how far back a command reaches. With "hi comma two scratch that" it stops
// at the comma, so "two" goes and "hi," stays. With "hi comma scratch that" nothing stands after
// the comma, so the reach goes past it, "hi" goes and the text is empty. A full stop holds even
// then: "Send it to them. Scratch that." keeps its sentence, throws no word away and still counts
// the command as applied.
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
        {"cannotDeleteThat",      "i can't delete that",                "i can't delete that", {},                    {}},
        {"didNotDeleteThat",      "they couldn't delete that",          "they couldn't delete that", {},              {}},
        {"wontCapitaliseThat",    "i met paris i won't capitalise that", "i met paris i won't capitalise that", {},   {}},
        {"didntUndo",             "hello comma we didn't undo",         "hello, we didn't undo", {N::comma},          {}},
        {"noDeleteThat",          "is it right no delete that",         "",              {N::deleteThat},             {"is", "it", "right", "no"}},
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
        "please never mind the mess in the hall",
        "we could scratch that plan and start over",
        "the old dog would scratch that door for hours",
        "never mind the price the quality is great",
        "tell them never mind the delay",
        "good teachers never forget that every child learns differently",
        "if it rains just forget it and stay inside",
        "the new rule means we scratch that step from the list",
    };
    // clang-format on
    for (const char* sentence : sentences) {
        // Small differences decide here. In "the train was late but never mind it gave me time to
        // read" the phrase comes straight after "but" and stays. In a later table "but i'm stuck
        // in traffic never mind i'm nearly there" has a clause between the two, and that clause is
        // cancelled.
        SCOPED_TRACE(sentence);
        const SpokenCommandResult result = SpokenCommands::apply(sentence, allOn());
        EXPECT_EQ(result.text, sentence);
        // The text alone would not show a phrase that was left in place and yet listed as applied.
        EXPECT_THAT(result.applied, IsEmpty());
    }
}

// None of these inputs has a written mark, so the words have to show where the thrown-away part
// begins. "we can meet at noon and i will bring lunch forget it" goes back to "i" and leaves the
// "and". In the longest row the "and" before "the drinks" and the one before "the chairs" join
// nouns, not clauses, so they do not stop the reach, which runs back to "we bring" and takes
// twelve words.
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
        {"afterThem",         "send it to them scratch that send it to the office", "send it to the office", {N::scratchThat}, {"send", "it", "to", "them"}},
        {"endAfterHim",       "ask him to call me back never mind", "",                         {N::neverMind}, {"ask", "him", "to", "call", "me", "back"}},
        {"newStartAfterUs",   "leave the keys with us forget it we will be out", "we will be out", {N::forgetThat}, {"leave", "the", "keys", "with", "us"}},
        // Back to the start of the sentence it stands in, not the whole dictation.
        {"sentenceOnly",      "put the boxes in the garage we can sort them later forget that", "put the boxes in the garage", {N::forgetThat}, {"we", "can", "sort", "them", "later"}},
        {"longSentence",      "the plan is to meet at noon we bring the food and the drinks and the chairs for everyone scratch that", "the plan is to meet at noon", {N::scratchThat}, {"we", "bring", "the", "food", "and", "the", "drinks", "and", "the", "chairs", "for", "everyone"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A command that leaves no trace in the text is still listed. "see you soon scratch that
        // new line bye" gives just "bye", since a break with nothing before it is dropped, yet
        // newLine is expected after scratchThat. In the row with three spoken commas one comma is
        // left in "thanks, cheers", and all three are in the list.
        EXPECT_EQ(SpokenCommands::apply(row.input, allOn()),
                  (SpokenCommandResult{row.text, row.applied, row.scratched}));
    }
}

// Without a word model a spoken "period" goes by its word lists and the
// sentence's shape: a word before it that makes it the noun, one after it
// that only follows the noun, or a sentence that would be no more than a
// noun phrase keeps it a word; otherwise it is the full stop.
TEST(SpokenCommands, PeriodWithoutAWordModelGoesByItsWordLists) {
    // Needs its name: an unnamed temporary would be destroyed at the end of this statement, before
    // the first sentence is run. Without it the answers could depend on a model set elsewhere.
    const CommandWordModel::Scope noModel(nullptr);
    // clang-format off
    const struct { const char* input; const char* text; } rows[] = {
        {"those months were a hard period for all of us",  "those months were a hard period for all of us"},
        {"which time period are you looking at",           "which time period are you looking at"},
        {"the bus leaves at seven period we should hurry", "the bus leaves at seven period we should hurry"},
        {"we had a long period of rain",                   "we had a long period of rain"},
        {"she missed first period today",                  "she missed first period today"},
        {"the invoice is paid period thanks again",        "the invoice is paid. thanks again"},
        {"the billing period",                             "the billing period"},
        {"the test period went well",                      "the test period went well"},
        {"can we extend the review period by another week", "can we extend the review period by another week"},
        {"the office is closed during the summer period",  "the office is closed during the summer period"},
        {"i booked the room period see you there",         "i booked the room. see you there"},
        // A sentence opening after it, or a clause before it, shows the stop.
        {"the upload finished period the report is ready period", "the upload finished. the report is ready."},
        {"we leave at six a m period please pack tonight", "we leave at six a m. please pack tonight"},
        {"the rental period the agent quoted was short",   "the rental period the agent quoted was short"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // The sentence as a whole counts, not just the word before. "the billing period" would be
        // a bare noun phrase if the last word were a stop, so it stays. "the invoice is paid
        // period" has a clause before the word, so it becomes "paid.". Both can happen twice in
        // one text: "the upload finished period the report is ready period" ends two sentences.
        SCOPED_TRACE(row.input);
        // The expected texts go on in small letters after a stop, as in "paid. thanks again":
        // carrying out the command writes the mark and leaves the next word's capital alone.
        EXPECT_EQ(SpokenCommands::apply(row.input, allOn()).text, row.text);
    }
}

// The recogniser's English model, as the application has it.
class SpokenCommandsWithTheWordModel : public ::testing::Test {
protected:
    // A null model would put the fixture in the same state as the tests that run without one, and
    // rows would then pass or fail by the word lists alone. A fatal failure in SetUp keeps the
    // test body from running, so the message names the real cause.
    void SetUp() override { ASSERT_TRUE(model_) << "the recogniser's word model did not load"; }
    std::shared_ptr<platform::PocketsphinxNgramModel> model_ = platform::PocketsphinxNgramModel::shared();
    // Has to be declared after the model it is built from: members are initialised in the order of
    // their declaration and destroyed in reverse, so the scope also ends before the fixture lets
    // go of its pointer.
    CommandWordModel::Scope scope_{model_};
};

// Where the word lists leave it open, the words before "period" tell the
// noun from the full stop.
TEST_F(SpokenCommandsWithTheWordModel, PeriodAsTheNoun) {
    // All of these end in the word in question, the place where a spoken full stop is most likely
    // too. Nothing after it can help, so the decision rests on what comes before.
    const char* const sentences[] = {
        "school holidays are the busiest period",
        "sales were flat over the reporting period",
        "the house was built in the renaissance period",
        "prices rose sharply in the postwar period",
        "there is a settling in period",
    };
    for (const char* sentence : sentences) {
        SCOPED_TRACE(sentence);
        const SpokenCommandResult result = SpokenCommands::apply(sentence, allOn());
        // A wrong decision would show as a mark in place of the word: "sales were flat over the
        // reporting." instead of the sentence as spoken.
        EXPECT_EQ(result.text, sentence);
        EXPECT_THAT(result.applied, IsEmpty());
    }
}

// The noun after a word that names the span, where neither word list
// decides: the shape of the sentence or the model keeps the word.
TEST_F(SpokenCommandsWithTheWordModel, PeriodAfterAWordThatNamesTheSpan) {
    // clang-format off
    const char* const sentences[] = {
        "the office is closed during the summer period",
        "refunds are paid within the payment period",
        "our accounting period closes in march",
        "the test period went well",
        "the rainy period usually starts in october",
        "the warm up period takes ten minutes",
        "can we extend the review period by another week",
        "the house dates from the georgian period",
    };
    // clang-format on
    for (const char* sentence : sentences) {
        // Three of these sentences, on the summer, the test and the review period, are also in the
        // table that runs without a model. They have to come out the same both ways, so a change
        // that makes the model weigh more must not turn them.
        SCOPED_TRACE(sentence);
        const SpokenCommandResult result = SpokenCommands::apply(sentence, allOn());
        EXPECT_EQ(result.text, sentence);
        EXPECT_THAT(result.applied, IsEmpty());
    }
}

// A "period" kept as a word where it may have been the full stop is a
// boundary a later scratch does not cross: the sentence before it stays.
TEST_F(SpokenCommandsWithTheWordModel, AScratchStopsAtAPeriodKeptAsAWord) {
    // There is no mark and no other command between the two sentences. Without the boundary at
    // "period" the scratch could run on into the first sentence; with it, the four words from
    // "send" to "anna" go and the rest stays.
    const SpokenCommandResult result =
        SpokenCommands::apply("the office is closed during the summer period send them to anna scratch that", allOn());
    // The boundary is not written out: the text ends in the word itself, with no full stop added.
    EXPECT_EQ(result.text, "the office is closed during the summer period");
    EXPECT_THAT(result.scratchedWords, ElementsAre("send", "them", "to", "anna"));
}

// The scratch phrases after a subject, a pronoun or a noun phrase, and after
// "rather" or a modal, are the sentence's verb.
TEST_F(SpokenCommandsWithTheWordModel, ScratchPhrasesAfterASubjectAreItsVerb) {
    // clang-format off
    const char* const sentences[] = {
        "my parents forget that i moved",
        "i'd rather forget that we ever met",
        "i'd rather forget that",
        "we'll never forget that trip",
        "the neighbours never mind the music",
        "you can't forget that easily",
    };
    // clang-format on
    for (const char* sentence : sentences) {
        SCOPED_TRACE(sentence);
        const SpokenCommandResult result = SpokenCommands::apply(sentence, allOn());
        EXPECT_EQ(result.text, sentence);
        EXPECT_THAT(result.applied, IsEmpty());
    }
}

// A contracted subject after "and" or "but" opens the part a scratch throws
// away, as the pronoun does, and a new clause after the phrase.
TEST(SpokenCommands, AContractedSubjectOpensAPart) {
    // clang-format off
    const Row rows[] = {
        {"illAfterAnd",   "the report is ready and i'll send it to us scratch that i'll send it to you tonight", "the report is ready and i'll send it to you tonight", {N::scratchThat}, {"i'll", "send", "it", "to", "us"}},
        {"wellAfterAnd",  "the room is booked and we'll meet at two forget that we'll meet at three", "the room is booked and we'll meet at three", {N::forgetThat}, {"we'll", "meet", "at", "two"}},
        {"imAfterBut",    "lunch is ready but i'm stuck in traffic never mind i'm nearly there", "lunch is ready but i'm nearly there", {N::neverMind}, {"i'm", "stuck", "in", "traffic"}},
        {"theyreAtTheEnd", "the shop is open and they're selling bread scratch that", "the shop is open and", {N::scratchThat}, {"they're", "selling", "bread"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        // In the first row the reach goes from the phrase back to "i'll", the word after "and".
        // The five words "i'll send it to us" go, and "and" stays, so the clause said afterwards
        // joins on: "the report is ready and i'll send it to you tonight". With nothing said
        // afterwards, as in the last row, the text ends on the "and".
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpokenCommands::apply(row.input, allOn()),
                  (SpokenCommandResult{row.text, row.applied, row.scratched}));
    }
}

// After a possessive a line never ends: "new line" there is the noun. "her"
// is an object as well, so what follows it decides.
TEST_F(SpokenCommandsWithTheWordModel, NewLineAfterAPossessiveIsTheNoun) {
    // clang-format off
    const struct { const char* input; const char* text; } rows[] = {
        {"we ordered bags from their new line",          "we ordered bags from their new line"},
        {"our new line sold out in two days",            "our new line sold out in two days"},
        {"the company's new line is cheaper",            "the company's new line is cheaper"},
        {"i bought a coat from anna's new line today",   "i bought a coat from anna's new line today"},
        {"i like her new line",                          "i like her new line"},
        {"call her new line she is waiting",             "call her\nshe is waiting"},
        {"tell her new line the keys are in the drawer", "tell her\nthe keys are in the drawer"},
        {"that's all new line thanks",                   "that's all\nthanks"},
        {"call her new line thanks",                     "call her\nthanks"},
        {"we tried her new line new line it is great",   "we tried her new line\nit is great"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // The same ending can go either way. In "the company's new line" the 's marks an owner and
        // the phrase is a noun; in "that's all new line thanks" it does not, and the line breaks.
        // "we tried her new line new line it is great" holds both readings: the first phrase is
        // what was tried, the second is the command, and just one break comes out.
        SCOPED_TRACE(row.input);
        EXPECT_EQ(SpokenCommands::apply(row.input, allOn()).text, row.text);
    }
}

// "forget it" and "never mind" after a clause that waves something away
// agree with it; elsewhere they still cancel the clause before them.
TEST(SpokenCommands, AReplyThatWavesSomethingAwayCancelsNothing) {
    // clang-format off
    const Row rows[] = {
        {"squareReply",  "no need to pay me back forget it we're square", "no need to pay me back forget it we're square", {}, {}},
        {"thankReply",   "don't thank me never mind we're friends",        "don't thank me never mind we're friends", {}, {}},
        {"nothingEnd",   "it was nothing forget it",                       "it was nothing forget it", {}, {}},
        {"cancelPlan",   "book a table for us forget it we will eat at home", "we will eat at home", {N::forgetThat}, {"book", "a", "table", "for", "us"}},
        {"scratchStays", "you don't owe me anything scratch that",         "",  {N::scratchThat}, {"you", "don't", "owe", "me", "anything"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The exception covers "forget it" and "never mind" and not "scratch that", which has no
        // such reading as a reply: "you don't owe me anything scratch that" still throws all five
        // words away. A plan is no reply either, so "book a table for us forget it" is cancelled
        // as usual.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpokenCommands::apply(row.input, allOn()),
                  (SpokenCommandResult{row.text, row.applied, row.scratched}));
    }
}

// "period" before the noun it describes, after a determiner or a phrase
// still waiting for its noun, or said last after a noun phrase.
TEST_F(SpokenCommandsWithTheWordModel, PeriodDescribingANounAndSaidLast) {
    // clang-format off
    const struct { const char* input; const char* text; } rows[] = {
        {"she wore period dress to the party",        "she wore period dress to the party"},
        {"he loves watching period films",            "he loves watching period films"},
        {"the museum has period clothing",            "the museum has period clothing"},
        {"the cottage kept all its period features",  "the cottage kept all its period features"},
        {"the flat is in a lovely period building",   "the flat is in a lovely period building"},
        {"the vase is from the ming period",          "the vase is from the ming period"},
        {"they furnished the hall with period pieces", "they furnished the hall with period pieces"},
        {"the film uses period music throughout",     "the film uses period music throughout"},
        {"the trial period after that we extended",   "the trial period after that we extended"},
        {"she wore the blue dress period it looked great", "she wore the blue dress. it looked great"},
        {"we watched two films period both were good", "we watched two films. both were good"},
        {"we hired a van period thanks for the tip",  "we hired a van. thanks for the tip"},
        {"i attached the invoice period",             "i attached the invoice."},
        {"i left the keys with the neighbour period", "i left the keys with the neighbour."},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Two rows with "wore" and "dress" show the difference. In "she wore period dress" the
        // verb still waits for its object, so the word describes the noun after it. In "she wore
        // the blue dress period it looked great" the object is complete and "it looked" opens a
        // new sentence, so the stop is written.
        SCOPED_TRACE(row.input);
        EXPECT_EQ(SpokenCommands::apply(row.input, allOn()).text, row.text);
    }
}

// Without a word model a determiner or a possessive right before "period"
// still makes it the noun.
TEST(SpokenCommands, PeriodAfterAPossessiveIsTheNoun) {
    const CommandWordModel::Scope noModel(nullptr);
    // "its" can only be a possessive, so the noun is settled by the word before, and no model is
    // needed.
    EXPECT_EQ(SpokenCommands::apply("the house kept its period windows", allOn()).text,
              "the house kept its period windows");
    // "her" can also be the object of "called". What follows decides, as it does for "her new
    // line": "she was" opens a sentence, so this is the stop.
    EXPECT_EQ(SpokenCommands::apply("i called her period she was out", allOn()).text, "i called her. she was out");
}

// The counterpart of the noun tests: the model may not talk the cleanup out of a plain full stop.
// Some sentences stop at a noun that could seem to go with the word, such as "machine", "room" or
// "vase", and the clause before it or the opening after it has to show that the sentence was over.
TEST_F(SpokenCommandsWithTheWordModel, PeriodAsTheFullStop) {
    // clang-format off
    const struct { const char* input; const char* text; } rows[] = {
        {"the invoice is paid period thanks again",                        "the invoice is paid. thanks again"},
        {"call me when you land period",                                   "call me when you land."},
        {"the tests pass on my machine period can you check yours",        "the tests pass on my machine. can you check yours"},
        {"i booked the room period see you there",                         "i booked the room. see you there"},
        {"lunch is on me today period",                                    "lunch is on me today."},
        {"the printer on the second floor is broken period",               "the printer on the second floor is broken."},
        // What follows opens a sentence: a question word, a sentence adverb
        // and its subject, "there" and its verb, "after that" and a subject;
        // or what comes before is a clause with an irregular or short past.
        {"the heater broke period this room is freezing",                  "the heater broke. this room is freezing"},
        {"the cat knocked over the vase period what a mess",               "the cat knocked over the vase. what a mess"},
        {"the car died on the motorway period luckily a mechanic stopped", "the car died on the motorway. luckily a mechanic stopped"},
        {"the oven is preheating period there is flour on the counter",    "the oven is preheating. there is flour on the counter"},
        {"the lease runs out in june period after that we move",           "the lease runs out in june. after that we move"},
        {"the kids fell asleep period anyway the drive was fine",          "the kids fell asleep. anyway the drive was fine"},
        {"the boat sank period luckily everyone swam ashore",              "the boat sank. luckily everyone swam ashore"},
        {"the kettle boiled period who wants tea",                         "the kettle boiled. who wants tea"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        const SpokenCommandResult result = SpokenCommands::apply(row.input, allOn());
        EXPECT_EQ(result.text, row.text);
        // Exactly one command, so a stop written for the right word does not hide a second phrase
        // wrongly acted on. The row with "after that we move" has to keep those words as they are.
        EXPECT_THAT(result.applied, ElementsAre(N::period));
    }
}

// The model is asked about the two words before the command, the history
// cut where a sentence ended.
TEST(SpokenCommands, TheWordModelIsAskedAboutTheTwoWordsBefore) {
    // A fake makes the question visible: a score is stored under the two words before and the word
    // itself, and the sentences below differ in the first of the three.
    auto model = std::make_shared<platform::FakeNgramModel>();
    model->set("a", "quiet", "period", -1.5);
    // "<s>" stands for the start of a sentence. In "it was a. quiet period" the stop after "a"
    // cuts the history, so the lookup is for "<s>", "quiet" and not for "a", "quiet". The scores
    // are negative, and nearer to zero is likelier: -1.5 keeps the noun in the first sentence, -4
    // gives the full stop in the second.
    model->set("<s>", "quiet", "period", -4);
    const CommandWordModel::Scope scope(model);
    EXPECT_EQ(SpokenCommands::apply("we had a quiet period", allOn()).text, "we had a quiet period");
    EXPECT_EQ(SpokenCommands::apply("it was a. quiet period", allOn()).text, "it was a. quiet.");
    // Its evidence never overrides the word lists.
    model->set("", "long", "period", -6);
    // The score set for "long" is -6, lower than the -4 that made a stop of the word after
    // "quiet", and still the noun stays.
    EXPECT_EQ(SpokenCommands::apply("we had a long period", allOn()).text, "we had a long period");
}

// A dictation cleaned while the model still loads waits for it, so the
// first decides as every later one does.
TEST(SpokenCommands, ACleanUpWhileTheWordModelLoadsWaitsForIt) {
    // Starts the test from no model. Being declared first, it is also destroyed last, after the
    // promise, the future and the thread below.
    const CommandWordModel::Scope restore(nullptr);
    auto model = std::make_shared<platform::FakeNgramModel>();
    model->set("a", "quiet", "period", -1.5);
    std::promise<void> release;
    // A shared future can be copied, which a plain one cannot, so the loader can hold its own copy
    // and does not depend on a local variable of this test.
    std::shared_future<void> released = release.get_future().share();
    // The loader blocks until the promise is kept, and the thread that keeps it is started further
    // down. loadAhead therefore has to return without waiting for the loader; if it ran the loader
    // on the calling thread, the test would hang here.
    CommandWordModel::loadAhead([model, released]() -> std::shared_ptr<const platform::NgramModel> {
        released.wait();
        return model;
    });
    // A second thread is needed because this one may be waiting inside apply. The release can come
    // before apply asks for the model or while it waits, and the answer has to be the same in both
    // cases: the noun, by the score of -1.5.
    std::thread releaser([&release] { release.set_value(); });
    EXPECT_EQ(SpokenCommands::apply("we had a quiet period", allOn()).text, "we had a quiet period");
    // A thread that is still joinable when it is destroyed ends the program, so it is joined
    // before the test returns. The join also makes sure the thread has finished with the promise,
    // which it uses by reference.
    releaser.join();
}

// The command changes the one word right before it and takes itself out of the text: "lisbon" and
// "porto" get their capitals, and the "and then" after the first command stays. No words are
// thrown away, so the last list is empty. The spelling with "z" gives the same command as the one
// with "s".
TEST(SpokenCommands, CapitaliseThatBeforeAnd) {
    EXPECT_EQ(SpokenCommands::apply("we flew to lisbon capitalize that and then to porto capitalize that", allOn()),
              (SpokenCommandResult{"we flew to Lisbon and then to Porto", {N::capitaliseThat, N::capitaliseThat}, {}}));
    // Said as an instruction, the words before show it.
    EXPECT_EQ(SpokenCommands::apply("you should capitalize that and the title", allOn()).text,
              "you should capitalize that and the title");
}

TEST(SpokenCommands, SwitchedOffCommandsStayWords) {
    // "delete that" is a standalone command, off in the standard options, so the sentence stays
    // whole. With the switches on, the table at the top expects the same input to come out empty.
    EXPECT_EQ(SpokenCommands::apply("hello world delete that", SpokenCommandOptions::standard()).text,
              "hello world delete that");
    // With no switches on, the everyday commands stay words too: neither the comma nor the line
    // break is written.
    EXPECT_EQ(SpokenCommands::apply("a comma b new line c", SpokenCommandOptions::none()).text, "a comma b new line c");
}

} // namespace
} // namespace quillotte
