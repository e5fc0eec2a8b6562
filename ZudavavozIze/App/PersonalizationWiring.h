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

// How the composition root makes, hooks up and starts personalization:
//
//   personalization_ = PersonalizationWiring::build(services_, settings_, store_->personalizationStore(),
//                                                   store_->historyStore(), speech);
//   PersonalizationWiring::installSessionCallbacks(*coordinator_, personalization_, main);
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

    // The session's callbacks, each holding personalization weakly: the edit
    // watch stops before a standalone spoken command, so the command's change
    // is not learned as the user's edit; a replacement taken back takes back
    // the correction learned from it, in a task of its own.
    static void installSessionCallbacks(DictationSessionCoordinator& session,
                                        std::weak_ptr<PersonalizationCoordinator> personalization, MainExecutor& main);

    // Sets the callbacks and the insertion already there, arms the insertion
    // watch on the session's last inserted text, and starts the coordinator.
    static void start(PersonalizationCoordinator& personalization, DictationSessionCoordinator& session,
                      std::function<void()> onSpeakerProfileChanged);
};

} // namespace quillotte
