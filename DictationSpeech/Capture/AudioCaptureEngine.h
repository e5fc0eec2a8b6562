#pragma once

#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Audio/AudioLevel.h"
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Support/Cancelled.h"
#include "DictationSpeech/Capture/AudioCaptureError.h"
#include "DictationSpeech/Capture/CaptureSink.h"
#include "DictationSpeech/Capture/CaptureTap.h"
#include "DictationSpeech/Capture/FocusDictation.h"
#include "DictationSpeech/Capture/InputChangeWatch.h"
#include "DictationSpeech/Capture/PlainCaptureGraph.h"
#include "Platform/Audio/AudioDeviceCatalog.h"
#include "Platform/Audio/AudioInputEngine.h"
#include "Platform/Log/Logger.h"

#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// The actor that owns the microphone: one input engine with a tap (the plain
// graph), conversion of what the tap delivers into mono chunks at the rate
// the speech engine wants, a warm ring of the newest audio while the
// microphone is open, and one Session per dictation whose audio stream
// begins with pre-roll from the ring. Every operation runs on the actor's
// serial executor; the audio thread only ever touches the sink and the
// converter, each under its own lock. Made with make(), held in a
// shared_ptr: its background tasks hold it weakly.
//
// With "focus on my voice" (Options.voiceProcessing) and an engine made with
// buildsVoiceProcessingUnitDuringDictation, each dictation also brings up a
// second graph with voice processing (FocusGraph) beside the plain one; the
// sink switches the session's one audio stream over to it at its first
// usable buffer, and the voice-processing unit is released at key-up.
class AudioCaptureEngine : public std::enable_shared_from_this<AudioCaptureEngine> {
public:
    // The ring warm window of an engine that keeps no warm ring.
    static constexpr Duration zeroDuration{};

    struct Options {
        bool alwaysReady = false;
        Duration preRoll = milliseconds(450);
        Duration ringCapacity = seconds(1);
        bool voiceProcessing = false;
        std::optional<std::string> inputDeviceUID;
        bool buildsVoiceProcessingUnitDuringDictation = false;
        Duration ringWarmWindow = seconds(60);

        friend bool operator==(const Options&, const Options&) = default;
    };

    struct Session {
        AsyncStream<AudioChunk> audio;
        AsyncStream<AudioLevel> levels;
        double sampleRate = 0;
        std::int64_t preRolledChunks = 0;
    };

    // Substitution points for tests; all empty in the application.
    struct Seams {
        std::function<std::optional<platform::AudioInputSnapshot>()> inputSnapshot;
        // A substitute plain graph: every graph step works on flags instead.
        std::function<tl::expected<void, AudioCaptureError>()> buildGraph;
        // The same for the voice-processing graph (used only with buildGraph).
        std::function<tl::expected<void, AudioCaptureError>()> buildFocusGraph;
        std::function<Task<tl::expected<void, Cancelled>>(Duration)> sleep;
    };

    struct Environment {
        SerialExecutor& executor;
        ContinuousClock& clock;
        UptimeClock& uptime;
        std::shared_ptr<platform::AudioInputEngine> input;
        std::shared_ptr<platform::AudioDeviceCatalog> catalogue;
        // Whether the user refused the microphone (the sound server refused us).
        std::function<bool()> microphoneAccessDenied;
        // Makes the second input engine of the voice-processing graph, never
        // `input` itself. None (or a null engine): voice processing cannot
        // be enabled and the plain graph carries every dictation.
        std::function<std::shared_ptr<platform::AudioInputEngine>()> makeFocusInput = nullptr;
        // Where the voice-processing graph is built and started, off the
        // actor (both can block for a while). None: a pool of the process.
        BlockingPool* blocking = nullptr;
    };

    static constexpr std::uint32_t tapBufferSize = CaptureTap::bufferSize;

    static std::shared_ptr<AudioCaptureEngine> make(Environment environment, Options options, Seams seams = {});
    ~AudioCaptureEngine();

    Task<void> updateOptions(Options options);
    Task<Options> currentOptions();
    Task<double> targetSampleRate();
    // Builds the graph for chunks in `format` (the hardware format when none).
    [[nodiscard]] Task<tl::expected<void, AudioCaptureError>> prepare(std::optional<platform::AudioFormat> format);
    Task<void> keyDownBeforeSession();
    Task<void> keyUpWithoutSession();
    [[nodiscard]] Task<tl::expected<Session, AudioCaptureError>> startSession();
    Task<void> markKeyUp();
    Task<void> stopSession();
    Task<void> stopSessionAndDiscardRing();
    Task<void> shutDown();

    // Read-only accessors.
    Task<std::int64_t> graphBuildCount();
    Task<std::optional<platform::AudioInputSnapshot>> lastInputSnapshot();
    Task<bool> isGraphBuilt();
    Task<std::int64_t> sessionRestartCount();
    Task<float> currentPeak();
    Task<std::int64_t> currentChunkCount();
    Task<bool> hasDeferredRebuild();
    Task<std::optional<CaptureSink::Tally>> lastTally();
    Task<bool> isEngineRunning();
    Task<void> awaitDeferredRebuild();
    Task<std::int64_t> dictationGraphBuildCount();
    Task<std::optional<std::int64_t>> lastHandoverMilliseconds();
    Task<std::optional<AudioCaptureError>> lastFocusFailure();
    Task<bool> holdsVoiceProcessingUnit();
    Task<void> awaitFocusWatch();
    Task<void> awaitFocusBringUp();

    // The sink, for tests that feed it directly.
    CaptureSink& sinkForTesting() { return sink_; }

private:
    // The short wait before the graph is built again, on the tests' clock where they give one.
    Task<void> waitBeforeRetry();
    AudioCaptureEngine(Environment environment, Options options, Seams seams);

    // The body of stopSession. Without a suspension, so that the operations
    // built on it (discarding the ring, shutting down) run as one step.
    void endSessionOnActor();

    // Graph lifecycle (all on the actor).
    void stopKeepingWarm();
    void windDownRing();
    void closeMicrophone(const std::string& reason);
    void watchConfigurationChanges();
    Task<void> handleConfigurationChange(std::string reason);
    void restartOnSameGraph(const std::string& reason);
    Task<void> deferRebuild(std::string reason);
    void rebuildGraph(const std::string& reason);
    void keepWarm();
    std::optional<std::string> focusDevice();
    std::weak_ptr<FocusDictation> weakFocus();
    std::weak_ptr<InputChangeWatch> weakWatch();

    static Task<void> windDownAfter(std::weak_ptr<AudioCaptureEngine> weak, Duration window);
    static Task<void> runDeferredRebuild(std::weak_ptr<AudioCaptureEngine> weak, std::string reason);

    Environment env_;
    CaptureSink sink_;
    platform::Logger log_{"AudioCapture"};
    Options options_;
    Seams seams_;

    PlainCaptureGraph graph_;
    FocusDictation focus_;
    InputChangeWatch watch_;
    bool isPrepared_ = false;
    bool hasSession_ = false;
    bool isRebuilding_ = false;
    std::optional<std::string> pendingRebuildReason_;
    std::optional<std::string> deferredRebuildReason_;
    std::optional<TaskHandle<void>> deferredRebuildTask_;
    std::int64_t graphBuildCount_ = 0;
    std::int64_t sessionGeneration_ = 0;
    float sessionPeak_ = 0;
    std::int64_t sessionRestartCount_ = 0;
    std::optional<CaptureSink::Tally> lastTally_;
    bool keepsRingWarm_ = false;
    std::optional<TaskHandle<void>> ringWindDownTask_;
    std::optional<platform::SignpostInterval> keyUpInterval_;
};

} // namespace quillotte
