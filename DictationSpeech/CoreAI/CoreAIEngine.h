#pragma once

#include "DictationSpeech/CoreAI/CoreAIAssetLocation.h"
#include "DictationSpeech/CoreAI/CoreAIDecodeOptions.h"
#include "DictationSpeech/CoreAI/CoreAITranscriptionMetrics.h"
#include "DictationSpeech/CoreAI/CoreAIWhisperPipeline.h"

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"
#include "Platform/CoreAI/CoreAIRuntime.h"
#include "Platform/Log/Logger.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The speech engine over the second Whisper pipeline: finds the staged pair
// (or uses the location it was given), loads it with the vocabulary and the
// mel tables, retrying once after clearing the model cache, gathers a
// dictation's audio as 16 kHz mono samples and transcribes it in one call
// when the audio ends; its segment stream yields one final segment. An
// actor: every operation runs on its serial executor; the load and the
// decoding run off it. Made with `make`; nothing in the app makes one.
class CoreAIEngine final : public ConfigurableSpeechEngine, public std::enable_shared_from_this<CoreAIEngine> {
public:
    static constexpr const char* engineIdentifier = "coreai";
    static constexpr Duration coldEstimate = seconds(50);
    static constexpr std::string_view loadFailureCode = SpeechEngineFailureCode::modelWouldNotLoad;

    using StagedLocationLookup = std::function<tl::expected<CoreAIAssetLocation, AnyError>(std::string_view variant)>;

    struct Environment {
        SerialExecutor& executor;
        BlockingPool& blocking;
        const UptimeClock& clock;
        std::shared_ptr<platform::CoreAIRuntime> runtime;
        // The speech module's resources, which hold "WhisperVocabulary.json";
        // none: the vocabulary is missing.
        std::optional<std::filesystem::path> resources;
        // Where a staged pair of a variant is found; the staging folder by default.
        StagedLocationLookup stagedLocation;
    };

    static std::shared_ptr<CoreAIEngine> make(Environment environment, std::optional<CoreAIAssetLocation> location,
                                              CoreAIDecodeOptions decodeOptions);
    // No location (the staged default variant) and the standard options.
    static std::shared_ptr<CoreAIEngine> makeDefault(Environment environment);

    // The availability rule from its three inputs.
    static SpeechEngineAvailability decideAvailability(bool assetsPresent, bool versionSupported,
                                                       const std::optional<std::string>& lastLoadFailure);

    std::string identifier() const override { return engineIdentifier; }
    SpeechEngineCapabilities capabilities() const override { return {true, false, false, true, false}; }

    Task<SpeechEngineAvailability> availability() override;
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string locale) override;
    Task<SpeechModelPreparationPlan> preparationPlan() override;
    Task<SpeechServingPlan> servingPlan() override;
    Task<void> observeServingPlan(ServingPlanObserver observer) override;
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override;
    Task<void> cancel() override;
    Task<std::string> modelBuild() override;
    Task<void> configure(SpeechEngineConfiguration configuration) override;
    Task<SpeechEngineSessionDescriptor> sessionDescriptor() override;
    // A start while a transcription is in flight replaces it without
    // cancelling it: the earlier one still yields its text on its own
    // stream, and finish answers for the last start.
    Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>> start(AsyncStream<AudioChunk> audio) override;

    // The costs of the last transcription.
    Task<std::optional<CoreAITranscriptionMetrics>> lastMetrics();

private:
    CoreAIEngine(Environment environment, std::optional<CoreAIAssetLocation> location, CoreAIDecodeOptions decodeOptions);

    std::optional<CoreAIAssetLocation> resolvedLocation() const;
    SpeechServingPlan currentPlan() const;
    void publishPlan();
    SpeechEngineSessionDescriptor makeDescriptor(const std::string& modelBuild, const std::string& locale) const;
    Task<tl::expected<void, AnyError>> load(CoreAIAssetLocation location);
    static Task<tl::expected<void, AnyError>> loadPipeline(std::weak_ptr<CoreAIEngine> engine, CoreAIAssetLocation location);
    static Task<std::vector<TranscriptSegment>> runTranscription(std::shared_ptr<CoreAIEngine> engine,
                                                                 AsyncStream<AudioChunk> audio,
                                                                 AsyncStream<TranscriptSegment>::Continuation segments,
                                                                 std::shared_ptr<CoreAIWhisperPipeline> pipeline,
                                                                 std::vector<std::string> contextualStrings,
                                                                 CoreAIDecodeOptions options);

    Environment env_;
    platform::Logger log_;
    std::optional<CoreAIAssetLocation> location_;
    CoreAIDecodeOptions decodeOptions_;
    SpeechEngineConfiguration configuration_;
    SpeechEngineSessionDescriptor descriptor_;
    std::optional<TaskHandle<std::vector<TranscriptSegment>>> work_;
    ServingPlanObserver planObserver_;
    std::optional<SpeechServingPlan> lastPublishedPlan_;
    std::optional<CoreAITranscriptionMetrics> lastMetrics_;
    std::shared_ptr<CoreAIWhisperPipeline> pipelineBox_;
    std::optional<TaskHandle<tl::expected<void, AnyError>>> loading_;
    std::optional<std::string> lastLoadFailure_;
};

} // namespace quillotte
