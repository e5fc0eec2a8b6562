/*
 * Each function hands its arguments unchanged to one coordinator method, applyTransition,
 * failSession or tellWordsLanded, so a test drives the coordinator's own code and no state is kept
 * here.
 */
#include "ZudavavozIze/Session/SessionMachineSeam.h"

#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

namespace quillotte {

void SessionMachineSeam::apply(DictationSessionCoordinator& coordinator, const SessionEvent& event) {
    coordinator.applyTransition(event);
}

void SessionMachineSeam::fail(DictationSessionCoordinator& coordinator, const SessionError& error) {
    coordinator.failSession(error);
}

void SessionMachineSeam::landWords(DictationSessionCoordinator& coordinator, const std::string& text,
                                   InsertionStrategy strategy, const std::optional<std::string>& bundleIdentifier) {
    coordinator.tellWordsLanded(text, strategy, bundleIdentifier);
}

} // namespace quillotte
