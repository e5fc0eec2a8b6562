#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationSpeech/Capture/AudioCaptureError.h"
#include "DictationSpeech/Capture/CaptureSink.h"
#include "DictationSpeech/Capture/FocusGraph.h"
#include "Platform/Audio/AudioFormat.h"
#include "Platform/Audio/AudioInputEngine.h"
#include "Platform/Log/Logger.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// The "focus on my voice" side of the capture engine's dictations: bringing
// up the voice-processing graph beside a running dictation, keeping the plain
// graph alive meanwhile, recording the hand-over the sink decides, and
// releasing the voice-processing unit at key-up or when it arrives too late.
//
// A member of the capture engine, used only on its actor. Its tasks hold it
// through a weak pointer that shares the engine's ownership (made with the
// aliasing constructor), so while one of them runs the engine is alive.
class FocusDictation {
public:
    // What the engine tells about its dictations, asked on the actor.
    struct Hooks {
        // Whether the dictation of `generation` is the one capturing now.
        std::function<bool(std::int64_t generation)> isStillCapturing;
        // Whether no dictation began or ended since the one of `generation`.
        std::function<bool(std::int64_t generation)> isCurrent;
        // Starts the plain graph again when it stopped during a dictation.
        std::function<void(const std::string& reason)> restartPlainGraph;
        std::function<std::optional<platform::AudioFormat>()> targetFormat;
        // The device uid the voice-processing graph is pinned to, if any.
        std::function<std::optional<std::string>()> device;
    };

    struct Environment {
        SerialExecutor& executor;
        ContinuousClock& clock;
        UptimeClock& uptime;
        CaptureSink& sink;
        platform::Logger log;
        // Makes the second input engine of the voice-processing graph.
        std::function<std::shared_ptr<platform::AudioInputEngine>()> makeFocusInput;
        // Where the graph is built and started. None: a pool of the process.
        BlockingPool* blocking = nullptr;
        // Set when the plain graph is a stand-in: the voice-processing graph
        // is then `standIn` (when given) and every step works on flags.
        bool usesStandIn = false;
        std::function<tl::expected<void, AudioCaptureError>()> standIn;
        Hooks hooks;
    };

    explicit FocusDictation(Environment environment);

    // A dictation began at `keyDownAt`: forgets the last one's hand-over and failure.
    void beginSession(MonotonicTime keyDownAt);
    // Records the hand-over the sink reports on `handovers`, once.
    void followHandover(std::weak_ptr<FocusDictation> self, AsyncStream<CaptureSink::Handover> handovers);
    // Brings up the voice-processing graph beside the dictation of
    // `generation` when focus on my voice is on and may be built now.
    void launch(std::weak_ptr<FocusDictation> self, std::int64_t generation, bool voiceProcessing,
                bool buildsUnitDuringDictation);
    bool isBringingUp() const { return bringUpInFlight_; }
    // Releases the voice-processing unit if one is held.
    void finish(std::optional<std::string> reason);
    void cancelWatch();
    // For the owner's destruction: a bring-up still running holds the graph;
    // closing it keeps its tap from writing into the sink once it is gone.
    void close();

    std::int64_t dictationGraphBuildCount() const { return dictationGraphBuildCount_; }
    std::optional<std::int64_t> lastHandoverMilliseconds() const { return lastHandoverMilliseconds_; }
    std::optional<AudioCaptureError> lastFailure() const { return lastFailure_; }
    bool holdsVoiceProcessingUnit() const;
    std::optional<TaskHandle<void>> watchTask() const { return watchTask_; }
    std::optional<TaskHandle<void>> bringUpTask() const { return bringUpTask_; }

private:
    BlockingPool& blockingPool();
    void handOver(const CaptureSink::Handover& handover);
    static Task<void> bringUp(std::weak_ptr<FocusDictation> weak, std::int64_t generation);
    static Task<void> watchBringUp(std::weak_ptr<FocusDictation> weak, std::int64_t generation);
    static Task<void> awaitHandover(std::weak_ptr<FocusDictation> weak, AsyncStream<CaptureSink::Handover> handovers);

    Environment env_;
    std::shared_ptr<FocusGraph> graph_;
    bool standInHoldsUnit_ = false;
    bool bringUpInFlight_ = false;
    std::int64_t dictationGraphBuildCount_ = 0;
    std::optional<MonotonicTime> keyDownAt_;
    std::optional<std::int64_t> lastHandoverMilliseconds_;
    std::optional<AudioCaptureError> lastFailure_;
    std::optional<TaskHandle<void>> bringUpTask_;
    std::optional<TaskHandle<void>> watchTask_;
    std::optional<TaskHandle<void>> handoverTask_;
};

} // namespace quillotte
