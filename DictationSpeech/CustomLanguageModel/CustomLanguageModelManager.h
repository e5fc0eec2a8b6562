#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Speech/CustomLanguageModel.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Duration.h"
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelError.h"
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
    // The model folder and the names of the files in it.
    struct Files {
        std::filesystem::path directory;
        std::filesystem::path trainingData() const { return directory / "training-data.bin"; }
        std::filesystem::path languageModel() const { return directory / "custom.lm"; }
        std::filesystem::path vocabulary() const { return directory / "custom.vocab"; }
        friend bool operator==(const Files&, const Files&) = default;
    };
    // Where the compilation writes the compiled model and its vocabulary.
    struct LanguageModelConfiguration {
        std::filesystem::path languageModel;
        std::filesystem::path vocabulary;
        friend bool operator==(const LanguageModelConfiguration&, const LanguageModelConfiguration&) = default;
    };
    using StageResult = tl::expected<void, AnyError>;
    // The two slow stages of a build, each replaceable for tests; make()
    // fills an empty one with the default, which does its file work on the
    // blocking pool. Export
    // writes the plan as training data; prepare compiles the training data
    // into the model and vocabulary files.
    struct Stages {
        std::function<Task<StageResult>(std::string locale, std::string modelIdentifier, CustomLanguageModelPlan plan,
                                        std::filesystem::path trainingURL)>
            exportTrainingData;
        std::function<Task<StageResult>(std::filesystem::path trainingURL, LanguageModelConfiguration configuration)>
            prepareModel;
    };

    static constexpr Duration exportTimeLimit = seconds(90);
    static constexpr Duration prepareTimeLimit = seconds(180);

    // No folder: $XDG_DATA_HOME/quillotte/SpeechModel.
    static std::shared_ptr<CustomLanguageModelManager> make(Environment environment,
                                                            std::optional<std::filesystem::path> directory,
                                                            std::string modelIdentifier, Stages stages = {});

    Task<CustomLanguageModelStatus> currentStatus();
    Task<std::string> currentFingerprint();
    Task<bool> modelIsProven();
    Task<std::optional<CustomLanguageModel>> build(CustomLanguageModelSources sources, PhonemeSymbolSet phonemes);
    Task<std::optional<CustomLanguageModel>> cachedModel(std::optional<double> weight);
    Task<void> reset();
    Task<void> markOff();
    Task<void> markInUse();
    // Whether the model counts as proven; while it is unproven, a transcript
    // (from `transcribe`) that contains the term proves it.
    Task<bool> probe(std::string term, std::function<Task<std::optional<std::string>>()> transcribe);

    // The whole compilation: creates the folder, then export and prepare,
    // strictly one after the other, each under its own time limit. Both
    // stages must be set.
    static Task<StageResult> compile(Stages stages, ContinuousClock& clock, CustomLanguageModelPlan plan, Files files,
                                     std::string locale, std::string modelIdentifier);
    // Races `operation` against a sleep of `limit` on `clock`; the loser is
    // cancelled and awaited. Passing the limit gives timedOut(stage); a
    // cancelled sleep never does.
    static Task<StageResult> withTimeLimit(ContinuousClock& clock, Duration limit, std::string stage,
                                           Task<StageResult> operation);
    // The default stages, run on `blocking`.
    static Task<StageResult> exportTrainingData(BlockingPool& blocking, std::string locale, std::string modelIdentifier,
                                                CustomLanguageModelPlan plan, std::filesystem::path trainingURL);
    static Task<StageResult> prepareModel(BlockingPool& blocking, std::filesystem::path trainingURL,
                                          LanguageModelConfiguration configuration);
    // Their synchronous halves.
    [[nodiscard]] static StageResult writeTrainingData(const std::string& locale, const std::string& modelIdentifier,
                                                       const CustomLanguageModelPlan& plan,
                                                       const std::filesystem::path& trainingURL);
    [[nodiscard]] static StageResult compileTrainingData(const std::filesystem::path& trainingURL,
                                                         const LanguageModelConfiguration& configuration);

    // The whole compilation in one blocking call without time limits, for
    // tools and tests.
    [[nodiscard]] static StageResult compileFiles(const CustomLanguageModelPlan& plan, const std::filesystem::path& folder,
                                                  const std::string& locale, const std::string& modelIdentifier);

private:
    CustomLanguageModelManager(Environment environment, std::optional<std::filesystem::path> directory,
                               std::string modelIdentifier, Stages stages);
    void persist();
    CustomLanguageModel modelWith(std::optional<double> weight) const;
    static Task<std::optional<CustomLanguageModel>> runBuild(Stages stages, ContinuousClock* clock,
                                                             CustomLanguageModelPlan plan,
                                                             std::filesystem::path folder, std::string locale,
                                                             std::string modelIdentifier, platform::Logger log,
                                                             std::optional<double> weight);

    Environment env_;
    std::optional<std::filesystem::path> directory_;
    std::string modelIdentifier_;
    Stages stages_;
    platform::Logger log_{"CustomLanguageModel"};
    PersistedState state_;
    CustomLanguageModelStatus status_;
    std::optional<TaskHandle<std::optional<CustomLanguageModel>>> buildTask_;
    std::uint64_t generation_ = 0;
};

} // namespace quillotte
