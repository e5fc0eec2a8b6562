#pragma once

#include "ZudavavozIze/App/AppServices.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"

#include <functional>
#include <memory>

namespace quillotte {

class AppSettings;
class DictationSessionCoordinator;
class HistoryStore;
class PersonalizationStore;

// How the composition root makes and starts personalization, in two calls:
//
//   personalization_ = PersonalizationWiring::build(services_, settings_, store_->personalizationStore(),
//                                                   store_->historyStore(), speech);
//   ...
//   PersonalizationWiring::start(*personalization_, *coordinator_, [weak] { /* reload the speaker profile */ });
//
// and, after the user switched speech engine or a model download finished,
// `spawnDetached(main, personalization_->setSpeechEngine(engine))`.
// Main executor only.
struct PersonalizationWiring {
    // Either store may be absent. The custom language model lives in the
    // data folder, on an actor executor of the services.
    static std::shared_ptr<PersonalizationCoordinator> build(const AppServices& services, AppSettings& settings,
                                                             std::shared_ptr<PersonalizationStore> personalization,
                                                             std::shared_ptr<HistoryStore> history,
                                                             std::shared_ptr<SpeechEngine> speechEngine);

    // Sets the callbacks and the insertion already there, arms the insertion
    // watch on the session's last inserted text, stops the edit watch before
    // a standalone voice command, and starts the coordinator.
    static void start(PersonalizationCoordinator& personalization, DictationSessionCoordinator& session,
                      std::function<void()> onSpeakerProfileChanged);
};

} // namespace quillotte
