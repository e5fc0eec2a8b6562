/*
 * Checks that a text splits into a leading part, words and the separator after each word without
 * losing a byte. The table pins exact splits, then awkward fixed texts and random ones are held to
 * the general rules. The remaining tests edit a TokenizedText by hand to show how text() joins it,
 * and cover the whitespace check and the keys used to compare words.
 */
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <gtest/gtest.h>

#include <random>

namespace quillotte {
namespace {

using Words = std::vector<std::string>;

// separators[i] is what follows words[i], so both lists have the same length. What comes before
// the first word is leading, which is the whole text when there are no words, as with "''".
struct TokenRow {
    const char* name;
    std::string text;
    std::string leading;
    Words words;
    Words separators;
};

// clang-format off
const TokenRow kTokenRows[] = {
    {"empty",                 "",                      "",      {},                                {}},
    {"spacesAndPunctuation",  "  hello, world!  ",     "  ",    {"hello", "world"},                {", ", "!  "}},
    {"apostrophesAtEdges",    "'Tis the dogs' bowl",   "'",     {"Tis", "the", "dogs", "bowl"},    {" ", " ", "' ", ""}},
    {"apostrophesOnly",       "''",                    "''",    {},                                {}},
    {"apostropheRunBetween",  "a '' b",                "",      {"a", "b"},                        {" '' ", ""}},
    {"hyphenAndPeriod",       "e-mail 3.5",            "",      {"e", "mail", "3", "5"},           {"-", " ", ".", ""}},
    {"innerApostrophes",      "don\u2019t rock'n'roll 42nd", "", {"don\u2019t", "rock'n'roll", "42nd"}, {" ", " ", ""}},
    {"otherNumbers",          "\u00BD cup\u00B2",      "",      {"\u00BD", "cup\u00B2"},           {" ", ""}},
    {"emojiSeparates",        "a\U0001F44D\U0001F3FDb", "",     {"a", "b"},                        {"\U0001F44D\U0001F3FD", ""}},
    {"combiningMarkInWord",   "cafe\u0301 ok",         "",      {"cafe\u0301", "ok"},              {" ", ""}},
    {"crlf",                  "one\r\ntwo\r\n",        "",      {"one", "two"},                    {"\r\n", "\r\n"}},
    {"trailingApostrophe",    "the dogs'",             "",      {"the", "dogs"},                   {" ", "'"}},
    {"curlyLeadAfterWord",    "say \u2019hi\u2019.",   "",      {"say", "hi"},                     {" \u2019", "\u2019."}},
};
// clang-format on

class Tokenize : public ::testing::TestWithParam<TokenRow> {};

// An apostrophe belongs to a word only inside it, as in "rock'n'roll". At an edge it goes to the
// neighbouring part: "'Tis the dogs' bowl" has the leading part "'" and the separator "' " after
// "dogs".
TEST_P(Tokenize, SplitsIntoLeadingWordsAndSeparators) {
    const TokenRow& row = GetParam();
    const TokenizedText t = WordTokenizer::tokenize(row.text);
    EXPECT_EQ(t.leading, row.leading);
    EXPECT_EQ(t.words, row.words);
    EXPECT_EQ(t.separators, row.separators);
    EXPECT_EQ(t.text(), row.text);
    // On these rows tokenizeBody has to agree with tokenize in every part, and words has to give
    // the same list without the separators.
    EXPECT_EQ(WordTokenizer::tokenizeBody(row.text), t);
    EXPECT_EQ(WordTokenizer::words(row.text), row.words);
}

INSTANTIATE_TEST_SUITE_P(WordTokenizer, Tokenize, ::testing::ValuesIn(kTokenRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The invariants over a set of awkward texts: lossless, as many separators as
// words, no empty word, no word starting or ending with an apostrophe, and
// only the last separator may be empty.
TEST(WordTokenizer, IsLosslessAndKeepsItsInvariants) {
    // Among these are ill-formed bytes, a combining mark with no base before it, and emoji and
    // flags made of several code points, where a split at the wrong place would show.
    const std::vector<std::string> texts = {
        "",
        " ",
        "\r\n\r\n",
        "Hello,\tworld\u00A0\u2014 it's 9:30am\r\nOK?",
        "\U0001F468\u200D\U0001F469\u200D\U0001F467 family \U0001F1E9\U0001F1EA flag",
        "\U0001F44B\U0001F3FB wave\U0001F44D\U0001F3FF",
        "a\u0301\u0323 e\u0308\u0304 'x' ''y'' \u2019z\u2019 ' \u2019 ''",
        "\u0301leading combining mark",
        "\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3002\u0645\u0631\u062D\u0628\u0627 \u0928\u092E\u0938\u094D\u0924\u0947",
        "bad \xFF\xFE bytes \xE2\x82 here",
        "trailing space ",
        "'",
        "rock'n'roll'''",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const TokenizedText t = WordTokenizer::tokenize(text);
        EXPECT_EQ(t.text(), text);
        // This has to stop the test, since the loop below indexes separators by word position and
        // would read out of range if the sizes differed.
        ASSERT_EQ(t.separators.size(), t.words.size());
        for (std::size_t i = 0; i < t.words.size(); ++i) {
            const std::string& w = t.words[i];
            // Also an ASSERT, because front() and back() are undefined on an empty string.
            ASSERT_FALSE(w.empty());
            EXPECT_NE(w.front(), '\'');
            EXPECT_NE(w.back(), '\'');
            // The curly apostrophe takes three bytes in UTF-8, so front() and back() cannot see it
            // and it needs a comparison by string.
            EXPECT_FALSE(w.starts_with("\u2019") || w.ends_with("\u2019")) << w;
            if (i + 1 < t.words.size()) {
                EXPECT_FALSE(t.separators[i].empty());
            }
        }
    }
}

// Random texts built from awkward pieces, with a fixed seed.
TEST(WordTokenizer, IsLosslessOnRandomMixedText) {
    // Some pieces join when drawn in a row: "\r" and "\n" make one CRLF, the two regional
    // indicators a flag, and a mark attaches to the letter before it. "\xE2\x82" is a sequence cut
    // short.
    const std::vector<std::string> pieces = {
        "a", "Z", "7", "\u00BD", "'", "\u2019", " ", "\t", "\r\n", "\n", "\r", ",", "-", "_", ".",
        "\u0301", "\u0308", "e\u0301", "\U0001F44D", "\U0001F3FD", "\u200D", "\U0001F1E9", "\U0001F1EA",
        "\uFE0F", "\u65E5", "\u00A0", "\xFF", "\xE2\x82", "\u2014"};
    // The generator's numbers are fixed by the standard but the distributions' results are not, so
    // another standard library may build other texts from this seed.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        // The length is drawn once, before the pieces. A length of 0 gives an empty text, which
        // has to pass too.
        for (int n = length(random); n > 0; --n) text += pieces[pick(random)];
        const TokenizedText t = WordTokenizer::tokenize(text);
        ASSERT_EQ(t.text(), text);
        ASSERT_EQ(t.separators.size(), t.words.size());
        for (const auto& word : t.words) {
            ASSERT_FALSE(word.empty());
            ASSERT_FALSE(word.starts_with("'") || word.ends_with("'") || word.starts_with("\u2019") ||
                         word.ends_with("\u2019"))
                << word;
        }
    }
}

TEST(WordTokenizer, RebuildsFromReplacedWordsAndIgnoresExtraSeparators) {
    TokenizedText t = WordTokenizer::tokenize("Hi, bob!");
    // text() joins the parts as they are now, so a word replaced in place keeps the punctuation
    // around it.
    t.words[1] = "Bob";
    EXPECT_EQ(t.text(), "Hi, Bob!");
    t.separators.push_back("ignored");
    EXPECT_EQ(t.text(), "Hi, Bob!");
    // Only the ", " after "Hi" is left, so "Bob" ends the text without its "!".
    t.separators.resize(1);
    EXPECT_EQ(t.text(), "Hi, Bob") << "a missing separator is left out";
}

TEST(WordTokenizer, WhitespaceSeparators) {
    TokenizedText t;
    t.words = {"a", "b", "c", "d", "e"};
    t.separators = {" ", "\t ", ", ", "", " \u0301"};
    EXPECT_TRUE(t.isWhitespaceSeparator(0));
    EXPECT_TRUE(t.isWhitespaceSeparator(1));
    EXPECT_FALSE(t.isWhitespaceSeparator(2));
    // An empty separator holds no whitespace character, so it does not count as one.
    EXPECT_FALSE(t.isWhitespaceSeparator(3));
    EXPECT_TRUE(t.isWhitespaceSeparator(4)) << "a space with a combining mark is one whitespace character";
    // Index 5 is one past the last separator. It and -1 answer false, so a caller may ask about a
    // neighbour that does not exist.
    EXPECT_FALSE(t.isWhitespaceSeparator(5));
    EXPECT_FALSE(t.isWhitespaceSeparator(-1));
}

TEST(WordTokenizer, ComparisonKeys) {
    EXPECT_EQ(WordTokenizer::foldedWords("  Don't \u2014 STOP!  "), "dont stop");
    // Only spaces part words here. A tab or line break is dropped without leaving a space, so
    // "Café" and "au" run together, while two spaces become one.
    EXPECT_EQ(WordTokenizer::foldedWords("Caf\u00E9\tau lait"), "cafeau lait");
    EXPECT_EQ(WordTokenizer::foldedWords("Cafe\u0301  au\nlait"), "cafe aulait");
    EXPECT_EQ(WordTokenizer::foldedWords("!!!"), "");
    // compactKey drops the spaces as well, so "New York!" and "newyork" share a key.
    EXPECT_EQ(WordTokenizer::compactKey("\u00C7a va?"), "cava");
    EXPECT_EQ(WordTokenizer::compactKey("New York!"), "newyork");
    EXPECT_EQ(WordTokenizer::compactKey("Cre\u0300me"), WordTokenizer::compactKey("cr\u00E8me"));
}

} // namespace
} // namespace quillotte
