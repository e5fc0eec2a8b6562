/*
 * Compares the small value types of the speech code with literal expectations: errors,
 * availability, serving plans, preparation plan and progress, and transcript pieces. Error
 * conversion is a parameterised test fed from a constant table, and the rest are plain tests. The
 * progress tests measure from one fixed start time and pass in the present moment themselves, so
 * no result depends on the real clock.
 */
#include "DictationCore/Speech/SpeechEngineAvailability.h"
#include "DictationCore/Speech/SpeechEngineError.h"
#include "DictationCore/Speech/SpeechModelPreparationPlan.h"
#include "DictationCore/Speech/SpeechModelPreparationProgress.h"
#include "DictationCore/Speech/SpeechServingPlan.h"
#include "DictationCore/Speech/TranscriptResult.h"
#include "DictationCore/Speech/TranscriptSegment.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// A foreign error type of ours, converted like any other.
enum class SampleStoreError { notFound, locked, corrupt };
std::string_view errorDomain(SampleStoreError) { return "quillotte.SampleStoreError"; }
// The code is the position in the enum: corrupt is the third case and gives 2, hence
// "quillotte.SampleStoreError.2" in the table.
long errorCode(SampleStoreError e) { return static_cast<long>(e); }

struct ConversionRow {
    const char* name;
    // Whatever a row lists is wrapped in an AnyError first, so even a SpeechEngineError has to be
    // recognised inside the wrapper and taken out again.
    AnyError error;
    SpeechEngineError converted;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// output could be a dump of the struct's bytes.
void PrintTo(const ConversionRow& row, std::ostream* os) { *os << row.name; }

// clang-format off
const ConversionRow kConversionRows[] = {
    {"ownErrorPassesUnchanged",    SpeechEngineError::notPrepared(),                     SpeechEngineError::notPrepared()},
    {"ownFailedKeepsItsCode",      SpeechEngineError::failed("modelWouldNotLoad"),       SpeechEngineError::failed("modelWouldNotLoad")},
    {"ownCancelledPassesUnchanged", SpeechEngineError::cancelled(),                      SpeechEngineError::cancelled()},
    {"taskCancellationIsCancelled", Cancelled{},                                         SpeechEngineError::cancelled()},
    {"timeOutIsFailed",            TimedOut{},                                           SpeechEngineError::failed("quillotte.TimedOut.0")},
    {"otherErrorIsDomainDotCode",  SampleStoreError::corrupt,                            SpeechEngineError::failed("quillotte.SampleStoreError.2")},
    {"foreignErrorIsDomainDotCode", AnyError::foreign("NSOSStatusErrorDomain", -50, "bad"), SpeechEngineError::failed("NSOSStatusErrorDomain.-50")},
};
// clang-format on

class ErrorConversion : public ::testing::TestWithParam<ConversionRow> {};

// There are three outcomes. An error of the engine's own type comes back as it was, a cancelled
// task becomes cancelled, and anything else becomes failed with "domain.code" as its text. The
// message of a foreign error is left out: "bad" does not appear in "NSOSStatusErrorDomain.-50".
TEST_P(ErrorConversion, From) {
    EXPECT_EQ(SpeechEngineError::from(GetParam().error), GetParam().converted)
        << caseName(SpeechEngineError::from(GetParam().error));
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(SpeechEngineError, ErrorConversion, ::testing::ValuesIn(kConversionRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpeechEngineError, DomainCodeAndEquality) {
    const AnyError wrapped = SpeechEngineError::audioFormatUnsupported();
    // The number belongs to the case, so moving the cases about could change it and with it any
    // text built from domain and code.
    EXPECT_EQ(wrapped.domainAndCode(), "quillotte.SpeechEngineError.5");
    // The code does not carry the text of a failed error; two such errors are told apart by
    // equality, as "a" and "b" are below.
    EXPECT_EQ(AnyError(SpeechEngineError::failed("x")).code(), 0);
    EXPECT_EQ(SpeechEngineError::failed("a"), SpeechEngineError::failed("a"));
    EXPECT_NE(SpeechEngineError::failed("a"), SpeechEngineError::failed("b"));
    EXPECT_NE(SpeechEngineError::notPrepared(), SpeechEngineError::modelUnavailable());
    EXPECT_EQ(SpeechEngineFailureCode::modelWouldNotLoad, "modelWouldNotLoad");
}

TEST(SpeechEngineAvailability, EqualityByCaseAndPayload) {
    using A = SpeechEngineAvailability;
    // Leaving out the argument means the same as passing nullopt. A given 0 is a known number and
    // so differs from an absent one.
    EXPECT_EQ(A::modelNotDownloaded(), A::modelNotDownloaded(std::nullopt));
    EXPECT_NE(A::modelNotDownloaded(), A::modelNotDownloaded(0));
    EXPECT_EQ(A::modelNotDownloaded(1'500'000'000), A::modelNotDownloaded(1'500'000'000));
    EXPECT_NE(A::unavailable("a"), A::unavailable("b"));
    EXPECT_NE(A::localeNotSupported(), A::permissionDenied());
    EXPECT_EQ(caseName(A::available()), "available");
}

TEST(SpeechServingPlan, RawValues) {
    // Array comparison covers order and length too, so adding, removing or moving a case fails
    // here.
    EXPECT_EQ(allCases<SpeechServingPlan>(), (std::array{SpeechServingPlan::apple, SpeechServingPlan::graphics,
                                                         SpeechServingPlan::neuralEngine, SpeechServingPlan::unknown}));
    EXPECT_EQ(fromRawValue<SpeechServingPlan>("neuralEngine"), SpeechServingPlan::neuralEngine);
    EXPECT_EQ(fromRawValue<SpeechServingPlan>("gpu"), std::nullopt);
    // Raw values are matched with regard to case, and an unknown one gives nullopt, not the
    // unknown plan.
    EXPECT_EQ(fromRawValue<SpeechServingPlan>("Apple"), std::nullopt);
    EXPECT_EQ(rawValue(SpeechServingPlan::graphics), "graphics");
    EXPECT_EQ(fromRawValue<SpeechModelPreparationKind>("cold"), SpeechModelPreparationKind::cold);
    EXPECT_EQ(fromRawValue<SpeechModelPreparationKind>("hot"), std::nullopt);
}

TEST(SpeechModelPreparationPlan, NamedValues) {
    EXPECT_EQ(SpeechModelPreparationPlan::warmEstimate, milliseconds(1400));
    EXPECT_EQ(SpeechModelPreparationPlan::coldEstimate, seconds(25));
    EXPECT_EQ(SpeechModelPreparationPlan::longColdEstimate, seconds(140));
    // The durations are written out again instead of using the constants, so a plan that picked up
    // the wrong estimate would be caught.
    EXPECT_EQ(SpeechModelPreparationPlan::fallback,
              (SpeechModelPreparationPlan{SpeechModelPreparationKind::warm, milliseconds(1400)}));
    EXPECT_EQ(SpeechModelPreparationPlan::coldDefault,
              (SpeechModelPreparationPlan{SpeechModelPreparationKind::cold, seconds(25)}));
}

using Date = SpeechModelPreparationProgress::Date;
// A fixed point 20,440 days after the clock's epoch. Leap days are not counted, which changes
// nothing, as only distances from this point are checked.
const Date kStart = Date{} + std::chrono::hours(24 * 365 * 56);

// The plan expects 25 seconds, and the three moments lie after its end, before its start and
// halfway through.
TEST(SpeechModelPreparationProgress, DerivedValuesStayInRange) {
    const SpeechModelPreparationProgress progress(SpeechModelPreparationPlan::coldDefault, kStart);
    EXPECT_EQ(progress.kind, SpeechModelPreparationKind::cold);
    EXPECT_EQ(progress.expectedEnd(), kStart + std::chrono::seconds(25));

    const Date late = kStart + std::chrono::seconds(30);
    // 30 of 25 seconds would be 1.2, but the fraction stops at 0.95, so it does not reach 1 by
    // time alone. The time remaining would be minus 5 seconds and is held at zero, while elapsed
    // is not cut off at the estimate.
    EXPECT_EQ(progress.fraction(late), 0.95);
    EXPECT_EQ(progress.elapsed(late), seconds(30));
    EXPECT_EQ(progress.remaining(late), Duration{});

    const Date early = kStart - std::chrono::seconds(5);
    EXPECT_EQ(progress.fraction(early), 0.0);
    EXPECT_EQ(progress.elapsed(early), Duration{});
    // Elapsed and fraction are held at zero before the start, but remaining is counted to the
    // expected end: 25 + 5 = 30 seconds, more than the whole estimate.
    EXPECT_EQ(progress.remaining(early), seconds(30));

    const Date midway = kStart + std::chrono::milliseconds(12500);
    EXPECT_DOUBLE_EQ(progress.fraction(midway), 0.5);
    EXPECT_EQ(progress.remaining(midway), milliseconds(12500));
}

// The fraction divides by the estimate, so zero needs a case of its own: 3 seconds over 0 would be
// infinite in floating point and end up at the upper limit instead of 0.0.
TEST(SpeechModelPreparationProgress, ZeroOrNegativeEstimateGivesNoFraction) {
    const Date later = kStart + std::chrono::seconds(3);
    EXPECT_EQ((SpeechModelPreparationProgress{SpeechModelPreparationKind::warm, kStart, Duration{}}.fraction(later)), 0.0);
    EXPECT_EQ((SpeechModelPreparationProgress{SpeechModelPreparationKind::warm, kStart, -seconds(1)}.fraction(later)), 0.0);
    const SpeechModelPreparationProgress warm(SpeechModelPreparationPlan::fallback, kStart);
    EXPECT_EQ(warm.expectedEnd(), kStart + std::chrono::milliseconds(1400));
}

TEST(TranscriptResult, AbsentAndPresentFieldsDiffer) {
    const TranscriptResult plain{"hello", seconds(1), std::nullopt};
    EXPECT_EQ(plain, (TranscriptResult{"hello", seconds(1), std::nullopt}));
    // A present 0.0 is a value and must not compare equal to an absent one.
    EXPECT_NE(plain, (TranscriptResult{"hello", seconds(1), 0.0}));
    EXPECT_NE(plain, (TranscriptResult{"hello", std::nullopt, std::nullopt}));
}

// The flag is turned round on the way: a segment that is not final gives an update whose flag is
// true. The time range is not passed on.
TEST(TranscriptSegment, UpdateIsVolatileUnlessFinal) {
    EXPECT_EQ((TranscriptSegment{"hel", false, std::nullopt}.update()), (TranscriptUpdate{"hel", true}));
    EXPECT_EQ((TranscriptSegment{"hello", true, AudioTimeRange{}}.update()), (TranscriptUpdate{"hello", false}));
}

} // namespace
} // namespace quillotte
