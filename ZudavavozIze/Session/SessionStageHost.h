#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Session/SessionError.h"
#include "DictationCore/Session/SessionEvent.h"
#include "DictationCore/Session/SessionState.h"
#include "ZudavavozIze/Session/ActiveSession.h"
#include "ZudavavozIze/Session/StageTicket.h"

#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// What every stage of a dictation asks of the coordinator that runs it: the
// session as it stands, and the few ways a stage moves it on. Main executor
// only; a stage calls it only while it holds its owner.
class SessionStageHost {
public:
    virtual ~SessionStageHost() = default;

    virtual const SessionState& sessionState() const = 0;
    // The record of the running dictation; none between dictations.
    virtual const std::optional<ActiveSession>& active() const = 0;
    // Changes the record of the running dictation; nothing without one.
    virtual void updateActive(const std::function<void(ActiveSession&)>& change) = 0;
    // The stage still serves its session and phase.
    virtual bool isCurrentStage(const StageTicket& ticket) const = 0;
    // The wall clock's now.
    virtual Date dateNow() const = 0;

    // Runs the session reducer on the event and carries out its effects.
    virtual void applyEvent(const SessionEvent& event) = 0;
    // Ends the session with the error, as the user hears and sees it.
    virtual void failSession(const SessionError& error) = 0;
    // The composition root's callbacks, each only when it is set.
    virtual void tellWordsLanded(const std::string& text, InsertionStrategy strategy,
                                 const std::optional<std::string>& bundleIdentifier) const = 0;
    virtual void runBeforeStandaloneCommand() const = 0;
    virtual void tellReplacementUndone(const std::string& original, const std::string& changed) const = 0;
};

} // namespace quillotte
