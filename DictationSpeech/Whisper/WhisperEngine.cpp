/*
 * Runs dictation sessions on a Whisper model held in slot_: prepare loads one, start returns a
 * stream and spawns sessionTask, and finish or cancel ends the session. Mutable engine state
 * belongs to env_.executor, so methods hop there and hop back after awaiting the slot, the pool or
 * a stream; fields may have changed during such a wait. Graphics can serve while specialise
 * compiles the neural engine copy in the background. swapToNeuralEngine replaces the served model
 * once step allows it, which is why finish and cancel schedule a swap.
 */
#include "DictationSpeech/Whisper/WhisperEngine.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Preview/LiveTextPreview.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/AudioResampler.h"
#include "DictationSpeech/Transcription/TranscriptFinishing.h"
#include "DictationSpeech/Whisper/SpeechModelLedger.h"
#include "DictationSpeech/Whisper/WhisperModels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

std::string secondsText(Duration d) { return fmt::format("{:.3f}", toSeconds(d)); }

std::string durationText(Duration d) { return fmt::format("{:g} seconds", toSeconds(d)); }

std::string lastComponent(const std::filesystem::path& folder) {
    std::filesystem::path p = folder;
    // A path with a trailing slash has an empty file name: "models/base/" becomes "models/base"
    // first and then gives "base".
    if (!p.has_filename()) p = p.parent_path();
    return p.filename().string();
}

// One second of a quiet 220 Hz tone.
const std::vector<float>& warmUpInput() {
    // Built once on first use, which the language makes thread-safe for a local static, and shared
    // by later warm-ups.
    static const std::vector<float> samples = [] {
        std::vector<float> s(16000);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = float(0.05 * std::sin(2.0 * M_PI * 220.0 * double(i) / 16000.0));
        return s;
    }();
    return samples;
}

// The engine keeps a plain pointer to this clock, so it has static lifetime.
const UptimeClock& systemUptime() {
    static const SystemUptimeClock clock;
    return clock;
}

} // namespace

// An engine must be owned by a shared_ptr: the background tasks and start call weak_from_this and
// shared_from_this, which need one.
std::shared_ptr<WhisperEngine> WhisperEngine::make(Environment environment, std::optional<std::filesystem::path> modelFolder) {
    return std::shared_ptr<WhisperEngine>(new WhisperEngine(std::move(environment), std::move(modelFolder)));
}

// Members are initialised in declaration order. variantName_ reads modelFolder_ and slot_ reads
// env_, so those two must stay declared ahead of their readers.
WhisperEngine::WhisperEngine(Environment environment, std::optional<std::filesystem::path> modelFolder)
    : env_(std::move(environment)), identifier_(whisperEngineIdentifier),
      capabilities_{true, false, false, true, true}, log_("WhisperEngine"), modelFolder_(std::move(modelFolder)),
      variantName_(modelFolder_ ? lastComponent(*modelFolder_) : std::string()),
      slot_(SpeechModelSlot::make(env_.slotExecutor)) {
    if (!env_.uptime) env_.uptime = &systemUptime();
    configuration_.locale = "en_US";
    // A placeholder until prepare succeeds and writes the build as identifier/variant.
    descriptor_ = SpeechEngineSessionDescriptor{identifier_, modelFolder_ ? variantName_ : "no model folder", "en_US", {}};
}

std::string WhisperEngine::identifier() const { return identifier_; }
SpeechEngineCapabilities WhisperEngine::capabilities() const { return capabilities_; }

// Reads modelFolder_ without a hop, as nothing here changes it after construction. Ready says that
// a folder was given; whether it holds models is checked by availability.
WhisperEngineStatus WhisperEngine::status() const {
    if (modelFolder_) return {WhisperEngineStatus::Kind::ready, *modelFolder_};
    return {WhisperEngineStatus::Kind::noModelFolder, {}};
}

const platform::AudioFormat& WhisperEngine::preferredFormat() {
    static const platform::AudioFormat format = platform::AudioFormat::monoFloat(16000);
    return format;
}

// Takes effect at the next start: a running session already has its own copies of the language and
// the contextual strings.
Task<void> WhisperEngine::configure(SpeechEngineConfiguration configuration) {
    co_await hop(env_.executor);
    configuration_ = std::move(configuration);
}

Task<void> WhisperEngine::setDecoding(WhisperDecodingSettings settings) {
    co_await hop(env_.executor);
    // The session's final decode uses the copy passed to it by start, so a change made during a
    // recording does not alter that decode.
    decoding_ = settings;
}

Task<WhisperDecodingSettings> WhisperEngine::decodingSettings() {
    co_await hop(env_.executor);
    co_return decoding_;
}

Task<SpeechEngineSessionDescriptor> WhisperEngine::sessionDescriptor() {
    co_await hop(env_.executor);
    co_return descriptor_;
}

Task<std::string> WhisperEngine::modelBuild() {
    co_await hop(env_.executor);
    co_return descriptor_.modelBuild;
}

Task<std::optional<std::string>> WhisperEngine::lastLoadFailure() {
    co_await hop(env_.executor);
    co_return lastLoadFailure_;
}

// whisper.cpp on Linux may have no Neural Engine placement: where the facility
// offers none there is no copy to specialise or swap to, so the background
// request, needsSpecialisation and the staging step leave it out.
bool WhisperEngine::hasNeuralEngine() const {
    return env_.facility->supports(platform::WhisperComputeUnits::cpuAndNeuralEngine);
}

// Asks the ledger on each call and caches nothing, so a stage recorded a moment ago counts in the
// next decision.
std::set<SpeechModelStage> WhisperEngine::preparedStages() const {
    if (!modelFolder_) return {};
    std::set<SpeechModelStage> stages = SpeechModelLedger::preparedStages(*modelFolder_, *env_.defaults);
    // A neural engine compile recorded on another set-up counts for nothing
    // where that placement does not exist.
    if (!hasNeuralEngine()) stages.erase(SpeechModelStage::neuralEngine);
    return stages;
}

// work_ keeps its value after the session task has ended, until finish or cancel clears it. Until
// then the plan is told that a transcription runs.
SpeechModelStaging::Step WhisperEngine::step(std::optional<SpeechModelStage> serving) const {
    SpeechModelStaging::Step next = SpeechModelStaging::plan(serving, preparedStages(), work_.has_value());
    if (next.is<SpeechModelStaging::Step::SpecialiseInTheBackground>() && !hasNeuralEngine())
        return SpeechModelStaging::Step::nothing();
    return next;
}

Task<SpeechEngineAvailability> WhisperEngine::availability() {
    co_await hop(env_.executor);
    if (!modelFolder_ || !WhisperModels::holdsModels(*modelFolder_)) co_return SpeechEngineAvailability::modelNotDownloaded();
    co_return SpeechEngineAvailability::available();
}

// Gives the cold default only when a folder is set and nothing is served, loading or prepared;
// otherwise it gives the fallback.
Task<SpeechModelPreparationPlan> WhisperEngine::preparationPlan() {
    co_await hop(env_.executor);
    if (!modelFolder_) co_return SpeechModelPreparationPlan::fallback;
    const std::optional<SpeechModelStage> serving = co_await slot_->serving();
    const bool loading = co_await slot_->isLoading();
    co_await hop(env_.executor);
    if (serving || loading || !preparedStages().empty()) co_return SpeechModelPreparationPlan::fallback;
    co_return SpeechModelPreparationPlan::coldDefault;
}

// Uses no engine state and takes its arguments by value, so they live in the coroutine's frame
// while the load waits. The box is handed on as the slot's general payload type and cast back by
// its users.
Task<SpeechModelSlot::LoadResult> WhisperEngine::loadBox(std::shared_ptr<platform::WhisperFacility> facility,
                                                         BlockingPool* blocking, std::filesystem::path folder,
                                                         SpeechModelStage stage) {
    auto box = co_await WhisperBox::make(std::move(facility), *blocking, std::move(folder), stage);
    if (!box) co_return tl::unexpected(box.error());
    co_return SpeechModelSlot::Payload(std::move(*box));
}

// Requires a model folder. The loader copies the facility pointer and the folder and does not hold
// the engine, so the slot can run it without keeping the engine alive; the pool is held by plain
// pointer and must outlive the load.
SpeechModelSlot::Loader WhisperEngine::boxLoader() const {
    auto facility = env_.facility;
    BlockingPool* blocking = &env_.blocking;
    std::filesystem::path folder = *modelFolder_;
    return [facility, blocking, folder](SpeechModelStage stage) { return loadBox(facility, blocking, folder, stage); };
}

// Loads a model if none is served, then carries out the follow-up step, and writes the session
// descriptor last. A compile is started without waiting for it, whereas a swap is awaited.
Task<tl::expected<void, SpeechEngineError>> WhisperEngine::prepare(std::string locale) {
    co_await hop(env_.executor);
    // Stored before the checks, so the new locale stays in force even when this call fails.
    configuration_.locale = locale;
    if (!modelFolder_) {
        log_.error("prepare: no model folder");
        co_return tl::unexpected(SpeechEngineError::modelUnavailable());
    }
    std::vector<std::string> compiledNames;
    for (SpeechModelStage stage : preparedStages()) compiledNames.emplace_back(caseName(stage));
    // Sorted by name so that the logged list does not depend on the order of the enumerators.
    std::sort(compiledNames.begin(), compiledNames.end());
    std::string compiled;
    for (const std::string& name : compiledNames) compiled += (compiled.empty() ? "" : ",") + name;
    log_.info("speech model phase=ledger compiled=%{public}s path=%{public}s osBuild=%{public}s", compiled,
              WhisperModels::folderFingerprint(*modelFolder_), SpeechModelLedger::osBuild());

    const std::optional<SpeechModelStage> serving = co_await slot_->serving();
    co_await hop(env_.executor);
    if (!serving) {
        // The neural engine is loaded directly only when its copy is recorded as prepared.
        // Otherwise graphics serves first, and the step below can start the compile in the
        // background.
        const SpeechModelStage stage =
            preparedStages().contains(SpeechModelStage::neuralEngine) ? SpeechModelStage::neuralEngine : SpeechModelStage::graphics;
        tl::expected<void, AnyError> loaded = co_await loadModel(stage);
        co_await hop(env_.executor);
        if (!loaded) {
            // Kept for lastLoadFailure until a later prepare gets through to its end.
            lastLoadFailure_ = loaded.error().description();
            log_.error("model load failed for %{public}s: %{public}s", variantName_, loaded.error().description());
            co_return tl::unexpected(describeSpeechError(loaded.error()));
        }
    } else {
        log_.notice("model already loaded, reusing it");
    }

    // Read again because the load above, or another task during the waits, may have changed what
    // is served.
    const std::optional<SpeechModelStage> now = co_await slot_->serving();
    co_await hop(env_.executor);
    const SpeechModelStaging::Step next = step(now);
    if (next.is<SpeechModelStaging::Step::SpecialiseInTheBackground>()) {
        beginSpecialisation();
    } else if (next.is<SpeechModelStaging::Step::ReleaseThenLoadTheNeuralEngine>()) {
        // Returns no error: when the swap fails it tries to bring graphics back, and prepare still
        // reports success.
        co_await swapToNeuralEngine();
        co_await hop(env_.executor);
    }

    std::vector<std::string> applied;
    // The number is that of the configured strings, not of tokens: three strings give
    // "promptTokens:3", however many of them fit in the prompt.
    if (const auto count = configuration_.contextualStringCount(); count > 0) applied.push_back(fmt::format("promptTokens:{}", count));
    descriptor_ = SpeechEngineSessionDescriptor{identifier_, identifier_ + "/" + variantName_, locale, applied};
    lastLoadFailure_.reset();
    co_return tl::expected<void, SpeechEngineError>{};
}

// Loads through the slot, then records the stage, publishes the plan and perhaps warms the model
// up. An error can come only from the load itself.
Task<tl::expected<void, AnyError>> WhisperEngine::loadModel(SpeechModelStage stage) {
    const MonotonicTime start = env_.uptime->now();
    SpeechModelSlot::Loader loader = boxLoader();
    SpeechModelSlot::LoadResult loaded = co_await slot_->load(stage, false, std::move(loader));
    co_await hop(env_.executor);
    if (!loaded) co_return tl::unexpected(loaded.error());
    // Recorded after a successful load and before publishPlan, because computePlan reads the
    // ledger and would otherwise work from the old entries.
    SpeechModelLedger::record(stage, *modelFolder_, *env_.defaults);
    co_await publishPlan(false);
    co_await hop(env_.executor);
    log_.notice("speech model phase=load stage=%{public}s variant=%{public}s seconds=%{public}s path=%{public}s",
                std::string(caseName(stage)), variantName_, secondsText(env_.uptime->now().duration(start)),
                WhisperModels::folderFingerprint(*modelFolder_));
    // The slot stores the general payload type; a payload of another kind gives null here and
    // skips the warm-up.
    auto box = std::dynamic_pointer_cast<WhisperBox>(*loaded);
    if (stage == SpeechModelStage::graphics && box && env_.warmsUp) {
        const MonotonicTime warmStart = env_.uptime->now();
        // Awaited, so prepare does not return while the warm-up is still on the pool.
        co_await warmUp(box);
        co_await hop(env_.executor);
        log_.notice("speech model phase=warm-up stage=graphics seconds=%{public}s",
                    secondsText(env_.uptime->now().duration(warmStart)));
    }
    co_return tl::expected<void, AnyError>{};
}

Task<void> WhisperEngine::warmUp(std::shared_ptr<WhisperBox> box) {
    struct Body {
        std::shared_ptr<platform::WhisperPipeline> pipeline;
        // The outcome is dropped on purpose: a failed warm-up does not turn a finished load into a
        // failure.
        void operator()(std::stop_token stop) const {
            (void)pipeline->transcribe(warmUpInput(), WhisperBox::warmUpOptions(), {}, stop);
        }
    };
    Body body{box->pipeline()};
    co_await runBlocking(env_.blocking, std::move(body));
}

void WhisperEngine::beginSpecialisation() {
    // A set handle stands for a compile in progress, so a second request starts no second one.
    // specialise clears it on success and on failure.
    if (specialisation_) return;
    log_.notice("speech model phase=specialisation-began variant=%{public}s estimate=%{public}s", variantName_,
                durationText(SpeechModelPreparationPlan::longColdEstimate));
    specialisation_ = spawn(env_.executor, specialisationTask(weak_from_this()));
}

// Takes a weak reference, so a task that has not begun does not keep the engine alive. Once
// locked, self holds the engine until the compile and the swap are over.
Task<void> WhisperEngine::specialisationTask(std::weak_ptr<WhisperEngine> weak) {
    std::shared_ptr<WhisperEngine> self = weak.lock();
    if (!self) co_return;
    co_await self->specialise();
}

// Returns when the work is over, unlike beginSpecialisation. It swaps at once if the copy is
// prepared and no task runs; otherwise it joins the running task or starts one.
Task<void> WhisperEngine::specialiseInBackground() {
    co_await hop(env_.executor);
    if (!modelFolder_ || !hasNeuralEngine()) co_return;
    if (!specialisation_ && preparedStages().contains(SpeechModelStage::neuralEngine)) {
        co_await swapToNeuralEngine();
        co_return;
    }
    if (!specialisation_) specialisation_ = spawn(env_.executor, specialisationTask(weak_from_this()));
    // A copy of the handle is joined because specialise resets specialisation_ before it finishes.
    // Since the swap runs inside that same task, the join covers it too.
    TaskHandle<void> running = *specialisation_;
    co_await running.join();
}

Task<tl::expected<void, AnyError>> WhisperEngine::compileNeuralEngineCopy(std::filesystem::path folder) {
    tl::expected<void, AnyError> built =
        co_await WhisperBox::compileNeuralEngineCopy(env_.facility, env_.blocking, std::move(folder));
    co_return built;
}

// Compiles the copy, records it, publishes the plan and then tries the swap. Needs a model folder,
// which its callers have checked or established through a served model.
Task<void> WhisperEngine::specialise() {
    co_await hop(env_.executor);
    const MonotonicTime start = env_.uptime->now();
    std::filesystem::path folder = *modelFolder_;
    tl::expected<void, AnyError> built = co_await compileNeuralEngineCopy(folder);
    co_await hop(env_.executor);
    if (!built) {
        log_.error("speech model phase=specialisation-failed variant=%{public}s reason=%{public}s", variantName_,
                   built.error().description());
        // Cleared so that a later request can try the compile again.
        specialisation_.reset();
        co_return;
    }
    // Must come before the swap, whose step looks for the neural engine among the prepared stages.
    SpeechModelLedger::record(SpeechModelStage::neuralEngine, *modelFolder_, *env_.defaults);
    log_.notice("speech model phase=specialisation stage=neuralEngine variant=%{public}s seconds=%{public}.*f",
                variantName_, 3, toSeconds(env_.uptime->now().duration(start)));
    co_await publishPlan(false);
    co_await hop(env_.executor);
    // Cleared before the swap because the handle guards the compile, which is done.
    specialisation_.reset();
    co_await swapToNeuralEngine();
}

// Can be called at any time: it asks step again and returns unless a swap is due, so a scheduled
// call that comes too early or too late does nothing.
Task<void> WhisperEngine::swapToNeuralEngine() {
    co_await hop(env_.executor);
    if (!modelFolder_) co_return;
    const std::optional<SpeechModelStage> serving = co_await slot_->serving();
    co_await hop(env_.executor);
    if (!step(serving).is<SpeechModelStaging::Step::ReleaseThenLoadTheNeuralEngine>()) co_return;
    const MonotonicTime start = env_.uptime->now();
    // The slot is asked again after the decision; if another task has put the neural engine in
    // place meanwhile, no second load follows.
    const std::optional<SpeechModelStage> now = co_await slot_->serving();
    co_await hop(env_.executor);
    if (now != SpeechModelStage::neuralEngine) {
        SpeechModelSlot::Loader loader = boxLoader();
        SpeechModelSlot::LoadResult loaded = co_await slot_->load(SpeechModelStage::neuralEngine, true, std::move(loader));
        co_await hop(env_.executor);
        if (!loaded) {
            log_.error("speech model phase=swap-failed reason=%{public}s", loaded.error().description());
            // The first loader was moved into the slot, so the return to graphics needs a new one.
            // Its result is dropped; if it fails as well, the next prepare that finds nothing
            // served loads again.
            SpeechModelSlot::Loader fallback = boxLoader();
            SpeechModelSlot::LoadResult back = co_await slot_->load(SpeechModelStage::graphics, false, std::move(fallback));
            (void)back;
            co_return;
        }
    }
    log_.notice("speech model phase=swap stage=neuralEngine variant=%{public}s seconds=%{public}.*f", variantName_, 3,
                toSeconds(env_.uptime->now().duration(start)));
}

// Detached, so finish and cancel return without waiting for a model to load.
void WhisperEngine::scheduleSwap() {
    if (!modelFolder_) return;
    spawnDetached(env_.executor, swapTask(weak_from_this()));
}

Task<void> WhisperEngine::swapTask(std::weak_ptr<WhisperEngine> weak) {
    std::shared_ptr<WhisperEngine> self = weak.lock();
    if (!self) co_return;
    co_await self->swapToNeuralEngine();
}

// A prepared neural engine copy decides the plan even while graphics still serves: serving
// graphics with both stages prepared gives neuralEngine. The plan says where serving is heading,
// and servingStage says what serves now.
SpeechServingPlan WhisperEngine::computePlan(std::optional<SpeechModelStage> serving) const {
    if (!modelFolder_) return SpeechServingPlan::unknown;
    if (serving == SpeechModelStage::neuralEngine || preparedStages().contains(SpeechModelStage::neuralEngine))
        return SpeechServingPlan::neuralEngine;
    return SpeechServingPlan::graphics;
}

Task<SpeechServingPlan> WhisperEngine::servingPlan() {
    co_await hop(env_.executor);
    const std::optional<SpeechModelStage> serving = co_await slot_->serving();
    co_await hop(env_.executor);
    co_return computePlan(serving);
}

// Needs no hop, since it touches no engine state besides the slot.
Task<std::optional<SpeechModelStage>> WhisperEngine::servingStage() {
    const std::optional<SpeechModelStage> serving = co_await slot_->serving();
    co_return serving;
}

// Keeps one observer; a later call replaces the earlier one.
Task<void> WhisperEngine::observeServingPlan(ServingPlanObserver observer) {
    co_await hop(env_.executor);
    planObserver_ = std::move(observer);
    std::weak_ptr<WhisperEngine> weak = weak_from_this();
    Executor* executor = &env_.executor;
    // The slot belongs to the engine, so a strong reference here would form a cycle and neither
    // would be freed. The work is spawned on the engine's executor because the slot's callback
    // need not run there.
    SpeechModelSlot::ServingObserver onServing = [weak, executor](std::optional<SpeechModelStage>) {
        if (weak.expired()) return;
        spawnDetached(*executor, publishTask(weak));
    };
    co_await slot_->setServingObserver(std::move(onServing));
    // Forced, so a new observer hears the current plan even when it equals the last one published.
    co_await publishPlan(true);
}

Task<void> WhisperEngine::publishTask(std::weak_ptr<WhisperEngine> weak) {
    // Locked again because the engine can go away between the callback's check and this task's
    // start.
    std::shared_ptr<WhisperEngine> self = weak.lock();
    if (!self) co_return;
    co_await self->publishPlan(false);
}

// Several events can lead here for a single change, such as a load and the slot's own notice, so
// an unchanged plan is dropped unless force is set. The observer is called on the engine's
// executor.
Task<void> WhisperEngine::publishPlan(bool force) {
    co_await hop(env_.executor);
    const std::optional<SpeechModelStage> serving = co_await slot_->serving();
    co_await hop(env_.executor);
    const SpeechServingPlan plan = computePlan(serving);
    if (!force && lastPublishedPlan_ == plan) co_return;
    lastPublishedPlan_ = plan;
    log_.info("speech model phase=plan plan=%{public}s", std::string(caseName(plan)));
    if (planObserver_) planObserver_(plan);
}

// True only while graphics serves and no neural engine copy is recorded; with nothing served it is
// false, even if no copy exists.
Task<bool> WhisperEngine::needsSpecialisation() {
    co_await hop(env_.executor);
    if (!modelFolder_ || !hasNeuralEngine()) co_return false;
    const std::optional<SpeechModelStage> serving = co_await slot_->serving();
    co_await hop(env_.executor);
    co_return serving == SpeechModelStage::graphics && !preparedStages().contains(SpeechModelStage::neuralEngine);
}

// Turning it on matters for the next session, as the loop is made when a session begins. Turning
// it off drops the engine's reference, while a running session keeps its own and stops the loop
// itself.
Task<void> WhisperEngine::setShowsWordsWhileSpeaking(bool isOn) {
    co_await hop(env_.executor);
    showsWordsWhileSpeaking_ = isOn;
    if (!isOn) preview_.reset();
}

std::shared_ptr<LiveTextPreviewLoop> WhisperEngine::makePreviewLoop(std::shared_ptr<WhisperBox> box, const std::string& language,
                                                                    LiveTextPreviewLoop::Emit emit) {
    if (!showsWordsWhileSpeaking_) {
        preview_.reset();
        return nullptr;
    }
    const WhisperDecodingSettings settings = decoding_;
    // Captures the box, so the pipeline lives as long as the loop, and copies of the language and
    // settings, so later changes do not reach a running preview.
    auto decode = [box, language, settings](std::vector<float> window) {
        return box->previewDecode(std::move(window), language, settings);
    };
    // Kept in preview_ as well as returned, so that cancel can stop the loop from outside the
    // session.
    preview_ = LiveTextPreviewLoop::make(env_.previewExecutor, LiveTextPreview::timing, 16000.0, LiveTextPreview::windowSeconds,
                                         env_.previewReading, std::move(decode), std::move(emit));
    return preview_;
}

// Requires a served model. It returns the stream as soon as the session is spawned, so later
// failures show up as a stream that ends without final segments, not as an error from here.
Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>> WhisperEngine::start(AsyncStream<AudioChunk> audio) {
    co_await hop(env_.executor);
    SpeechModelSlot::Payload payload = co_await slot_->currentPayload();
    co_await hop(env_.executor);
    auto box = std::dynamic_pointer_cast<WhisperBox>(payload);
    if (!box) {
        log_.error("transcribe called before the model was loaded");
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    // "en_US" becomes "en"; a locale shorter than two characters is passed on as it is.
    const std::string language = configuration_.locale.substr(0, std::min<std::size_t>(2, configuration_.locale.size()));
    // Unbounded, so a slow reader loses no segment.
    auto parts = AsyncStream<TranscriptSegment>::make(StreamBuffering::unbounded());
    // A session still running is released, not cancelled: it ends on its own
    // chunk stream and writes only to its own update stream.
    work_ = spawn(env_.executor, sessionTask(shared_from_this(), box, language, parts.continuation, std::move(audio),
                                             configuration_.allContextualStrings(), decoding_));
    co_return std::move(parts.stream);
}

// Collects the audio until its stream ends, offering previews on the way, then decodes the whole
// buffer once. Holding self keeps the engine alive for the session, and each way out after the
// loop finishes the update stream.
Task<WhisperDecode> WhisperEngine::sessionTask(std::shared_ptr<WhisperEngine> self, std::shared_ptr<WhisperBox> box,
                                               std::string language, AsyncStream<TranscriptSegment>::Continuation continuation,
                                               AsyncStream<AudioChunk> audio, std::vector<std::string> strings,
                                               WhisperDecodingSettings settings) {
    co_await hop(self->env_.executor);
    std::vector<float> buffer;
    AudioResampler resampler(preferredFormat());
    // Preview text and decode progress both go out through this as non-final segments without a
    // time range; the final ones are yielded after the decode.
    const auto emit = [continuation](std::string text) { continuation.yield(TranscriptSegment{std::move(text), false, std::nullopt}); };
    std::shared_ptr<LiveTextPreviewLoop> preview = self->makePreviewLoop(box, language, emit);
    while (true) {
        std::optional<AudioChunk> chunk = co_await audio.next();
        co_await hop(self->env_.executor);
        if (!chunk) break;
        std::vector<float> samples;
        if (chunk->sampleRate == 16000.0) {
            samples = std::move(chunk->samples);
        } else {
            auto converted = resampler.convert(chunk->samples, chunk->sampleRate);
            // A chunk that cannot be converted is left out and the session goes on with the next.
            if (!converted) continue;
            samples = AudioFormatBridge::monoSamples(*converted);
        }
        // Limits samples to the range -1 to 1, so 1.3 is stored as 1.0.
        for (float s : samples) buffer.push_back(std::clamp(s, -1.0f, 1.0f));
        if (preview) {
            // The loop is given the whole recording so far, not just the newest chunk.
            co_await preview->tick(buffer);
            co_await hop(self->env_.executor);
        }
    }
    // Stopped ahead of the final decode, which uses the same box.
    if (preview) {
        co_await preview->stop();
        co_await hop(self->env_.executor);
    }
    if (buffer.empty()) {
        continuation.finish();
        co_return WhisperDecode{};
    }
    // Read before the buffer is moved into the decode, as the log lines below still need the
    // count.
    const std::size_t sampleCount = buffer.size();
    const Instant start = self->env_.clock.now();
    WhisperBox::Progress progress = emit;
    tl::expected<WhisperDecode, AnyError> decoded =
        co_await box->decode(std::move(buffer), std::move(strings), language, settings, std::move(progress));
    co_await hop(self->env_.executor);
    const std::string took = durationText(self->env_.clock.now().duration(start));
    if (!decoded) {
        self->log_.notice("decoded %{public}f s of audio in %{public}s", double(sampleCount) / 16000.0, took);
        self->log_.error("transcription failed: %{public}s", decoded.error().description());
        // A failed decode ends the stream and returns an empty value, so finish builds its result
        // from no segments and returns no error.
        continuation.finish();
        co_return WhisperDecode{};
    }
    for (const auto& segment : decoded->segments) continuation.yield(segment);
    continuation.finish();
    self->log_.notice("decoded %{public}f s of audio in %{public}s", double(sampleCount) / 16000.0, took);
    co_return std::move(*decoded);
}

// Waits for the session task, which ends only after its audio stream has, so the caller must end
// the audio or this keeps waiting.
Task<tl::expected<TranscriptResult, SpeechEngineError>> WhisperEngine::finish() {
    co_await hop(env_.executor);
    if (!work_) {
        log_.error("finalise called with no transcription in flight");
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    TaskHandle<WhisperDecode> task = *work_;
    WhisperDecode decode = co_await task.value();
    co_await hop(env_.executor);
    // A session started while this one was awaited would otherwise lose its result.
    if (work_ && *work_ == task) work_.reset();
    // Follows the reset of work_, because a swap held back during the recording becomes possible
    // once no session is held.
    scheduleSwap();
    co_return TranscriptResult{joinSegmentTexts(decode.segments), speechDuration(decode.segments), decode.noSpeechProbability};
}

Task<void> WhisperEngine::cancel() {
    co_await hop(env_.executor);
    co_await cancelOnActor();
}

// Stops the preview, then cancels the session and waits for its end, so no work of that session is
// left when it returns. With nothing running it still schedules the swap.
Task<void> WhisperEngine::cancelOnActor() {
    if (preview_) {
        // A local reference keeps the loop alive during the wait, while another task may reset or
        // replace preview_.
        std::shared_ptr<LiveTextPreviewLoop> loop = preview_;
        co_await loop->stop();
        co_await hop(env_.executor);
    }
    preview_.reset();
    if (work_) {
        TaskHandle<WhisperDecode> task = *work_;
        task.cancel();
        // Joins without taking the value, since a cancelled session's result is not wanted.
        co_await task.join();
        co_await hop(env_.executor);
        // Another start may have stored a new session during the wait; comparing handles leaves
        // that one in place.
        if (work_ && *work_ == task) work_.reset();
    }
    scheduleSwap();
}

} // namespace quillotte
