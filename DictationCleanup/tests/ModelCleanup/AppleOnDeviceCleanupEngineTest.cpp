/*
 * Follows the life of the on-device engine's sessions and the way errors and availability turn
 * into clean-up failures. A prewarm puts one session, tied to its instructions, into a single
 * slot; a clean-up takes it if the instructions match and it is not busy, and otherwise makes its
 * own. The fake model keeps each session it made, so the number of sessions and the prompts in
 * each show which one did the work. The later tests pin the mapping of model errors and the raw
 * texts of the failure codes.
 */
#include "DictationCleanup/ModelCleanup/AppleCleanupRunner.h"
#include "DictationCleanup/ModelCleanup/CleanupFailureCode.h"
#include "DictationCleanup/ModelCleanup/CleanupPromptBuilder.h"
#include "DictationCleanup/tests/ModelCleanup/ModelCleanupHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using platform::GenerationError;
using platform::LanguageModelAvailability;
using platform::LanguageModelError;
using platform::LanguageModelSessionError;
using platform::LanguageModelUnavailableReason;
using platform::PrivateCloudModelError;

// Counts log lines that are exactly this text; each comparison adds 1 or 0.
int prewarmLines(const ModelCleanupHarness& h) {
    int n = 0;
    for (const std::string& m : h.messages()) n += m == "prewarmed a session";
    return n;
}

// The instructions come from the context, so they act as the key of the warm slot. The second
// prewarm for email finds its session there and does nothing; the one for work chat makes a new
// session, and the slot then holds its instructions instead.
TEST(AppleOnDeviceCleanupEngine, OnePrewarmPerInstructions) {
    ModelCleanupHarness h;
    const CleanupContext email = ModelCleanupHarness::context(AppCategory::email);
    h.prewarm(email);
    h.prewarm(email);
    ASSERT_EQ(h.model->sessions().size(), 1u);
    EXPECT_EQ(h.model->sessions()[0]->prewarmCount(), 1);
    EXPECT_EQ(prewarmLines(h), 1);
    h.prewarm(ModelCleanupHarness::context(AppCategory::workChat));
    EXPECT_EQ(h.model->sessions().size(), 2u);
    EXPECT_EQ(h.engine->warmInstructionsForTesting(),
              CleanupPromptBuilder::instructions(ModelCleanupHarness::context(AppCategory::workChat)));
}

// A prewarm stores its session as soon as it asks it to prepare: a second
// prewarm finds it, and a clean-up that comes meanwhile takes it.
TEST(AppleOnDeviceCleanupEngine, APrewarmStoresItsSessionBeforeThePreparationEnds) {
    ModelCleanupHarness h;
    h.answer("The build is green.");
    // The long delay opens the gap this test is about: the session exists but is not ready yet. An
    // engine that stored the session after the delay would leave the slot empty for the second
    // prewarm, which would then make another.
    h.model->prewarmDelay = seconds(2);
    const CleanupContext email = ModelCleanupHarness::context(AppCategory::email);
    // Spawned as tasks, so that the second prewarm starts without waiting for the first to end.
    TaskHandle<void> first = spawn(h.scheduler.main(), h.engine->prewarm(email));
    TaskHandle<void> second = spawn(h.scheduler.main(), h.engine->prewarm(email));
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(second.isFinished());
    ASSERT_EQ(h.model->sessions().size(), 1u);
    EXPECT_EQ(h.model->sessions()[0]->prewarmCount(), 1);
    EXPECT_EQ(h.engine->warmInstructionsForTesting(), CleanupPromptBuilder::instructions(email));
    EXPECT_EQ(prewarmLines(h), 1);

    EXPECT_EQ(h.clean("the build is green", email), "The build is green.");
    // Still one session: the clean-up neither waited for an idle one nor made its own.
    ASSERT_EQ(h.model->sessions().size(), 1u);
    EXPECT_EQ(h.model->sessions()[0]->prompts().size(), 1u) << "the session still preparing serves the clean-up";
}

// A warm session serves one clean-up: the slot is empty afterwards, and the
// next clean-up gets a new session.
TEST(AppleOnDeviceCleanupEngine, AWarmSessionServesOneCleanUp) {
    ModelCleanupHarness h;
    h.answer("The build is green.");
    const CleanupContext email = ModelCleanupHarness::context(AppCategory::email);
    h.prewarm(email);
    EXPECT_EQ(h.clean("the build is green", email), "The build is green.");
    ASSERT_EQ(h.model->sessions().size(), 1u) << "the warm session answered";
    // Taking the session empties the slot at once. A used session holds the earlier exchange, so
    // handing it out again would let one dictation reach into the next.
    EXPECT_EQ(h.engine->warmInstructionsForTesting(), std::nullopt);
    EXPECT_EQ(h.clean("the build is green", email), "The build is green.");
    ASSERT_EQ(h.model->sessions().size(), 2u) << "a clean-up right after gets a new session";
    // The first session keeps its single prompt, so the second clean-up went to the new one.
    EXPECT_EQ(h.model->sessions()[0]->prompts().size(), 1u);
    EXPECT_EQ(h.engine->warmInstructionsForTesting(), std::nullopt) << "a clean-up never fills the slot";
}

// A session is bound to the instructions it was made with, so one warmed for the default context
// cannot serve an email. The clean-up makes a second session and the warm one ends without a
// prompt.
TEST(AppleOnDeviceCleanupEngine, AWarmSessionForOtherInstructionsIsDropped) {
    ModelCleanupHarness h;
    h.answer("The build is green.");
    h.prewarmDefault();
    EXPECT_EQ(h.clean("the build is green", ModelCleanupHarness::context(AppCategory::email)), "The build is green.");
    ASSERT_EQ(h.model->sessions().size(), 2u);
    EXPECT_TRUE(h.model->sessions()[0]->prompts().empty()) << "dropped without answering";
    // The default prewarm does serve a clean-up of its own context.
    h.prewarmDefault();
    EXPECT_EQ(h.clean("the build is green", AppleOnDeviceCleanupEngine::defaultPrewarmContext()), "The build is green.");
    // Two sessions from the first half and one from the new prewarm. A fourth would mean that the
    // clean-up had passed over the warm one.
    EXPECT_EQ(h.model->sessions().size(), 3u);
}

TEST(AppleOnDeviceCleanupEngine, ABusyWarmSessionIsNotHandedOut) {
    ModelCleanupHarness h;
    h.answer("The build is green.");
    const CleanupContext email = ModelCleanupHarness::context(AppCategory::email);
    h.prewarm(email);
    // The instructions match here, so being busy is the one thing that can keep the session from
    // being used. The clean-up goes to a second session instead of waiting or failing.
    h.model->sessions()[0]->setRespondingForTesting(true);
    EXPECT_EQ(h.clean("the build is green", email), "The build is green.");
    EXPECT_EQ(h.model->sessions().size(), 2u);
    EXPECT_TRUE(h.model->sessions()[0]->prompts().empty());
}

// Follows each unavailable answer through two steps: the model's reason becomes the engine's
// availability, and that becomes the failure of a clean-up. Neither a prewarm nor a clean-up may
// make a session or count tokens on the way.
TEST(AppleOnDeviceCleanupEngine, AnUnavailableModelIsNeverAsked) {
    struct Row {
        LanguageModelAvailability model;
        CleanupEngineAvailability engine;
        CleanupFailure failure;
    };
    using R = LanguageModelUnavailableReason;
    // The first three reasons keep a name of their own up to the failure. The last is general: its
    // text "not a GGUF file" is replaced by a fixed one in the engine's availability, and the
    // failure carries no text at all.
    const Row rows[] = {
        {LanguageModelAvailability::unavailable(R::appleIntelligenceNotEnabled),
         CleanupEngineAvailability::appleIntelligenceOff(), CleanupFailure::other("appleIntelligenceNotEnabled")},
        {LanguageModelAvailability::unavailable(R::deviceNotEligible), CleanupEngineAvailability::deviceNotEligible(),
         CleanupFailure::other("deviceNotEligible")},
        {LanguageModelAvailability::unavailable(R::modelNotReady), CleanupEngineAvailability::modelNotReady(),
         CleanupFailure::other("modelNotReady")},
        {LanguageModelAvailability::unavailable(R::other, "not a GGUF file"),
         CleanupEngineAvailability::unavailable("unknown availability case"), CleanupFailure::engineUnavailable()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(caseName(row.engine));
        ModelCleanupHarness h;
        h.model->availabilityAnswer = row.model;
        EXPECT_EQ(testing::runToEnd(h.scheduler, h.engine->availability()), row.engine);
        // Called before the clean-up, so that the empty session list below speaks for both.
        h.prewarmDefault();
        EXPECT_EQ(h.clean("the build is green"), tl::unexpected(row.failure));
        EXPECT_TRUE(h.model->sessions().empty());
        EXPECT_EQ(h.model->tokenCountCalls(), 0);
    }
}

// The question can be asked without an engine, since the function takes the model itself. It costs
// one availability call and no session, and any reason for being unavailable counts as no.
TEST(AppleOnDeviceCleanupEngine, TheSystemModelIsAvailableOnlyWhenItSaysSo) {
    using R = LanguageModelUnavailableReason;
    const std::pair<LanguageModelAvailability, bool> rows[] = {
        {LanguageModelAvailability::available(), true},
        {LanguageModelAvailability::unavailable(R::modelNotReady), false},
        {LanguageModelAvailability::unavailable(R::deviceNotEligible), false},
        {LanguageModelAvailability::unavailable(R::other, "not a GGUF file"), false},
    };
    for (const auto& [model, expected] : rows) {
        SCOPED_TRACE(caseName(model));
        ModelCleanupHarness h;
        h.model->availabilityAnswer = model;
        EXPECT_EQ(testing::runToEnd(h.scheduler, AppleOnDeviceCleanupEngine::isSystemModelAvailable(h.model)),
                  expected);
        EXPECT_EQ(h.model->availabilityCalls(), 1);
        EXPECT_TRUE(h.model->sessions().empty());
    }
    ModelCleanupHarness h;
    // A null model is a valid argument and counts as not available.
    EXPECT_FALSE(testing::runToEnd(h.scheduler, AppleOnDeviceCleanupEngine::isSystemModelAvailable(nullptr)));
}

// The clean-up is made to fail first, so the identifiers are checked after an error: the one for
// the model that did the work stays equal to the engine's own.
TEST(AppleOnDeviceCleanupEngine, TheDeviceAlwaysDidTheWork) {
    ModelCleanupHarness h;
    h.fail(LanguageModelSessionError::generation(GenerationError::decodingFailure));
    (void)h.clean("the build is green");
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.engine->effectiveIdentifier()), "apple.on-device");
    EXPECT_EQ(h.engine->identifier(), "apple.on-device");
}

// Every error of the model call, through the engine, to its failure.
struct ErrorRow {
    // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
    // underscores, and it must not occur twice in the table.
    const char* name;
    LanguageModelSessionError error;
    CleanupFailure failure;
};

using G = GenerationError;
using L = LanguageModelError;
using E = LanguageModelSessionError;
using F = CleanupFailure;
// clang-format off
const ErrorRow kErrors[] = {
    {"exceededContext",       E::generation(G::exceededContextWindowSize),      F::contextWindowExceeded()},
    {"assetsUnavailable",     E::generation(G::assetsUnavailable),              F::other("assetsUnavailable")},
    {"guardrail",             E::generation(G::guardrailViolation),             F::guardrailViolation()},
    {"unsupportedGuide",      E::generation(G::unsupportedGuide),               F::other("unsupportedGuide")},
    {"unsupportedLanguage",   E::generation(G::unsupportedLanguageOrLocale),    F::other("unsupportedLanguageOrLocale")},
    {"decodingFailure",       E::generation(G::decodingFailure),                F::other("decodingFailure")},
    {"rateLimited",           E::generation(G::rateLimited),                    F::rateLimited()},
    {"concurrentRequests",    E::generation(G::concurrentRequests),             F::other("concurrentRequests")},
    {"refusal",               E::generation(G::refusal),                        F::postCheckRejected(PostCheckRejection::refusal)},
    {"otherGeneration",       E::generation(G::other),                          F::other("unknownGenerationError")},
    {"cancelled",             E::cancelled(),                                   F::other("cancelled")},
    {"contextSizeExceeded",   E::languageModel(L::contextSizeExceeded),         F::contextWindowExceeded()},
    {"modelRateLimited",      E::languageModel(L::rateLimited),                 F::rateLimited()},
    {"modelGuardrail",        E::languageModel(L::guardrailViolation),          F::guardrailViolation()},
    {"modelRefusal",          E::languageModel(L::refusal),                     F::postCheckRejected(PostCheckRejection::refusal)},
    {"unsupportedCapability", E::languageModel(L::unsupportedCapability),       F::other("unsupportedCapability")},
    {"unsupportedContent",    E::languageModel(L::unsupportedTranscriptContent), F::other("unsupportedTranscriptContent")},
    {"unsupportedGenGuide",   E::languageModel(L::unsupportedGenerationGuide),  F::other("unsupportedGuide")},
    {"modelUnsupportedLang",  E::languageModel(L::unsupportedLanguageOrLocale), F::other("unsupportedLanguageOrLocale")},
    {"modelTimeout",          E::languageModel(L::timeout),                     F::timedOut()},
    {"otherModel",            E::languageModel(L::other),                       F::other("unknownGenerationError")},
    {"foreign",               E::privateCloud(PrivateCloudModelError::networkFailure), F::other("unknownGenerationError")},
    {"unrecognised",          E::unrecognised("boom"),                          F::other("unknownGenerationError")},
};
// clang-format on

class ModelError : public ::testing::TestWithParam<ErrorRow> {};

// Each row runs in a harness of its own. The mapping is not one to one: context size, rate limit,
// guardrail and refusal errors from both families meet in the same failure, and a refusal is
// reported as a rejected answer. A private cloud error, which is foreign to this engine, and an
// unrecognised one both end as unknownGenerationError, and the text "boom" is not kept.
TEST_P(ModelError, BecomesItsFailure) {
    ModelCleanupHarness h;
    h.fail(GetParam().error);
    EXPECT_EQ(h.clean("the build is green"), tl::unexpected(GetParam().failure));
}

// The generator names each test after its row, so a failure shows "rateLimited" and not just an
// index.
INSTANTIATE_TEST_SUITE_P(AppleOnDeviceCleanupEngine, ModelError, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CleanupFailureCode, RawValuesAreTheCaseNames) {
    // The count makes a new case fail here, as a reminder that it also needs its place in the list
    // of raw texts below.
    EXPECT_EQ(allCases<CleanupFailureCode>().size(), 22u);
    for (CleanupFailureCode code : allCases<CleanupFailureCode>()) {
        // Checked in both directions: the raw text equals the case name, and reading that text
        // gives back the same code.
        EXPECT_EQ(rawValue(code), caseName(code));
        EXPECT_EQ(fromRawValue<CleanupFailureCode>(rawValue(code)), code);
    }
    // Reading is exact about capitals: "cancelled" is a code, "Cancelled" is not, and an unknown
    // text gives nothing instead of some default code.
    EXPECT_EQ(fromRawValue<CleanupFailureCode>("Cancelled"), std::nullopt);
    EXPECT_EQ(AppleCleanupRunner::mapAvailability(CleanupEngineAvailability::serverNotRunning()),
              CleanupFailure::other("serverNotRunning"));
    // An available engine maps to no failure, which is what lets a clean-up go on.
    EXPECT_EQ(AppleCleanupRunner::mapAvailability(CleanupEngineAvailability::available()), std::nullopt);
}

// The codes are logged and read back by their raw text, so a renamed case
// changes what earlier failures mean.
TEST(CleanupFailureCode, RawValuesInDeclarationOrder) {
    // Written out by hand instead of derived from the enum: the test above compares two texts made
    // from the same case and would still pass after a rename. A comparison of the whole list also
    // catches a case that was moved, added or removed.
    const std::vector<std::string_view> expected{"appleIntelligenceNotEnabled",
                                                 "modelNotReady",
                                                 "deviceNotEligible",
                                                 "assetsUnavailable",
                                                 "concurrentRequests",
                                                 "decodingFailure",
                                                 "unsupportedGuide",
                                                 "unsupportedLanguageOrLocale",
                                                 "unknownGenerationError",
                                                 "unsupportedCapability",
                                                 "unsupportedTranscriptContent",
                                                 "cloudUnavailable",
                                                 "cloudNetworkFailure",
                                                 "cloudQuotaReached",
                                                 "cloudServiceUnavailable",
                                                 "emptyTranscript",
                                                 "cancelled",
                                                 "serverNotRunning",
                                                 "modelNotInstalled",
                                                 "nonLoopbackHostNotAllowed",
                                                 "httpStatus",
                                                 "malformedResponse"};
    std::vector<std::string_view> actual;
    for (CleanupFailureCode code : allCases<CleanupFailureCode>()) actual.push_back(rawValue(code));
    EXPECT_EQ(actual, expected);
}

// Asks the mapping directly, without an engine or a model. The three named states each become a
// code of their own.
TEST(CleanupFailureCode, AvailabilityBecomesItsCode) {
    using A = CleanupEngineAvailability;
    EXPECT_EQ(AppleCleanupRunner::mapAvailability(A::appleIntelligenceOff()),
              CleanupFailure::other("appleIntelligenceNotEnabled"));
    EXPECT_EQ(AppleCleanupRunner::mapAvailability(A::deviceNotEligible()), CleanupFailure::other("deviceNotEligible"));
    EXPECT_EQ(AppleCleanupRunner::mapAvailability(A::modelNotReady()), CleanupFailure::other("modelNotReady"));
    // The general state loses its text: "no model file" does not appear in the failure, so whoever
    // needs the reason must take it from the availability.
    EXPECT_EQ(AppleCleanupRunner::mapAvailability(A::unavailable("no model file")),
              CleanupFailure::engineUnavailable());
}

} // namespace
} // namespace quillotte
