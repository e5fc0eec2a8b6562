/*
 * Keeps the audio ducker and the pill in step with the dictation session, and derives the tray's
 * symbol and title from the same session. A change to a tracked value posts a job to the main
 * executor, which binds afresh and then registers for the next change. The tray functions only
 * read the coordinator when called.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

void AppEnvironment::observeSession() {
    Weak weak = weak_from_this();
    MainExecutor* main = services_.main;
    trackObservation(
        [this] {
            // These reads are the registration: a value that bindAudioDucker uses must be read
            // here too, or its change starts no new binding.
            const DictationSessionCoordinator& c = *coordinator_;
            (void)c.sessionState();
            (void)c.progressHint();
            (void)c.waveform();
            (void)c.previewText();
            (void)c.previewIsVolatile();
            (void)settings_.duckOtherAudio.get();
            return 0;
        },
        // Told before the change lands: the binding runs in a later job,
        // which reads everything afresh.
        [weak, main] {
            // The queued job holds the environment weakly, so one that runs after its end does
            // nothing.
            main->post([weak] {
                auto self = weak.lock();
                if (!self) return;
                self->bindAudioDucker();
                self->observeSession();
            });
        });
}

void AppEnvironment::bindAudioDucker() {
    const SessionState state = coordinator_->sessionState();
    // Decided here and captured by value, because the job runs on the ducker's own executor.
    // Switching the setting off while listening gives false and restores the output.
    const bool duck = state.is<SessionState::Listening>() && settings_.duckOtherAudio.get();
    audioDucker_->executor().post([ducker = audioDucker_, duck] {
        if (duck) {
            ducker->lastConfirmed = ducker->now();
            ducker->restoreDeferredOutputs();
            ducker->isDictating = true;
            // Waveform changes bring this branch round repeatedly during one dictation, so the
            // output is turned down only if it is not already.
            if (!ducker->hasTurnedDown()) ducker->turnDownOutput();
        } else {
            ducker->restoreOutput();
        }
    });
    pill_->follow(PillSessionView{state, coordinator_->progressHint(), coordinator_->waveform(),
                                  coordinator_->previewText(), coordinator_->previewIsVolatile()});
}

std::string AppEnvironment::menuBarSymbolName() const {
    // Pause outranks the state: paused while listening still gives the slashed symbol.
    if (coordinator_->isPaused()) return "waveform.slash";
    const SessionState& state = coordinator_->sessionState();
    if (state.is<SessionState::Listening>() || state.is<SessionState::Transcribing>() ||
        state.is<SessionState::Refining>() || state.is<SessionState::Inserting>() ||
        state.is<SessionState::RawFallback>())
        return "waveform.badge.mic";
    if (state.is<SessionState::BlockedInsertion>() || state.is<SessionState::Error>())
        return "waveform.badge.exclamationmark";
    return "waveform";
}

std::string AppEnvironment::menuBarAccessibilityTitle() const {
    if (coordinator_->isPaused()) return "Quillotte, paused";
    const SessionState& state = coordinator_->sessionState();
    if (state.is<SessionState::Listening>() || state.is<SessionState::Transcribing>() ||
        state.is<SessionState::Refining>() || state.is<SessionState::Inserting>() ||
        state.is<SessionState::RawFallback>())
        return "Quillotte, running";
    // Blocked insertion and error share one symbol, so the title is what tells them apart.
    if (state.is<SessionState::BlockedInsertion>()) return "Quillotte, the text was copied instead";
    if (state.is<SessionState::Error>()) return "Quillotte, something went wrong";
    return "Quillotte";
}

} // namespace quillotte
