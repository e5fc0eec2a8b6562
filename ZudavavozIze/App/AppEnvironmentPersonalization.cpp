// Personalization in the composition root: the coordinator is built after
// the session coordinator, over the stores (either may be absent), and
// started once the environment starts; it follows every change of speech
// engine.
#include "DictationCore/Concurrency/Spawn.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/PersonalizationWiring.h"

namespace quillotte {

void AppEnvironment::buildPersonalization() {
    personalization_ = PersonalizationWiring::build(services_, settings_, personalizationStore_, historyStore_,
                                                    speechEngine.get());
}

void AppEnvironment::startPersonalization() {
    if (!personalization_) return;
    PersonalizationWiring::start(*personalization_, *coordinator_, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->reloadSpeakerProfile();
    });
}

void AppEnvironment::handPersonalizationEngine(std::shared_ptr<SpeechEngine> engine) {
    if (personalization_) spawnDetached(*services_.main, personalization_->setSpeechEngine(std::move(engine)));
}

} // namespace quillotte
