/*
 * Checks that a custom kind record survives encoding to JSON and back, and that its mark comes out
 * right from untidy input. One shared sample supplies the record, and tests that need a variant
 * change a fresh copy, so they do not depend on each other's order. Decoding gives either a record
 * or an error with a kind and a coding path, and both outcomes are tested.
 */
#include "DictationCore/Personalization/CustomKindRecord.h"
#include "DictationCore/Personalization/CustomKindMark.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

CustomKindRecord sample() {
    CustomKindRecord record;
    // All nine coded fields are set here, so the equality check after decoding covers a chosen
    // value for each. The result of fromString is dereferenced at once, so the literal must stay a
    // valid UUID.
    record.identifier = *Uuid::fromString("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    record.name = "Caf\u00e9 notes"; // precomposed
    record.markCategoryRawValue = "email";
    record.initialLetter = "c";
    record.rules = {"Keep it short.", "Say thanks."};
    record.sortOrder = 4;
    record.isEnabled = false;
    record.createdAt = Date{100.5};
    record.modifiedAt = Date{200};
    return record;
}

TEST(CustomKindRecord, CodesItsNineKeysInOrderAndRequiresEveryOne) {
    const CustomKindRecord record = sample();
    const auto json = record.encoded();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"identifier", "name", "markCategoryRawValue", "initialLetter", "rules",
                                              "sortOrder", "isEnabled", "createdAt", "modifiedAt"}));
    auto decoded = CustomKindRecord::decoded(json);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, record);
    for (const std::string& key : keys) {
        auto missing = json;
        missing.erase(key);
        auto failed = CustomKindRecord::decoded(missing);
        ASSERT_FALSE(failed.has_value()) << key;
        EXPECT_EQ(failed.error().kind, DecodingError::Kind::keyNotFound) << key;
    }
    auto wrong = json;
    // This list becomes a JSON array, and path indexes count from zero: the number 3 is the second
    // element, hence "1".
    wrong["rules"] = {"fine", 3};
    EXPECT_EQ(CustomKindRecord::decoded(wrong).error().codingPath, (std::vector<std::string>{"rules", "1"}));
}

TEST(CustomKindRecord, TextsCompareUnderCanonicalEquivalenceAndTheMarkIsTheKindAndTheLetter) {
    CustomKindRecord decomposed = sample();
    decomposed.name = "Cafe\u0301 notes";
    EXPECT_EQ(decomposed, sample());
    CustomKindRecord moved = sample();
    moved.sortOrder = 5;
    EXPECT_NE(moved, sample());
    EXPECT_EQ(sample().markCategory(), AppCategory::email);
    EXPECT_EQ(sample().markKey(), "email/C");
    CustomKindRecord noMark = sample();
    // The raw value is matched with its case, so "Email" gives no category, yet the key still
    // carries it as written.
    noMark.markCategoryRawValue = "Email";
    noMark.initialLetter = "\n";
    EXPECT_EQ(noMark.markCategory(), std::nullopt);
    // Only spaces and tabs are trimmed off the letter: a line break is a character.
    EXPECT_EQ(noMark.markKey(), "Email/\n");
}

// A typed value of blanks gives way to the name, and blanks in both give a middle dot. The result
// can be longer than one code point: the sharp s becomes "SS", and a decomposed e keeps its
// accent.
TEST(CustomKindMark, TheLetterIsTheFirstCharacterOfTheTypedLetterOrTheNameUpperCased) {
    struct Row {
        const char* typed;
        const char* name;
        const char* letter;
    };
    // clang-format off
    const Row rows[] = {
        {"bravo",        "Notes",         "B"},
        {" \t ",         "  weekly plan", "W"},
        {"",             "\u00e9t\u00e9",     "\u00c9"},
        {"9 lives",      "Notes",         "9"},
        {"\u00df",           "Notes",         "SS"},
        {"e\u0301x",         "Notes",         "E\u0301"},
        {"  ",           " \t",           "\u00B7"},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(CustomKindMark::initialLetterForKind(row.typed, row.name), row.letter) << row.typed;
}

} // namespace
} // namespace quillotte
