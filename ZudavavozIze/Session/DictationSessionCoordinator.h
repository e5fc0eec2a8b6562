#pragma once

#include "DictationCleanup/Commands/StandaloneCommand.h"
#include "DictationCleanup/Continuation/SentenceJoin.h"
#include "DictationCleanup/Previous/PreviousDictationField.h"
#include "DictationCleanup/Previous/PreviousDictationMemory.h"
#include "DictationCleanup/Previous/PreviousDictationOutcome.h"
#include "DictationCleanup/Previous/SelectionChange.h"
#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/MonotonicTime.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Hotkey/HotkeyMonitor.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "DictationCore/Personalization/KnownWordTest.h"
#include "DictationCore/Pill/PillProgressHint.h"
#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationCore/Session/HotkeyEvent.h"
#include "DictationCore/Session/HotkeyState.h"
#include "DictationCore/Session/SessionEffect.h"
#include "DictationCore/Session/SessionError.h"
#include "DictationCore/Session/SessionEvent.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "Platform/Language/NameTagger.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Insertion/InsertionChain.h"
#include "ZudavavozIze/Session/ActiveSession.h"
#include "ZudavavozIze/Session/AudioCapturing.h"
#include "ZudavavozIze/Session/AudioDucking.h"
#include "ZudavavozIze/Session/CaptureStage.h"
#include "ZudavavozIze/Session/CaretContextReading.h"
#include "ZudavavozIze/Session/CleanupStage.h"
#include "ZudavavozIze/Session/FrontmostApplicationProviding.h"
#include "ZudavavozIze/Session/HistoryWriting.h"
#include "ZudavavozIze/Session/InsertionStage.h"
#include "ZudavavozIze/Session/NoCaretContext.h"
#include "ZudavavozIze/Session/PersonalizationReading.h"
#include "ZudavavozIze/Session/PillPresenting.h"
#include "ZudavavozIze/Session/PreviousDictationKeeper.h"
#include "ZudavavozIze/Session/SecureFieldState.h"
#include "ZudavavozIze/Session/SessionDesktop.h"
#include "ZudavavozIze/Session/SessionHistoryRecorder.h"
#include "ZudavavozIze/Session/SessionHost.h"
#include "ZudavavozIze/Session/SessionSignposter.h"
#include "ZudavavozIze/Session/SessionTrigger.h"
#include "ZudavavozIze/Session/SoundCuePlaying.h"
#include "ZudavavozIze/Session/SpokenDictionaryWords.h"
#include "ZudavavozIze/Session/StageTicket.h"
#include "ZudavavozIze/Session/TranscriptionStage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillotte {

class AppSettings;
class SessionMachineSeam;

// Runs one dictation at a time, from the trigger key to inserted text. It is
// the only owner of the session state: every change goes through
// applyTransition, which asks the pure session reducer for the next state and
// carries out the effects in order. The stages (the trigger, capture,
// transcription, clean-up, insertion, and the previous dictation that spoken
// commands change) are its members; each does its part through what it is
// given of the dependencies and reports back through its small listener
// interface. Transcription, clean-up and insertion run one at a time as the
// stage task held here; tasks hold the coordinator weakly (a stage's tasks
// through the stage's handle) and end quietly when it is gone or when they
// find themselves cancelled. Every stage task also carries the number of the
// session it was started for and the phase (state) it serves; its result is
// dropped once either has moved on, so a slow or cancelled stage can never
// act on a later phase or on the next dictation.
//
// Made once with make(), lives for the process; touch only on the main
// executor.
class DictationSessionCoordinator final : public std::enable_shared_from_this<DictationSessionCoordinator>,
                                          private SessionTriggerListener,
                                          private CaptureStageListener,
                                          private TranscriptionStageListener,
                                          private CleanupStageListener,
                                          private InsertionStageListener {
public:
    // What the pill says while the trigger is held during the last
    // dictation's transcription or clean-up.
    static constexpr std::string_view notListeningYetText = "Not listening yet: finishing the last dictation";

    struct Dependencies {
        MainExecutor* main = nullptr;
        // Where the history row is written, off the main executor.
        Executor* background = nullptr;
        ContinuousClock* continuousClock = nullptr;
        UptimeClock* uptimeClock = nullptr;
        WallClock* wallClock = nullptr;
        AppSettings* settings = nullptr;
        std::shared_ptr<SpeechEngine> speechEngine;
        std::shared_ptr<CleanupEngine> cleanupEngine;
        std::shared_ptr<AudioCapturing> capture;
        std::vector<std::shared_ptr<TextInserter>> inserters;
        std::shared_ptr<HistoryWriting> history;                 // none without a store
        std::shared_ptr<PersonalizationReading> personalization; // none without a store
        std::shared_ptr<PillPresenting> pill;
        std::shared_ptr<SoundCuePlaying> sounds;
        std::shared_ptr<FrontmostApplicationProviding> frontmost;
        std::shared_ptr<HotkeyMonitor> hotkeyMonitor;
        std::shared_ptr<AudioDucking> ducker;
        std::shared_ptr<CaretContextReading> caretContext; // NoCaretContext when none
        std::shared_ptr<platform::NameTagger> nameTagger;   // the rule tagger when none
        // Words the dictionary's near matches leave alone; none: no word is known.
        std::shared_ptr<const KnownWordTest> knownWords;
        // None: no pasteboard text, no secure field, the caret stays at the
        // end of inserted text.
        std::shared_ptr<SessionDesktop> desktop;
        // None: engines name no format, nothing opens or restarts.
        std::shared_ptr<SessionHost> host;
    };

    static std::shared_ptr<DictationSessionCoordinator> make(Dependencies dependencies);
    DictationSessionCoordinator(const DictationSessionCoordinator&) = delete;
    DictationSessionCoordinator& operator=(const DictationSessionCoordinator&) = delete;

    // --- Entry points of the composition root, the pill and edit by voice ---
    void start();
    void cancel();
    void performPillAction();
    void handleHotkeyEvent(const HotkeyEvent& event);
    void startHandsFreeSession();
    void applyCaptureSettings() { capture_.applySettings(); }
    void pasteLastDictation() { insertion_.pasteLastDictation(); }
    // The history was erased: the last dictation is gone from memory too, so
    // nothing shows or pastes it again.
    void forgetLastDictation();
    Task<bool> insertThroughChain(std::string text) { return insertion_.insertThroughChain(std::move(text)); }
    // Capture is prepared again for the new engine's format at its next use.
    void setSpeechEngine(std::shared_ptr<SpeechEngine> engine);
    void setCleanupEngine(std::shared_ptr<CleanupEngine> engine) { cleanupEngine_ = std::move(engine); }
    const std::shared_ptr<SpeechEngine>& speechEngine() const override { return speechEngine_; }
    const std::shared_ptr<CleanupEngine>& cleanupEngine() const override { return cleanupEngine_; }
    // The composition root's callbacks, each empty until it sets it; all are
    // called on the main executor.
    // After words were inserted, once the session is done: the text, how it
    // went in and the target application, if any.
    std::function<void(const std::string& text, InsertionStrategy strategy,
                       const std::optional<std::string>& bundleIdentifier)>
        onWordsLanded;
    // Right before a standalone spoken command changes the previous
    // dictation.
    std::function<void()> beforeStandaloneCommand;
    // After taking back the previous dictation's change undid a replacement:
    // the original text and the one it had been changed to.
    std::function<void(const std::string& original, const std::string& changed)> onReplacementUndone;
    // The field the previous dictation went into, for the spoken commands
    // that change it; none: those commands are not run. Not owned.
    void setPreviousDictationField(PreviousDictationField* field) { previous_.setField(field); }
    PreviousDictationField* previousDictationField() const override { return previous_.field(); }

    // Edit by voice and the previous dictation.
    void rememberSelectionChange(SelectionChange change) { previous_.rememberSelectionChange(std::move(change)); }
    void notePreviousDictationChange() { previous_.noteChange(); }
    bool canUndoLastChange() { return previous_.canUndo(); }
    Task<PreviousDictationOutcome> undoLastChange() { return previous_.undo(); }
    static std::set<std::string> wordsOfEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
        return InsertionStage::wordsOfEntries(entries);
    }

    // --- Observable state ---
    const SessionState& sessionState() const override { return sessionState_.get(); }
    Observable<SessionState>& sessionStateObservable() { return sessionState_; }
    PillProgressHint progressHint() const { return transcription_.progressHint(); }
    const WaveformSampleBuffer& waveform() const { return capture_.waveform(); }
    // While listening: the microphone has sent nothing at all for a while.
    bool microphoneIsSilent() const { return capture_.microphoneIsSilent(); }
    bool isLocked() const { return trigger_.isLocked(); }
    const std::string& lastInsertedText() const { return insertion_.lastInsertedText(); }
    // Words were heard in the running session: giving up on a slow finish
    // (performPillAction while transcribing) then inserts them.
    bool hasHeardWords() const { return heardSoFar_.find_first_not_of(" \t\r\n") != std::string::npos; }
    const PreviousDictationMemory& previousDictation() const override { return previous_.memory(); }
    // The history row of the last dictation, while it is the one remembered
    // and its texts are kept.
    std::optional<Uuid> historyRowOfLastDictation() const;
    bool listIsOpen() const { return listIsOpen_.get(); }
    const std::string& previewText() const { return previewText_.get(); }
    bool previewIsVolatile() const { return previewIsVolatile_.get(); }
    // The user's own pause (the pause switch); the trigger is ignored.
    bool isPaused() const { return isPaused_.get(); }
    void setPaused(bool paused) { isPaused_.set(paused); }
    // Edit by voice holds the trigger for the length of an attempt: ignored
    // like a pause, but not the user's, so no view shows it as one.
    bool isHeldForEdit() const { return isHeldForEdit_.get(); }
    void setHeldForEdit(bool held) { isHeldForEdit_.set(held); }
    const HotkeyState& hotkeyState() const { return trigger_.state(); }
    const std::optional<ActiveSession>& active() const override { return active_.get(); }
    std::optional<MonotonicTime> lastTapAt() const { return trigger_.lastTapAt(); }
    bool isCapturePrepared() const { return capture_.isPrepared(); }

private:
    friend class SessionMachineSeam;
    explicit DictationSessionCoordinator(Dependencies dependencies);
    using Weak = std::weak_ptr<DictationSessionCoordinator>;

    // What every stage asks of the session.
    void updateActive(const std::function<void(ActiveSession&)>& change) override;
    bool isCurrentStage(const StageTicket& ticket) const override {
        return ticket.session == sessionNumber_ && (!ticket.phase || *ticket.phase == sessionState_.get().value.index());
    }
    Date dateNow() const override;
    void applyEvent(const SessionEvent& event) override { applyTransition(event); }
    void failSession(const SessionError& error) override;
    void tellWordsLanded(const std::string& text, InsertionStrategy strategy,
                         const std::optional<std::string>& bundleIdentifier) const override;
    void runBeforeStandaloneCommand() const override;
    void tellReplacementUndone(const std::string& original, const std::string& changed) const override;
    // What the trigger reports.
    void hotkeyEventArrived(const HotkeyEvent& event) override { handleHotkeyEvent(event); }
    void holdArmed() override { capture_.warmUp(); }
    void holdAbandoned() override { capture_.windDown(); }
    // What the capture reports.
    // The capture stage serves its session while it listens and while the
    // final words come in.
    bool isCapturing(std::uint64_t session) const override {
        const SessionState& state = sessionState_.get();
        return isCurrentSession(session) &&
               (state.is<SessionState::Listening>() || state.is<SessionState::Transcribing>());
    }
    void targetKnown(std::uint64_t session) override { cleanup_.readCaretContextAhead(session); }
    void wordsHeard(const std::string& text) override;
    // What the transcription and the insertion ask and report.
    bool isCurrentSession(std::uint64_t session) const override { return session == sessionNumber_; }
    Task<bool> runStandaloneCommand(StageTicket stage, std::string text) override {
        return previous_.runStandaloneCommand(stage, std::move(text));
    }
    void delivered(const std::string& text, InsertionStrategy method, std::optional<std::string> replaced) override {
        previous_.rememberDelivery(text, method, std::move(replaced));
    }

    // The session machine: the transition and its effects, in order.
    std::vector<SessionEffect> applyTransition(const SessionEvent& event);
    void runEffect(const SessionEffect& effect);
    bool isPastCapture() const;
    // A press that arms a hold while an outcome still shows: the outcome
    // gives way to the new dictation. A press made while the last dictation
    // is still on its way waits for its outcome, then starts if the key is
    // still down; meanwhile the pill says it is not listening yet. Ignored,
    // as the session machine ignores a press outside idle, the words said
    // while holding the key would be lost.
    void giveWayToNewDictation();
    static Task<void> startHeldPress(Weak weak);
    void tellWhyNotListening();
    void withdrawBusyNotice();
    StageTicket currentStage() const { return {sessionNumber_, sessionState_.get().value.index()}; }
    void cancelAfterCapture();
    void beginCapture();
    void stopCapture();
    void discardAudio();
    void finaliseTranscript();
    void runCleanup(std::string transcript);
    void cleanUpAndInsert(std::string text, bool isRaw, bool isFinalText);

    // Presentation.
    void setPreview(const std::string& text, bool isVolatile);
    void setListIsOpen(bool open);
    void endSessionPresentation();
    void scheduleDismiss();
    static Task<void> dismissAfterDelay(Weak weak, ContinuousClock* clock, StageTicket stage, Duration delay);
    static std::string sessionErrorDescription(const SessionError& error);
    void markSessionStage(const SessionState& newState);
    void endHeadSignpost();
    void beginStageSignpost(const char* name);
    void endStageSignpost();

    // The history row of the active dictation as far as it is known.
    std::optional<DictationDraft> historyDraft(bool toPasswordField = false) const;
    // Before delivery: the row is held, under the identifier it is written with.
    void holdHistoryEntry();
    void writeHistoryEntry();

    MainExecutor& main_;
    Executor& background_;
    ContinuousClock* continuousClock_;
    WallClock* wallClock_;
    AppSettings& settings_;
    std::shared_ptr<SpeechEngine> speechEngine_;
    std::shared_ptr<CleanupEngine> cleanupEngine_;
    SessionHistoryRecorder history_;
    const std::shared_ptr<PillPresenting> pill_;
    const std::shared_ptr<SoundCuePlaying> sounds_;
    const std::shared_ptr<FrontmostApplicationProviding> frontmost_;
    const std::shared_ptr<SessionDesktop> desktop_;
    const std::shared_ptr<SessionHost> host_;
    const platform::Logger log_{"Coordinator"};
    const platform::Signposter& signposts_ = sessionSignposter();

    Observable<SessionState> sessionState_{SessionState::idle()};
    Observable<bool> listIsOpen_{false};
    Observable<std::string> previewText_;
    Observable<bool> previewIsVolatile_{true};
    Observable<bool> isPaused_{false};
    Observable<bool> isHeldForEdit_{false};
    Observable<std::optional<ActiveSession>> active_;

    // The stages, in the order a dictation meets them; each holds what it
    // uses of the dependencies.
    SessionTrigger trigger_;
    CaptureStage capture_;
    TranscriptionStage transcription_;
    CleanupStage cleanup_;
    InsertionStage insertion_;
    PreviousDictationKeeper previous_;

    // Transcription, clean-up and insertion run one at a time in this field.
    TaskField<void> stageTask_;
    TaskField<void> dismissTask_;
    // The trigger went down while the last dictation was still on its way.
    bool pressAwaitsOutcome_ = false;
    // The pill's notice that the held trigger is not listening yet.
    std::optional<Uuid> busyNotice_;

    std::optional<platform::SignpostInterval> sessionSignpost_;
    std::optional<platform::SignpostInterval> headSignpost_;
    struct StageSignpost {
        const char* name;
        platform::SignpostInterval state;
    };
    std::optional<StageSignpost> stageSignpost_;

    // Counts capture starts; stage tasks carry the number of their session.
    std::uint64_t sessionNumber_ = 0;
    // The words heard so far in this session, kept even while the preview is
    // hidden, so that giving up on a slow finish keeps them.
    std::string heardSoFar_;
};

} // namespace quillotte
