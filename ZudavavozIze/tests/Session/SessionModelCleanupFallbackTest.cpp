// Every way a language-model clean-up fails ends with the raw transcript's
// rule-based clean-up inserted, through the real coordinator.
#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCleanup/ModelCleanup/ApplePrivateCloudCleanupEngine.h"
#include "DictationCleanup/ModelCleanup/CleanupFailureCode.h"
#include "Platform/LanguageModel/FakeLanguageModel.h"
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace quillotte {
namespace {

using platform::FakeReply;
using platform::GenerationError;
using platform::LanguageModelAvailability;
using platform::LanguageModelError;
using platform::LanguageModelSessionError;
using platform::LanguageModelUnavailableReason;
using platform::PrivateCloudAvailability;
using platform::PrivateCloudModelError;

// The rule-based clean-up drops "um", capitalises the first word and Tuesday, and adds the full
// stop. The expected text therefore differs from the raw transcript, and a raw insertion would
// fail the test.
constexpr const char* spoken = "um so the meeting is on tuesday";
constexpr const char* ruleBased = "So the meeting is on Tuesday.";

// A session harness with two fake language models, one for the device and one for the private
// cloud. Arrange the models' behaviour, install an engine with useDevice, useCloud or
// otherEngineFails, then call dictate. Until an engine is installed, the coordinator uses the
// harness's own fake clean-up.
struct Rig {
    SessionHarness h;
    std::shared_ptr<platform::FakeLanguageModel> device =
        std::make_shared<platform::FakeLanguageModel>(h.scheduler.continuousClock());
    std::shared_ptr<platform::FakePrivateCloudLanguageModel> cloud =
        std::make_shared<platform::FakePrivateCloudLanguageModel>(h.scheduler.continuousClock());

    // Both models answer by default, with texts that differ from each other and from the
    // rule-based result, so an answer that slips through where a fallback is expected can be told
    // apart by its text.
    Rig() {
        device->setScript([](const std::string&, const std::string&) { return FakeReply::text("Model: Tuesday."); });
        cloud->setScript([](const std::string&, const std::string&) { return FakeReply::text("Cloud: Tuesday."); });
    }
    // The engine runs on a strand and clock of the harness's scheduler, so its time limits pass
    // through the harness's wait and not in real time.
    void useDevice() {
        AppleOnDeviceCleanupEngine::Configuration c;
        c.model = device;
        c.executor = &h.scheduler.makeStrand();
        c.clock = &h.scheduler.continuousClock();
        h.coordinator->setCleanupEngine(AppleOnDeviceCleanupEngine::make(std::move(c)));
    }
    // The cloud engine also gets the device model, because it hands the work over to it when the
    // cloud fails. Both models therefore need arranging for a failure to reach the rule-based
    // clean-up.
    void useCloud() {
        ApplePrivateCloudCleanupEngine::Configuration c;
        c.model = cloud;
        c.deviceModel = device;
        c.executor = &h.scheduler.makeStrand();
        c.deviceExecutor = &h.scheduler.makeStrand();
        c.clock = &h.scheduler.continuousClock();
        h.coordinator->setCleanupEngine(ApplePrivateCloudCleanupEngine::make(std::move(c)));
    }
    // Replaces the whole script, so a reply set earlier is gone. The error is captured by value
    // because the script runs long after this call has returned.
    void deviceFails(LanguageModelSessionError e) {
        device->setScript([e](const std::string&, const std::string&) { return FakeReply::error(e); });
    }
    void deviceUnavailable(LanguageModelUnavailableReason r) { device->availabilityAnswer = LanguageModelAvailability::unavailable(r); }
    void cloudFails(LanguageModelSessionError e) {
        cloud->setScript([e](const std::string&, const std::string&) { return FakeReply::error(e); });
    }
    // Covers failures that are not staged through the two Apple engines: the harness's fake
    // clean-up returns the given failure directly.
    void otherEngineFails(CleanupFailure f) {
        h.cleanup->failure = std::move(f);
        h.coordinator->setCleanupEngine(h.cleanup);
    }

    // Returns the last text that reached the paste inserter; text sent through typing or copying
    // would not be seen. The marker "<nothing>" keeps a missing insertion apart from an inserted
    // empty string.
    std::string dictate(std::string text = spoken) {
        h.speech->result.text = std::move(text);
        h.hold();
        h.release();
        // Nine seconds of manual time are enough for the row whose model never replies to run into
        // its time limit and still have the fallback inserted.
        h.wait(seconds(9));
        return h.paste->texts.empty() ? std::string("<nothing>") : h.paste->texts.back();
    }
};

// One way to fail and what must be recorded for it. The name also becomes the test's name, so it
// must be unique and made of letters, digits or underscores; for a failure code it must equal the
// code's raw value, or the coverage test below misses it.
struct Row {
    const char* name;
    std::function<void(Rig&)> arrange;
    // What the history records as the reason for the fallback.
    std::string reason;
    // For the private cloud: the code of its hand-over to the device.
    std::string handOver = {};
};

using G = GenerationError;
using L = LanguageModelError;
using E = LanguageModelSessionError;
using U = LanguageModelUnavailableReason;

// Builds the table afresh at each call: once for the parameterised tests and once for the coverage
// test.
std::vector<Row> rows() {
    // Runs the row's set-up before installing the engine, so the model already misbehaves when the
    // engine first meets it. The set-up is captured by value, as the returned function outlives
    // this call.
    const auto device = [](std::function<void(Rig&)> setUp) {
        return [setUp](Rig& r) {
            setUp(r);
            r.useDevice();
        };
    };
    // The cloud fails so that the device takes over, and the device cannot.
    const auto cloudThenDevice = [](std::function<void(Rig&)> setUp) {
        return [setUp](Rig& r) {
            setUp(r);
            r.deviceUnavailable(U::modelNotReady);
            r.useCloud();
        };
    };
    // Carries the code as its raw string inside a general failure, and that string is what the
    // history must show as the reason.
    const auto code = [](CleanupFailureCode c) {
        return [c](Rig& r) { r.otherEngineFails(CleanupFailure::other(std::string(rawValue(c)))); };
    };
    using C = CleanupFailureCode;
    // The reason is not always the row's name. In the cloud rows the device fails last, so
    // cloudQuotaReached records modelNotReady and leaves its own code to the hand-over message. In
    // rejectedAnswer the model does reply, with "Sure:", and the recorded reason is length. The
    // contextWindowExceeded row scripts no error; it shrinks the model's context size to 40 and
    // lets the engine find that the request does not fit.
    return {
        {"appleIntelligenceNotEnabled", device([](Rig& r) { r.deviceUnavailable(U::appleIntelligenceNotEnabled); }), "appleIntelligenceNotEnabled"},
        {"modelNotReady", device([](Rig& r) { r.deviceUnavailable(U::modelNotReady); }), "modelNotReady"},
        {"deviceNotEligible", device([](Rig& r) { r.deviceUnavailable(U::deviceNotEligible); }), "deviceNotEligible"},
        {"assetsUnavailable", device([](Rig& r) { r.deviceFails(E::generation(G::assetsUnavailable)); }), "assetsUnavailable"},
        {"concurrentRequests", device([](Rig& r) { r.deviceFails(E::generation(G::concurrentRequests)); }), "concurrentRequests"},
        {"decodingFailure", device([](Rig& r) { r.deviceFails(E::generation(G::decodingFailure)); }), "decodingFailure"},
        {"unsupportedGuide", device([](Rig& r) { r.deviceFails(E::languageModel(L::unsupportedGenerationGuide)); }), "unsupportedGuide"},
        {"unsupportedLanguageOrLocale", device([](Rig& r) { r.deviceFails(E::generation(G::unsupportedLanguageOrLocale)); }), "unsupportedLanguageOrLocale"},
        {"unknownGenerationError", device([](Rig& r) { r.deviceFails(E::unrecognised("boom")); }), "unknownGenerationError"},
        {"unsupportedCapability", device([](Rig& r) { r.deviceFails(E::languageModel(L::unsupportedCapability)); }), "unsupportedCapability"},
        {"unsupportedTranscriptContent", device([](Rig& r) { r.deviceFails(E::languageModel(L::unsupportedTranscriptContent)); }), "unsupportedTranscriptContent"},
        {"cloudUnavailable", cloudThenDevice([](Rig& r) { r.cloud->availabilityAnswer = PrivateCloudAvailability::unavailable(PrivateCloudAvailability::Reason::other); }), "modelNotReady", "cloudUnavailable"},
        {"cloudNetworkFailure", cloudThenDevice([](Rig& r) { r.cloudFails(E::privateCloud(PrivateCloudModelError::networkFailure)); }), "modelNotReady", "cloudNetworkFailure"},
        {"cloudQuotaReached", cloudThenDevice([](Rig& r) { r.cloudFails(E::privateCloud(PrivateCloudModelError::quotaLimitReached)); }), "modelNotReady", "cloudQuotaReached"},
        {"cloudServiceUnavailable", cloudThenDevice([](Rig& r) { r.cloudFails(E::privateCloud(PrivateCloudModelError::other)); }), "modelNotReady", "cloudServiceUnavailable"},
        {"cancelled", device([](Rig& r) { r.deviceFails(E::cancelled()); }), "cancelled"},
        {"serverNotRunning", code(C::serverNotRunning), "serverNotRunning"},
        {"modelNotInstalled", code(C::modelNotInstalled), "modelNotInstalled"},
        {"nonLoopbackHostNotAllowed", code(C::nonLoopbackHostNotAllowed), "nonLoopbackHostNotAllowed"},
        {"httpStatus", code(C::httpStatus), "httpStatus"},
        {"malformedResponse", code(C::malformedResponse), "malformedResponse"},
        // The failures with cases of their own.
        {"refusal", device([](Rig& r) { r.deviceFails(E::generation(G::refusal)); }), "refusal"},
        {"rejectedAnswer", device([](Rig& r) { r.device->setScript([](const std::string&, const std::string&) { return FakeReply::text("Sure:"); }); }), "length"},
        {"timedOut", device([](Rig& r) { r.device->setScript([](const std::string&, const std::string&) { return FakeReply::hang(); }); }), "timedOut"},
        {"contextWindowExceeded", device([](Rig& r) { r.device->contextSizeValue = 40; }), "contextWindowExceeded"},
        {"rateLimited", device([](Rig& r) { r.deviceFails(E::generation(G::rateLimited)); }), "rateLimited"},
        {"guardrailViolation", device([](Rig& r) { r.deviceFails(E::generation(G::guardrailViolation)); }), "guardrailViolation"},
        {"engineUnavailable", device([](Rig& r) { r.deviceUnavailable(U::other); }), "engineUnavailable"},
    };
}

class ModelCleanupFallback : public ::testing::TestWithParam<Row> {};

// Each row gets a fresh rig, so no script or availability leaks into the next one.
TEST_P(ModelCleanupFallback, InsertsTheRuleBasedCleanUpOfTheRawTranscript) {
    Rig rig;
    GetParam().arrange(rig);
    EXPECT_EQ(rig.dictate(), ruleBased);
    // Exactly one row is expected: the failed attempt and its fallback count as a single
    // dictation.
    ASSERT_EQ(rig.h.history->drafts.size(), 1u);
    EXPECT_TRUE(rig.h.history->drafts[0].wasRawFallback);
    EXPECT_EQ(rig.h.history->drafts[0].rejectionReason, GetParam().reason);
    // The history holds just the device's reason, so the cloud's own code can be checked only in
    // the log. Rows without a hand-over skip this.
    if (!GetParam().handOver.empty()) {
        EXPECT_THAT(rig.h.logs->messages("AppleCleanup"),
                    ::testing::Contains("private cloud unavailable (" + GetParam().handOver +
                                        "), cleaning up on this device"));
    }
}

INSTANTIATE_TEST_SUITE_P(SessionModelCleanup, ModelCleanupFallback, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards the table when a failure code is added: a new code without a row of that name fails here.
// The check runs one way, so rows such as rejectedAnswer may exist without a code. emptyTranscript
// is left out because it inserts nothing and has its own test below.
TEST(SessionModelCleanup, EveryFailureCodeHasARow) {
    std::set<std::string> covered;
    for (const Row& row : rows()) covered.insert(row.name);
    for (CleanupFailureCode code : allCases<CleanupFailureCode>()) {
        if (code != CleanupFailureCode::emptyTranscript) {
            EXPECT_TRUE(covered.contains(std::string(rawValue(code)))) << rawValue(code);
        }
    }
}

TEST(SessionModelCleanup, AnAcceptedAnswerIsInserted) {
    Rig rig;
    rig.device->setScript([](const std::string&, const std::string&) { return FakeReply::text("So the meeting is on Tuesday."); });
    rig.useDevice();
    EXPECT_EQ(rig.dictate(), "So the meeting is on Tuesday.");
    // The scripted answer equals the rule-based text, so the inserted string alone cannot tell who
    // produced it. This flag and the engine identifier show that the model's answer was used.
    EXPECT_FALSE(rig.h.history->drafts.at(0).wasRawFallback);
    EXPECT_EQ(rig.h.history->drafts.at(0).cleanupEngineIdentifier, "apple.on-device");
}

TEST(SessionModelCleanup, ATranscriptTheSpeakerScratchedLeavesNothingOnEitherRoad) {
    // emptyTranscript: the pre-pass leaves nothing, and the rule-based
    // clean-up of the raw transcript (the fallback) is empty too: the
    // speaker took everything back, so nothing is inserted by design.
    Rig rig;
    rig.useDevice();
    EXPECT_EQ(rig.dictate("scratch that"), "<nothing>");
    // A session may exist without having been prompted, so the prompts are checked and not the
    // number of sessions.
    for (const auto& session : rig.device->sessions()) EXPECT_TRUE(session->prompts().empty()) << "the model was not asked";
    EXPECT_THAT(rig.h.messages(), ::testing::Contains("nothing to insert: the dictation cleaned up to nothing"));
    // The prewarm and the clean-up each asked whether the model can run.
    EXPECT_EQ(rig.device->availabilityCalls(), 2);
}

} // namespace
} // namespace quillotte
