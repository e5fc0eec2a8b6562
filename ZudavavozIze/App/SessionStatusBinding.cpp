#include "ZudavavozIze/App/SessionStatusBinding.h"

#include "DictationCore/Concurrency/Observable.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::shared_ptr<SessionStatusBinding> SessionStatusBinding::make(Dependencies dependencies) {
    return std::shared_ptr<SessionStatusBinding>(new SessionStatusBinding(std::move(dependencies)));
}

SessionStatusBinding::SessionStatusBinding(Dependencies dependencies) : d_(std::move(dependencies)) {
    // A pause in the speech changes nothing the binding observes (the
    // waveform stays flat), so the heartbeat asks whether the session still
    // listens instead of waiting for the next change.
    d_.ducker->executor().post([ducker = d_.ducker, listening = listening_] {
        ducker->isSessionLive = [listening] { return listening->load(); };
    });
}

void SessionStatusBinding::observeSession() {
    std::weak_ptr<SessionStatusBinding> weak = weak_from_this();
    MainExecutor* main = &d_.main;
    trackObservation(
        [this] {
            const DictationSessionCoordinator& c = *d_.coordinator;
            (void)c.sessionState();
            (void)c.progressHint();
            (void)c.waveform();
            (void)c.previewText();
            (void)c.previewIsVolatile();
            return 0;
        },
        // Told before the change lands: the binding runs in a later job,
        // which reads everything afresh.
        [weak, main] {
            main->post([weak] {
                auto self = weak.lock();
                if (!self) return;
                self->bindAudioDucker();
                self->observeSession();
            });
        });
}

void SessionStatusBinding::bindAudioDucker() {
    const SessionState state = d_.coordinator->sessionState();
    const bool duck = state.is<SessionState::Listening>() && d_.settings.duckOtherAudio.get();
    listening_->store(duck);
    // Each ducker call is a round trip to the sound server, so it runs on the ducker's thread, not the main one.
    d_.ducker->executor().post([ducker = d_.ducker, duck] {
        if (duck) {
            ducker->lastConfirmed = ducker->now();
            ducker->restoreDeferredOutputs();
            ducker->isDictating = true;
            if (!ducker->hasTurnedDown()) ducker->turnDownOutput();
        } else {
            ducker->restoreOutput();
        }
    });
    d_.pill->follow(PillSessionView{state, d_.coordinator->progressHint(), d_.coordinator->waveform(),
                                    d_.coordinator->previewText(), d_.coordinator->previewIsVolatile()});
}

std::string SessionStatusBinding::menuBarSymbolName() const {
    if (d_.coordinator->isPaused()) return "waveform.slash";
    const SessionState& state = d_.coordinator->sessionState();
    if (state.is<SessionState::Listening>() || state.is<SessionState::Transcribing>() ||
        state.is<SessionState::Refining>() || state.is<SessionState::Inserting>() ||
        state.is<SessionState::RawFallback>())
        return "waveform.badge.mic";
    if (state.is<SessionState::BlockedInsertion>() || state.is<SessionState::Error>())
        return "waveform.badge.exclamationmark";
    return "waveform";
}

std::string SessionStatusBinding::menuBarAccessibilityTitle() const {
    if (d_.coordinator->isPaused()) return "Quillotte, paused";
    const SessionState& state = d_.coordinator->sessionState();
    if (state.is<SessionState::Listening>() || state.is<SessionState::Transcribing>() ||
        state.is<SessionState::Refining>() || state.is<SessionState::Inserting>() ||
        state.is<SessionState::RawFallback>())
        return "Quillotte, running";
    if (const auto* blocked = state.getIf<SessionState::BlockedInsertion>()) {
        // The clipboard refused it too: saying it was copied would report a failure as success.
        if (blocked->reason.is<BlockedInsertionReason::CopyFailed>()) return "Quillotte, the text could not be copied";
        return "Quillotte, the text was copied instead";
    }
    if (state.is<SessionState::Error>()) return "Quillotte, something went wrong";
    return "Quillotte";
}

} // namespace quillotte
