#pragma once

#include "ZudavavozIze/Session/SessionObserver.h"

#include <memory>

namespace quillotte {

class PersonalizationCoordinator;

// Stops watching the user's edits before a spoken command changes the
// previous dictation, so the command's own change is not learned as one.
class EditWatchSessionObserver final : public SessionObserver {
public:
    explicit EditWatchSessionObserver(std::weak_ptr<PersonalizationCoordinator> personalization)
        : personalization_(std::move(personalization)) {}

    void willRunStandaloneCommand() override;

private:
    std::weak_ptr<PersonalizationCoordinator> personalization_;
};

} // namespace quillotte
