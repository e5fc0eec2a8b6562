#include "DictationCore/Text/Cues/DictationCues.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Cue = DictationCueName;
using Cues = std::vector<Cue>;

const std::string thumbsUp = "\U0001F44D";
const std::string redHeart = "\u2764\uFE0F";

struct CueRow {
    const char* name;
    std::string text;
    std::string expected;
    Cues cues;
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
    EXPECT_EQ(result.appliedCues, row.cues);
    EXPECT_EQ(result.listIsOpen, row.listIsOpen);
}

INSTANTIATE_TEST_SUITE_P(DictationCues, Apply, ::testing::ValuesIn(kCueRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts in which nothing is a cue come back byte for byte.
TEST(DictationCues, NoCueReturnsTheInputUnchanged) {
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
        SCOPED_TRACE(text);
        const DictationCueResult result = DictationCues::apply(text);
        EXPECT_EQ(result.text, text);
        EXPECT_TRUE(result.appliedCues.empty());
        EXPECT_TRUE(result.dictionaryWords.empty());
        EXPECT_FALSE(result.listIsOpen);
    }
}

TEST(DictationCues, UnknownEmojiNamesAreCountedAndLeftAsText) {
    const auto result = DictationCues::apply("zorblax emoji, then the zorblax emoji");
    EXPECT_EQ(result.text, "zorblax emoji, then the zorblax emoji");
    EXPECT_EQ(result.unknownEmojiNameCount, 1u) << "a determiner before the name makes it text, not a name";
    EXPECT_TRUE(result.appliedCues.empty());
    EXPECT_EQ(DictationCues::apply("the heart emoji").unknownEmojiNameCount, 0u);
}

TEST(DictationCues, AddsWordsToTheDictionary) {
    struct Row {
        const char* text;
        const char* word;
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
        EXPECT_EQ(result.dictionaryWords, std::vector<std::string>{row.word});
        EXPECT_EQ(result.appliedCues, Cues{Cue::addToDictionary});
        EXPECT_EQ(result.text, row.rest);
    }
    EXPECT_TRUE(DictationCues::apply("add a b c d e f g to my dictionary").dictionaryWords.size() == 1)
        << "seven single letters are allowed";
    EXPECT_TRUE(DictationCues::apply("add one two three four five six seven to my dictionary").appliedCues.empty())
        << "at most six words";
    EXPECT_TRUE(DictationCues::apply("add New\nYork to my dictionary").appliedCues.empty()) << "a line break ends it";
}

TEST(DictationCues, EmojiDeterminersAndFollowers) {
    EXPECT_EQ(DictationCues::apply("heart emoji").text, redHeart);
    EXPECT_EQ(DictationCues::apply("the\nheart emoji").text, "the\n" + redHeart)
        << "a determiner on the line before does not count";
    EXPECT_EQ(DictationCues::apply("nice. heart emoji").text, "nice. " + redHeart);
    EXPECT_EQ(DictationCues::apply("heart emoji is red").appliedCues, Cues{});
    EXPECT_EQ(DictationCues::apply("smiling face emoji, heart emoji").text, "\U0001F642, " + redHeart);
    EXPECT_EQ(DictationCues::apply("heart emoji and more").appliedCues, Cues{}) << "\"and\" follows";
}

TEST(DictationCues, TokenizesOnSpacesAndLineFeedsOnly) {
    const auto tokens = DictationCues::tokenize("(\u201CHi!\u201D)\tyou  a\r\nb\n\nc");
    ASSERT_EQ(tokens.size(), 5u) << "the empty line gives a second break and no word";
    EXPECT_EQ(tokens[0].raw, "(\u201CHi!\u201D)\tyou");
    EXPECT_EQ(tokens[0].core, "Hi!\u201D)\tyou") << "tabs stay inside words";
    EXPECT_EQ(tokens[1].raw, "a\r\nb") << "CR LF is one character and no line feed";
    EXPECT_TRUE(tokens[2].isBreak);
    EXPECT_TRUE(tokens[3].isBreak);
    EXPECT_EQ(tokens[4].raw, "c");

    const auto quoted = DictationCues::tokenize("(Hello!\u201D)");
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_EQ(quoted[0].core, "Hello");
    EXPECT_EQ(quoted[0].key, "hello");
    EXPECT_EQ(quoted[0].trailing, "!\u201D)");
}

TEST(DictationCues, NamesExplanationsAndPhrases) {
    EXPECT_EQ(allCases<Cue>(), (std::array{Cue::bullet, Cue::numberedList, Cue::nextItem, Cue::endList, Cue::emoji,
                                           Cue::addToDictionary}));
    EXPECT_EQ(fromRawValue<Cue>("addToDictionary"), Cue::addToDictionary);
    EXPECT_EQ(fromRawValue<Cue>("list"), std::nullopt);
    EXPECT_EQ(explanation(Cue::nextItem),
              "Writes the next bullet, or the next number. Only while a list is open, and \"number two\" only "
              "carries on a numbered list.");
    EXPECT_EQ(DictationCues::spokenPhrases(Cue::endList),
              (std::vector<std::string>{"end list", "end of list", "end of the list"}));
    EXPECT_EQ(DictationCues::bullet, "\u2022 ");
}

} // namespace
} // namespace quillotte
