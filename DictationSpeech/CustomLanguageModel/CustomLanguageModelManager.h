#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Speech/CustomLanguageModel.h"
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelPlanner.h"
#include "Platform/Log/Logger.h"
#include "Platform/Speech/SpeechRecognitionSystem.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace quillotte {

struct CustomLanguageModelStatus {
    struct Failed {
        static constexpr std::string_view name = "failed";
        std::string reason;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
#define QUILLOTTE_CASE(Type, text)                     \
    struct Type {                                      \
        static constexpr std::string_view name = text; \
        friend bool operator==(Type, Type) = default;  \
    };
    QUILLOTTE_CASE(Off, "off")
    QUILLOTTE_CASE(Empty, "empty")
    QUILLOTTE_CASE(Building, "building")
    QUILLOTTE_CASE(Unproven, "unproven")
    QUILLOTTE_CASE(Ready, "ready")
#undef QUILLOTTE_CASE
    using Value = std::variant<Failed, Off, Empty, Building, Unproven, Ready>;
    Value value = Off{};

    static CustomLanguageModelStatus failed(std::string reason) { return {Failed{std::move(reason)}}; }
    static CustomLanguageModelStatus off() { return {Off{}}; }
    static CustomLanguageModelStatus empty() { return {Empty{}}; }
    static CustomLanguageModelStatus building() { return {Building{}}; }
    static CustomLanguageModelStatus unproven() { return {Unproven{}}; }
    static CustomLanguageModelStatus ready() { return {Ready{}}; }
    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }

    std::string message() const;
    std::optional<std::string> displayText(bool isEnabled, bool isSupported) const;
    bool hasModel() const { return is<Unproven>() || is<Ready>(); }
    friend bool operator==(const CustomLanguageModelStatus&, const CustomLanguageModelStatus&) = default;
};

// The phones a pronunciation may use for a locale, from the recogniser.
namespace CustomPronunciationSupport {
PhonemeSymbolSet supportedPhonemes(const platform::SpeechRecognitionSystem& system, const std::string& localeIdentifier);
}

// Owns the optional custom language model: one folder ("state.json",
// "training-data.bin", "custom.lm", "custom.vocab"), at most one build at a
// time off the actor, the fingerprint of what is on disk, a status for the
// settings, and when a built model counts as proven. An actor.
//
// reset() starts a new generation: a build started before it may still end
// after it, and its outcome is then dropped instead of overwriting the state
// and status the reset set.
class CustomLanguageModelManager : public std::enable_shared_from_this<CustomLanguageModelManager> {
public:
    struct Environment {
        SerialExecutor& executor;
        ContinuousClock& clock;
        BlockingPool& blocking;
        std::shared_ptr<platform::SpeechRecognitionSystem> system;
    };
    struct PersistedState {
        std::string fingerprint;
        bool isProven = false;
        friend bool operator==(const PersistedState&, const PersistedState&) = default;
    };
    // The slow half of a build; the default writes the training data, an
    // n-gram model and the vocabulary. Replaceable for tests.
    using Compiler = std::function<Task<tl::expected<void, std::string>>(CustomLanguageModelPlan, std::filesystem::path,
                                                                         std::string locale, std::string modelIdentifier)>;

    // No folder: $XDG_DATA_HOME/quillotte/SpeechModel.
    static std::shared_ptr<CustomLanguageModelManager> make(Environment environment,
                                                            std::optional<std::filesystem::path> directory,
                                                            std::string modelIdentifier, Compiler compiler = {});

    Task<CustomLanguageModelStatus> currentStatus();
    Task<std::string> currentFingerprint();
    Task<bool> modelIsProven();
    Task<std::optional<CustomLanguageModel>> build(CustomLanguageModelSources sources, PhonemeSymbolSet phonemes);
    Task<std::optional<CustomLanguageModel>> cachedModel(std::optional<double> weight);
    Task<void> reset();
    Task<void> markOff();
    Task<void> markInUse();

    // The default compilation, also for tools and tests.
    static tl::expected<void, std::string> compileFiles(const CustomLanguageModelPlan& plan,
                                                        const std::filesystem::path& folder, const std::string& locale,
                                                        const std::string& modelIdentifier);

private:
    CustomLanguageModelManager(Environment environment, std::optional<std::filesystem::path> directory,
                               std::string modelIdentifier, Compiler compiler);
    void persist();
    CustomLanguageModel modelWith(std::optional<double> weight) const;
    static Task<std::optional<CustomLanguageModel>> runBuild(Compiler compiler, CustomLanguageModelPlan plan,
                                                             std::filesystem::path folder, std::string locale,
                                                             std::string modelIdentifier, platform::Logger log,
                                                             std::optional<double> weight);

    Environment env_;
    std::optional<std::filesystem::path> directory_;
    std::string modelIdentifier_;
    Compiler compiler_;
    platform::Logger log_{"CustomLanguageModel"};
    PersistedState state_;
    CustomLanguageModelStatus status_;
    std::optional<TaskHandle<std::optional<CustomLanguageModel>>> buildTask_;
    std::uint64_t generation_ = 0;
};

} // namespace quillotte
