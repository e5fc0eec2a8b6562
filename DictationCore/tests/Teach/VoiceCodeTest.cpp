#include "DictationCore/Teach/VoiceCode.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(VoiceCode, EncodesTheScoreWithItsCheckPart) {
    EXPECT_EQ(VoiceCode::encode(VoiceScore{12, 3, 45, 6, ""}), "KT1-12.3.45.6.-EFE71BBD");
    EXPECT_EQ(VoiceCode::link(VoiceScore{12, 3, 45, 6, ""}), "quillotte://voice/KT1-12.3.45.6.-EFE71BBD");
    // The common CRC-32 check value, and the empty text.
    EXPECT_EQ(VoiceCode::checkPart("123456789"), "CBF43926");
    EXPECT_EQ(VoiceCode::checkPart(""), "00000000");
    // A first name is written as stored, hyphen and all; the check covers it.
    const std::string named = VoiceCode::encode(VoiceScore{39, 60, 100000, 7, "Ana-Lu"});
    EXPECT_EQ(named.substr(0, 26), "KT1-39.60.100000.7.Ana-Lu-");
    EXPECT_EQ(named.substr(26), VoiceCode::checkPart("KT1-39.60.100000.7.Ana-Lu"));
}

} // namespace
} // namespace quillotte
