#include "DictationCleanup/ModelCleanup/ApplePrivateCloudCleanupEngine.h"
#include "DictationCleanup/ModelCleanup/PrivateCloudTokenCounter.h"
#include "DictationCleanup/tests/support/RunTask.h"
#include "Platform/LanguageModel/FakeLanguageModel.h"
#include "Platform/Log/ScopedLogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using platform::FakeReply;
using platform::LanguageModelSessionError;
using platform::PrivateCloudAvailability;
using ::testing::Contains;

struct CloudHarness {
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    std::shared_ptr<platform::FakePrivateCloudLanguageModel> cloud =
        std::make_shared<platform::FakePrivateCloudLanguageModel>(scheduler.continuousClock());
    std::shared_ptr<platform::FakeLanguageModel> device =
        std::make_shared<platform::FakeLanguageModel>(scheduler.continuousClock());
    std::shared_ptr<ApplePrivateCloudCleanupEngine> engine;

    CloudHarness() {
        ApplePrivateCloudCleanupEngine::Configuration c;
        c.model = cloud;
        c.deviceModel = device;
        c.executor = &scheduler.makeStrand();
        c.deviceExecutor = &scheduler.makeStrand();
        c.clock = &scheduler.continuousClock();
        engine = ApplePrivateCloudCleanupEngine::make(std::move(c));
        device->setScript([](const std::string&, const std::string&) { return FakeReply::text("Device answer."); });
        cloud->setScript([](const std::string&, const std::string&) { return FakeReply::text("Cloud answer."); });
    }
    ~CloudHarness() {
        scheduler.advance(seconds(48 * 3600));
        scheduler.runUntilIdle();
    }
    static CleanupContext context() {
        CleanupContext c;
        c.appCategory = AppCategory::prose;
        c.tokenBudget = 4096;
        return c;
    }
    void cloudFails(LanguageModelSessionError error) {
        cloud->setScript([error](const std::string&, const std::string&) { return FakeReply::error(error); });
    }
    tl::expected<std::string, CleanupFailure> clean(std::string text = "cloud answer") {
        return testing::runToEnd(scheduler, engine->cleanUp(std::move(text), context()));
    }
    std::string effective() { return testing::runToEnd(scheduler, engine->effectiveIdentifier()); }
    std::vector<std::string> messages() const { return logs->messages("AppleCleanup"); }
};

TEST(ApplePrivateCloudCleanupEngine, TheDeviceTakesOverWhenTheCloudCannotServe) {
    struct Row {
        const char* name;
        std::optional<LanguageModelSessionError> error; // none: the cloud is unavailable
        const char* reason;
    };
    using P = platform::PrivateCloudModelError;
    const Row rows[] = {
        {"unavailable", std::nullopt, "cloudUnavailable"},
        {"network", LanguageModelSessionError::privateCloud(P::networkFailure), "cloudNetworkFailure"},
        {"quota", LanguageModelSessionError::privateCloud(P::quotaLimitReached), "cloudQuotaReached"},
        {"service", LanguageModelSessionError::privateCloud(P::other), "cloudServiceUnavailable"},
        {"rateLimited", LanguageModelSessionError::generation(platform::GenerationError::rateLimited), "engineUnavailable"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CloudHarness h;
        if (row.error) {
            h.cloudFails(*row.error);
        } else {
            h.cloud->availabilityAnswer = PrivateCloudAvailability::unavailable(PrivateCloudAvailability::Reason::other);
        }
        EXPECT_EQ(h.clean("device answer"), "Device answer.");
        EXPECT_THAT(h.messages(), Contains("private cloud unavailable (" + std::string(row.reason) +
                                           "), cleaning up on this device"));
        EXPECT_EQ(h.effective(), "apple.on-device");
    }
}

TEST(ApplePrivateCloudCleanupEngine, ALateOrRejectedCloudAnswerIsNotTriedOnTheDevice) {
    {
        CloudHarness h;
        h.cloud->setScript([](const std::string&, const std::string&) { return FakeReply::hang(); });
        EXPECT_EQ(h.clean(), tl::unexpected(CleanupFailure::timedOut()));
        EXPECT_TRUE(h.device->sessions().empty());
        EXPECT_EQ(h.effective(), "apple.private-cloud");
    }
    {
        CloudHarness h;
        h.cloud->setScript([](const std::string&, const std::string&) { return FakeReply::text("Sorry, I can't."); });
        EXPECT_EQ(h.clean(), tl::unexpected(CleanupFailure::postCheckRejected(PostCheckRejection::refusal)));
        EXPECT_TRUE(h.device->sessions().empty());
        EXPECT_EQ(h.effective(), "apple.private-cloud");
    }
}

TEST(ApplePrivateCloudCleanupEngine, TheCloudAnswers) {
    CloudHarness h;
    EXPECT_EQ(h.clean(), "Cloud answer.");
    EXPECT_EQ(h.effective(), "apple.private-cloud");
    EXPECT_TRUE(h.device->sessions().empty());
}

TEST(ApplePrivateCloudCleanupEngine, Availability) {
    using R = PrivateCloudAvailability::Reason;
    CloudHarness h;
    h.cloud->availabilityAnswer = PrivateCloudAvailability::unavailable(R::deviceNotEligible);
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.engine->availability()), CleanupEngineAvailability::available());
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.engine->cloudAvailability()), CleanupEngineAvailability::deviceNotEligible());
    h.cloud->availabilityAnswer = PrivateCloudAvailability::unavailable(R::systemNotReady);
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.engine->cloudAvailability()),
              CleanupEngineAvailability::appleIntelligenceOff());
    h.device->availabilityAnswer =
        platform::LanguageModelAvailability::unavailable(platform::LanguageModelUnavailableReason::modelNotReady);
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.engine->availability()), CleanupEngineAvailability::modelNotReady());
}

TEST(ApplePrivateCloudCleanupEngine, OneWarmCloudSessionServesOneRun) {
    CloudHarness h;
    testing::runToEnd(h.scheduler, h.engine->prewarm(CloudHarness::context()));
    testing::runToEnd(h.scheduler, h.engine->prewarm(CloudHarness::context()));
    ASSERT_EQ(h.cloud->sessions().size(), 1u);
    EXPECT_THAT(h.messages(), Contains("prewarmed a private cloud session"));
    EXPECT_EQ(h.clean(), "Cloud answer.");
    EXPECT_EQ(h.cloud->sessions().size(), 1u);
    EXPECT_EQ(h.clean(), "Cloud answer.");
    EXPECT_EQ(h.cloud->sessions().size(), 2u);
    // A warm session made for other instructions is dropped.
    testing::runToEnd(h.scheduler, h.engine->prewarm());
    EXPECT_EQ(h.clean(), "Cloud answer.");
    EXPECT_EQ(h.cloud->sessions().size(), 4u);
    EXPECT_TRUE(h.cloud->sessions()[2]->prompts().empty());
}

// A prewarm stores its session at once, while the session still prepares:
// two prewarms side by side make one session, and a clean-up that comes
// meanwhile is answered by it.
TEST(ApplePrivateCloudCleanupEngine, APrewarmStoresItsSessionBeforeThePreparationEnds) {
    CloudHarness h;
    h.cloud->prewarmDelay = seconds(2);
    TaskHandle<void> first = spawn(h.scheduler.main(), h.engine->prewarm(CloudHarness::context()));
    TaskHandle<void> second = spawn(h.scheduler.main(), h.engine->prewarm(CloudHarness::context()));
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(second.isFinished());
    ASSERT_EQ(h.cloud->sessions().size(), 1u);
    EXPECT_EQ(h.cloud->sessions()[0]->prewarmCount(), 1);
    EXPECT_THAT(h.messages(), Contains("prewarmed a private cloud session"));

    EXPECT_EQ(h.clean(), "Cloud answer.");
    EXPECT_EQ(h.cloud->sessions().size(), 1u);
    EXPECT_EQ(h.cloud->sessions()[0]->prompts().size(), 1u) << "the session still preparing serves the clean-up";
    EXPECT_EQ(h.clean(), "Cloud answer.");
    EXPECT_EQ(h.cloud->sessions().size(), 2u);
}

TEST(ApplePrivateCloudCleanupEngine, PrewarmGoesToTheDeviceWhenTheCloudIsUnavailable) {
    CloudHarness h;
    h.cloud->availabilityAnswer = PrivateCloudAvailability::unavailable(PrivateCloudAvailability::Reason::other);
    testing::runToEnd(h.scheduler, h.engine->prewarm());
    EXPECT_TRUE(h.cloud->sessions().empty());
    EXPECT_EQ(h.device->sessions().size(), 1u);
}

TEST(ApplePrivateCloudCleanupEngine, TheCloudContextSizeIsAskedUntilKnown) {
    CloudHarness h;
    h.cloud->contextSizeAnswer = tl::unexpected(LanguageModelSessionError::privateCloud(platform::PrivateCloudModelError::networkFailure));
    std::shared_ptr<CleanupTokenCounting> first = testing::runToEnd(h.scheduler, h.engine->tokenCounter());
    EXPECT_EQ(first->contextSize(), h.device->contextSizeValue);
    h.cloud->contextSizeAnswer = 16384;
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.engine->tokenCounter())->contextSize(), 16384);
    h.cloud->contextSizeAnswer = 99;
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.engine->tokenCounter())->contextSize(), 16384);
    EXPECT_EQ(h.cloud->contextSizeCalls(), 2);
}

TEST(PrivateCloudTokenCounter, EstimatesWhenTheDeviceCannotCount) {
    ManualScheduler s;
    auto device = std::make_shared<platform::FakeLanguageModel>(s.continuousClock());
    device->countingFails = true;
    PrivateCloudTokenCounter counter(8192, device);
    EXPECT_EQ(testing::runToEnd(s, counter.countPrompt("0123456789")), 3);
    EXPECT_EQ(testing::runToEnd(s, counter.countInstructions("")), 0);
}

} // namespace
} // namespace quillotte
