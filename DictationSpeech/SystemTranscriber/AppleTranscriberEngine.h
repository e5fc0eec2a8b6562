#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"
#include "DictationSpeech/SystemTranscriber/AppleTranscriptionRunner.h"
#include "Platform/Log/Logger.h"
#include "Platform/Speech/SpeechRecognitionSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// What the two system transcriber engines share: configure, availability,
// prepare (a new runner per session), start with the chunk stream (a feed
// task moves chunks into the runner), finish and cancel. The two engines
// differ in what they take from the configuration; see
// SpeechTranscriberEngine and DictationTranscriberEngine. An actor: every
// operation runs on its serial executor.
class AppleTranscriberEngine : public ConfigurableSpeechEngine {
public:
    struct Environment {
        SerialExecutor& executor;
        BlockingPool& blocking;
        std::shared_ptr<platform::SpeechRecognitionSystem> system;
        // The stable id of the microphone chosen for dictation, asked at
        // each prepare on the engine's executor; empty or none: the default
        // input. The recogniser keeps what it learns of each apart.
        std::function<std::string()> microphone = {};
    };

    std::string identifier() const override { return identifier_; }
    SpeechEngineCapabilities capabilities() const override { return capabilities_; }

    Task<SpeechEngineAvailability> availability() override;
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string locale) override;
    Task<SpeechServingPlan> servingPlan() override;
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override;
    Task<void> cancel() override;
    Task<std::string> modelBuild() override;
    Task<void> configure(SpeechEngineConfiguration configuration) override;
    Task<SpeechEngineSessionDescriptor> sessionDescriptor() override;
    Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>> start(AsyncStream<AudioChunk> audio) override;

    // The audio format the engine wants from capture: the last successful
    // prepare's, none before.
    Task<std::optional<platform::AudioFormat>> preferredFormat();

protected:
    enum class Kind { speechTranscriber, dictationTranscriber };
    AppleTranscriberEngine(Environment environment, Kind kind);

private:
    struct Resolved {
        platform::RecognizerSetup setup;
        std::vector<std::string> names;
    };
    Resolved resolveOptions(const SpeechEngineConfiguration& configuration, const std::string& locale) const;
    Task<void> cancelOnActor();
    static Task<void> feedLoop(AsyncStream<AudioChunk> audio, std::shared_ptr<AppleTranscriptionRunner> runner);

    Environment env_;
    Kind kind_;
    std::string identifier_;
    std::string moduleName_;
    SpeechEngineCapabilities capabilities_;
    platform::Logger log_;
    SpeechEngineConfiguration configuration_;
    std::shared_ptr<AppleTranscriptionRunner> runner_;
    // Counts prepare() calls: a prepare that a later one overtook while its
    // recogniser loaded (the warm-up and a dictation's own prepare, at
    // start-up) leaves the later one's runner in place.
    std::uint64_t prepareGeneration_ = 0;
    std::optional<TaskHandle<void>> feedTask_;
    SpeechEngineSessionDescriptor descriptor_;
    std::optional<platform::AudioFormat> analyzerFormat_;
};

} // namespace quillotte
