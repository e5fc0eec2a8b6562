/*
 * Checks how the vocabulary maps raw bytes to printable scalars, turns text into ids and back, and
 * how the Whisper special ids are looked up in it. The helpers build small token lists in the byte
 * alphabet, with single bytes first, so an expected id can be worked out by hand. Most encoding
 * tests go from text to ids, and some come back again through decoding. The last two tests resolve
 * special tokens from a token list and check which ids are suppressed.
 */
#include "DictationSpeech/CoreAI/CoreAIVocabulary.h"
#include "DictationSpeech/CoreAI/CoreAIWhisperTokens.h"

#include "DictationCore/Text/Utf8.h"

#include <gtest/gtest.h>

using namespace quillotte;

namespace {

// Looping as unsigned char keeps bytes from 0x80 up usable as an index; as a signed char, 0xC3
// would be negative.
std::string inAlphabet(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) appendScalar(out, CoreAIVocabulary::scalarForByte()[b]);
    return out;
}

// Every single byte, then a few merged tokens written in the byte alphabet.
CoreAIVocabulary smallVocabulary(std::vector<std::string> merged) {
    // Ids 0 to 255 equal the byte they stand for, so merged entry i gets id 256 + i.
    std::vector<std::string> tokens;
    for (int b = 0; b < 256; ++b) tokens.push_back(inAlphabet(std::string(1, char(b))));
    for (const auto& m : merged) tokens.push_back(inAlphabet(m));
    return CoreAIVocabulary(std::move(tokens));
}

} // namespace

TEST(CoreAIVocabulary, TheByteAlphabetIsTheByteLevelTable) {
    const auto table = CoreAIVocabulary::makeByteForScalar();
    // 256 entries mean that no two bytes share a scalar, so the mapping can be reversed.
    EXPECT_EQ(table.size(), 256u);
    const auto& scalars = CoreAIVocabulary::scalarForByte();
    // clang-format off
    const std::pair<int, char32_t> rows[] = {
        {0x00, 0x100}, {0x20, 0x120}, {0x0A, 0x10A}, {0x7F, 0x121}, {0xA0, 0x142}, {0xAD, 0x143},
        {0x21, 0x21},  {0x7E, 0x7E},  {0xA1, 0xA1},  {0xFF, 0xFF},
    };
    // clang-format on
    for (const auto& [byte, scalar] : rows) {
        SCOPED_TRACE(byte);
        // Printable bytes map to themselves and the rest count up from 0x100. Bytes 0x00 to 0x20
        // take 0x100 to 0x120, so 0x7F is next with 0x121.
        EXPECT_EQ(scalars[std::size_t(byte)], scalar);
        EXPECT_EQ(table.at(std::uint32_t(scalar)), std::uint8_t(byte));
    }
}

TEST(CoreAIVocabulary, EncodesByLongestMatchAndDecodesBackWithNonAsciiText) {
    // A realistic lower-case transcript with accents, an em dash, CJK and an emoji.
    const std::string text = "the café in zürich — déjà vu 日本 👍 okay";
    // The em dash and the emoji have no merged entry, so they go through the single-byte entries.
    const auto vocabulary = smallVocabulary({" caf", "é", " z", " déjà", " vu", "日本", " the", "the", " okay"});
    const auto ids = vocabulary.encode(text);
    EXPECT_EQ(vocabulary.decode(ids, 50257), text);
    // "the" and " déjà" are single entries: the greedy match takes them whole.
    ASSERT_GE(ids.size(), 2u);
    // The text starts without a space, so "the" (id 263) matches and " the" (id 262) does not.
    EXPECT_EQ(ids[0], vocabulary.ids.at(inAlphabet("the")));
    EXPECT_NE(std::find(ids.begin(), ids.end(), vocabulary.ids.at(inAlphabet(" déjà"))), ids.end());
    EXPECT_TRUE(vocabulary.encode("").empty());
    EXPECT_EQ(vocabulary.decode({}, 50257), "");
}

TEST(CoreAIVocabulary, ASpaceJoinsTheWordAfterIt) {
    const auto vocabulary = smallVocabulary({"hello", " world"});
    const auto ids = vocabulary.encode("hello world");
    EXPECT_EQ(ids, (std::vector<std::int32_t>{256, 257}));
    EXPECT_EQ(vocabulary.decode(ids, 50257), "hello world");
}

TEST(CoreAIVocabulary, EntriesLongerThan32CharactersAreNeverMatched) {
    const std::string longWord(33, 'a');
    const auto vocabulary = smallVocabulary({longWord, std::string(32, 'a')});
    const auto ids = vocabulary.encode(longWord);
    // The 33-letter entry, id 256, is passed over. Id 257 takes 32 letters and the one left over
    // is the single byte 'a'.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{257, 'a'}));
}

TEST(CoreAIVocabulary, CharactersNoEntryStartsWithAreDropped) {
    CoreAIVocabulary vocabulary({inAlphabet("a"), inAlphabet("b")});
    // The unmatched "x" is skipped and encoding goes on with "b".
    EXPECT_EQ(vocabulary.encode("axb"), (std::vector<std::int32_t>{0, 1}));
}

TEST(CoreAIVocabulary, DecodingSkipsSpecialAndForeignIdsAndRepairsCutCharacters) {
    // "é" is C3 A9: split over two tokens.
    const auto vocabulary = smallVocabulary({});
    // Bytes are joined across tokens before they are read as UTF-8.
    EXPECT_EQ(vocabulary.decode(std::vector<std::int32_t>{0xC3, 0xA9, 'x'}, 50257), "éx");
    EXPECT_EQ(vocabulary.decode(std::vector<std::int32_t>{'a', 0xC3}, 50257), "a\uFFFD");
    // -1 is negative, 256 is one past the last entry, and the two large ids are special.
    EXPECT_EQ(vocabulary.decode(std::vector<std::int32_t>{'a', -1, 256, 50257, 50300, 'b'}, 50257), "ab");
    // Everything at or above specialBegin is skipped, even ids within the vocabulary.
    EXPECT_EQ(vocabulary.decode(std::vector<std::int32_t>{'a', 'b'}, 'b'), "a");
}

TEST(CoreAIVocabulary, TheHighestIndexOfADuplicateWins) {
    std::vector<std::string> tokens(10, "x");
    tokens[5] = "dup";
    tokens[9] = "dup";
    EXPECT_EQ(CoreAIVocabulary(tokens).ids.at("dup"), 9);
}

TEST(CoreAIWhisperTokens, ResolvesSpecialIdsAndFallsBackToTheLargeV3Ids) {
    const CoreAIWhisperTokens defaults{CoreAIVocabulary({})};
    EXPECT_EQ(defaults, CoreAIWhisperTokens{});
    EXPECT_EQ(defaults.startOfTranscript, 50258);
    EXPECT_EQ(defaults.noSpeech, 50363);
    EXPECT_EQ(defaults.timeBegin, 50365);
    EXPECT_EQ(defaults.specialBegin, 50257);

    std::vector<std::string> tokens(40, "");
    // clang-format off
    const std::pair<int, const char*> specials[] = {
        {20, "<|endoftext|>"}, {21, "<|startoftranscript|>"}, {22, "<|en|>"}, {23, "<|transcribe|>"},
        {24, "<|startoflm|>"}, {25, "<|startofprev|>"},       {26, "<|notimestamps|>"}, {30, "<|0.00|>"},
    };
    // clang-format on
    for (const auto& [id, text] : specials) tokens[std::size_t(id)] = text;
    const CoreAIWhisperTokens resolved{CoreAIVocabulary(tokens)};
    EXPECT_EQ(resolved.endOfText, 20);
    // The special range starts at the end-of-text id found in the list.
    EXPECT_EQ(resolved.specialBegin, 20);
    EXPECT_EQ(resolved.startOfTranscript, 21);
    EXPECT_EQ(resolved.language, 22);
    EXPECT_EQ(resolved.transcribe, 23);
    EXPECT_EQ(resolved.startOfLM, 24);
    EXPECT_EQ(resolved.startOfPrev, 25);
    EXPECT_EQ(resolved.noTimestamps, 26);
    EXPECT_EQ(resolved.timeBegin, 30);
    EXPECT_EQ(resolved.noSpeech, 50363); // no "<|nospeech|>" in the list
}

TEST(CoreAIWhisperTokens, SuppressesThePromptAndControlTokens) {
    // With the default ids the one above end of text is start of transcript: seven distinct ids.
    EXPECT_EQ(CoreAIWhisperTokens{}.suppressed(), (std::set<std::int32_t>{50258, 50364, 50362, 50361, 50363, 50259, 50360}));
    // Moving end of text to 100 parts its successor, 101, from start of transcript, so the set
    // grows from seven to eight.
    CoreAIWhisperTokens shifted;
    shifted.endOfText = 100;
    EXPECT_EQ(shifted.suppressed().size(), 8u);
    EXPECT_EQ(shifted.suppressed().count(101), 1u);
}
