#pragma once

#include "ZudavavozIze/App/AppServices.h"
#include "ZudavavozIze/App/SpeechEngineServices.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceService.h"

#include <memory>

namespace quillotte {

class AppSettings;
class DictationSessionCoordinator;
class PersonalizationCoordinator;
class PersonalizationStore;
class ViewEnvironmentSource;

// Builds the whole edit-by-voice feature over the process's services: its
// own microphone, speech engine, selection reader, paste inserter, language
// model and chord watch. Main executor only.
class EditByVoiceAssembly final {
public:
    struct Dependencies {
        // Both outlive what is built.
        const AppServices& services;
        AppSettings& settings;
        SpeechEngineServices engines;
        std::shared_ptr<DictationSessionCoordinator> coordinator;
        // Learns from the corrections spoken; none: nothing is learnt.
        std::weak_ptr<PersonalizationCoordinator> personalization;
        // The personal dictionary's words; none without a store.
        std::shared_ptr<PersonalizationStore> store;
        // The desktop's look the card follows; none: the default look.
        std::shared_ptr<ViewEnvironmentSource> viewEnvironment = nullptr;
    };

    // None when the services lack edit by voice's own microphone.
    static std::shared_ptr<EditByVoiceService> make(const Dependencies& d);
    // Tells the keyboard the edit chord before the session starts, where
    // edit by voice is on and can be built, so that a desktop binding the keys
    // binds the trigger's and the chord's together, asking the user once.
    static void announceEditChord(const AppServices& services, const AppSettings& settings);
    // Builds, keeps as current() and starts the service, once the session
    // has started; nothing when the services lack edit by voice's microphone.
    static void start(const Dependencies& d);
};

} // namespace quillotte
