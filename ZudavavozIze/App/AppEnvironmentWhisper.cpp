#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCore/Settings/EngineIdentifiers.h"
#include "ZudavavozIze/App/EngineRegistry.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

// A model that has just arrived becomes the engine when Whisper is the
// choice (or no choice was made).
void AppEnvironment::useDownloadedWhisperModel() {
    const bool found = services_.whisperModels && services_.whisperModels->modelFolder().has_value();
    if (settings_.effectiveSpeechEngineIdentifier(found) != whisperEngineIdentifier) return;
    std::shared_ptr<SpeechEngine> engine = EngineRegistry::makeSpeechEngine(settings_, engineServices());
    speechEngine.set(engine);
    coordinator_->setSpeechEngine(engine);
    warmUpSpeechEngine(false, engine);
    handPersonalizationEngine(engine);
}

} // namespace quillotte
