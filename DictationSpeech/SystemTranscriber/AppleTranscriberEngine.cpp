/*
 * Runs a dictation session on the platform recogniser, in one of two flavours that kind_ selects.
 * A session goes through prepare(), start() and finish(): prepare() loads a runner, start() spawns
 * a task that pumps audio into it, and finish() waits for that task before asking for the final
 * text. State lives on env_.executor, so methods hop there first and again after awaiting a
 * runner, before they touch members. Since other calls can run during those awaits, runners are
 * held in local shared pointers and overlapping prepares are told apart by a generation number.
 */
#include "DictationSpeech/SystemTranscriber/AppleTranscriberEngine.h"

#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "DictationSpeech/Transcription/TranscriptFinishing.h"

namespace quillotte {

// A null system is tolerated here and simply means no punctuation; availability() and prepare()
// need it set.
AppleTranscriberEngine::AppleTranscriberEngine(Environment environment, Kind kind)
    : env_(std::move(environment)), kind_(kind),
      identifier_(kind == Kind::speechTranscriber ? SpeechTranscriberEngine::engineIdentifier
                                                  : DictationTranscriberEngine::engineIdentifier),
      moduleName_(kind == Kind::speechTranscriber ? "SpeechTranscriber" : "DictationTranscriber"),
      capabilities_(kind == Kind::speechTranscriber ? SpeechCapabilities::speechTranscriber
                                                    : SpeechCapabilities::dictationTranscriber),
      log_(kind == Kind::speechTranscriber ? "SpeechTranscriber" : "DictationTranscriber") {
    // The transcript has marks only when the recogniser behind writes them:
    // claiming punctuation from one that writes none would be untrue.
    capabilities_.emitsPunctuation = capabilities_.emitsPunctuation && env_.system && env_.system->writesPunctuation();
    // Placeholders, so that availability() has a locale to check and sessionDescriptor() has an
    // answer before the first prepare().
    configuration_.locale = "en_US";
    descriptor_ = SpeechEngineSessionDescriptor{identifier_, "not prepared", "en_US", {}};
}

Task<SpeechEngineAvailability> AppleTranscriberEngine::availability() {
    co_await hop(env_.executor);
    // The recogniser here has no system-wide "is available" switch: a missing
    // or damaged model file is what makes it unavailable, and both engines
    // say which ("not downloaded" would be untrue of a damaged model, and a
    // text about "this Mac" of any).
    if (auto reason = env_.system->unavailabilityReason()) co_return SpeechEngineAvailability::unavailable(*reason);
    // The installed list is compared with the resolved locale, not the requested one, as the two
    // may be spelled differently.
    auto supported = env_.system->supportedLocale(configuration_.locale);
    if (!supported) co_return SpeechEngineAvailability::localeNotSupported();
    for (const auto& installed : env_.system->installedLocales())
        if (installed == *supported) co_return SpeechEngineAvailability::available();
    co_return SpeechEngineAvailability::modelNotDownloaded();
}

// Builds the recogniser setup and, alongside it, the option names that prepare() puts in the
// session descriptor and log. Both must change together, or the descriptor would misreport what
// the session ran with.
AppleTranscriberEngine::Resolved AppleTranscriberEngine::resolveOptions(const SpeechEngineConfiguration& c,
                                                                       const std::string& locale) const {
    Resolved r;
    r.setup.locale = locale;
    r.setup.volatileResults = true;
    if (env_.microphone) r.setup.microphone = env_.microphone();
    if (kind_ == Kind::speechTranscriber) {
        r.names = {"volatileResults", "audioTimeRange"};
        return r;
    }
    r.names.push_back(std::string("preset:") + (c.preset == SpeechEnginePreset::shortDictation ? "shortDictation" : "longDictation"));
    r.names.insert(r.names.end(), {"punctuation", "volatileResults", "audioTimeRange"});
    if (c.atypicalSpeech) r.names.push_back("atypicalSpeech");
    if (c.customLanguageModel) {
        r.setup.customLanguage = platform::CustomLanguageModelFiles{
            c.customLanguageModel->compiledModelURL, c.customLanguageModel->compiledVocabularyURL,
            c.customLanguageModel->weight};
        r.names.push_back("customizedLanguage");
    }
    // Only the number is named, not the strings: three of them give "contextualStrings:3". The
    // strings themselves reach the runner through its prepare().
    if (const auto n = c.contextualStringCount(); n > 0) r.names.push_back("contextualStrings:" + std::to_string(n));
    return r;
}

// Only stores the settings. They are resolved in prepare(), so a runner that is already loaded
// keeps the options it was made with.
Task<void> AppleTranscriberEngine::configure(SpeechEngineConfiguration configuration) {
    co_await hop(env_.executor);
    configuration_ = std::move(configuration);
    if (kind_ == Kind::speechTranscriber) {
        if (!configuration_.contextualStrings.empty())
            log_.notice("contextual strings ignored: SpeechTranscriber has no hook for them");
        if (configuration_.atypicalSpeech) log_.notice("atypical speech hint ignored: SpeechTranscriber takes no content hints");
        if (configuration_.customLanguageModel) log_.notice("custom language model ignored: SpeechTranscriber takes none");
    } else if (configuration_.exceedsContextualStringCap()) {
        log_.notice("%{public}ld contextual strings, advisory cap %{public}ld. Sending all of them.",
                    long(configuration_.contextualStringCount()), long(SpeechEngineConfiguration::contextualStringCap));
    }
}

Task<SpeechEngineSessionDescriptor> AppleTranscriberEngine::sessionDescriptor() {
    co_await hop(env_.executor);
    co_return descriptor_;
}

// Reads "not prepared" until a prepare() succeeds; finish() and cancel() leave the last value in
// place.
Task<std::string> AppleTranscriberEngine::modelBuild() {
    co_await hop(env_.executor);
    co_return descriptor_.modelBuild;
}

// Needs no hop because it reads no state.
Task<SpeechServingPlan> AppleTranscriberEngine::servingPlan() { co_return SpeechServingPlan::apple; }

Task<std::optional<platform::AudioFormat>> AppleTranscriberEngine::preferredFormat() {
    co_await hop(env_.executor);
    co_return analyzerFormat_;
}

// Ends any current session, then loads a new runner and publishes it only if the load succeeded
// and no later prepare() has begun. An unsupported locale is reported after the old session has
// already been cancelled.
Task<tl::expected<void, SpeechEngineError>> AppleTranscriberEngine::prepare(std::string locale) {
    co_await hop(env_.executor);
    // Numbers this call before the awaits below. If call 1 is still loading when call 2 arrives,
    // the counter is 2 when call 1 resumes, and the mismatch tells it to withdraw.
    const std::uint64_t generation = ++prepareGeneration_;
    configuration_.locale = locale;
    co_await cancelOnActor();
    auto supported = env_.system->supportedLocale(locale);
    if (!supported) co_return tl::unexpected(SpeechEngineError::localeNotSupported());
    Resolved options = resolveOptions(configuration_, *supported);
    const platform::AudioFormat format = env_.system->analyzerFormat();
    auto runner = AppleTranscriptionRunner::make({env_.executor, env_.blocking, env_.system}, options.setup, format, log_);
    std::vector<std::string> contextual;
    // The other kind has no use for these, so its runner gets an empty list.
    if (kind_ == Kind::dictationTranscriber) contextual = configuration_.allContextualStrings();
    auto prepared = co_await runner->prepare(std::move(contextual));
    co_await hop(env_.executor);
    // Checked before the load result, so an overtaken call reports success even if its own load
    // failed; the outcome that matters is the later call's.
    if (generation != prepareGeneration_) {
        // A later prepare has taken over, and a session may already run on
        // its runner: replacing that runner would cut the session off and
        // lose its words, so this one's recogniser is dropped.
        co_await runner->cancel();
        co_await hop(env_.executor);
        co_return tl::expected<void, SpeechEngineError>{};
    }
    if (!prepared) {
        // The recogniser's model is a file here, which can be missing or
        // damaged; its "would not load" is the well-known failure code.
        if (prepared.error().domain() == "quillotte.Recognizer" && prepared.error().code() == 1)
            co_return tl::unexpected(SpeechEngineError::failed(std::string(SpeechEngineFailureCode::modelWouldNotLoad)));
        co_return tl::unexpected(describeSpeechError(prepared.error()));
    }
    // Reached only by the newest successful prepare(). After a failed one runner_ stays empty, as
    // cancelOnActor() cleared it, and start() answers notPrepared.
    runner_ = runner;
    analyzerFormat_ = format;
    const long installed = long(env_.system->installedLocales().size());
    descriptor_ = SpeechEngineSessionDescriptor{
        identifier_, appleModelBuild(moduleName_, *supported, env_.system->recognizerBuild(), installed), *supported,
        options.names};
    if (kind_ == Kind::speechTranscriber) {
        log_.notice("prepared, format %{public}s", AudioFormatBridge::describe(format));
    } else {
        std::string joined;
        for (const auto& n : options.names) joined += (joined.empty() ? "" : " ") + n;
        log_.notice("prepared, format %{public}s, options %{public}s", AudioFormatBridge::describe(format), joined);
    }
    co_return tl::expected<void, SpeechEngineError>{};
}

Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>> AppleTranscriberEngine::start(
    AsyncStream<AudioChunk> audio) {
    co_await hop(env_.executor);
    if (!runner_) co_return tl::unexpected(SpeechEngineError::notPrepared());
    std::shared_ptr<AppleTranscriptionRunner> runner = runner_;
    auto started = co_await runner->start();
    co_await hop(env_.executor);
    if (!started) co_return tl::unexpected(describeSpeechError(started.error()));
    // Spawned only once the runner has started, so no chunk reaches it earlier. The loop runs on
    // the default pool and uses no members, which spares it the hops.
    feedTask_ = spawn(defaultPool(), feedLoop(std::move(audio), runner));
    co_return std::move(*started);
}

// Feeds one chunk at a time, awaiting each, so audio arrives in order. The end of the stream
// becomes endInput(), which therefore follows the last chunk.
Task<void> AppleTranscriberEngine::feedLoop(AsyncStream<AudioChunk> audio, std::shared_ptr<AppleTranscriptionRunner> runner) {
    while (true) {
        std::optional<AudioChunk> chunk = co_await audio.next();
        if (!chunk) break;
        co_await runner->feed(std::move(*chunk));
    }
    co_await runner->endInput();
}

// The audio stream has to end before this can complete, because the feed task loops until it does.
Task<tl::expected<TranscriptResult, SpeechEngineError>> AppleTranscriberEngine::finish() {
    co_await hop(env_.executor);
    if (!runner_) co_return tl::unexpected(SpeechEngineError::notPrepared());
    if (feedTask_) {
        // Works on a copy of the handle, as cancel() may reset feedTask_ while this waits. Joining
        // first makes sure that the last chunks and endInput() have gone in before the runner is
        // asked to finish.
        TaskHandle<void> feed = *feedTask_;
        co_await feed.join();
        co_await hop(env_.executor);
        feedTask_.reset();
    }
    std::shared_ptr<AppleTranscriptionRunner> runner = runner_;
    auto finals = co_await runner->finish();
    co_await hop(env_.executor);
    // A runner serves one session. It is released on failure too, so another start() needs a new
    // prepare().
    runner_.reset();
    if (!finals) co_return tl::unexpected(describeSpeechError(finals.error()));
    co_return TranscriptResult{joinSegmentTexts(*finals), speechDuration(*finals), std::nullopt};
}

Task<void> AppleTranscriberEngine::cancel() {
    co_await hop(env_.executor);
    co_await cancelOnActor();
}

// Shared by cancel() and prepare(); the caller must already be on env_.executor. The feed task is
// told to stop but not awaited. Without a task or runner this does nothing, so repeated calls are
// harmless.
Task<void> AppleTranscriberEngine::cancelOnActor() {
    if (feedTask_) feedTask_->cancel();
    feedTask_.reset();
    if (runner_) {
        std::shared_ptr<AppleTranscriptionRunner> runner = runner_;
        // Cleared before the await, so a call that comes in meanwhile finds no runner and cannot
        // start or cancel this one again.
        runner_.reset();
        co_await runner->cancel();
        // Returns to the executor because prepare() goes on to read members right after this.
        co_await hop(env_.executor);
    }
}

} // namespace quillotte
