/*
 * Takes one session from loading a recogniser to its final segments. Once started, fed chunks are
 * resampled into an input stream, and the collector task takes buffers from it one by one, has the
 * recogniser decode them on the blocking pool and publishes the results. Closing the input lets
 * the collector drain what is queued, finalise and return the finals, which finish() awaits. The
 * public operations hop to the serial executor before touching members, while the collector works
 * on the shared Decoder, so prepare() must have succeeded before start().
 */
#include "DictationSpeech/SystemTranscriber/AppleTranscriptionRunner.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Speech/SpeechEngineError.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationSpeech/Capture/AudioFormatBridge.h"

#include <cmath>

namespace quillotte {

// Shared between the runner and its collector, so the recogniser stays alive while a decode step
// still uses it, even if the runner has gone.
struct AppleTranscriptionRunner::Decoder {
    BlockingPool* blocking = nullptr;
    std::unique_ptr<platform::SpeechRecognizer> recognizer;
    // Set by the collector when the recogniser's end of input fails; finish
    // reads it after the collector ended.
    std::optional<AnyError> finalizeFailure;
};

std::shared_ptr<AppleTranscriptionRunner> AppleTranscriptionRunner::make(Environment environment,
                                                                         platform::RecognizerSetup setup,
                                                                         platform::AudioFormat analyzerFormat,
                                                                         platform::Logger log) {
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<AppleTranscriptionRunner>(
        new AppleTranscriptionRunner(std::move(environment), std::move(setup), analyzerFormat, std::move(log)));
}

AppleTranscriptionRunner::AppleTranscriptionRunner(Environment environment, platform::RecognizerSetup setup,
                                                   platform::AudioFormat format, platform::Logger log)
    : env_(std::move(environment)), setup_(std::move(setup)), analyzerFormat_(format), log_(std::move(log)),
      decoder_(std::make_shared<Decoder>()) {
    // env_.blocking is a reference, so this is the address of the pool itself, not of a runner
    // member; the pool must outlive the collector.
    decoder_->blocking = &env_.blocking;
}

Task<tl::expected<void, AnyError>> AppleTranscriptionRunner::prepare(std::vector<std::string> contextualStrings) {
    co_await hop(env_.executor);
    std::shared_ptr<platform::SpeechRecognitionSystem> system = env_.system;
    platform::RecognizerSetup setup = setup_;
    // Setting the phrases builds a model of them, which blocks too.
    struct Loaded {
        tl::expected<std::unique_ptr<platform::SpeechRecognizer>, AnyError> made;
        std::optional<AnyError> phrasesFailed;
    };
    // Captures copies instead of the runner's members, because it runs on a pool thread while the
    // executor is free to run other operations.
    auto load = [system, setup, contextualStrings](std::stop_token) {
        Loaded loaded{system->makeRecognizer(setup), std::nullopt};
        if (loaded.made && !contextualStrings.empty())
            if (auto set = (*loaded.made)->setContextualStrings(contextualStrings); !set)
                loaded.phrasesFailed = set.error();
        return loaded;
    };
    Loaded loaded = co_await runBlocking(env_.blocking, std::move(load));
    // Back to the executor before decoder_ changes. The recogniser is stored only when both the
    // load and the phrases succeeded, so a failed prepare leaves the decoder as it was.
    co_await hop(env_.executor);
    if (!loaded.made) co_return tl::unexpected(loaded.made.error());
    if (loaded.phrasesFailed) co_return tl::unexpected(*loaded.phrasesFailed);
    decoder_->recognizer = std::move(*loaded.made);
    co_return tl::expected<void, AnyError>{};
}

Task<tl::expected<AsyncStream<TranscriptSegment>, AnyError>> AppleTranscriptionRunner::start() {
    co_await hop(env_.executor);
    if (didStart_) co_return tl::unexpected(AnyError(SpeechEngineError::notPrepared()));
    // Set before the recogniser is tried, so a start that fails uses up the runner too.
    didStart_ = true;
    auto segments = AsyncStream<TranscriptSegment>::make(StreamBuffering::unbounded());
    auto input = AsyncStream<platform::AudioPcmBuffer>::make(StreamBuffering::unbounded());
    inputContinuation_ = input.continuation;
    std::shared_ptr<Decoder> decoder = decoder_;
    // Nothing suspends between creating the input and begin(), so no feed() can run on the serial
    // executor in between, and the collector finds no audio before the recogniser has begun.
    collector_ = spawn(defaultPool(), collectResults(decoder, std::move(input.stream), segments.continuation, log_));
    auto begun = decoder->recognizer
                     ? decoder->recognizer->begin()
                     : tl::expected<void, AnyError>(tl::unexpected(AnyError(SpeechEngineError::notPrepared())));
    if (!begun) {
        // The cancelled collector never touches the recogniser; it ends at
        // once with its "results ended" line, which comes before the failure.
        inputContinuation_->finish();
        collector_->cancel();
        segments.continuation.finish();
        co_await collector_->join();
        co_return tl::unexpected(begun.error());
    }
    co_return std::move(segments.stream);
}

Task<std::vector<TranscriptSegment>>
AppleTranscriptionRunner::collectResults(std::shared_ptr<Decoder> decoder, AsyncStream<platform::AudioPcmBuffer> input,
                                         AsyncStream<TranscriptSegment>::Continuation segments, platform::Logger log) {
    long volatileCount = 0;
    std::vector<TranscriptSegment> finals;
    std::optional<AnyError> failure;
    // Sends results out in the order the recogniser gave them. Finals are also kept for the return
    // value, while volatile ones are only counted.
    const auto publish = [&](const std::vector<platform::RecognizerResult>& results) {
        for (const auto& r : results) {
            std::optional<AudioTimeRange> range;
            // Times that are not finite or run backwards give a segment without a range, since
            // llround has no meaningful result for NaN or infinity. Otherwise seconds become whole
            // nanoseconds: 1.25 s gives 1250000000.
            if (std::isfinite(r.start) && std::isfinite(r.end) && r.start <= r.end)
                range =
                    AudioTimeRange{nanoseconds(std::llround(r.start * 1e9)), nanoseconds(std::llround(r.end * 1e9))};
            TranscriptSegment segment{r.text, r.isFinal, range};
            if (r.isFinal)
                finals.push_back(segment);
            else
                ++volatileCount;
            // Moved only here, after the copy into finals was taken.
            segments.yield(std::move(segment));
        }
    };
    while (!failure) {
        std::optional<platform::AudioPcmBuffer> buffer = co_await input.next();
        // An empty optional means the input was closed and its queue is drained; cancellation
        // leaves the loop even with a buffer in hand.
        if (!buffer || isCancelled()) break;
        platform::SpeechRecognizer* recognizer = decoder->recognizer.get();
        // The step owns the buffer, because the span given to process() points into its samples.
        // The raw recogniser pointer holds because this coroutine keeps its share of the decoder.
        auto step = [recognizer, b = std::move(*buffer)](std::stop_token) {
            std::vector<platform::RecognizerResult> results;
            const std::int16_t* data = b.int16Channel(0);
            auto ok = recognizer->process(std::span<const std::int16_t>(data, b.frameLength()), results);
            return std::make_pair(std::move(ok), std::move(results));
        };
        auto processed = co_await runBlocking(*decoder->blocking, std::move(step));
        // Published before the error check, so results delivered along with a failure still count.
        publish(processed.second);
        // Ends the loop and is logged below, but does not go into finalizeFailure: finish() then
        // returns the finals gathered so far.
        if (!processed.first) failure = processed.first.error();
    }
    // Finalising can still yield results, so they are published like the others. It is skipped
    // after a cancel or a failed step.
    if (!isCancelled() && !failure) {
        platform::SpeechRecognizer* recognizer = decoder->recognizer.get();
        auto last = [recognizer](std::stop_token) {
            std::vector<platform::RecognizerResult> results;
            auto ok = recognizer->end(results);
            return std::make_pair(std::move(ok), std::move(results));
        };
        auto ended = co_await runBlocking(*decoder->blocking, std::move(last));
        publish(ended.second);
        if (!ended.first) {
            failure = ended.first.error();
            decoder->finalizeFailure = failure;
        }
    }
    if (failure) log.error("result stream ended with an error: %{public}ld", failure->code());
    // The log gets counts only, not the recognised text.
    long characters = 0;
    for (const auto& f : finals) characters += long(characterCount(f.text));
    log.info("results ended: %{public}ld volatile, %{public}ld final, %{public}ld characters", volatileCount,
             long(finals.size()), characters);
    // Tells the reader of the live stream that no more segments come; without it that reader would
    // keep waiting.
    segments.finish();
    co_return finals;
}

Task<void> AppleTranscriptionRunner::feed(AudioChunk chunk) {
    co_await hop(env_.executor);
    // Before start() there is no input stream, so the chunk is dropped.
    if (!inputContinuation_) co_return;
    if (!resampler_) resampler_.emplace(analyzerFormat_);
    auto buffer = resampler_->convert(chunk.samples, chunk.sampleRate);
    // Only this chunk is lost; the session goes on with the next one.
    if (!buffer) {
        log_.error("a chunk of %{public}ld samples at %{public}f Hz could not be converted", long(chunk.samples.size()),
                   chunk.sampleRate);
        co_return;
    }
    inputContinuation_->yield(std::move(*buffer));
}

// Closes the input without waiting for the collector; finish() is still needed to fetch the
// finals.
Task<void> AppleTranscriptionRunner::endInput() {
    co_await hop(env_.executor);
    if (inputContinuation_) inputContinuation_->finish();
}

Task<tl::expected<std::vector<TranscriptSegment>, AnyError>> AppleTranscriptionRunner::finish() {
    co_await hop(env_.executor);
    // Not started, already finished or cancelled: an empty list, not an error.
    if (!didStart_ || didFinish_) co_return std::vector<TranscriptSegment>{};
    // Set before the wait, since the executor can run another call while this one is suspended,
    // and a second finish() must find the flag.
    didFinish_ = true;
    if (inputContinuation_) inputContinuation_->finish();
    if (!collector_) co_return std::vector<TranscriptSegment>{};
    TaskHandle<std::vector<TranscriptSegment>> collector = *collector_;
    std::vector<TranscriptSegment> finals = co_await collector.value();
    // The recogniser finalises inside the collector, so its failure is known
    // only once the collector ended; it goes to the caller, not the finals.
    if (decoder_->finalizeFailure) co_return tl::unexpected(*decoder_->finalizeFailure);
    co_return finals;
}

// Marks the session finished, so a later finish() returns an empty list, and returns only once the
// collector has ended.
Task<void> AppleTranscriptionRunner::cancel() {
    co_await hop(env_.executor);
    didFinish_ = true;
    if (inputContinuation_) inputContinuation_->finish();
    if (!collector_) co_return;
    TaskHandle<std::vector<TranscriptSegment>> collector = *collector_;
    collector.cancel();
    co_await collector.join();
}

} // namespace quillotte
