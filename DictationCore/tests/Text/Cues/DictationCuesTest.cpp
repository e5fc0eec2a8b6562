/*
 * Feeds dictated sentences to DictationCues::apply and checks both the rewritten text and the
 * record of what was done: the cues carried out, the words for the dictionary, the count of
 * unknown emoji names and whether a list is still open. Two tables drive parameterised tests, one
 * for cues in general and one for "number one" in running speech. The plain tests after them cover
 * texts without cues, the dictionary and emoji rules, the tokenizer and the fixed names and
 * phrases.
 */
#include "DictationCore/Text/Cues/DictationCues.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Cue = DictationCueName;
using Cues = std::vector<Cue>;

const std::string thumbsUp = "\U0001F44D";
// Two scalars: the heart and the selector U+FE0F. Strings are compared byte by byte, so an
// expectation without the selector would fail.
const std::string redHeart = "\u2764\uFE0F";

// One input with what apply must report for it. The rows also fix what happens to punctuation: a
// mark on a list cue goes with the cue ("bullet point. eggs" gives "• eggs"), a mark on an emoji
// cue stays ("heart emoji." gives the heart and a full stop).
struct CueRow {
    // Becomes the last part of the test's name, so it has to be unique and made of characters that
    // GoogleTest accepts there, such as letters and digits.
    const char* name;
    std::string text;
    std::string expected;
    // In spoken order, one entry for each cue carried out. A spoken number counts by its role: in
    // "number one milk number five eggs next item tea" the first is numberedList, while "number
    // five" is nextItem and sets the count, so the last item gets 6.
    Cues cues;
    // Whether the text ends inside a list. In these rows an open list is closed only by an end
    // cue: "groceries bullet point" leaves it open with a bare marker as its last line.
    bool listIsOpen;
};

// clang-format off
const CueRow kCueRows[] = {
    {"bullets",            "buy milk bullet point eggs bullet point bread", "buy milk\n\u2022 eggs\n\u2022 bread", {Cue::bullet, Cue::bullet}, true},
    {"numberedList",       "numbered list apples next item pears end list done", "1. apples\n2. pears\ndone", {Cue::numberedList, Cue::nextItem, Cue::endList}, false},
    {"spokenNumbers",      "number one milk number two eggs", "1. milk\n2. eggs", {Cue::numberedList, Cue::nextItem}, true},
    {"numberJumps",        "number one milk number five eggs next item tea", "1. milk\n5. eggs\n6. tea", {Cue::numberedList, Cue::nextItem, Cue::nextItem}, true},
    {"breakKeepsList",     "bullet point a\nnext item b", "\u2022 a\n\u2022 b", {Cue::bullet, Cue::nextItem}, true},
    {"punctuatedCue",      "Shopping: bullet point. eggs", "Shopping:\n\u2022 eggs", {Cue::bullet}, true},
    {"cueAtEndKeepsMarker", "groceries bullet point", "groceries\n\u2022 ", {Cue::bullet}, true},
    {"endOfTheList",       "bullet list milk end of the list, back", "\u2022 milk\nback", {Cue::bullet, Cue::endList}, false},
    {"rebuildsSpacing",    "a  b\n\n\nbullet point  c", "a b\n\u2022 c", {Cue::bullet}, true},
    {"emojiByName",        "great thumbs up emoji", "great " + thumbsUp, {Cue::emoji}, false},
    {"emojiKeepsTrailing", "I love you heart emoji.", "I love you " + redHeart + ".", {Cue::emoji}, false},
    {"addBeforeListCue",   "add bullet point to my dictionary", "", {Cue::addToDictionary}, false},
    {"listCueThenEmoji",   "bullet point heart emoji", "\u2022 " + redHeart, {Cue::bullet, Cue::emoji}, true},
    {"addSpelled",         "add Z Y V O R to my dictionary please", "please", {Cue::addToDictionary}, false},
};
// clang-format on

class Apply : public ::testing::TestWithParam<CueRow> {};

TEST_P(Apply, CarriesOutCuesInOrder) {
    const CueRow& row = GetParam();
    const DictationCueResult result = DictationCues::apply(row.text);
    EXPECT_EQ(result.text, row.expected);
    // The vectors are compared element by element, so a cue that is missing, extra or out of order
    // fails even where the text comes out right.
    EXPECT_EQ(result.appliedCues, row.cues);
    EXPECT_EQ(result.listIsOpen, row.listIsOpen);
}

// Without the lambda GoogleTest would number the cases 0, 1, 2; with it a failure reads
// DictationCues/Apply.CarriesOutCuesInOrder/numberJumps.
INSTANTIATE_TEST_SUITE_P(DictationCues, Apply, ::testing::ValuesIn(kCueRows),
                         [](const auto& info) { return std::string(info.param.name); });

// "number one" in ordinary speech names a rank or a favourite; it opens a list
// only where the speaker starts one: at the start of a line or a sentence, or
// where the list goes on ("number two", "next item", "end list"). Rows keep
// the text unchanged where nothing is a cue.
struct SpokenNumberRow {
    const char* name;
    std::string text;
    // Equal to text where nothing is a cue; the test takes that equality as the demand that no cue
    // is reported either.
    std::string expected;
    // Why the pass still gets this row wrong; null when it gets it right.
    const char* miss;
};

// clang-format off
const SpokenNumberRow kSpokenNumberRows[] = {
    {"heIsNumberOne", "he is number one", "he is number one", nullptr},
    {"weAreNumberOneInRegion", "we are number one in the region", "we are number one in the region", nullptr},
    {"myNumberOnePriority", "my number one priority is safety", "my number one priority is safety", nullptr},
    {"theNumberOneReason", "the number one reason people leave is money", "the number one reason people leave is money", nullptr},
    {"rankedNumberOneLastYear", "she was ranked number one last year", "she was ranked number one last year", nullptr},
    {"ourNumberOneSeller", "that's our number one seller", "that's our number one seller", nullptr},
    {"youreNumberOneInMyBook", "you're number one in my book", "you're number one in my book", nullptr},
    {"theyFinishedNumberOne", "they finished number one", "they finished number one", nullptr},
    {"lookOutForNumberOne", "you have to look out for number one", "you have to look out for number one", nullptr},
    {"safetyIsOurNumberOneConcern", "safety is our number one concern", "safety is our number one concern", nullptr},
    {"albumHitNumberOne", "the album hit number one last week", "the album hit number one last week", nullptr},
    {"alwaysNumberOne", "customer service is always number one", "customer service is always number one", nullptr},
    {"wantToBeNumberOne", "we want to be number one", "we want to be number one", nullptr},
    {"companysNumberOneProduct", "it is the company's number one product", "it is the company's number one product", nullptr},
    {"parallelFinishes", "he finished number one she finished number two", "he finished number one she finished number two", nullptr},
    {"parallelContractions", "they're number one we're number two", "they're number one we're number two", nullptr},
    {"becameNumberOne", "he became number one overnight", "he became number one overnight", nullptr},
    {"itsNumberOneFan", "i am its number one fan", "i am its number one fan", nullptr},
    {"stillNumberOneTwoYears", "the song is still number one two years later", "the song is still number one two years later", nullptr},
    {"rankItNumberOne", "i'd rank it number one", "i'd rank it number one", nullptr},
    {"votedNumberOneTwice", "the town was voted number one twice", "the town was voted number one twice", nullptr},
    {"isNumberThreeInsideList", "number one call jim he is number three now", "1. call jim he is number three now", nullptr},
    {"forNumberTwoPencilsInList", "number one go to the store for number two pencils", "1. go to the store for number two pencils", nullptr},
    {"partExamples", "number one milk number two eggs", "1. milk\n2. eggs", nullptr},
    {"shoppingList", "shopping list number one milk number two eggs number three bread", "shopping list\n1. milk\n2. eggs\n3. bread", nullptr},
    {"thingsToDo", "things to do today number one call the bank number two pay rent", "things to do today\n1. call the bank\n2. pay rent", nullptr},
    {"nextItemOnly", "number one call mom next item buy flowers", "1. call mom\n2. buy flowers", nullptr},
    {"agendaEndList", "agenda for monday number one budget number two hiring end list thanks everyone", "agenda for monday\n1. budget\n2. hiring\nthanks everyone", nullptr},
    {"singleItemAtStart", "number one check the oil", "1. check the oil", nullptr},
    {"goalsList", "here are my goals number one run a marathon number two learn spanish", "here are my goals\n1. run a marathon\n2. learn spanish", nullptr},
    {"linesList", "steps to reset it\nnumber one hold the button\nnumber two wait for the light", "steps to reset it\n1. hold the button\n2. wait for the light", nullptr},
    {"packingNextItems", "packing list number one passport next item charger next item socks", "packing list\n1. passport\n2. charger\n3. socks", nullptr},
    {"punctuatedList", "Agenda: number one budget. number two hiring.", "Agenda:\n1. budget.\n2. hiring.", nullptr},
    {"oneItemEndList", "todo number one email sarah end list", "todo\n1. email sarah", nullptr},
    {"planIsList", "the plan is number one save money number two buy a house", "the plan is\n1. save money\n2. buy a house", nullptr},
    {"itemStartsWithArticle", "ideas for the party number one a taco bar number two karaoke", "ideas for the party\n1. a taco bar\n2. karaoke", "\"a\" after \"number one\" keeps it text, as \"number one a\" is in ordinary speech"},
    {"secondItemStartsWithThe", "number one we need more staff number two the budget is too small", "1. we need more staff\n2. the budget is too small", "\"the\" after \"number two\" keeps it text, as \"number two the\" is in ordinary speech"},
    {"oneItemMidSentence", "my list for today number one pick up the kids", "my list for today\n1. pick up the kids", "one item inside a sentence reads like a rank (\"ranked number one last year\")"},
};
// clang-format on

class SpokenNumbers : public ::testing::TestWithParam<SpokenNumberRow> {};

TEST_P(SpokenNumbers, OpenAListOnlyWhereTheSpeakerStartsOne) {
    const SpokenNumberRow& row = GetParam();
    const DictationCueResult result = DictationCues::apply(row.text);
    if (row.miss) {
        // A known miss stays one until the pass gets it right; then its mark goes.
        EXPECT_NE(result.text, row.expected) << "now right: remove the miss mark (" << row.miss << ")";
        // EXPECT_NE does not end the test, and the check below asks for the very equality that a
        // miss row must not have.
        return;
    }
    EXPECT_EQ(result.text, row.expected);
    // The text alone cannot show this: a cue carried out might leave the same bytes, so the list
    // of cues has to be empty too.
    if (row.expected == row.text) {
        EXPECT_TRUE(result.appliedCues.empty());
    }
}

// Shares its prefix with the Apply suite; the fixture name keeps the full test names apart.
INSTANTIATE_TEST_SUITE_P(DictationCues, SpokenNumbers, ::testing::ValuesIn(kSpokenNumberRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts in which nothing is a cue come back byte for byte.
TEST(DictationCues, NoCueReturnsTheInputUnchanged) {
    // Near misses. "number two", "next item" and "end list" need an open list, "add the word to my
    // dictionary" has no word after its lead-in, and "emoji picker" has no name before "emoji".
    // The rows with odd spacing show that a text without cues is not rebuilt, unlike "a  b" in a
    // text with a bullet cue, which loses its second space.
    const std::string texts[] = {
        "",
        "   ",
        "number two with no list open",
        "room number one",
        "number one hundred",
        "next item please, end list",
        "the bullet point of this",
        "a bulleted list is fine",
        "the heart emoji is red",
        "I want to add this to my dictionary",
        "don't add that to my dictionary",
        "add the word to my dictionary",
        "emoji picker",
        "two  spaces\n\n\nand blank lines\r\n",
        "add.  to my dictionary",
    };
    for (const auto& text : texts) {
        // Names the text in a failure; the checks below do not stop the loop, so one run shows
        // each text that fails.
        SCOPED_TRACE(text);
        const DictationCueResult result = DictationCues::apply(text);
        EXPECT_EQ(result.text, text);
        EXPECT_TRUE(result.appliedCues.empty());
        EXPECT_TRUE(result.dictionaryWords.empty());
        EXPECT_FALSE(result.listIsOpen);
    }
}

TEST(DictationCues, UnknownEmojiNamesAreCountedAndLeftAsText) {
    // The first use has nothing before it and counts, the second follows "the" and does not, hence
    // 1 and not 2.
    const auto result = DictationCues::apply("zorblax emoji, then the zorblax emoji");
    EXPECT_EQ(result.text, "zorblax emoji, then the zorblax emoji");
    EXPECT_EQ(result.unknownEmojiNameCount, 1u) << "a determiner before the name makes it text, not a name";
    EXPECT_TRUE(result.appliedCues.empty());
    // This name is in the vocabulary, so even where it stays text it is not counted as unknown.
    EXPECT_EQ(DictationCues::apply("the heart emoji").unknownEmojiNameCount, 0u);
}

TEST(DictationCues, AddsWordsToTheDictionary) {
    struct Row {
        const char* text;
        // The word as it should enter the dictionary. Spelled letters are joined: the five in "Z Y
        // V O R" become "Zyvor", the three in "B B C" stay capitals. A lead-in "the word" or
        // "word" and the quotes around a name are left out.
        const char* word;
        // What remains of the text. The mark after "dictionary" goes with the cue: "ok add New
        // York to my dictionary, then" leaves "ok then".
        const char* rest;
    };
    // clang-format off
    const Row rows[] = {
        {"add Z Y V O R to my dictionary",        "Zyvor",    ""},
        {"add B B C to the dictionary.",           "BBC",      ""},
        {"ok add New York to my dictionary, then", "New York", "ok then"},
        {"add the word Tirwen to my dictionary",   "Tirwen",   ""},
        {"add word \"Quillo\" to my dictionary",   "Quillo",   ""},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto result = DictationCues::apply(row.text);
        // Compared with a list of one, so "New York" must arrive as a single entry and not as two
        // words.
        EXPECT_EQ(result.dictionaryWords, std::vector<std::string>{row.word});
        EXPECT_EQ(result.appliedCues, Cues{Cue::addToDictionary});
        EXPECT_EQ(result.text, row.rest);
    }
    // Only the number of entries is checked here, not how the letters are joined. Seven letters
    // are more than the six words allowed below, so spelled letters fall under a limit of their
    // own.
    EXPECT_TRUE(DictationCues::apply("add a b c d e f g to my dictionary").dictionaryWords.size() == 1)
        << "seven single letters are allowed";
    EXPECT_TRUE(DictationCues::apply("add one two three four five six seven to my dictionary").appliedCues.empty())
        << "at most six words";
    // Two words are well within the limit, so the line break alone must stop the cue.
    EXPECT_TRUE(DictationCues::apply("add New\nYork to my dictionary").appliedCues.empty()) << "a line break ends it";
}

// A name before "emoji" becomes the symbol unless the words around it make it part of a sentence:
// a determiner before it on the same line, or "is" or "and" after it, keeps it text.
TEST(DictationCues, EmojiDeterminersAndFollowers) {
    EXPECT_EQ(DictationCues::apply("heart emoji").text, redHeart);
    EXPECT_EQ(DictationCues::apply("the\nheart emoji").text, "the\n" + redHeart)
        << "a determiner on the line before does not count";
    // "nice." ends a sentence and must not be drawn into the name; only "heart emoji" is replaced.
    EXPECT_EQ(DictationCues::apply("nice. heart emoji").text, "nice. " + redHeart);
    EXPECT_EQ(DictationCues::apply("heart emoji is red").appliedCues, Cues{});
    // Two cues in one text. The comma on the first "emoji" ends up right after its symbol.
    EXPECT_EQ(DictationCues::apply("smiling face emoji, heart emoji").text, "\U0001F642, " + redHeart);
    EXPECT_EQ(DictationCues::apply("heart emoji and more").appliedCues, Cues{}) << "\"and\" follows";
}

// A token is a word or a line break. raw keeps the word as it stands, core drops the marks around
// it, key is the core in lower case, and trailing holds the marks cut from the end.
TEST(DictationCues, TokenizesOnSpacesAndLineFeedsOnly) {
    const auto tokens = DictationCues::tokenize("(\u201CHi!\u201D)\tyou  a\r\nb\n\nc");
    // ASSERT and not EXPECT, since the lines below index up to tokens[4] and would read past the
    // end of a shorter list.
    ASSERT_EQ(tokens.size(), 5u) << "the empty line gives a second break and no word";
    EXPECT_EQ(tokens[0].raw, "(\u201CHi!\u201D)\tyou");
    // Only the opening marks go, because the word now ends in "u"; the closing marks before the
    // tab lie inside it.
    EXPECT_EQ(tokens[0].core, "Hi!\u201D)\tyou") << "tabs stay inside words";
    EXPECT_EQ(tokens[1].raw, "a\r\nb") << "CR LF is one character and no line feed";
    EXPECT_TRUE(tokens[2].isBreak);
    EXPECT_TRUE(tokens[3].isBreak);
    EXPECT_EQ(tokens[4].raw, "c");

    // Here marks stand at both ends: "(" is dropped from the front, and the three closing marks go
    // to trailing in their order.
    const auto quoted = DictationCues::tokenize("(Hello!\u201D)");
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_EQ(quoted[0].core, "Hello");
    EXPECT_EQ(quoted[0].key, "hello");
    EXPECT_EQ(quoted[0].trailing, "!\u201D)");
}

TEST(DictationCues, NamesExplanationsAndPhrases) {
    // The inner parentheses keep the commas of the braced list from splitting the macro's
    // arguments. The order of the cases is checked as well as their number.
    EXPECT_EQ(allCases<Cue>(), (std::array{Cue::bullet, Cue::numberedList, Cue::nextItem, Cue::endList, Cue::emoji,
                                           Cue::addToDictionary}));
    EXPECT_EQ(fromRawValue<Cue>("addToDictionary"), Cue::addToDictionary);
    // A word that is no raw value gives nullopt, not the nearest case.
    EXPECT_EQ(fromRawValue<Cue>("list"), std::nullopt);
    EXPECT_EQ(explanation(Cue::nextItem),
              "Writes the next bullet, or the next number. Only while a list is open, and \"number two\" only "
              "carries on a numbered list.");
    // The order of the phrases is fixed too, not only which ones there are.
    EXPECT_EQ(DictationCues::spokenPhrases(Cue::endList),
              (std::vector<std::string>{"end list", "end of list", "end of the list"}));
    // The marker carries its own space, which is why a bullet cue at the very end of a text leaves
    // a trailing blank.
    EXPECT_EQ(DictationCues::bullet, "\u2022 ");
}

} // namespace
} // namespace quillotte
