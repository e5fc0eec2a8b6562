#pragma once

#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCleanup/ModelCleanup/CleanupSpeakerProfile.h"
#include "DictationCleanup/ModelCleanup/CleanupTokenCounting.h"
#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/LanguageModel/GenerationOptions.h"
#include "Platform/LanguageModel/LanguageModel.h"
#include "Platform/LanguageModel/PrivateCloudLanguageModel.h"
#include "Platform/Log/Logger.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The clean-up engine over the private-cloud model, which hands a transcript
// to an on-device engine of its own when the cloud is unavailable or fails
// in a way the device can cover, and remembers which of the two answered.
//
// An actor on `executor`; keep it in a shared_ptr.
class ApplePrivateCloudCleanupEngine final : public CleanupEngine,
                                             public std::enable_shared_from_this<ApplePrivateCloudCleanupEngine> {
public:
    static constexpr std::string_view engineIdentifier = "apple.private-cloud";

    struct Configuration {
        std::shared_ptr<platform::PrivateCloudLanguageModel> model;
        // The device model: the tokenizer of the cloud budget and the fallback.
        std::shared_ptr<platform::LanguageModel> deviceModel;
        SerialExecutor* executor = nullptr;
        SerialExecutor* deviceExecutor = nullptr;
        ContinuousClock* clock = nullptr;
        // The composition root passes 6 s, 2.5 s and scaling on.
        Duration timeout = seconds(6);
        Duration onDeviceTimeout = milliseconds(2500);
        CleanupSpeakerProfile speakerProfile;
        SpokenCommandOptions commandOptions = SpokenCommandOptions::standard();
        // Reaches the device engine only; the cloud's limit never scales.
        bool scalesTimeoutWithLength = true;
    };

    static std::shared_ptr<ApplePrivateCloudCleanupEngine> make(Configuration configuration);

    std::string identifier() const override { return std::string(engineIdentifier); }
    // Available when either model is.
    Task<CleanupEngineAvailability> availability() override;
    // The cloud's own status.
    Task<CleanupEngineAvailability> cloudAvailability();
    Task<std::string> effectiveIdentifier() override;
    Task<void> prewarm() override;
    Task<void> prewarm(CleanupContext context);
    Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string transcript, CleanupContext context) override;
    Task<tl::expected<std::string, CleanupFailure>> cleanUpOnDevice(std::string transcript, CleanupContext context,
                                                                    std::string reason);
    Task<std::shared_ptr<CleanupTokenCounting>> tokenCounter();
    // On the engine's executor only.
    std::shared_ptr<platform::LanguageModelSession> takeWarmSession(const std::string& instructions);

    static CleanupFailure mapCloudError(const platform::LanguageModelSessionError& error);
    static bool shouldFallBack(const CleanupFailure& failure);

    const std::shared_ptr<AppleOnDeviceCleanupEngine>& onDevice() const { return onDevice_; }

private:
    struct WarmSession {
        std::string instructions;
        std::shared_ptr<platform::LanguageModelSession> session;
    };

    explicit ApplePrivateCloudCleanupEngine(Configuration configuration);

    static Task<std::shared_ptr<platform::LanguageModelSession>> takeWarmSessionOn(
        std::weak_ptr<ApplePrivateCloudCleanupEngine> weak, std::shared_ptr<platform::PrivateCloudLanguageModel> model,
        SerialExecutor* executor, std::string instructions);
    // Holds the session until its prewarm has ended.
    static Task<void> prewarmSession(std::shared_ptr<platform::LanguageModelSession> session);
    static Task<std::shared_ptr<CleanupTokenCounting>> tokenCounterOn(std::weak_ptr<ApplePrivateCloudCleanupEngine> weak,
                                                                      std::shared_ptr<platform::LanguageModel> device);

    Configuration configuration_;
    std::shared_ptr<AppleOnDeviceCleanupEngine> onDevice_;
    platform::GenerationOptions options_ = platform::GenerationOptions::greedy();
    platform::Logger log_{"AppleCleanup"};
    std::optional<std::int64_t> cloudContextSize_;
    std::optional<WarmSession> warmSession_;
    std::string lastRun_{engineIdentifier};
};

} // namespace quillotte
