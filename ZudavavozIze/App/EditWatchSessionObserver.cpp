/*
 * Ends the watch on the user's edits through a weak link; without personalization it does nothing.
 */
#include "ZudavavozIze/App/EditWatchSessionObserver.h"

#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"

namespace quillotte {

void EditWatchSessionObserver::willRunStandaloneCommand() {
    if (auto personalization = personalization_.lock()) personalization->editObserver().stop();
}

} // namespace quillotte
