#pragma once

#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/ModelCleanup/CleanupSpeakerProfile.h"
#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/LanguageModel/GenerationOptions.h"
#include "Platform/LanguageModel/LanguageModel.h"
#include "Platform/Log/Logger.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The clean-up engine over the system language model on this machine: it
// checks the model can run, keeps one prewarmed session for the next
// clean-up, and runs the shared clean-up (AppleCleanupRunner) with the
// model's own token counts.
//
// An actor: every operation runs on `executor`, which is free while the
// model answers, so a prewarm may come in between. Keep it in a shared_ptr.
class AppleOnDeviceCleanupEngine final : public CleanupEngine,
                                         public std::enable_shared_from_this<AppleOnDeviceCleanupEngine> {
public:
    static constexpr std::string_view engineIdentifier = "apple.on-device";

    struct Configuration {
        std::shared_ptr<platform::LanguageModel> model;
        SerialExecutor* executor = nullptr;
        ContinuousClock* clock = nullptr;
        // The composition root passes 2.5 s, the speaker's profile, the
        // spoken-command switches of the settings and both switches on.
        Duration timeout = milliseconds(2500);
        CleanupSpeakerProfile speakerProfile;
        SpokenCommandOptions commandOptions = SpokenCommandOptions::standard();
        bool scalesTimeoutWithLength = true;
        bool recoversFromEcho = true;
    };

    static std::shared_ptr<AppleOnDeviceCleanupEngine> make(Configuration configuration);

    std::string identifier() const override { return std::string(engineIdentifier); }
    Task<CleanupEngineAvailability> availability() override;
    // The model's own answer, with the reason a model file did not load.
    Task<platform::LanguageModelAvailability> modelAvailability();
    // Prewarms for the default context (an AI prompt, punctuation on, nothing
    // else).
    Task<void> prewarm() override;
    Task<void> prewarm(CleanupContext context);
    Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string transcript, CleanupContext context) override;

    std::int64_t contextSize() const { return configuration_.model->contextSize(); }
    const Configuration& configuration() const { return configuration_; }

    // The warm session when it was made for exactly these instructions and is
    // not answering; otherwise a new one. The warm slot is empty afterwards,
    // so a warm session serves one clean-up. On the engine's executor only.
    std::shared_ptr<platform::LanguageModelSession> takeWarmSession(const std::string& instructions);

    static CleanupEngineAvailability engineAvailability(const platform::LanguageModelAvailability& availability);
    // Whether the system language model (here the llama.cpp model over the
    // configured GGUF file) reports itself available; false for no model.
    // Needs no engine.
    static Task<bool> isSystemModelAvailable(std::shared_ptr<platform::LanguageModel> model);
    static CleanupContext defaultPrewarmContext();

    // The instructions of the waiting warm session, if any; on the executor.
    std::optional<std::string> warmInstructionsForTesting() const;

private:
    struct WarmSession {
        std::string instructions;
        std::shared_ptr<platform::LanguageModelSession> session;
    };

    explicit AppleOnDeviceCleanupEngine(Configuration configuration);

    // Holds the session until its prewarm has ended.
    static Task<void> prewarmSession(std::shared_ptr<platform::LanguageModelSession> session);

    static Task<std::shared_ptr<platform::LanguageModelSession>> takeWarmSessionOn(
        std::weak_ptr<AppleOnDeviceCleanupEngine> weak, std::shared_ptr<platform::LanguageModel> model,
        SerialExecutor* executor, std::string instructions);

    Configuration configuration_;
    platform::GenerationOptions options_ = platform::GenerationOptions::greedy();
    platform::Logger log_{"AppleCleanup"};
    std::optional<WarmSession> warmSession_;
};

} // namespace quillotte
