/*
 * Turns key events, pill actions and stage results into session events, runs each through the
 * reducer and carries out the effects it returns. An effect may start a stage, and the stage's
 * result comes back as a further event, so control circles through applyTransition until the
 * session is idle again. The facts of the running dictation gather in active_, which beginCapture
 * fills and endSessionPresentation empties. Work that outlives a call carries a ticket of session
 * number and phase, checked before its result is applied. The code has no locks and relies on
 * running on the main executor.
 */
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Preview/LiveTextPreview.h"
#include "DictationCore/Preview/LiveTextVisibility.h"
#include "DictationCore/Session/DictationDelivery.h"
#include "DictationCore/Session/SessionReducer.h"
#include "DictationCore/Text/Cues/DictationCues.h"
#include "DictationCore/Text/Trimming.h"
#include "Platform/Language/RuleNameTagger.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <chrono>

namespace quillotte {

namespace {
// How long a delivered dictation stays in the pill before it goes.
constexpr Duration dismissDelay = milliseconds(1200);

// A stage's handle on itself: it shares the coordinator's ownership, so a
// stage's task that holds it holds the coordinator.
template <class Stage>
std::weak_ptr<Stage> handleOn(const std::shared_ptr<DictationSessionCoordinator>& owner, Stage& stage) {
    // The aliasing constructor gives a pointer to the stage that uses the coordinator's reference
    // count. Only a weak handle is returned, so a stage storing it does not keep its own owner
    // alive.
    return std::shared_ptr<Stage>(owner, &stage);
}
} // namespace

// Builds the coordinator in two steps. Handles need a shared_ptr that already owns the object,
// which does not exist while the constructor runs, so the stages get theirs afterwards and must
// not rely on them during construction.
std::shared_ptr<DictationSessionCoordinator> DictationSessionCoordinator::make(Dependencies dependencies) {
    // Taken out first, because the dependencies are moved away in the next statement and the
    // deleter still needs the executor.
    MainExecutor* main = dependencies.main;
    std::shared_ptr<DictationSessionCoordinator> coordinator(new DictationSessionCoordinator(std::move(dependencies)),
                                                             [main](DictationSessionCoordinator* object) {
                                                                 // The last reference may be dropped on another
                                                                 // thread, for instance by a task that had locked its
                                                                 // handle. Destruction then moves to the main
                                                                 // executor, where the members are used.
                                                                 if (main->isCurrent()) {
                                                                     delete object;
                                                                 } else {
                                                                     main->post([object] { delete object; });
                                                                 }
                                                             });
    DictationSessionCoordinator& c = *coordinator;
    c.trigger_.attach(handleOn(coordinator, c.trigger_));
    c.capture_.attach(handleOn(coordinator, c.capture_));
    c.transcription_.attach(handleOn(coordinator, c.transcription_));
    c.cleanup_.attach(handleOn(coordinator, c.cleanup_));
    c.insertion_.attach(handleOn(coordinator, c.insertion_));
    c.previous_.attach(handleOn(coordinator, c.previous_));
    return coordinator;
}

// Members are initialised in the order the header declares them, not the order written here. The
// stages take pill_, sounds_, frontmost_, desktop_ and host_, so those must stay declared before
// the stages. What several stages need, such as capture and personalization, is copied, and only
// its last user may move it. The main executor, settings and continuous clock are dereferenced
// here and must not be null; without a background executor the main one stands in.
DictationSessionCoordinator::DictationSessionCoordinator(Dependencies d)
    : main_(*d.main), background_(d.background ? *d.background : static_cast<Executor&>(*d.main)),
      continuousClock_(d.continuousClock), wallClock_(d.wallClock), settings_(*d.settings),
      speechEngine_(std::move(d.speechEngine)), cleanupEngine_(std::move(d.cleanupEngine)),
      history_(std::move(d.history), background_), pill_(std::move(d.pill)), sounds_(std::move(d.sounds)),
      frontmost_(std::move(d.frontmost)), desktop_(std::move(d.desktop)), host_(std::move(d.host)),
      trigger_({main_, continuousClock_, d.uptimeClock, settings_, std::move(d.hotkeyMonitor)}, *this),
      capture_({main_, *d.continuousClock, settings_, d.capture, d.personalization, pill_, std::move(d.ducker), host_},
               *this),
      transcription_({main_, continuousClock_, d.capture, d.personalization, pill_, std::move(d.knownWords)}, *this),
      cleanup_({main_, continuousClock_, settings_, frontmost_,
                d.caretContext ? std::move(d.caretContext) : std::make_shared<NoCaretContext>()},
               *this),
      insertion_({main_, continuousClock_, settings_, std::move(d.inserters), frontmost_, desktop_, d.personalization,
                  sounds_, d.nameTagger ? std::move(d.nameTagger) : std::make_shared<platform::RuleNameTagger>()},
                 *this),
      previous_({settings_, frontmost_, desktop_, d.personalization, pill_, sounds_}, *this) {}

// Each callback is called through a copy: it may replace itself while it runs.
void DictationSessionCoordinator::tellWordsLanded(const std::string& text, InsertionStrategy strategy,
                                                  const std::optional<std::string>& bundleIdentifier) const {
    if (auto told = onWordsLanded) told(text, strategy, bundleIdentifier);
}

void DictationSessionCoordinator::runBeforeStandaloneCommand() const {
    if (auto run = beforeStandaloneCommand) run();
}

void DictationSessionCoordinator::tellReplacementUndone(const std::string& original, const std::string& changed) const {
    if (auto told = onReplacementUndone) told(original, changed);
}

// The wall clock serves only for dates. Lengths of time come from the continuous clock, so setting
// the system time does not distort them.
Date DictationSessionCoordinator::dateNow() const {
    const auto since = wallClock_->now().time_since_epoch();
    return Date::fromUnixSeconds(std::chrono::duration<double>(since).count());
}

// Changes a copy and sets it back, so the observable takes one complete new value. Without an
// active session the change is not called at all. A change must not call updateActive itself: the
// outer copy was taken earlier and would overwrite the inner result.
void DictationSessionCoordinator::updateActive(const std::function<void(ActiveSession&)>& change) {
    std::optional<ActiveSession> session = active_.get();
    if (!session) return;
    change(*session);
    active_.set(std::move(session));
}

namespace {
bool isDelivering(const SessionState& state) {
    return state.is<SessionState::Inserting>() || state.is<SessionState::RawFallback>();
}
// The last dictation is still on its way; a new one cannot start.
bool isBusy(const SessionState& state) {
    return state.is<SessionState::Transcribing>() || state.is<SessionState::Refining>() || isDelivering(state);
}
// Together with isBusy this splits the states after capture: busy ones still have work to do,
// outcomes only wait to be put away. No state is in both groups.
bool isOutcome(const SessionState& state) {
    return state.is<SessionState::Done>() || state.is<SessionState::BlockedInsertion>() ||
           state.is<SessionState::Error>();
}
} // namespace

// Defined by exclusion, so an outcome still showing counts as past capture too, and a cancel then
// puts it away. A state added to the machine would also count as past capture unless it is listed
// here.
bool DictationSessionCoordinator::isPastCapture() const {
    const SessionState& state = sessionState_.get();
    return !(state.is<SessionState::Idle>() || state.is<SessionState::Armed>() || state.is<SessionState::Listening>());
}

// --- Entry points ---

void DictationSessionCoordinator::start() { trigger_.start(); }

void DictationSessionCoordinator::handleHotkeyEvent(const HotkeyEvent& event) {
    log_.info("hotkey event %{public}s, paused %{bool}d", std::string(caseName(event)),
              isPaused_.get() || isHeldForEdit_.get());
    const bool isCancel = event.is<HotkeyEvent::CancelRequested>();
    // A cancel still passes during a pause or an edit, so a dictation already running can be
    // stopped. Other events are dropped before the trigger sees them.
    if ((isPaused_.get() || isHeldForEdit_.get()) && !isCancel) return;
    // Once capture is over there is no hold left to abandon; the cancel has to reach the stage
    // task and the dismissal instead of the trigger.
    if (isCancel && isPastCapture()) {
        cancelAfterCapture();
        return;
    }
    // The session machine takes a press only when idle; the pill's outcome
    // (the words just typed, the Paste offer, a failure) must not swallow the
    // next dictation, so it is put away first.
    if (event.is<HotkeyEvent::TriggerDown>() && trigger_.state().is<HotkeyState::Idle>()) {
        // Set afresh at each such press, so an earlier press leaves nothing behind. With the last
        // dictation in Refining it becomes true and the next call does nothing; with Done showing
        // it becomes false and the outcome is put away.
        pressAwaitsOutcome_ = isBusy(sessionState_.get());
        giveWayToNewDictation();
    }
    // The trigger must take the event before the notice is considered, since tellWhyNotListening
    // reads the key state this produces.
    trigger_.reduce(event);
    tellWhyNotListening();
}

// A hold while the last dictation is still being transcribed or cleaned up
// is not listening: the pill says so while the key is down (it starts once
// that dictation is done, if the key is still down then).
void DictationSessionCoordinator::tellWhyNotListening() {
    const HotkeyState& key = trigger_.state();
    const bool held = key.is<HotkeyState::Holding>() || key.is<HotkeyState::PendingHold>();
    // Reached after each event the trigger handles, so letting go of the key is what takes the
    // notice down.
    if (!held) {
        withdrawBusyNotice();
        return;
    }
    const SessionState& state = sessionState_.get();
    const bool finishing = state.is<SessionState::Transcribing>() || state.is<SessionState::Refining>();
    // One notice per hold, and none for a mere tap, which is still PendingHold. Delivery does not
    // count as finishing: a key held during Inserting shows no notice, yet its dictation still
    // starts once the outcome is there.
    if (busyNotice_ || !pressAwaitsOutcome_ || !finishing || !key.is<HotkeyState::Holding>()) return;
    log_.info("the trigger is held while the last dictation is %{public}s: not listening yet",
              std::string(caseName(state)));
    PillNotice notice;
    notice.id = Uuid::random();
    notice.text = std::string(notListeningYetText);
    notice.staysUntilReplaced = true;
    // The identifier is kept so that withdrawing removes this notice and not another one shown
    // since.
    busyNotice_ = notice.id;
    pill_->showNotice(std::move(notice));
    pill_->announce(std::string(notListeningYetText), PillAnnouncementPriority::medium);
}

void DictationSessionCoordinator::withdrawBusyNotice() {
    if (!busyNotice_) return;
    pill_->withdrawNotice(*busyNotice_);
    busyNotice_.reset();
}

void DictationSessionCoordinator::giveWayToNewDictation() {
    if (!isOutcome(sessionState_.get())) return;
    log_.info("the trigger went down while the %{public}s outcome showed: it gives way to a new dictation",
              std::string(caseName(sessionState_.get())));
    dismissTask_.cancelAndClear();
    applyTransition(SessionEvent::dismissRequested());
}

// Runs as its own task after applyTransition has seen the last dictation leave its busy states.
// Time may have passed since it was spawned, so pause, key and session state are all read again
// rather than taken from the caller.
Task<void> DictationSessionCoordinator::startHeldPress(Weak weak) {
    auto self = weak.lock();
    if (!self) co_return;
    self->withdrawBusyNotice();
    if (self->isPaused_.get() || self->isHeldForEdit_.get()) co_return;
    const HotkeyState& key = self->trigger_.state();
    const bool held = key.is<HotkeyState::Holding>();
    // A key let go in the meantime starts nothing, so a short press made during the clean-up does
    // not open the microphone afterwards.
    if (!held && !key.is<HotkeyState::PendingHold>()) co_return;
    self->log_.info("the trigger held while the last dictation went on starts a new dictation");
    self->giveWayToNewDictation();
    // The last dictation may have ended without an outcome, or something else may have started; a
    // press is only applied to an idle session.
    if (!self->sessionState_.get().is<SessionState::Idle>()) co_return;
    self->applyTransition(SessionEvent::triggerPressed());
    // Past the threshold already: its hold timer has fired and gone.
    if (held) self->applyTransition(SessionEvent::holdThresholdReached());
}

// The pill's cancel and edit by voice take the same road as Escape, so the
// running stage and a pending dismissal go with the session: a stage left
// running could type the text after the user cancelled it.
void DictationSessionCoordinator::cancel() {
    log_.info("session cancelled by the user");
    if (isPastCapture()) {
        cancelAfterCapture();
        return;
    }
    trigger_.reduce(HotkeyEvent::cancelRequested(trigger_.now()));
    const SessionState& state = sessionState_.get();
    // The state is read after the trigger has taken the cancel, because the trigger can move the
    // session through its listener. Only a session still armed or listening gets the event.
    if (state.is<SessionState::Armed>() || state.is<SessionState::Listening>()) {
        applyTransition(SessionEvent::cancelRequested());
    }
}

void DictationSessionCoordinator::cancelAfterCapture() {
    // Must be cleared before the transition. Otherwise applyTransition would see a busy state end
    // with a press waiting and start a new dictation out of the cancel, if the key is still down.
    pressAwaitsOutcome_ = false;
    withdrawBusyNotice();
    stageTask_.cancelAndClear();
    dismissTask_.cancelAndClear();
    applyTransition(SessionEvent::cancelRequested());
}

void DictationSessionCoordinator::startHandsFreeSession() {
    if (isHeldForEdit_.get()) return;
    // A second use while locked is passed on as a trigger press, so it takes the same road as the
    // key itself, pause check included.
    if (trigger_.isLocked()) {
        handleHotkeyEvent(HotkeyEvent::triggerDown(trigger_.now()));
        return;
    }
    if (!sessionState_.get().is<SessionState::Idle>()) return;
    trigger_.lockHandsFree(trigger_.now());
    log_.notice("hands free session started from a control");
}

void DictationSessionCoordinator::forgetLastDictation() {
    // The text lives in two places: the insertion stage keeps it for pasting, the keeper for
    // spoken commands. Both have to let go of it.
    insertion_.forgetLastInsertedText();
    previous_.forget();
}

void DictationSessionCoordinator::performPillAction() {
    // A copy, not a reference: blocked and error below point into it, and applyTransition replaces
    // the stored state while they are in use.
    const SessionState state = sessionState_.get();
    if (state.is<SessionState::Transcribing>()) {
        // Giving up on a slow finish keeps the words heard so far; only
        // with nothing heard is the dictation cancelled. Cancelling always
        // would throw away a dictation the pill offers to insert.
        const std::string heard = trimmingWhiteSpaceAndNewlines(heardSoFar_);
        // Heard words of only spaces or line breaks trim to nothing and count as nothing heard.
        if (heard.empty()) {
            cancelAfterCapture();
            return;
        }
        log_.info("finishing with the words heard so far");
        stageTask_.cancel();
        transcription_.stopProgressHint();
        // Stored before the event is applied, because the effects of the transition run inside
        // that call and may already need the transcript.
        updateActive([&heard](ActiveSession& s) { s.rawTranscript = heard; });
        applyTransition(SessionEvent::transcriptFinalised(transcription_.prepareFinalTranscript(heard)));
    } else if (state.is<SessionState::Refining>()) {
        stageTask_.cancel();
        // Giving up on the clean-up is reported as a time-out, so the reducer treats it like any
        // other failed clean-up and no separate path is needed.
        applyTransition(SessionEvent::cleanupFailed(CleanupFailure::timedOut()));
    } else if (const auto* blocked = state.getIf<SessionState::BlockedInsertion>()) {
        // Pasting again cannot help while this permission is not in effect, so the button restarts
        // the application. No event is applied, and the blocked outcome stays as it is.
        if (blocked->reason.is<BlockedInsertionReason::PostEventNotGranted>()) {
            if (host_) host_->restartApplication();
            return;
        }
        const std::string text = blocked->text;
        applyTransition(SessionEvent::dismissRequested());
        // The text was prepared at the first attempt, so it goes in unchanged. Once the dismissal
        // has reached idle, active_ is empty: the updates in cleanUpAndInsert then do nothing and
        // no second history row is held.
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
    // Setting the same engine again keeps the prepared capture; only a real change makes it
    // prepare anew.
    if (engine == speechEngine_) return;
    speechEngine_ = std::move(engine);
    capture_.forgetPreparation();
}

// --- The transition and its effects ---

std::vector<SessionEffect> DictationSessionCoordinator::applyTransition(const SessionEvent& event) {
    const SessionState oldState = sessionState_.get();
    SessionTransition transition = SessionReducer::reduce(oldState, event);
    // The new state is stored before any effect runs, since effects read it: currentStage stamps
    // tickets with it and the clipboard copy looks up the reason for the block. An effect may call
    // applyTransition again, so by the end of the loop below the stored state can be later than
    // transition.state.
    sessionState_.set(transition.state);
    if (!(transition.state == oldState)) {
        if (auto announcement = pill_->announcementFor(transition.state, transcription_.progressHint()))
            pill_->announce(announcement->label, announcement->priority);
        markSessionStage(transition.state);
    }
    for (const SessionEffect& effect : transition.effects) runEffect(effect);
    // Fires on leaving the busy group, not on moves within it: Refining to Inserting keeps the
    // press waiting, Inserting to Done releases it. Clearing the flag first makes sure one press
    // starts at most one dictation.
    if (pressAwaitsOutcome_ && isBusy(oldState) && !isBusy(transition.state)) {
        pressAwaitsOutcome_ = false;
        // After the insertion stage has finished with this dictation.
        spawnDetached(main_, startHeldPress(weak_from_this()));
    }
    return transition.effects;
}

void DictationSessionCoordinator::runEffect(const SessionEffect& effect) {
    if (const auto* e = effect.getIf<SessionEffect::RunCleanup>()) {
        runCleanup(e->transcript);
    } else if (const auto* e = effect.getIf<SessionEffect::Insert>()) {
        cleanUpAndInsert(e->text, e->isRaw, false);
    } else if (const auto* e = effect.getIf<SessionEffect::CopyToPasteboard>()) {
        const auto* blocked = sessionState_.get().getIf<SessionState::BlockedInsertion>();
        const bool secret = blocked && SessionHistoryRecorder::meansPasswordField(blocked->reason);
        insertion_.copyToPasteboard(e->text, secret, [weak = weak_from_this(), stage = currentStage()] {
            // Nothing is left to paste: the offer goes with the secret.
            auto self = weak.lock();
            // The ticket was taken while the blocked outcome showed. If the user has dismissed it
            // or begun another dictation since, the clipboard callback must not touch the session.
            if (!self || !self->isCurrentStage(stage)) return;
            self->log_.info("the secret left the clipboard: the Paste offer goes with it");
            self->applyTransition(SessionEvent::dismissRequested());
        });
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
        // The engine is passed as a parameter because a coroutine keeps its parameters in its own
        // frame. A capture would live in the temporary lambda, which is gone before the task has
        // finished.
        spawnDetached(main_, [](std::shared_ptr<CleanupEngine> e) -> Task<void> { co_await e->prewarm(); }(engine));
    } else if (effect.is<SessionEffect::WriteHistoryEntry>()) {
        writeHistoryEntry();
    } else if (effect.is<SessionEffect::ShowPill>()) {
        pill_->present();
        // The head interval runs from beginCapture to the pill being shown, so it measures how
        // long the user waits for a sign that dictation has begun.
        endHeadSignpost();
    } else if (effect.is<SessionEffect::HidePill>()) {
        endSessionPresentation();
        pill_->dismiss();
    } else if (effect.is<SessionEffect::ScheduleDismiss>()) {
        scheduleDismiss();
    }
    // armHoldTimer and cancelHoldTimer are carried out on the trigger path.
}

// Called only when the state has really changed, and before the effects of that transition. The
// delivery states are not handled here, because cleanUpAndInsert opens the inserting interval
// itself.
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
    // Effects of a transition into idle therefore find no active session: stopCapture plays no
    // stop sound and writeHistoryEntry writes no row.
    if (newState.is<SessionState::Idle>()) endSessionPresentation();
}

// --- The stages, in the order the effects call for them ---

void DictationSessionCoordinator::beginCapture() {
    log_.info("capture begins");
    std::string bundleIdentifier = frontmost_->frontmostBundleIdentifier().value_or(std::string());
    // From here on tickets of earlier sessions no longer match, which is what makes late results
    // harmless. The first session gets number 1.
    ++sessionNumber_;
    cleanup_.forgetCaretContextAhead();
    heardSoFar_.clear();
    ActiveSession session;
    session.startedAt = continuousClock_->now();
    session.bundleIdentifier = bundleIdentifier;
    session.isLocked = trigger_.isLocked();
    active_.set(std::move(session));
    capture_.resetWaveform();
    if (transcription_.progressHint() != PillProgressHint::onTime) transcription_.resetProgressHint();
    setListIsOpen(false);
    transcription_.clearUnknownEmojiNames();
    sounds_->play(SoundCue::start);
    sessionSignpost_ = signposts_.beginInterval("session");
    headSignpost_ = signposts_.beginInterval("head");
    // Comes last, so anything the capture reports meets the new session number, a fresh active_
    // and no words left from the previous dictation.
    capture_.begin(std::move(bundleIdentifier), sessionNumber_);
}

void DictationSessionCoordinator::wordsHeard(const std::string& text) {
    // Each report replaces the one before, so the text has to be the whole transcript so far and
    // not just the newest words.
    heardSoFar_ = text;
    setListIsOpen(DictationCues::apply(text).listIsOpen);
    setPreview(text, true);
}

void DictationSessionCoordinator::stopCapture() {
    capture_.stop();
    if (active_.get()) sounds_->play(SoundCue::stop);
}

void DictationSessionCoordinator::discardAudio() { capture_.discard(); }

void DictationSessionCoordinator::finaliseTranscript() {
    stageTask_.cancel();
    transcription_.restartProgressHint();
    // The ticket is taken now, with the state already stored by applyTransition. A result arriving
    // after the session has left this phase is dropped even if the cancelled task still finishes.
    stageTask_.set(spawn(main_, transcription_.finish(currentStage())));
}

void DictationSessionCoordinator::runCleanup(std::string transcript) {
    stageTask_.cancel();
    stageTask_.set(spawn(main_, cleanup_.cleanUp(currentStage(), std::move(transcript))));
}

// Serves three cases: cleaned text, raw text after a failed clean-up (isRaw), and text the pill
// offers again (isFinalText). Only the first two are prepared; preparing the third again could
// change words that were already final.
void DictationSessionCoordinator::cleanUpAndInsert(std::string text, bool isRaw, bool isFinalText) {
    stageTask_.cancel();
    beginStageSignpost("inserting");
    setPreview(text, false);
    InsertionStage::Prepared prepared;
    if (isFinalText) {
        prepared.text = std::move(text);
    } else {
        prepared = insertion_.prepare(std::move(text), isRaw);
    }
    // Preparation can leave nothing worth typing. The session then ends through its own event
    // before any history row is held or text field touched.
    if (!DictationDelivery::meaningfulText(prepared.text)) {
        log_.info("nothing to insert: the dictation cleaned up to nothing");
        applyTransition(SessionEvent::finishedWithNothingToInsert());
        return;
    }
    std::optional<std::string> rejection;
    if (const auto* fallback = sessionState_.get().getIf<SessionState::RawFallback>(); fallback && isRaw) {
        rejection = fallback->reason.logName();
    }
    // Has to come before holdHistoryEntry, which builds its draft from the active session and
    // would otherwise lack the inserted text and the reason for the fallback.
    updateActive([&](ActiveSession& s) {
        s.insertedText = prepared.text;
        s.wasRawFallback = isRaw;
        if (rejection) s.rejectionReason = *rejection;
    });
    StageTicket stage = currentStage();
    // A repeated insertion starts after the outcome was dismissed, so it belongs to no phase.
    // Without one the ticket matches on the session number alone and stays valid until the next
    // capture begins.
    if (isFinalText) stage.phase.reset();
    Task<void> inserting = insertion_.insert(stage, std::move(prepared));
    holdHistoryEntry();
    stageTask_.set(spawn(main_, std::move(inserting)));
}

// --- Presentation ---

void DictationSessionCoordinator::endHeadSignpost() {
    if (headSignpost_) signposts_.endInterval(*headSignpost_);
    headSignpost_.reset();
}

void DictationSessionCoordinator::beginStageSignpost(const char* name) {
    // At most one stage interval is open at a time; starting the next one closes the last.
    endStageSignpost();
    stageSignpost_ = StageSignpost{name, signposts_.beginInterval(name)};
}

void DictationSessionCoordinator::endStageSignpost() {
    if (stageSignpost_) signposts_.endInterval(stageSignpost_->state);
    stageSignpost_.reset();
}

// Can run twice for one dictation, from the idle state and from the HidePill effect. The intervals
// sit in optionals that are emptied when ended, so none is ended twice.
void DictationSessionCoordinator::endSessionPresentation() {
    endStageSignpost();
    endHeadSignpost();
    if (sessionSignpost_) signposts_.endInterval(*sessionSignpost_);
    sessionSignpost_.reset();
    transcription_.stopProgressHint();
    trigger_.sessionEnded();
    transcription_.resetProgressHint();
    setListIsOpen(false);
    previewText_.set(std::string());
    previewIsVolatile_.set(true);
    active_.set(std::nullopt);
    heardSoFar_.clear();
    capture_.resetWaveform();
}

void DictationSessionCoordinator::scheduleDismiss() {
    dismissTask_.cancel();
    // Example: Done in session 3 gets a ticket for 3 and Done. If the trigger goes down after 500
    // ms and capture starts session 4, a timer that still woke at 1200 ms would find no match and
    // do nothing.
    dismissTask_.set(spawn(main_, dismissAfterDelay(weak_from_this(), continuousClock_, currentStage(), dismissDelay)));
}

Task<void> DictationSessionCoordinator::dismissAfterDelay(Weak weak, ContinuousClock* clock, StageTicket stage,
                                                          Duration delay) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, delay);
    // The coordinator is locked only after the sleep, so a waiting dismissal does not keep it
    // alive.
    if (!slept || isCancelled()) co_return;
    auto self = weak.lock();
    // Only for its own session: applied to a dictation begun since, it would act on that one.
    if (!self || !self->isCurrentStage(stage)) co_return;
    self->applyTransition(SessionEvent::dismissRequested());
}

std::string DictationSessionCoordinator::sessionErrorDescription(const SessionError& error) {
    // Only this case carries a code worth logging: a code of busy gives speechEngineFailed(busy),
    // while other errors give just their case name.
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
    const SecureFieldState secure = desktop_ ? desktop_->secureFieldState() : SecureFieldState{};
    const bool blocked = active_.get() && active_.get()->personalization.blocksInsertion;
    if (!LiveTextVisibility::showsText(settings_.showsWordsWhileSpeaking.get(), secure.secureInputOn,
                                       secure.focusedFieldIsSecure, blocked)) {
        // Text already on show is cleared as well, for instance when the focus moves to a password
        // field halfway through a dictation.
        if (!previewText_.get().empty()) previewText_.set(std::string());
        return;
    }
    // Set before the text, so whoever observes the text finds the flag that belongs to it.
    previewIsVolatile_.set(isVolatile);
    previewText_.set(LiveTextPreview::displayText(text, LiveTextPreview::characterLimit));
}

void DictationSessionCoordinator::setListIsOpen(bool open) {
    // Runs for each report of heard words, so an unchanged value is not passed on to observers and
    // the pill again.
    if (open == listIsOpen_.get()) return;
    listIsOpen_.set(open);
    pill_->setListIsOpen(open);
}

// --- The history row ---

std::optional<DictationDraft> DictationSessionCoordinator::historyDraft(bool toPasswordField) const {
    const std::optional<ActiveSession>& session = active_.get();
    if (!session) return std::nullopt;
    return history_.draft(*session, settings_.retentionPreset.get(),
                          {dateNow(), continuousClock_->now() - session->startedAt, speechEngine_->identifier(),
                           cleanupEngine_->identifier()},
                          toPasswordField);
}

void DictationSessionCoordinator::holdHistoryEntry() {
    if (!active_.get() || !history_.isRecording()) return;
    const Uuid identifier = Uuid::random();
    // The identifier must be in the active session before the draft is built, so that the held row
    // and the one written later are the same row.
    updateActive([identifier](ActiveSession& s) { s.historyRow = identifier; });
    // What is known before delivery; the row written after it completes
    // this. Text bound for a password field is not held on disk.
    const SecureFieldState secure = desktop_ ? desktop_->secureFieldState() : SecureFieldState{};
    if (std::optional<DictationDraft> draft = historyDraft(secure.secureInputOn || secure.focusedFieldIsSecure))
        history_.hold(*draft);
}

void DictationSessionCoordinator::writeHistoryEntry() {
    const auto* blocked = sessionState_.get().getIf<SessionState::BlockedInsertion>();
    // Here the outcome decides, not the field focused now: focus may have moved since delivery was
    // refused.
    const bool toPasswordField = blocked && SessionHistoryRecorder::meansPasswordField(blocked->reason);
    std::optional<DictationDraft> draft = historyDraft(toPasswordField);
    if (!draft) return;
    // The texts are kept only if the preset is not statsOnly and the target was no password field.
    // active_ can be read here without a check because a draft exists only with an active session.
    history_.write(std::move(*draft), settings_.retentionPreset.get() != RetentionPreset::statsOnly && !toPasswordField,
                   active_.get()->insertedText);
}

std::optional<Uuid> DictationSessionCoordinator::historyRowOfLastDictation() const {
    // Looked up by the remembered record, since active_ is already empty once the session is over.
    return history_.rowOf(previous_.memory().record);
}

} // namespace quillotte
