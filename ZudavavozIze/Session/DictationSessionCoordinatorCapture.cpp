/*
 * Runs the recording part of a dictation, from clearing what the last session left behind to
 * previewing words while the user speaks. beginCapture sets up the active session and spawns one
 * coroutine, which readies the personalization, the audio capture and the speech engine in turn
 * and then follows the transcript updates. A second coroutine feeds sound levels to the waveform
 * in the meantime. Both hold only a weak reference while they wait for the next item or step, so
 * neither keeps the coordinator alive, and the main one hands its session number to isCapturing
 * before it touches session state.
 */
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include "DictationCore/Apps/AppCatalog.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Speech/PreviewingSpeechEngine.h"
#include "DictationCore/Text/Cues/DictationCues.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

namespace {

// Recognisers may give a later result its own leading space.
std::string joinedWithSpace(const std::string& a, const std::string& b) {
    // An empty side brings no space with it, so the first words of a session don't start with a
    // blank.
    if (a.empty()) return b;
    if (b.empty()) return a;
    // One space on either side is enough: "hello" and " world" join unchanged, while "hello" and
    // "world" get a space between them.
    if (a.back() == ' ' || b.front() == ' ') return a + b;
    return a + " " + b;
}

} // namespace

// What a failed stage reports; the transcription stage uses it too.
SessionError sessionErrorOf(const SpeechEngineError& error) {
    if (const auto* failed = error.getIf<SpeechEngineError::Failed>()) return SessionError::speechEngineFailed(failed->code);
    if (error.is<SpeechEngineError::PermissionDenied>()) return SessionError::microphonePermissionDenied();
    // An unsupported format has no code of its own, so a fixed one is reported in the place where
    // Failed carries the engine's code.
    if (error.is<SpeechEngineError::AudioFormatUnsupported>()) return SessionError::speechEngineFailed("audioFormat");
    if (error.is<SpeechEngineError::Cancelled>()) return SessionError::cancelled();
    // Whatever matches none of the cases above is reported as an unavailable engine.
    return SessionError::speechEngineUnavailable();
}

SessionError sessionErrorOf(const AudioCaptureFailure& failure) {
    if (failure.is<AudioCaptureFailure::PermissionDenied>()) return SessionError::microphonePermissionDenied();
    return SessionError::microphoneUnavailable();
}

// Must run to the end before the coroutine's results matter: the active session and its number are
// in place first, then the coroutine starts with copies of the bundle identifier and that number.
// An unknown frontmost app becomes an empty identifier.
void DictationSessionCoordinator::beginCapture() {
    log_.info("capture begins");
    const std::string bundleIdentifier = frontmostBundleIdentifier().value_or(std::string());
    ++sessionNumber_;
    caretContextAhead_.reset();
    heardSoFar_.clear();
    ActiveSession session;
    session.startedAt = continuousClock_->now();
    session.bundleIdentifier = bundleIdentifier;
    session.isLocked = isLocked_.get();
    active_.set(std::move(session));
    waveform_.mutate([](WaveformSampleBuffer& w) { w.reset(); });
    if (progressHint_.get() != PillProgressHint::onTime) progressHint_.set(PillProgressHint::onTime);
    setListIsOpen(false);
    if (unknownEmojiNameCount_.get() != 0) unknownEmojiNameCount_.set(0);
    sounds_->play(SoundCue::start);
    sessionSignpost_ = signposts_.beginInterval("session");
    headSignpost_ = signposts_.beginInterval("head");
    // The previous capture is cancelled before its handle is replaced; after that there would be
    // no handle left here to cancel it with.
    captureTask_.cancel();
    captureTask_.set(spawn(main_, runCapture(weak_from_this(), bundleIdentifier, sessionNumber_)));
}

// Each long wait follows the same pattern: copy what is needed out of self, drop self, wait, then
// lock again and check for cancellation. Keeping self across a wait would keep the coordinator
// alive for as long as the recogniser or microphone takes.
Task<void> DictationSessionCoordinator::runCapture(Weak weak, std::string bundleIdentifier, std::uint64_t session) {
    auto self = weak.lock();
    if (!self) co_return;

    // 1. Personalization and the writing kind.
    std::shared_ptr<PersonalizationReading> personalization = self->personalization_;
    // Both settings are read while self is still held, because the waits below run without it.
    const bool appAware = self->settings_.appAwareTone.get();
    const AppCategory defaultTone = self->settings_.defaultToneProfile.get();
    self.reset();
    std::optional<PersonalizationSnapshot> snapshot;
    AppCategory category = defaultTone;
    if (personalization) {
        PersonalizationSnapshot read = co_await personalization->snapshot();
        bool blocks = co_await personalization->blocksInsertion(bundleIdentifier);
        // The per-app answer is stored in the snapshot, where handleStandaloneCommand later reads
        // it from the active session.
        read.blocksInsertion = blocks;
        snapshot = std::move(read);
        if (appAware) {
            AppCategory kind = co_await personalization->appCategory(bundleIdentifier);
            category = kind;
        }
    } else if (appAware) {
        // With no personalization reader the built-in catalog decides the category. With app-aware
        // tone off, the default tone chosen above stays.
        category = AppCatalog::category(bundleIdentifier);
    }
    self = weak.lock();
    if (!self || isCancelled()) co_return;
    if (self->isCapturing(session)) {
        self->updateActive([&](ActiveSession& s) {
            if (snapshot) s.personalization = *snapshot;
            s.appCategory = category;
        });
        self->readCaretContextAhead(session);
    }

    // 2, 3. Prepare and start the capture.
    std::shared_ptr<AudioCapturing> capture = self->capture_;
    // The task is created while self is held and awaited after self is dropped, so a slow
    // preparation doesn't extend the coordinator's life.
    Task<tl::expected<void, AudioCaptureFailure>> preparing = self->prepareCapture();
    self.reset();
    tl::expected<void, AudioCaptureFailure> prepared = co_await std::move(preparing);
    self = weak.lock();
    if (!self || isCancelled() || !self->isCapturing(session)) co_return;
    if (!prepared) {
        self->failSession(sessionErrorOf(prepared.error()));
        co_return;
    }
    self.reset();
    tl::expected<CapturedSession, AudioCaptureFailure> started = co_await capture->startSession();
    self = weak.lock();
    if (!self || isCancelled() || !self->isCapturing(session)) co_return;
    if (!started) {
        self->failSession(sessionErrorOf(started.error()));
        co_return;
    }

    // 4. The levels feed the waveform.
    TaskHandle<void> levelTask = spawn(self->main_, levelLoop(weak, started->levels));

    // 5, 6. The speech model.
    std::shared_ptr<SpeechEngine> engine = self->speechEngine_;
    std::shared_ptr<PillPresenting> pill = self->pill_;
    const bool showsWords = self->settings_.showsWordsWhileSpeaking.get();
    self.reset();
    SpeechModelPreparationPlan plan = co_await engine->preparationPlan();
    // The capture has already started at this point, so speech during a slow model load is
    // recorded and handed to the engine by relayStream further down.
    if (plan.kind == SpeechModelPreparationKind::cold) {
        pill->setPreparing(true);
        pill->announce("Preparing the speech model. Keep speaking, your words are being recorded.",
                       PillAnnouncementPriority::medium);
    }
    tl::expected<void, SpeechEngineError> ready = co_await engine->prepare("en_US");
    // Comes before the checks so that the pill leaves its preparing state even when the session
    // has ended or preparation failed.
    pill->setPreparing(false);
    self = weak.lock();
    if (!self || isCancelled() || !self->isCapturing(session)) {
        levelTask.cancel();
        co_return;
    }
    if (!ready) {
        levelTask.cancel();
        self->failSession(sessionErrorOf(ready.error()));
        co_return;
    }
    self.reset();

    // 7, 8. Preview setting and the model build.
    if (auto previewing = std::dynamic_pointer_cast<PreviewingSpeechEngine>(engine)) {
        co_await previewing->setShowsWordsWhileSpeaking(showsWords);
    }
    std::string build = co_await engine->modelBuild();
    self = weak.lock();
    if (!self || isCancelled()) {
        levelTask.cancel();
        co_return;
    }
    if (self->isCapturing(session)) self->updateActive([&build](ActiveSession& s) { s.speechModelBuild = build; });
    self.reset();

    // 9. Relay the audio into the engine.
    tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError> relayed = co_await engine->relayStream(started->audio);
    self = weak.lock();
    if (!self || isCancelled() || !self->isCapturing(session)) {
        levelTask.cancel();
        co_return;
    }
    if (!relayed) {
        levelTask.cancel();
        self->failSession(sessionErrorOf(relayed.error()));
        co_return;
    }
    self.reset();

    // 10. The live preview.
    AsyncStream<TranscriptUpdate> updates = std::move(*relayed);
    // Holds the final text only. With "send it" committed, a volatile "to" shows "send it to"; a
    // volatile "tomorrow" then shows "send it tomorrow", since it replaces the earlier guess. Once
    // "tomorrow" arrives as final, it is added to the committed text.
    std::string committed;
    while (true) {
        std::optional<TranscriptUpdate> update = co_await updates.next();
        if (!update) break;
        self = weak.lock();
        if (!self || isCancelled()) break;
        std::string shown;
        if (update->isVolatile) {
            shown = joinedWithSpace(committed, update->text);
        } else {
            committed = joinedWithSpace(committed, update->text);
            shown = committed;
        }
        // Final text is still gathered after the session stops capturing, but the preview and
        // heardSoFar_ are left alone from then on.
        if (self->isCapturing(session)) {
            self->heardSoFar_ = shown;
            // The cues are worked out afresh from the whole text on each update, and only the list
            // state is used; the preview shows the words without the cues applied.
            self->setListIsOpen(DictationCues::apply(shown).listIsOpen);
            self->setPreview(shown, true);
        }
        self.reset();
    }
    levelTask.cancel();
}

// Ends when the level stream ends or the coordinator is gone. Each level is pushed into a copy of
// the buffer, which is then set as a whole new value.
Task<void> DictationSessionCoordinator::levelLoop(Weak weak, AsyncStream<AudioLevel> levels) {
    while (true) {
        std::optional<AudioLevel> level = co_await levels.next();
        if (!level) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        const double value = level->value;
        WaveformSampleBuffer waveform = self->waveform_.get();
        waveform.push(value);
        self->waveform_.set(std::move(waveform));
    }
}

} // namespace quillotte
