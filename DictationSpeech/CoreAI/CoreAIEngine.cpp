/*
 * Turns recorded speech into text through one loaded model pipeline. prepare finds the assets,
 * loads the pipeline by way of load and loadPipeline and keeps it in pipelineBox_. start refuses
 * to run until that is set, then spawns runTranscription, whose task is held in work_ for finish
 * to await and cancel to stop. The engine's state belongs to env_.executor: the public coroutines
 * hop there first, and state is touched again after a wait only behind another hop. Other
 * operations can run during a wait, so task handles are copied before awaiting and compared
 * afterwards.
 */
#include "DictationSpeech/CoreAI/CoreAIEngine.h"

#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/AudioResampler.h"
#include "DictationSpeech/CoreAI/CoreAIEngineFault.h"
#include "DictationSpeech/CoreAI/CoreAIModelStaging.h"
#include "DictationSpeech/Transcription/TranscriptFinishing.h"

#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Support/DecodingError.h"
#include "Platform/CoreAI/ProcessFootprint.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quillotte {

namespace {

// Keeps the file's order, so entry i of the JSON array is entry i of the result. Any fault rejects
// the whole list; a partly read vocabulary is never returned.
tl::expected<std::vector<std::string>, AnyError> readVocabulary(const std::optional<std::filesystem::path>& resources) {
    std::error_code ec;
    if (!resources) return tl::unexpected(AnyError(CoreAIEngineFault::vocabularyMissing()));
    const auto file = *resources / "WhisperVocabulary.json";
    // The error_code overload does not throw; a path that cannot be examined counts as missing
    // too.
    if (!std::filesystem::exists(file, ec)) return tl::unexpected(AnyError(CoreAIEngineFault::vocabularyMissing()));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that exists but cannot be opened leaves the stream failed without end of file, and is
    // reported here instead of as bad JSON below.
    if (!in && !in.eof())
        return tl::unexpected(
            AnyError::foreign("quillotte.FileError", 0, fmt::format("{} could not be read", file.string())));
    // With exceptions turned off, malformed text comes back as a discarded value, which has to be
    // tested before any other use.
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded())
        return tl::unexpected(
            AnyError(DecodingError{DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON."}));
    if (!json.is_array())
        return tl::unexpected(AnyError(DecodingError{
            DecodingError::Kind::typeMismatch, {}, "Expected to decode Array<String> but found another type."}));
    std::vector<std::string> tokens;
    tokens.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        // get<std::string>() throws on another type, so the type is tested first. The error
        // carries the index as its path: ["a", 1] fails with path "1".
        if (!json[i].is_string())
            return tl::unexpected(AnyError(DecodingError{DecodingError::Kind::typeMismatch,
                                                         {std::to_string(i)},
                                                         "Expected to decode String but found another type."}));
        tokens.push_back(json[i].get<std::string>());
    }
    return tokens;
}

} // namespace

// The constructor is private, which rules out std::make_shared. Shared ownership is required,
// because load calls weak_from_this and start calls shared_from_this. The environment holds the
// executor, blocking pool and clock by reference, so they must outlive the engine, and its runtime
// must not be null.
std::shared_ptr<CoreAIEngine> CoreAIEngine::make(Environment environment, std::optional<CoreAIAssetLocation> location,
                                                 CoreAIDecodeOptions decodeOptions) {
    return std::shared_ptr<CoreAIEngine>(new CoreAIEngine(std::move(environment), std::move(location), decodeOptions));
}

std::shared_ptr<CoreAIEngine> CoreAIEngine::makeDefault(Environment environment) {
    return make(std::move(environment), std::nullopt, CoreAIDecodeOptions::standard());
}

CoreAIEngine::CoreAIEngine(Environment environment, std::optional<CoreAIAssetLocation> location,
                           CoreAIDecodeOptions decodeOptions)
    : env_(std::move(environment)), log_("CoreAI"), location_(std::move(location)), decodeOptions_(decodeOptions) {
    // resolvedLocation calls this function without testing it, and calling an empty std::function
    // throws.
    if (!env_.stagedLocation) env_.stagedLocation = CoreAIModelStaging::stagedLocation;
    configuration_.locale = "en_US";
    // Stands in until a prepare succeeds, so modelBuild and sessionDescriptor have an answer from
    // the start; the notes stay empty until then.
    descriptor_ =
        SpeechEngineSessionDescriptor{engineIdentifier,
                                      location_ ? location_->variant : std::string(CoreAIModelStaging::defaultVariant),
                                      "en_US",
                                      {}};
}

// The order decides which reason is shown: missing assets win over an unsupported runtime, which
// wins over an earlier load failure. With assets present, a supported runtime and a recorded
// failure, the answer is the "would not load" text.
SpeechEngineAvailability CoreAIEngine::decideAvailability(bool assetsPresent, bool versionSupported,
                                                          const std::optional<std::string>& lastLoadFailure) {
    if (!assetsPresent) return SpeechEngineAvailability::modelNotDownloaded();
    // Not "Core AI needs macOS 27 or iOS 27", which would be untrue here: no system version brings the runtime.
    if (!versionSupported)
        return SpeechEngineAvailability::unavailable("this build's model runtime cannot run this model");
    if (lastLoadFailure) return SpeechEngineAvailability::unavailable("The model is installed but would not load");
    return SpeechEngineAvailability::available();
}

// A location given at construction is returned without a lookup. Otherwise the staged one is
// looked up afresh on every call, so assets staged later are found; the lookup's error is dropped
// and becomes "no location".
std::optional<CoreAIAssetLocation> CoreAIEngine::resolvedLocation() const {
    if (location_) return location_;
    auto staged = env_.stagedLocation(CoreAIModelStaging::defaultVariant);
    if (!staged) return std::nullopt;
    return *staged;
}

SpeechServingPlan CoreAIEngine::currentPlan() const {
    return env_.runtime->isSupported() && pipelineBox_ ? SpeechServingPlan::neuralEngine : SpeechServingPlan::unknown;
}

// Tells the observer about changes only. The plan is recorded even with no observer set. After a
// first successful load it goes from unknown to neuralEngine and the observer is called once; a
// later call with the same plan does nothing.
void CoreAIEngine::publishPlan() {
    const SpeechServingPlan plan = currentPlan();
    if (lastPublishedPlan_ == plan) return;
    lastPublishedPlan_ = plan;
    if (planObserver_) planObserver_(plan);
}

SpeechEngineSessionDescriptor CoreAIEngine::makeDescriptor(const std::string& modelBuild,
                                                           const std::string& locale) const {
    return SpeechEngineSessionDescriptor{
        engineIdentifier,
        modelBuild,
        locale,
        {"long form", "window prompt off", decodeOptions_.useFallbackLadder ? "temperature ladder" : "no ladder"}};
}

Task<SpeechEngineAvailability> CoreAIEngine::availability() {
    co_await hop(env_.executor);
    co_return decideAvailability(resolvedLocation().has_value(), env_.runtime->isSupported(), lastLoadFailure_);
}

Task<SpeechModelPreparationPlan> CoreAIEngine::preparationPlan() {
    co_await hop(env_.executor);
    // With a pipeline already held, prepare has nothing to load, so the cold estimate applies only
    // before that.
    if (env_.runtime->isSupported() && pipelineBox_) co_return SpeechModelPreparationPlan::fallback;
    co_return SpeechModelPreparationPlan{SpeechModelPreparationKind::cold, coldEstimate};
}

Task<SpeechServingPlan> CoreAIEngine::servingPlan() {
    co_await hop(env_.executor);
    co_return currentPlan();
}

// The new observer replaces the earlier one and hears the current plan at once. Recording that
// plan keeps publishPlan from repeating it.
Task<void> CoreAIEngine::observeServingPlan(ServingPlanObserver observer) {
    co_await hop(env_.executor);
    planObserver_ = std::move(observer);
    lastPublishedPlan_ = currentPlan();
    if (planObserver_) planObserver_(*lastPublishedPlan_);
}

Task<std::string> CoreAIEngine::modelBuild() {
    co_await hop(env_.executor);
    co_return descriptor_.modelBuild;
}

// Replaces the whole configuration, including the locale prepare stored. A running transcription
// is unaffected, since start has already handed it its contextual strings.
Task<void> CoreAIEngine::configure(SpeechEngineConfiguration configuration) {
    co_await hop(env_.executor);
    configuration_ = std::move(configuration);
}

Task<SpeechEngineSessionDescriptor> CoreAIEngine::sessionDescriptor() {
    co_await hop(env_.executor);
    co_return descriptor_;
}

Task<std::optional<CoreAITranscriptionMetrics>> CoreAIEngine::lastMetrics() {
    co_await hop(env_.executor);
    co_return lastMetrics_;
}

// Loads at most once at a time and keeps the pipeline for later calls. A failed load is followed
// by one cleared cache and one more attempt. The caller gets a fixed failure code, while the cause
// goes to the log.
Task<tl::expected<void, SpeechEngineError>> CoreAIEngine::prepare(std::string locale) {
    co_await hop(env_.executor);
    configuration_.locale = locale;
    const auto wouldNotLoad = [] { return tl::unexpected(SpeechEngineError::failed(std::string(loadFailureCode))); };
    if (!env_.runtime->isSupported()) co_return tl::unexpected(SpeechEngineError::modelUnavailable());
    const std::optional<CoreAIAssetLocation> location = resolvedLocation();
    if (!location) {
        log_.error("prepare: no Core AI assets in the App Group container");
        co_return tl::unexpected(SpeechEngineError::modelUnavailable());
    }
    // Already loaded: only the descriptor is renewed, since the locale may differ from the last
    // call's.
    if (pipelineBox_) {
        descriptor_ = makeDescriptor(location->variant, locale);
        co_return tl::expected<void, SpeechEngineError>{};
    }
    // Another prepare is loading. This one waits for that load instead of starting a second; the
    // handle is copied because load clears loading_ when it ends.
    if (loading_) {
        TaskHandle<tl::expected<void, AnyError>> inFlight = *loading_;
        tl::expected<void, AnyError> joined = co_await inFlight.value();
        co_await hop(env_.executor);
        if (!joined) co_return wouldNotLoad();
        descriptor_ = makeDescriptor(location->variant, locale);
        co_return tl::expected<void, SpeechEngineError>{};
    }
    tl::expected<void, AnyError> first = co_await load(*location);
    if (!first) {
        log_.error("load failed, clearing the model cache and trying once more: %{public}s",
                   first.error().description());
        CoreAIWhisperPipeline::clearModelCache(*env_.runtime, *location, std::nullopt);
        tl::expected<void, AnyError> second = co_await load(*location);
        if (!second) {
            // Recorded only once the retry has failed too, so a first failure that the cleared
            // cache cures never shows in availability.
            lastLoadFailure_ = second.error().description();
            log_.error("prepare failed after a cleared cache: %{public}s", *lastLoadFailure_);
            co_return wouldNotLoad();
        }
    }
    // Clears an earlier failure, so availability reports the engine as usable again.
    lastLoadFailure_.reset();
    descriptor_ = makeDescriptor(location->variant, locale);
    // Must follow the load: currentPlan reads pipelineBox_, which loadPipeline has set by now.
    publishPlan();
    co_return tl::expected<void, SpeechEngineError>{};
}

// Runs one attempt as a separate task and exposes its handle in loading_, so that a concurrent
// prepare can join it.
Task<tl::expected<void, AnyError>> CoreAIEngine::load(CoreAIAssetLocation location) {
    auto handle = spawn(defaultPool(), loadPipeline(weak_from_this(), std::move(location)));
    loading_ = handle;
    tl::expected<void, AnyError> loaded = co_await handle.value();
    co_await hop(env_.executor);
    // Clears the slot only if it still holds this attempt; a newer load's handle must survive.
    if (loading_ && *loading_ == handle) loading_.reset();
    co_return loaded;
}

// Takes a weak pointer so that the waiting task does not itself keep the engine alive. Once
// locked, the engine lives until the load ends. If it is already gone, nothing is loaded and the
// result carries no error.
Task<tl::expected<void, AnyError>> CoreAIEngine::loadPipeline(std::weak_ptr<CoreAIEngine> weak,
                                                              CoreAIAssetLocation location) {
    std::shared_ptr<CoreAIEngine> engine = weak.lock();
    if (!engine) co_return tl::expected<void, AnyError>{};
    // The task starts on the default pool, so it moves to the engine's executor before using the
    // engine's state.
    co_await hop(engine->env_.executor);
    auto tokens = readVocabulary(engine->env_.resources);
    if (!tokens) co_return tl::unexpected(tokens.error());
    CoreAIVocabulary vocabulary(std::move(*tokens));
    CoreAIMelBasis basis;
    // Taken after the vocabulary and mel tables are built, so the logged seconds cover the
    // pipeline load alone.
    const MonotonicTime started = engine->env_.clock.now();
    CoreAIWhisperPipeline::Environment pipelineEnvironment{engine->env_.runtime, engine->env_.blocking,
                                                           engine->env_.clock};
    tl::expected<std::shared_ptr<CoreAIWhisperPipeline>, AnyError> pipeline = co_await CoreAIWhisperPipeline::load(
        pipelineEnvironment, location, std::move(vocabulary), std::move(basis), std::nullopt);
    co_await hop(engine->env_.executor);
    if (!pipeline) co_return tl::unexpected(pipeline.error());
    // Stored before the task completes, so whoever awaits its handle finds the pipeline in place
    // on success.
    engine->pipelineBox_ = *pipeline;
    const double seconds = double(engine->env_.clock.now().nanoseconds - started.nanoseconds) / 1e9;
    bool cached = true;
    std::string detail;
    // The load counts as cached only if every part came from the cache; one miss makes it false.
    // Parts a at 1.5 and b at 2.5 seconds give the detail "a=1.5 b=2.5".
    for (const auto& metric : (*pipeline)->loadMetrics()) {
        cached = cached && metric.fromCache;
        detail += fmt::format("{}{}={}", detail.empty() ? "" : " ", metric.name, metric.seconds);
    }
    engine->log_.notice("engine loaded variant=%{public}s cached=%{bool,public}d seconds=%{public}f %{public}s",
                        location.variant, cached, seconds, detail);
    engine->log_.notice("memory after load footprint=%{public}llu bytes available=%{public}llu bytes",
                        (unsigned long long)platform::processPhysicalFootprint(), 0ull);
    co_return tl::expected<void, AnyError>{};
}

Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>>
CoreAIEngine::start(AsyncStream<AudioChunk> audio) {
    co_await hop(env_.executor);
    if (!env_.runtime->isSupported() || !pipelineBox_) {
        log_.error("transcribe called before the pair was loaded");
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    // A transcription still in flight runs on to its own end and hands its
    // text to its own segment stream; finish answers for this start.
    auto made = AsyncStream<TranscriptSegment>::make(StreamBuffering::unbounded());
    // The task gets its own copies of the pipeline pointer, contextual strings and options, so
    // later changes to the engine do not reach it. shared_from_this keeps the engine alive until
    // the task ends. Assigning work_ drops the earlier handle without cancelling its task.
    work_ = spawn(env_.executor, runTranscription(shared_from_this(), std::move(audio), std::move(made.continuation),
                                                  pipelineBox_, configuration_.allContextualStrings(), decodeOptions_));
    co_return std::move(made.stream);
}

// Gathers all audio first, then transcribes in one call. Each exit has to finish the segment
// stream, or its reader would wait for ever.
Task<std::vector<TranscriptSegment>>
CoreAIEngine::runTranscription(std::shared_ptr<CoreAIEngine> engine, AsyncStream<AudioChunk> audio,
                               AsyncStream<TranscriptSegment>::Continuation segments,
                               std::shared_ptr<CoreAIWhisperPipeline> pipeline,
                               std::vector<std::string> contextualStrings, CoreAIDecodeOptions options) {
    const platform::AudioFormat target = CoreAIWhisperPipeline::audioFormat();
    AudioResampler resampler(target);
    std::vector<float> samples;
    while (true) {
        std::optional<AudioChunk> chunk = co_await audio.next();
        if (!chunk) break;
        std::vector<float> taken;
        // Chunks already at the target rate are moved across unconverted; others go through the
        // resampler, and one that fails to convert is left out while the rest go on.
        if (chunk->sampleRate == target.sampleRate) {
            taken = std::move(chunk->samples);
        } else {
            auto converted = resampler.convert(chunk->samples, chunk->sampleRate);
            if (!converted) continue;
            taken = AudioFormatBridge::monoSamples(*converted);
        }
        // Keeps samples within -1 to 1: 1.3 is stored as 1.0.
        for (float s : taken) samples.push_back(std::clamp(s, -1.0f, 1.0f));
    }
    // No audio means no pipeline call, and lastMetrics_ keeps the values of the previous
    // transcription.
    if (samples.empty()) {
        segments.finish();
        co_return std::vector<TranscriptSegment>{};
    }
    // Measured before samples is moved away: 48000 samples make 3.0 seconds. Decoded in 0.5
    // seconds, they would be logged as realtime=6.
    const double audioSeconds = double(samples.size()) / 16000.0;
    tl::expected<CoreAIWhisperPipeline::Transcription, AnyError> result =
        co_await pipeline->transcribe(std::move(samples), std::move(contextualStrings), options);
    co_await hop(engine->env_.executor);
    // The error goes to the log, unless it is a cancellation, and not to the stream, which simply
    // ends. The empty list makes finish build its result from no segments.
    if (!result) {
        if (!result.error().isCancellation())
            engine->log_.error("transcription failed: %{public}s", result.error().description());
        segments.finish();
        co_return std::vector<TranscriptSegment>{};
    }
    engine->lastMetrics_ = result->metrics;
    const auto& m = result->metrics;
    engine->log_.notice(
        "decoded %{public}f s of audio in %{public}f s, realtime=%{public}fx, %{public}ld windows, %{public}ld steps, "
        "%{public}ld fallbacks",
        audioSeconds, m.decodeSeconds, m.decodeSeconds > 0 ? audioSeconds / m.decodeSeconds : 0.0, m.windows,
        m.decoderSteps, m.temperatureFallbacks);
    // The same segment goes out two ways: on the stream for its reader, and as the task's value,
    // which finish collects.
    TranscriptSegment segment{result->text, true, std::nullopt};
    segments.yield(segment);
    segments.finish();
    co_return std::vector<TranscriptSegment>{segment};
}

// Waits for the task, which ends only after the audio stream has ended. A second call after
// completion finds work_ empty and gets notPrepared.
Task<tl::expected<TranscriptResult, SpeechEngineError>> CoreAIEngine::finish() {
    co_await hop(env_.executor);
    if (!work_) {
        log_.error("finalise called with no transcription in flight");
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    // A start during the wait may replace work_, so the copy pins the task being finished and the
    // comparison below leaves a newer one in place.
    TaskHandle<std::vector<TranscriptSegment>> current = *work_;
    std::vector<TranscriptSegment> finals = co_await current.value();
    co_await hop(env_.executor);
    if (work_ && *work_ == current) work_.reset();
    co_return TranscriptResult{joinSegmentTexts(finals), speechDuration(finals), std::nullopt};
}

// Requests cancellation and returns once the task has really ended. With nothing in flight it does
// nothing; after it, finish reports notPrepared unless a new start came in.
Task<void> CoreAIEngine::cancel() {
    co_await hop(env_.executor);
    if (!work_) co_return;
    TaskHandle<std::vector<TranscriptSegment>> current = *work_;
    current.cancel();
    co_await current.join();
    co_await hop(env_.executor);
    if (work_ && *work_ == current) work_.reset();
}

} // namespace quillotte
