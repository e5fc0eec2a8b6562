/*
 * Checks that an enum value is stored in JSON as one plain string, its raw value, and is read back
 * from it. The first test sends every case of three enums through encoding, text and decoding; the
 * second feeds bad input to one of them and compares the complete error.
 */
#include "DictationCore/Support/RawValueCoding.h"

#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationCore/Settings/TextSizePreference.h"
#include "DictationCore/Speech/SpeechServingPlan.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Json = nlohmann::ordered_json;

// typeName only matters when decoding fails, where it is named in the description. The cases come
// from allCases, so a new one is covered without a change here.
template <class E>
void expectEveryCaseRoundTripsAsItsRawValue(std::string_view typeName) {
    for (const E value : allCases<E>()) {
        SCOPED_TRACE(std::string(caseName(value)));
        const Json coded = encodeRawValue(value);
        EXPECT_EQ(coded, Json(std::string(rawValue(value))));
        // Adding bare quotes works as long as no raw value holds a character that JSON has to
        // escape.
        EXPECT_EQ(coded.dump(), "\"" + std::string(rawValue(value)) + "\"");
        EXPECT_EQ(decodeRawValue<E>(Json::parse(coded.dump()), typeName), value);
    }
}

TEST(RawValueCoding, EveryCaseIsOneStringHoldingItsRawValue) {
    expectEveryCaseRoundTripsAsItsRawValue<RetentionPreset>("RetentionPreset");
    expectEveryCaseRoundTripsAsItsRawValue<TextSizePreference>("TextSizePreference");
    expectEveryCaseRoundTripsAsItsRawValue<SpeechServingPlan>("SpeechServingPlan");
}

// A string that matches no case counts as corrupt data and is quoted in the description, even when
// empty. Any other JSON type is a mismatch and is described by its type alone: 30 appears as
// "number".
TEST(RawValueCoding, AStringThatIsNoRawValueIsCorruptAndAnyOtherValueAMismatch) {
    using Kind = DecodingError::Kind;
    struct Row {
        const char* name;
        Json json;
        Kind kind;
        std::string description;
    };
    // clang-format off
    const Row rows[] = {
        {"wrongCase",  Json("Forever"), Kind::dataCorrupted, "Cannot initialize RetentionPreset from invalid String value Forever"},
        {"title",      Json("7 days"),  Kind::dataCorrupted, "Cannot initialize RetentionPreset from invalid String value 7 days"},
        {"empty",      Json(""),        Kind::dataCorrupted, "Cannot initialize RetentionPreset from invalid String value "},
        {"number",     Json(30),        Kind::typeMismatch,  "Expected to decode String but found number instead."},
        {"null",       Json(nullptr),   Kind::typeMismatch,  "Expected to decode String but found null instead."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The path is where the value sat in the document, and it has to come back unchanged in
        // the error.
        const auto decoded = decodeRawValue<RetentionPreset>(row.json, "RetentionPreset", {"history", "retention"});
        // Stops here if a value came back, because there would be no error to read on the next
        // line.
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error(), (DecodingError{row.kind, {"history", "retention"}, row.description}));
    }
}

} // namespace
} // namespace quillotte
