#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Preview/LiveTextPreview.h"
#include "DictationCore/Session/SessionReducer.h"
#include "DictationCore/Text/Trimming.h"
#include "Platform/Language/RuleNameTagger.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <chrono>

namespace quillotte {

namespace {
// How long a delivered dictation stays in the pill before it goes.
constexpr Duration dismissDelay = milliseconds(1200);
} // namespace

std::shared_ptr<DictationSessionCoordinator> DictationSessionCoordinator::make(Dependencies dependencies) {
    MainExecutor* main = dependencies.main;
    return std::shared_ptr<DictationSessionCoordinator>(
        new DictationSessionCoordinator(std::move(dependencies)), [main](DictationSessionCoordinator* object) {
            if (main->isCurrent()) {
                delete object;
            } else {
                main->post([object] { delete object; });
            }
        });
}

DictationSessionCoordinator::DictationSessionCoordinator(Dependencies d)
    : main_(*d.main), background_(d.background ? *d.background : static_cast<Executor&>(*d.main)),
      continuousClock_(d.continuousClock), uptimeClock_(d.uptimeClock), wallClock_(d.wallClock), settings_(*d.settings),
      speechEngine_(std::move(d.speechEngine)), cleanupEngine_(std::move(d.cleanupEngine)),
      capture_(std::move(d.capture)), inserters_(std::move(d.inserters)), history_(std::move(d.history), background_),
      personalization_(std::move(d.personalization)), pill_(std::move(d.pill)),
      spokenWords_(SpokenDictionaryWords::make(main_, personalization_, pill_)), sounds_(std::move(d.sounds)),
      frontmost_(std::move(d.frontmost)), hotkeyMonitor_(std::move(d.hotkeyMonitor)), ducker_(std::move(d.ducker)),
      caretContext_(d.caretContext ? std::move(d.caretContext) : std::make_shared<NoCaretContext>()),
      nameTagger_(d.nameTagger ? std::move(d.nameTagger) : std::make_shared<platform::RuleNameTagger>()),
      knownWords_(std::move(d.knownWords)), desktop_(std::move(d.desktop)), host_(std::move(d.host)) {}

void DictationSessionCoordinator::addObserver(std::shared_ptr<SessionObserver> observer) {
    if (observer) observers_.push_back(std::move(observer));
}

void DictationSessionCoordinator::notifyObservers(const std::function<void(SessionObserver&)>& tell) const {
    // A copy: an observer may add another while it is told.
    const std::vector<std::shared_ptr<SessionObserver>> observers = observers_;
    for (const auto& observer : observers) tell(*observer);
}

// --- Small helpers ---

Date DictationSessionCoordinator::dateNow() const {
    const auto since = wallClock_->now().time_since_epoch();
    return Date::fromUnixSeconds(std::chrono::duration<double>(since).count());
}

std::optional<std::string> DictationSessionCoordinator::frontmostBundleIdentifier() const {
    return frontmost_->frontmostBundleIdentifier();
}

SecureFieldState DictationSessionCoordinator::readSecureFieldState() const {
    return desktop_ ? desktop_->secureFieldState() : SecureFieldState{};
}

void DictationSessionCoordinator::updateActive(const std::function<void(ActiveSession&)>& change) {
    std::optional<ActiveSession> session = active_.get();
    if (!session) return;
    change(*session);
    active_.set(std::move(session));
}

std::optional<std::string> DictationSessionCoordinator::openStageName() const {
    if (!stageSignpost_) return std::nullopt;
    return std::string(stageSignpost_->name);
}

bool DictationSessionCoordinator::isPastCapture() const {
    const SessionState& state = sessionState_.get();
    return !(state.is<SessionState::Idle>() || state.is<SessionState::Armed>() || state.is<SessionState::Listening>());
}

// --- The transition and its effects ---

std::vector<SessionEffect> DictationSessionCoordinator::applyTransition(const SessionEvent& event) {
    const SessionState oldState = sessionState_.get();
    SessionTransition transition = SessionReducer::reduce(oldState, event);
    sessionState_.set(transition.state);
    if (!(transition.state == oldState)) {
        if (auto announcement = pill_->announcementFor(transition.state, progressHint_.get()))
            pill_->announce(announcement->label, announcement->priority);
        markSessionStage(transition.state);
    }
    for (const SessionEffect& effect : transition.effects) runEffect(effect);
    return transition.effects;
}

void DictationSessionCoordinator::runEffect(const SessionEffect& effect) {
    if (const auto* e = effect.getIf<SessionEffect::RunCleanup>()) {
        runCleanup(e->transcript);
    } else if (const auto* e = effect.getIf<SessionEffect::Insert>()) {
        cleanUpAndInsert(e->text, e->isRaw, false);
    } else if (const auto* e = effect.getIf<SessionEffect::CopyToPasteboard>()) {
        copyToPasteboard(e->text);
    } else if (effect.is<SessionEffect::StartCapture>()) {
        beginCapture();
    } else if (effect.is<SessionEffect::StopCapture>()) {
        stopCapture();
    } else if (effect.is<SessionEffect::DiscardAudio>()) {
        discardAudio();
    } else if (effect.is<SessionEffect::FinaliseTranscript>()) {
        finaliseTranscript();
    } else if (effect.is<SessionEffect::PrewarmCleanup>()) {
        std::shared_ptr<CleanupEngine> engine = cleanupEngine_;
        spawnDetached(main_, [](std::shared_ptr<CleanupEngine> e) -> Task<void> { co_await e->prewarm(); }(engine));
    } else if (effect.is<SessionEffect::WriteHistoryEntry>()) {
        writeHistoryEntry();
    } else if (effect.is<SessionEffect::ShowPill>()) {
        pill_->present();
        endHeadSignpost();
    } else if (effect.is<SessionEffect::HidePill>()) {
        endSessionPresentation();
        pill_->dismiss();
    } else if (effect.is<SessionEffect::ScheduleDismiss>()) {
        scheduleDismiss();
    }
    // armHoldTimer and cancelHoldTimer are carried out on the trigger path.
}

void DictationSessionCoordinator::markSessionStage(const SessionState& newState) {
    if (newState.is<SessionState::Listening>()) {
        beginStageSignpost("listening");
    } else if (newState.is<SessionState::Transcribing>()) {
        const Instant now = continuousClock_->now();
        updateActive([now](ActiveSession& s) { s.keyUpAt = now; });
        beginStageSignpost("transcribing");
    } else if (newState.is<SessionState::Refining>()) {
        beginStageSignpost("refining");
    } else if (newState.is<SessionState::BlockedInsertion>() || newState.is<SessionState::Done>() ||
               newState.is<SessionState::Error>() || newState.is<SessionState::Idle>()) {
        endStageSignpost();
    }
    if (newState.is<SessionState::Idle>()) endSessionPresentation();
}

void DictationSessionCoordinator::stopCapture() {
    spawnDetached(main_, [](std::shared_ptr<AudioCapturing> capture) -> Task<void> {
        co_await capture->markKeyUp();
        co_await capture->stopSession();
    }(capture_));
    // The ducker puts the volume back on its own thread, beside the stop.
    if (ducker_) ducker_->restoreOutput();
    queueMicrophoneWindDown();
    if (active_.get()) sounds_->play(SoundCue::stop);
}

void DictationSessionCoordinator::discardAudio() {
    if (ducker_) ducker_->restoreOutput();
    captureTask_.cancelAndClear();
    spawnDetached(main_, [](std::shared_ptr<AudioCapturing> capture, std::shared_ptr<SpeechEngine> engine) -> Task<void> {
        co_await capture->discardSession();
        co_await engine->cancel();
    }(capture_, speechEngine_));
    queueMicrophoneWindDown();
}

// --- Entry points ---

void DictationSessionCoordinator::start() {
    if (eventTask_.hasTask()) return;
    eventTask_.set(spawn(main_, eventLoop(weak_from_this(), hotkeyMonitor_)));
}

Task<void> DictationSessionCoordinator::eventLoop(Weak weak, std::shared_ptr<HotkeyMonitor> monitor) {
    AsyncStream<HotkeyEvent> events = co_await monitor->events();
    monitor.reset();
    while (true) {
        std::optional<HotkeyEvent> event = co_await events.next();
        if (!event) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        self->handleHotkeyEvent(*event);
    }
}

void DictationSessionCoordinator::performPillAction() {
    const SessionState state = sessionState_.get();
    if (state.is<SessionState::Transcribing>()) {
        // Giving up on a slow finish keeps the words heard so far; only
        // with nothing heard is the dictation cancelled.
        const std::string heard = trimmingWhiteSpaceAndNewlines(heardSoFar_);
        if (heard.empty()) {
            cancelAfterCapture();
            return;
        }
        log_.info("finishing with the words heard so far");
        stageTask_.cancel();
        progressTask_.cancelAndClear();
        updateActive([&heard](ActiveSession& s) { s.rawTranscript = heard; });
        applyTransition(SessionEvent::transcriptFinalised(prepareFinalTranscript(heard)));
    } else if (state.is<SessionState::Refining>()) {
        stageTask_.cancel();
        applyTransition(SessionEvent::cleanupFailed(CleanupFailure::timedOut()));
    } else if (const auto* blocked = state.getIf<SessionState::BlockedInsertion>()) {
        if (blocked->reason.is<BlockedInsertionReason::PostEventNotGranted>()) {
            if (host_) host_->restartApplication();
            return;
        }
        const std::string text = blocked->text;
        applyTransition(SessionEvent::dismissRequested());
        cleanUpAndInsert(text, false, true);
    } else if (const auto* error = state.getIf<SessionState::Error>()) {
        if (error->error.is<SessionError::MicrophonePermissionDenied>()) {
            if (host_) host_->openSettingsPage(SessionSettingsPage::microphonePrivacy);
        } else if (error->error.is<SessionError::InputMonitoringPermissionDenied>()) {
            if (host_) host_->openSettingsPage(SessionSettingsPage::inputMonitoringPrivacy);
        } else {
            applyTransition(SessionEvent::dismissRequested());
        }
    } else {
        applyTransition(SessionEvent::dismissRequested());
    }
}

void DictationSessionCoordinator::setSpeechEngine(std::shared_ptr<SpeechEngine> engine) {
    if (engine == speechEngine_) return;
    speechEngine_ = std::move(engine);
    // The capture graph converts to the format of the engine it was prepared
    // for; a new engine may want another one.
    isCapturePrepared_.set(false);
}

// --- Presentation ---

void DictationSessionCoordinator::endHeadSignpost() {
    if (headSignpost_) signposts_.endInterval(*headSignpost_);
    headSignpost_.reset();
}

void DictationSessionCoordinator::beginStageSignpost(const char* name) {
    endStageSignpost();
    stageSignpost_ = StageSignpost{name, signposts_.beginInterval(name)};
}

void DictationSessionCoordinator::endStageSignpost() {
    if (stageSignpost_) signposts_.endInterval(stageSignpost_->state);
    stageSignpost_.reset();
}

void DictationSessionCoordinator::endSessionPresentation() {
    endStageSignpost();
    endHeadSignpost();
    if (sessionSignpost_) signposts_.endInterval(*sessionSignpost_);
    sessionSignpost_.reset();
    progressTask_.cancelAndClear();
    lockCapTask_.cancelAndClear();
    isLocked_.set(false);
    // A hands-free session can end without the trigger (the pill's cancel, a
    // failure dismissed with Escape); the next press must start a session, not
    // end this one. A key that is physically held keeps its state, so that its
    // release is still read as one.
    if (hotkeyState_.get().is<HotkeyState::Locked>()) hotkeyState_.set(HotkeyState::idle());
    progressHint_.set(PillProgressHint::onTime);
    setListIsOpen(false);
    previewText_.set(std::string());
    previewIsVolatile_.set(true);
    active_.set(std::nullopt);
    heardSoFar_.clear();
    waveform_.mutate([](WaveformSampleBuffer& w) { w.reset(); });
}

void DictationSessionCoordinator::scheduleDismiss() {
    dismissTask_.cancel();
    dismissTask_.set(spawn(main_, dismissAfterDelay(weak_from_this(), continuousClock_, currentStage())));
}

Task<void> DictationSessionCoordinator::dismissAfterDelay(Weak weak, ContinuousClock* clock, StageTicket stage) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, dismissDelay);
    if (!slept || isCancelled()) co_return;
    auto self = weak.lock();
    if (!self || !self->isCurrentStage(stage)) co_return;
    self->applyTransition(SessionEvent::dismissRequested());
}

std::string DictationSessionCoordinator::sessionErrorDescription(const SessionError& error) {
    if (const auto* failed = error.getIf<SessionError::SpeechEngineFailed>()) {
        return "speechEngineFailed(" + failed->code + ")";
    }
    return std::string(caseName(error));
}

void DictationSessionCoordinator::failSession(const SessionError& error) {
    log_.notice("session failed: %{public}s", sessionErrorDescription(error));
    sounds_->play(SoundCue::error);
    applyTransition(SessionEvent::failed(error));
}

void DictationSessionCoordinator::setPreview(const std::string& text, bool isVolatile) {
    const SecureFieldState secure = readSecureFieldState();
    const bool blocked = active_.get() && active_.get()->personalization.blocksInsertion;
    const bool hidden =
        secure.secureInputOn || secure.focusedFieldIsSecure || !settings_.showsWordsWhileSpeaking.get() || blocked;
    if (hidden) {
        if (!previewText_.get().empty()) previewText_.set(std::string());
        return;
    }
    previewIsVolatile_.set(isVolatile);
    previewText_.set(LiveTextPreview::displayText(text, LiveTextPreview::characterLimit));
}

void DictationSessionCoordinator::setListIsOpen(bool open) {
    if (open == listIsOpen_.get()) return;
    listIsOpen_.set(open);
    pill_->setListIsOpen(open);
}

// --- The history row ---

std::optional<DictationDraft> DictationSessionCoordinator::historyDraft() const {
    const std::optional<ActiveSession>& session = active_.get();
    if (!session) return std::nullopt;
    return history_.draft(*session, settings_.retentionPreset.get(),
                          {dateNow(), continuousClock_->now() - session->startedAt, speechEngine_->identifier(),
                           cleanupEngine_->identifier()});
}

void DictationSessionCoordinator::holdHistoryEntry() {
    if (!active_.get() || !history_.isRecording()) return;
    const Uuid identifier = Uuid::random();
    updateActive([identifier](ActiveSession& s) { s.historyRow = identifier; });
    // What is known before delivery; the row written after it completes this.
    if (std::optional<DictationDraft> draft = historyDraft()) history_.hold(*draft);
}

void DictationSessionCoordinator::writeHistoryEntry() {
    std::optional<DictationDraft> draft = historyDraft();
    if (!draft) return;
    history_.write(std::move(*draft), settings_.retentionPreset.get() != RetentionPreset::statsOnly,
                   active_.get()->insertedText);
}

std::optional<Uuid> DictationSessionCoordinator::historyRowOfLastDictation() const {
    return history_.rowOf(previousDictation_.get().record);
}

} // namespace quillotte
