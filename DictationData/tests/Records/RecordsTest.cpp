/*
 * Checks how the stored records turn into JSON and back, which values count as equal, and which
 * sentence each store error gives. The coding tests encode a valid record, damage one key and
 * expect a decoding error whose kind tells a missing key, a wrong type and an unusable value
 * apart. The equality tests change one field of a copy at a time: texts compare by canonical
 * Unicode equivalence, numbers and dates exactly. No store is opened here; each test builds its
 * own values.
 */
#include "DictationData/Records/CorrectionEvent.h"
#include "DictationData/Records/DictationDraft.h"
#include "DictationData/Records/DictationRecord.h"
#include "DictationData/Records/DictionaryTermRecord.h"
#include "DictationData/Records/LearnedRuleRecord.h"
#include "DictationData/Records/MishearingOriginCoding.h"
#include "DictationData/Records/SnippetRecord.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Support/AnyError.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// A valid record for the tests to copy and damage. The accent is one precomposed code point, so
// the equality test can set a decomposed spelling against it. The fractions .25 and .5 have exact
// binary forms, so a round trip through text need not round them.
DictationRecord record() {
    DictationRecord r;
    r.identifier = *Uuid::fromString("0F8FAD5B-D9CB-469F-A165-70867728950E");
    r.createdAt = Date{731'000'000.25};
    r.dayKey = "2024-03-02";
    r.insertedText = "Caf\u00e9 at noon";
    r.wordsPerMinute = 120.5;
    return r;
}

// An absent optional date is left out of the JSON rather than written as null, which gives 28
// keys. Decoding is more lenient than encoding: a null date reads as absent, and an unknown key is
// ignored.
TEST(DictationRecordCoding, RoundTripsAndLeavesAnAbsentDateOut) {
    const auto json = record().encoded();
    EXPECT_FALSE(json.contains("finalTextUpdatedAt"));
    EXPECT_EQ(json.size(), 28u);
    EXPECT_EQ(json["identifier"], "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(DictationRecord::decoded(json).value(), record());

    DictationRecord corrected = record();
    corrected.finalTextUpdatedAt = Date{731'000'100};
    EXPECT_EQ(DictationRecord::decoded(corrected.encoded()).value(), corrected);
    auto withNull = record().encoded();
    withNull["finalTextUpdatedAt"] = nullptr;
    withNull["somethingElse"] = 3;
    const auto decoded = DictationRecord::decoded(withNull);
    ASSERT_TRUE(decoded.has_value());
    // The null left the date absent, and without that date the record does not count as corrected.
    EXPECT_FALSE(decoded->wasCorrected());
}

// Three kinds of damage, three kinds of error. A missing key is named in the description, a wrong
// type in the coding path, and a string that is no UUID is corrupted data, since its JSON type is
// right.
TEST(DictationRecordCoding, MissingKeysAndWrongTypesAreNamed) {
    auto missing = record().encoded();
    missing.erase("schemaVersion");
    auto error = DictationRecord::decoded(missing).error();
    EXPECT_EQ(error.kind, DecodingError::Kind::keyNotFound);
    EXPECT_NE(error.description.find("schemaVersion"), std::string::npos);
    auto wrong = record().encoded();
    wrong["wasRawFallback"] = "no";
    error = DictationRecord::decoded(wrong).error();
    EXPECT_EQ(error.kind, DecodingError::Kind::typeMismatch);
    EXPECT_EQ(error.codingPath, (std::vector<std::string>{"wasRawFallback"}));
    auto badId = record().encoded();
    badId["identifier"] = "not a uuid";
    EXPECT_EQ(DictationRecord::decoded(badId).error().kind, DecodingError::Kind::dataCorrupted);
}

// A null is a value of the wrong type, not a missing one: the error names
// the key, whatever type the key holds.
TEST(DictationRecordCoding, NullInARequiredKeyIsATypeMismatch) {
    // The keys cover strings, dates, whole and fractional numbers and a flag, so that no decoder
    // for one type treats null as missing or as a default.
    for (const char* key : {"identifier", "createdAt", "rawTranscript", "insertedWordCount", "wordsPerMinute",
                            "wasRawFallback", "schemaVersion"}) {
        SCOPED_TRACE(key);
        auto json = record().encoded();
        json[key] = nullptr;
        const auto decoded = DictationRecord::decoded(json);
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().kind, DecodingError::Kind::typeMismatch);
        EXPECT_EQ(decoded.error().codingPath, (std::vector<std::string>{key}));
    }
}

// Two spellings of é, one code point or e plus U+0301, are the same text. The number has no
// tolerance: a difference of 0.00000001 words per minute makes the records unequal.
TEST(DictationRecordEquality, CanonicalTextExactNumbers) {
    DictationRecord decomposed = record();
    decomposed.insertedText = "Cafe\u0301 at noon";
    EXPECT_EQ(decomposed, record());
    DictationRecord faster = record();
    faster.wordsPerMinute = 120.50000001;
    EXPECT_NE(faster, record());
    // A final text alone is not a correction. Without `finalTextUpdatedAt` the record stays
    // uncorrected and `currentText` goes on giving the inserted text.
    DictationRecord finalOnly = record();
    finalOnly.finalText = "changed";
    EXPECT_FALSE(finalOnly.wasCorrected());
    EXPECT_EQ(finalOnly.currentText(), "Caf\u00e9 at noon");
}

// Each copy starts from the same draft or event and differs in one field, so a failure points at
// the field that was not compared or was compared too strictly.
TEST(DraftAndEventEquality, EveryFieldCountsAndTextsCompareCanonically) {
    DictationDraft draft;
    draft.identifier = *Uuid::fromString("0F8FAD5B-D9CB-469F-A165-70867728950E");
    draft.insertedText = "Caf\u00e9 at noon";
    draft.holdDuration = seconds(2);
    draft.speechDuration = seconds(1);
    DictationDraft decomposed = draft;
    decomposed.insertedText = "Cafe\u0301 at noon";
    EXPECT_EQ(decomposed, draft);
    DictationDraft unmeasured = draft;
    // An absent duration is a value of its own and differs from a measured one.
    unmeasured.speechDuration.reset();
    EXPECT_NE(unmeasured, draft);
    DictationDraft longer = draft;
    // One attosecond is far below what a double can add to 2 seconds, so this holds only if
    // durations are compared as exact counts.
    longer.holdDuration = seconds(2) + attoseconds(1);
    EXPECT_NE(longer, draft);
    DictationDraft elsewhere = draft;
    elsewhere.timeZone = *TimeZone::named("Europe/Berlin");
    EXPECT_NE(elsewhere, draft);

    const CorrectionEvent event{draft.identifier, Date{5}, "Caf\u00e9", "caf\u00e9", "org.kde.kate", "Mac"};
    CorrectionEvent same = event;
    same.insertedText = "Cafe\u0301";
    EXPECT_EQ(same, event);
    CorrectionEvent later = event;
    later.occurredAt = Date{5.001};
    EXPECT_NE(later, event);
}

// Unlike the correction date of a dictation, these keys are required: erasing one gives
// `keyNotFound`, and null gives `typeMismatch`. An empty replacement, as in this term, is a value
// and passes the round trip.
TEST(PersonalRecordCoding, TermsAndSnippetsNeedEveryKey) {
    DictionaryTermRecord term{Uuid::random(), "Kubernetes", "", "koo-ber-net-eez", true, 3, false, true, true,
                              Date{1}, Date{2}};
    EXPECT_EQ(DictionaryTermRecord::decoded(term.encoded()).value(), term);
    auto json = term.encoded();
    json.erase("allowsFuzzyMatch");
    auto error = DictionaryTermRecord::decoded(json).error();
    EXPECT_EQ(error.kind, DecodingError::Kind::keyNotFound);
    EXPECT_NE(error.description.find("allowsFuzzyMatch"), std::string::npos);
    auto nullTerm = term.encoded();
    nullTerm["term"] = nullptr;
    EXPECT_EQ(DictionaryTermRecord::decoded(nullTerm).error().kind, DecodingError::Kind::typeMismatch);
    // The date coding is given to both calls, because the reader has to expect the form the writer
    // used. The line break in the expansion must survive as well.
    SnippetRecord snippet{Uuid::random(), "sig", "Best,\nAnna", true, 0, Date{1}, Date{1}};
    EXPECT_EQ(SnippetRecord::decoded(snippet.encoded(RecordDateCoding::iso8601), RecordDateCoding::iso8601).value(),
              snippet);
}

// The examples form a sequence, so swapping two unequal ones makes a different rule. A state that
// is absent is not the same as `suggested`.
TEST(PersonalRecordEquality, ExampleOrderAndAbsentStatesCount) {
    LearnedRuleRecord rule;
    rule.examples = {LearnedRuleExampleRecord{Uuid::random(), "a", "b", "", "", Date{1}},
                     LearnedRuleExampleRecord{Uuid::random(), "c", "d", "", "", Date{2}}};
    LearnedRuleRecord reordered = rule;
    std::swap(reordered.examples[0], reordered.examples[1]);
    EXPECT_NE(rule, reordered);
    LearnedRuleRecord suggested = rule;
    suggested.state = LearnedRuleState::suggested;
    EXPECT_NE(rule, suggested);
}

struct ErrorRow {
    const char* name;
    StoreError error;
    const char* message;
};

// The spelling is matched with its case, so "TypedByHand" is a string of the right type with an
// unusable value, hence `dataCorrupted`, while the number 1 fails on its type. The path passed by
// the caller comes back in the error, so the message can name the key.
TEST(MishearingOriginCoding, ExactlyTheRawValues) {
    EXPECT_EQ(encodeMishearingOrigin(MishearingOrigin::minedFromHistory), nlohmann::ordered_json("minedFromHistory"));
    EXPECT_EQ(decodeMishearingOrigin(nlohmann::ordered_json("typedByHand")), MishearingOrigin::typedByHand);
    const auto capital = decodeMishearingOrigin(nlohmann::ordered_json("TypedByHand"), {"origin"});
    ASSERT_FALSE(capital.has_value());
    EXPECT_EQ(capital.error().kind, DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(capital.error().codingPath, std::vector<std::string>{"origin"});
    const auto number = decodeMishearingOrigin(nlohmann::ordered_json(1));
    ASSERT_FALSE(number.has_value());
    EXPECT_EQ(number.error().kind, DecodingError::Kind::typeMismatch);
}

// A refusal passes its text through unchanged, even when it is empty. The limit in the "too long"
// sentence comes from the error's own number, such as 1200.
TEST(StoreErrors, EachCaseHasItsSentence) {
    // clang-format off
    const std::vector<ErrorRow> rows = {
        {"namespace",       StoreError::namespaceProblem(TriggerNamespace::Problem::empty()), "Type something first."},
        {"tooLong",         StoreError::tooLong("speaker profile", 1200),                   "Keep the speaker profile to 1200 characters or fewer."},
        {"refusedEmpty",    StoreError::refused(""),                                         ""},
        {"notFound",        StoreError::notFound(),                                         "That dictation is no longer in the history."},
        {"exportFailed",    StoreError::exportFailed(),                                     "The export could not be written."},
        {"importFailed",    StoreError::importFailed(),                                     "The file could not be imported."},
    };
    // clang-format on
    for (const ErrorRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.error.message(), row.message);
        // Wrapping the error must not lose the sentence, since code that holds an `AnyError` has
        // only the description to show.
        EXPECT_EQ(AnyError(row.error).description(), row.message);
    }
    // Equality covers what an error carries and not just its case: 40 against 41, or "a" against
    // "b", are different errors. Refusal texts compare canonically, as record texts do.
    EXPECT_NE(StoreError::tooLong("name", 40), StoreError::tooLong("name", 41));
    EXPECT_NE(StoreError::exportFailed(), StoreError::importFailed());
    EXPECT_NE(StoreError::namespaceProblem(TriggerNamespace::Problem::duplicateTerm("a")),
              StoreError::namespaceProblem(TriggerNamespace::Problem::duplicateTerm("b")));
    EXPECT_EQ(StoreError::refused("Cafe\u0301"), StoreError::refused("Caf\u00e9"));
}

} // namespace
} // namespace quillotte
