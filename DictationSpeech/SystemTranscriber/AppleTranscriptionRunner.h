#pragma once

#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Speech/TranscriptSegment.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationSpeech/Capture/AudioResampler.h"
#include "Platform/Log/Logger.h"
#include "Platform/Speech/SpeechRecognitionSystem.h"

#include <tl/expected.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace quillotte {

// One recognition session for a speech engine: the recogniser loaded for the
// engine's setup, the input stream that carries converted audio to it, and
// the collector task that decodes that input off every executor and turns
// hypotheses into segments. Segments go out twice: live, every volatile and
// final one on the stream start() returns, and at the end as the finals.
// An actor: every operation runs on its serial executor. Started at most
// once, finished at most once; an engine makes a new one per session.
class AppleTranscriptionRunner : public std::enable_shared_from_this<AppleTranscriptionRunner> {
public:
    struct Environment {
        SerialExecutor& executor;
        BlockingPool& blocking;
        std::shared_ptr<platform::SpeechRecognitionSystem> system;
    };

    static std::shared_ptr<AppleTranscriptionRunner> make(Environment environment, platform::RecognizerSetup setup,
                                                          platform::AudioFormat analyzerFormat, platform::Logger log);

    // Loads the recogniser (the model load blocks a pool thread, not the
    // actor) and hands it the contextual strings when there are any.
    [[nodiscard]] Task<tl::expected<void, AnyError>> prepare(std::vector<std::string> contextualStrings);
    // A second start fails with notPrepared.
    [[nodiscard]] Task<tl::expected<AsyncStream<TranscriptSegment>, AnyError>> start();
    Task<void> feed(AudioChunk chunk);
    Task<void> endInput();
    [[nodiscard]] Task<tl::expected<std::vector<TranscriptSegment>, AnyError>> finish();
    Task<void> cancel();

private:
    struct Decoder;
    AppleTranscriptionRunner(Environment environment, platform::RecognizerSetup setup, platform::AudioFormat format,
                             platform::Logger log);
    static Task<std::vector<TranscriptSegment>> collectResults(std::shared_ptr<Decoder> decoder,
                                                              AsyncStream<platform::AudioPcmBuffer> input,
                                                              AsyncStream<TranscriptSegment>::Continuation segments,
                                                              platform::Logger log);

    Environment env_;
    platform::RecognizerSetup setup_;
    platform::AudioFormat analyzerFormat_;
    platform::Logger log_;
    std::shared_ptr<Decoder> decoder_;
    std::optional<AsyncStream<platform::AudioPcmBuffer>::Continuation> inputContinuation_;
    std::optional<TaskHandle<std::vector<TranscriptSegment>>> collector_;
    bool didStart_ = false;
    bool didFinish_ = false;
    std::optional<AudioResampler> resampler_;
};

} // namespace quillotte
