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
#include "Platform/Log/Signposter.h"
#include "ZudavavozIze/Insertion/InsertionChain.h"
#include "ZudavavozIze/Session/ActiveSession.h"
#include "ZudavavozIze/Session/AudioCapturing.h"
#include "ZudavavozIze/Session/AudioDucking.h"
#include "ZudavavozIze/Session/CaretContextReading.h"
#include "ZudavavozIze/Session/FrontmostApplicationProviding.h"
#include "ZudavavozIze/Session/HistoryWriting.h"
#include "ZudavavozIze/Session/NoCaretContext.h"
#include "ZudavavozIze/Session/PersonalizationReading.h"
#include "ZudavavozIze/Session/PillPresenting.h"
#include "ZudavavozIze/Session/SecureFieldState.h"
#include "ZudavavozIze/Session/SessionDesktop.h"
#include "ZudavavozIze/Session/SessionHistoryRecorder.h"
#include "ZudavavozIze/Session/SessionHost.h"
#include "ZudavavozIze/Session/SessionObserver.h"
#include "ZudavavozIze/Session/SoundCuePlaying.h"
#include "ZudavavozIze/Session/SpokenDictionaryWords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

class AppSettings;
class SessionMachineSeam;

// Runs one dictation at a time, from the trigger key to inserted text. It is
// the only owner of the session state: every change goes through
// applyTransition, which asks the pure session reducer for the next state and
// carries out the effects in order. Each stage (capture, transcription,
// clean-up, insertion) is one cancellable main-executor task held in a field;
// tasks hold the coordinator weakly and end quietly when it is gone or when
// they find themselves cancelled. Every stage task also carries the number of
// the session it was started for and the phase (state) it serves; its result
// is dropped once either has moved on, so a slow or cancelled stage can never
// act on a later phase or on the next dictation.
//
// Made once with make(), lives for the process; touch only on the main
// executor.
class DictationSessionCoordinator final : public std::enable_shared_from_this<DictationSessionCoordinator> {
public:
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
    void applyCaptureSettings();
    void pasteLastDictation();
    Task<bool> insertThroughChain(std::string text);
    // Capture is prepared again for the new engine's format at its next use.
    void setSpeechEngine(std::shared_ptr<SpeechEngine> engine);
    void setCleanupEngine(std::shared_ptr<CleanupEngine> engine) { cleanupEngine_ = std::move(engine); }
    const std::shared_ptr<SpeechEngine>& speechEngine() const { return speechEngine_; }
    const std::shared_ptr<CleanupEngine>& cleanupEngine() const { return cleanupEngine_; }
    // Told of what each dictation did, for as long as the coordinator lives.
    void addObserver(std::shared_ptr<SessionObserver> observer);
    // The field the previous dictation went into, for the spoken commands
    // that change it; none: those commands are not run. Not owned.
    void setPreviousDictationField(PreviousDictationField* field) { previousDictationField_ = field; }
    PreviousDictationField* previousDictationField() const { return previousDictationField_; }

    // Edit by voice and the previous dictation.
    void rememberSelectionChange(SelectionChange change);
    void notePreviousDictationChange();
    bool canUndoLastChange();
    Task<PreviousDictationOutcome> undoLastChange();
    static std::set<std::string> wordsOfEntries(const std::vector<std::pair<std::string, std::string>>& entries);

    // --- Observable state ---
    const SessionState& sessionState() const { return sessionState_.get(); }
    Observable<SessionState>& sessionStateObservable() { return sessionState_; }
    PillProgressHint progressHint() const { return progressHint_.get(); }
    const WaveformSampleBuffer& waveform() const { return waveform_.get(); }
    bool isLocked() const { return isLocked_.get(); }
    const std::string& lastInsertedText() const { return lastInsertedText_.get(); }
    // Words were heard in the running session: giving up on a slow finish
    // (performPillAction while transcribing) then inserts them.
    bool hasHeardWords() const { return heardSoFar_.find_first_not_of(" \t\r\n") != std::string::npos; }
    const PreviousDictationMemory& previousDictation() const { return previousDictation_.get(); }
    // The history row of the last dictation, while it is the one remembered
    // and its texts are kept.
    std::optional<Uuid> historyRowOfLastDictation() const;
    bool listIsOpen() const { return listIsOpen_.get(); }
    const std::string& previewText() const { return previewText_.get(); }
    bool previewIsVolatile() const { return previewIsVolatile_.get(); }
    bool isPaused() const { return isPaused_.get(); }
    void setPaused(bool paused) { isPaused_.set(paused); }
    const HotkeyState& hotkeyState() const { return hotkeyState_.get(); }
    const std::optional<ActiveSession>& active() const { return active_.get(); }
    std::optional<MonotonicTime> lastTapAt() const { return lastTapAt_.get(); }
    bool isCapturePrepared() const { return isCapturePrepared_.get(); }

private:
    friend class SessionMachineSeam;
    explicit DictationSessionCoordinator(Dependencies dependencies);
    using Weak = std::weak_ptr<DictationSessionCoordinator>;

    // What capture is prepared for while the engine names no format.
    static constexpr AudioFormat defaultCaptureFormat{16000, 1};

    // The session machine.
    std::vector<SessionEffect> applyTransition(const SessionEvent& event);
    void runEffect(const SessionEffect& effect);
    bool isPastCapture() const;
    InsertionChain makeInsertionChain(const std::optional<std::string>& bundleIdentifier) const;
    CleanupContext makeCleanupContext() const;
    Task<tl::expected<void, AudioCaptureFailure>> prepareCapture();
    void queueMicrophoneWindDown();
    void failSession(const SessionError& error);
    void setPreview(const std::string& text, bool isVolatile);
    void setListIsOpen(bool open);
    void endSessionPresentation();
    static std::string sessionErrorDescription(const SessionError& error);
    void setProgressHint(PillProgressHint hint) { progressHint_.set(hint); }
    void setPreviousDictation(PreviousDictationMemory memory) { previousDictation_.set(std::move(memory)); }
    Task<bool> isInsertionBlocked(std::optional<std::string> bundleIdentifier);
    bool isCopyOnlyApplication(const std::string& bundleIdentifier) const;
    // The name of the open stage interval, if any.
    std::optional<std::string> openStageName() const;
    void notifyObservers(const std::function<void(SessionObserver&)>& tell) const;

    // What a stage task was started for: the session and the phase (the
    // state's case) it serves; no phase for work the session has already let
    // go of (the pill's retry of a blocked insertion).
    struct StageTicket {
        std::uint64_t session = 0;
        std::optional<std::size_t> phase;
    };
    StageTicket currentStage() const { return {sessionNumber_, sessionState_.get().value.index()}; }
    bool isCurrentStage(const StageTicket& ticket) const {
        return ticket.session == sessionNumber_ && (!ticket.phase || *ticket.phase == sessionState_.get().value.index());
    }

    // Trigger side.
    void reduceHotkeyEvent(const HotkeyEvent& event);
    void cancelAfterCapture();
    void armHoldTimer(MonotonicTime deadline);
    void registerTap(MonotonicTime at);
    void armLockCap();
    void enqueueOnWarmUpLane(Task<void> job);
    void lockHandsFree(MonotonicTime at);

    // Stages.
    void beginCapture();
    void stopCapture();
    void discardAudio();
    void finaliseTranscript();
    void restartProgressHint();
    void runCleanup(std::string transcript);
    void cleanUpAndInsert(std::string text, bool isRaw, bool isFinalText);
    void copyToPasteboard(const std::string& text);
    // The history row of the active dictation as far as it is known.
    std::optional<DictationDraft> historyDraft() const;
    // Before delivery: the row is held, under the identifier it is written with.
    void holdHistoryEntry();
    void writeHistoryEntry();
    void scheduleDismiss();
    void endHeadSignpost();
    void beginStageSignpost(const char* name);
    void endStageSignpost();
    void markSessionStage(const SessionState& newState);
    std::string prepareFinalTranscript(const std::string& text);
    void noteUnknownEmojiNames(std::int64_t count);
    void rememberDelivery(const std::string& text, InsertionStrategy method, std::optional<std::string> replaced);
    SentenceJoin::Continued joinWithTextBeforeCaret(const std::string& text);
    std::optional<std::string> clipboardForSnippets(const std::vector<SnippetPlaceholder>& placeholders) const;
    bool isCurrentSession(std::uint64_t session) const { return session == sessionNumber_; }
    // The capture stage serves its session while it listens and while the
    // final words come in.
    bool isCapturing(std::uint64_t session) const {
        const SessionState& state = sessionState_.get();
        return isCurrentSession(session) &&
               (state.is<SessionState::Listening>() || state.is<SessionState::Transcribing>());
    }
    void updateActive(const std::function<void(ActiveSession&)>& change);
    MonotonicTime uptimeNow() const { return uptimeClock_->now(); }
    Date dateNow() const;
    std::optional<std::string> frontmostBundleIdentifier() const;
    SecureFieldState readSecureFieldState() const;
    bool isStandaloneCommandFresh(StandaloneCommand command, const PreviousDictationMemory& memory, Date now,
                                  const std::optional<std::string>& bundleIdentifier) const;

    // Stage bodies: static, holding the coordinator weakly.
    static Task<void> eventLoop(Weak weak, std::shared_ptr<HotkeyMonitor> monitor);
    static Task<void> holdTimer(Weak weak, ContinuousClock* clock, Duration wait);
    static Task<void> lockCap(Weak weak, ContinuousClock* clock, std::int64_t minutes);
    static Task<void> laneJob(std::optional<TaskHandle<void>> previous, Task<void> job);
    static Task<void> warmUpJob(Weak weak);
    static Task<void> windDownJob(std::shared_ptr<AudioCapturing> capture);
    static Task<tl::expected<void, AudioCaptureFailure>> runPreparation(Weak weak,
                                                                       std::shared_ptr<AudioCapturing> capture);
    static Task<std::optional<AudioFormat>> askPreferredFormat(std::shared_ptr<SpeechEngine> engine,
                                                               std::shared_ptr<SessionHost> host);
    static Task<void> runCapture(Weak weak, std::string bundleIdentifier, std::uint64_t session);
    static Task<void> levelLoop(Weak weak, AsyncStream<AudioLevel> levels);
    static Task<void> runFinaliseStage(Weak weak, StageTicket stage);
    static Task<void> finishTranscription(Weak weak, StageTicket stage, std::string text, float peak,
                                          std::optional<double> noSpeechProbability);
    static Task<bool> handleStandaloneCommand(Weak weak, StageTicket stage, std::string text);
    static Task<void> runProgressHint(Weak weak, ContinuousClock* clock);
    static Task<void> runCleanupStage(Weak weak, StageTicket stage, std::string transcript);
    // The per-application insertion override of the table in the settings.
    std::optional<InsertionStrategy> insertionOverrideFor(const std::string& bundleIdentifier) const;
    // Starts reading the text before the caret while the trigger is still
    // held, so that the clean-up after key-up need not wait for it.
    void readCaretContextAhead(std::uint64_t session);
    static Task<void> runInsertionStage(Weak weak, StageTicket stage, InsertionChain chain, std::string text,
                                        InsertionTarget target, std::optional<std::string> replaced,
                                        std::vector<Uuid> snippetIdentifiers, std::int64_t charactersAfterCaret);
    static Task<void> dismissAfterDelay(Weak weak, ContinuousClock* clock, StageTicket stage);

    MainExecutor& main_;
    Executor& background_;
    ContinuousClock* continuousClock_;
    UptimeClock* uptimeClock_;
    WallClock* wallClock_;
    AppSettings& settings_;
    std::shared_ptr<SpeechEngine> speechEngine_;
    std::shared_ptr<CleanupEngine> cleanupEngine_;
    const std::shared_ptr<AudioCapturing> capture_;
    const std::vector<std::shared_ptr<TextInserter>> inserters_;
    SessionHistoryRecorder history_;
    const std::shared_ptr<PersonalizationReading> personalization_;
    const std::shared_ptr<PillPresenting> pill_;
    const std::shared_ptr<SpokenDictionaryWords> spokenWords_;
    const std::shared_ptr<SoundCuePlaying> sounds_;
    const std::shared_ptr<FrontmostApplicationProviding> frontmost_;
    const std::shared_ptr<HotkeyMonitor> hotkeyMonitor_;
    std::shared_ptr<AudioDucking> ducker_;
    std::shared_ptr<CaretContextReading> caretContext_;
    // The reading begun during the capture, with what it was asked with; the
    // clean-up takes it only when the same question still holds.
    struct CaretContextAhead {
        std::uint64_t session = 0;
        std::string bundleIdentifier;
        bool readingForbidden = false;
        std::optional<InsertionStrategy> insertionOverride;
        TaskHandle<std::optional<std::string>> reading;
    };
    std::optional<CaretContextAhead> caretContextAhead_;
    std::shared_ptr<platform::NameTagger> nameTagger_;
    std::shared_ptr<const KnownWordTest> knownWords_;
    const std::shared_ptr<SessionDesktop> desktop_;
    const std::shared_ptr<SessionHost> host_;
    std::vector<std::shared_ptr<SessionObserver>> observers_;
    PreviousDictationField* previousDictationField_ = nullptr;
    const platform::Logger log_{"Coordinator"};
    const platform::Signposter signposts_{"Session"};

    Observable<SessionState> sessionState_{SessionState::idle()};
    Observable<PillProgressHint> progressHint_{PillProgressHint::onTime};
    Observable<WaveformSampleBuffer> waveform_{WaveformSampleBuffer(14)};
    Observable<bool> isLocked_{false};
    Observable<std::string> lastInsertedText_;
    Observable<PreviousDictationMemory> previousDictation_;
    Observable<bool> listIsOpen_{false};
    Observable<std::string> previewText_;
    Observable<bool> previewIsVolatile_{true};
    Observable<std::int64_t> unknownEmojiNameCount_{0};
    Observable<bool> isPaused_{false};
    Observable<HotkeyState> hotkeyState_{HotkeyState::idle()};
    Observable<std::optional<ActiveSession>> active_;
    Observable<std::optional<MonotonicTime>> lastTapAt_;
    Observable<bool> isCapturePrepared_{false};

    TaskField<void> holdTimerTask_;
    TaskField<void> warmUpLane_;
    TaskField<tl::expected<void, AudioCaptureFailure>> capturePreparation_;
    TaskField<void> captureTask_;
    TaskField<void> stageTask_;
    TaskField<void> dismissTask_;
    TaskField<void> progressTask_;
    TaskField<void> lockCapTask_;
    TaskField<void> eventTask_;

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
