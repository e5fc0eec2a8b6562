#include "DictationCore/Calendar/InternetDateTime.h"
#include "DictationCore/Teach/VoiceCode.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

const VoiceScore sample{12, 3, 45, 6, ""};

TEST(VoiceCode, EncodesAndDecodesAScore) {
    EXPECT_EQ(VoiceCode::encode(sample), "KT1-12.3.45.6.-EFE71BBD");
    EXPECT_EQ(VoiceCode::link(sample), "quillotte://voice/KT1-12.3.45.6.-EFE71BBD");
    EXPECT_EQ(VoiceCode::checkPart(""), "00000000");
    const VoiceScore named = VoiceScore::make(39, 60, 100000, 0, "Anne-Marie O'Neil");
    EXPECT_EQ(named.firstName, "Anne-Marie");
    for (const VoiceScore& score : {sample, named, VoiceScore::make(0, 0, 0, 0, "Zoë")}) {
        const auto back = VoiceCode::decode(VoiceCode::encode(score));
        ASSERT_TRUE(back) << VoiceCode::encode(score);
        EXPECT_EQ(*back, score);
    }
}

TEST(VoiceCode, ForgivesHowACodeIsPasted) {
    const char* pasted[] = {
        "  KT1-12.3.45.6.-EFE71BBD\n",
        "<KT1-12.3.45.6.-EFE71BBD>",
        "\"KT1-12.3.45.6.-EFE71BBD\"",
        "'KT1-12.3.45.6.-efe71bbd'",
        "QUILLOTTE://Voice/KT1-12.3.45.6.-EFE71BBD",
        "quillotte://voice/kt1-12.3.45.6.-EFE71BBD",
        "kT1-12.3.45.6.-EFE71BBD",
    };
    for (const char* text : pasted) {
        const auto score = VoiceCode::decode(text);
        ASSERT_TRUE(score) << text;
        EXPECT_EQ(*score, sample) << text;
    }
}

// A code of the given head with its correct check part.
std::string signedCode(const std::string& head) { return head + "-" + VoiceCode::checkPart(head); }

TEST(VoiceCode, RefusesWhatIsNotAGoodCode) {
    using E = VoiceCodeError;
    struct Row {
        const char* name;
        std::string text;
        E error;
    };
    // clang-format off
    const Row rows[] = {
        {"empty",               "",                                 E::notACode()},
        {"tooShort",            "KT-",                              E::notACode()},
        {"noDash",              "KT112.3.45.6.EFE71BBD",            E::notACode()},
        {"noVersion",           "KT-12.3.45.6.-EFE71BBD",           E::notACode()},
        {"versionNotANumber",   "KTx-12.3.45.6.-EFE71BBD",          E::notACode()},
        {"versionOverflows",    "KT99999999999999999999-1.1.1.1.-00000000", E::notACode()},
        {"otherPrefix",         "XY1-12.3.45.6.-EFE71BBD",          E::notACode()},
        {"newerVersion",        "KT2-1.1.1.1.-ZZZZZZZZ",            E::newerVersion(2)},
        {"versionZero",         "KT0-1.1.1.1.-ZZZZZZZZ",            E::newerVersion(0)},
        {"checkTooShort",       "KT1-12.3.45.6.-EFE71BB",           E::mangled()},
        {"checkTooLong",        "KT1-12.3.45.6.-EFE71BBDD",         E::mangled()},
        {"bodyChanged",         "KT1-12.3.46.6.-EFE71BBD",          E::mangled()},
        {"checkChanged",        "KT1-12.3.45.6.-EFE71BBE",          E::mangled()},
        {"fourPieces",          signedCode("KT1-12.3.45.6"),        E::unreadable()},
        {"sixPieces",           signedCode("KT1-12.3.45.6.Ann.x"),  E::unreadable()},
        {"emptyNumber",         signedCode("KT1-12..45.6."),        E::unreadable()},
        {"letterInNumber",      signedCode("KT1-1a.3.45.6."),       E::unreadable()},
        {"negativeNumber",      signedCode("KT1-12.-3.45.6."),      E::unreadable()},
        {"numberOverflows",     signedCode("KT1-12.3.99999999999999999999.6."), E::unreadable()},
        {"signTwice",           signedCode("KT1-12.+-3.45.6."),     E::unreadable()},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto decoded = VoiceCode::decode(row.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), row.error);
    }
}

TEST(VoiceCode, CutsNumbersAndCleansTheName) {
    EXPECT_EQ(VoiceCode::decode(signedCode("KT1-500.61.123456.+7.Jo")), (VoiceScore{39, 60, 100000, 7, "Jo"}));
    // A name with a dash: the check is found at the last dash, the version at the first.
    EXPECT_EQ(VoiceCode::decode(signedCode("KT1-1.2.3.4.Jean-Luc")), (VoiceScore{1, 2, 3, 4, "Jean-Luc"}));
    EXPECT_EQ(VoiceCode::decode(signedCode("KT1-1.2.3.4.B0b!")), (VoiceScore{1, 2, 3, 4, "Bb"}));

    // clang-format off
    const std::pair<const char*, const char*> names[] = {
        {"Ada Lovelace",            "Ada"},
        {"  O'Brien  ",             "O'Brien"},
        {"Mary-Kate",               "Mary-Kate"},
        {"R2.D2",                   "RD"},
        {"Abcdefghijklmnopqrst",    "Abcdefghijkl"},
        {" \t\n ",                  ""},
        {"Jos\u00e9\tMaria",        "Jos\u00e9Maria"},   // only U+0020 cuts
        {"Ze\u0301phyrine",         "Ze\u0301phyrine"},  // a combining accent stays with its letter
    };
    // clang-format on
    for (const auto& [raw, clean] : names) EXPECT_EQ(VoiceCode::cleanFirstName(raw), clean) << raw;
}

TEST(VoiceCode, PreflightGateOncePerRun) {
    TeachPreflightGate gate;
    EXPECT_TRUE(gate.shouldShow(true));
    EXPECT_FALSE(gate.shouldShow(false));
    gate.markShown();
    EXPECT_FALSE(gate.shouldShow(true));
}

TEST(InternetDateTime, WritesWholeSecondsInUtcAndReadsOffsets) {
    EXPECT_EQ(internetDateTime(Date{794050200.9}), "2026-03-01T09:30:00Z");
    EXPECT_EQ(internetDateTime(Date{-0.5}), "2000-12-31T23:59:59Z");
    EXPECT_EQ(parseInternetDateTime("2026-03-01T09:30:00Z"), Date{794050200});
    EXPECT_EQ(parseInternetDateTime("2026-03-01T10:30:00+01:00"), Date{794050200});
    EXPECT_EQ(parseInternetDateTime("2024-02-29T00:00:00Z"), Date::fromUnixSeconds(1709164800));
    for (const char* bad : {"2026-03-01", "2026-03-01T09:30:00.5Z", "2026-02-30T00:00:00Z", "2026-03-01T24:00:00Z",
                            "2026-03-01 09:30:00Z", "2026-03-01T09:30:00", "2026-03-01T09:30:00+0100"})
        EXPECT_FALSE(parseInternetDateTime(bad)) << bad;
}

} // namespace
} // namespace quillotte
