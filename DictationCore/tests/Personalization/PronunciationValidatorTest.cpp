/*
 * Checks how a typed pronunciation is split into symbols, compared with a model's symbol set, and
 * turned into a user-facing message. A table of inputs runs through validate, and each row expects
 * either no problem or one exact Problem value. Separate tests pin the splitting and the wording,
 * so validate is compared by value and not by text.
 */
#include "DictationCore/Personalization/PronunciationValidator.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

using Problem = PronunciationValidator::Problem;

// Holds both "t" and "T" as well as the two-letter "tS", so the rows can tell case folding and
// letter-by-letter splitting from whole-symbol lookup.
const PhonemeSymbolSet kSet{"en-US", {"t", "T", "tS", "@", "k", "{", "s"}};

std::string repeated(const std::string& symbol, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + symbol;
    return out;
}

TEST(PronunciationValidator, Symbols) {
    // Runs of blanks give no empty symbols, and U+2028, the line separator, splits like a newline.
    EXPECT_EQ(PronunciationValidator::symbols(" tS\t@\nk\u2028s  "), (std::vector<std::string>{"tS", "@", "k", "s"}));
    EXPECT_TRUE(PronunciationValidator::symbols(" \n ").empty());
}

TEST(PronunciationValidator, Validate) {
    // clang-format off
    const struct { const char* name; std::string pronunciation; const PhonemeSymbolSet* set; std::optional<Problem> problem; } rows[] = {
        {"emptyAgainstNone",     "",                     &PhonemeSymbolSet::none(), std::nullopt},
        {"blankAgainstNone",     " \n\t",                &PhonemeSymbolSet::none(), std::nullopt},
        {"anyAgainstNone",       repeated("t", 70),      &PhonemeSymbolSet::none(), Problem::noSymbolsKnown()},
        {"tooMany",              repeated("Q", 65),      &kSet,                     Problem::tooManySymbols(64)},
        {"sixtyFourAllowed",     repeated("t", 64),      &kSet,                     std::nullopt},
        {"caseMatters",          "t T",                  &kSet,                     std::nullopt},
        {"lettersTogether",      "tS",                   &kSet,                     std::nullopt},
        {"notSplit",             "tT",                   &kSet,                     Problem::unsupported({"tT"})},
        {"onceInCodePointOrder", "x t b x A",            &kSet,                     Problem::unsupported({"A", "b", "x"})},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows also fix the order of the checks: 70 symbols against none() report
        // noSymbolsKnown, not the count, and 65 unlisted "Q" report the count, not the symbols.
        EXPECT_EQ(PronunciationValidator::validate(row.pronunciation, *row.set), row.problem);
    }
}

TEST(PronunciationValidator, Messages) {
    EXPECT_EQ(Problem::tooManySymbols(64).message(), "Keep the pronunciation to 64 symbols or fewer.");
    EXPECT_EQ(Problem::noSymbolsKnown().message(),
              "This model does not publish a phoneme list, so a pronunciation cannot be checked here.");
    EXPECT_EQ(Problem::unsupported({"A"}).message(), "\u201C" "A" "\u201D is not an X-SAMPA symbol this model knows.");
    // Four symbols are quoted at most here; the other two of the six become "and 2 more".
    EXPECT_EQ(Problem::unsupported({"1", "2", "3", "4", "5", "6"}).message(),
              "\u201C1\u201D, \u201C2\u201D, \u201C3\u201D, \u201C4\u201D and 2 more is not an X-SAMPA symbol this "
              "model knows.");
    EXPECT_EQ(caseName(Problem::noSymbolsKnown()), "noSymbolsKnown");
    EXPECT_TRUE(PhonemeSymbolSet::none().isEmpty());
    EXPECT_FALSE(kSet == PhonemeSymbolSet::none());
}

} // namespace
} // namespace quillotte
