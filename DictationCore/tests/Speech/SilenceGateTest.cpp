#include "DictationCore/Speech/SilenceGate.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

struct Row {
    const char* name;
    const char* text;
    float peak;
    std::optional<double> noSpeech;
    SilenceGate::Decision expected;
};

TEST(SilenceGate, Decisions) {
    using D = SilenceGate::Decision;
    // clang-format off
    const Row rows[] = {
        {"empty",                "  \n ",                              0.9f, std::nullopt, D::nothingWasSaid},
        {"stockPhraseLoud",      "Thank you.",                         0.9f, std::nullopt, D::stockPhrase},
        {"stockWordsInSentence", "thank you for the lovely dinner",    0.9f, std::nullopt, D::insert},
        {"quietShort",           "see you soon",                       0.05f, 0.0,         D::nothingWasSaid},
        {"quietLong",            "see you soon at the station",        0.01f, 0.99,        D::insert},
        {"noSpeechAtThreshold",  "see you soon",                       0.1f, 0.9,          D::nothingWasSaid},
        {"noSpeechAbsent",       "see you soon",                       0.1f, std::nullopt, D::insert},
        {"onlyPunctuation",      "...",                                0.9f, std::nullopt, D::stockPhrase},
        {"blankAudioTag",        "[BLANK_AUDIO]",                      0.9f, std::nullopt, D::stockPhrase},
        {"musicInParentheses",   "(music)",                            0.9f, std::nullopt, D::stockPhrase},
        {"lineBreakJoinsWords",  "thank\nyou",                         0.9f, std::nullopt, D::insert},
        {"lineBreakJoinsQuiet",  "thank\nyou",                         0.05f, std::nullopt, D::nothingWasSaid},
        {"fourWordsQuiet",       "see you there soon",                 0.05f, std::nullopt, D::nothingWasSaid},
        {"fiveWordStockPhrase",  "thank you for watching friends",     0.01f, std::nullopt, D::insert},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SilenceGate::decide(row.text, row.peak, row.noSpeech), row.expected);
    }
}

} // namespace
} // namespace quillotte
