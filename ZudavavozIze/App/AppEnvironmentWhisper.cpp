#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/Onboarding/SetupStepTexts.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

void AppEnvironment::downloadWhisperModel() {
    if (whisperModel.get().is<WhisperModelState::Downloading>()) return;
    whisperModel.set(WhisperModelState::downloading(0));
    spawnDetached(*services_.main, whisperDownload(weak_from_this()));
}

Task<void> AppEnvironment::whisperDownload(Weak weak) {
    std::shared_ptr<WhisperModelProviding> models;
    MainExecutor* main = nullptr;
    if (auto self = weak.lock()) {
        models = self->services_.whisperModels;
        main = self->services_.main;
    }
    if (!models) co_return;
    // Reports come from any thread; each one is a main-executor job that
    // reaches the environment only weakly, and is dropped once the download
    // is no longer in progress.
    auto progress = [weak, main](double fraction) {
        main->post([weak, fraction] {
            auto self = weak.lock();
            if (!self || !self->whisperModel.get().is<WhisperModelState::Downloading>()) return;
            self->whisperModel.set(WhisperModelState::downloading(fraction));
        });
    };
    tl::expected<std::filesystem::path, AnyError> downloaded = co_await models->download(progress);
    auto self = weak.lock();
    if (!self) co_return;
    if (!downloaded) {
        self->whisperModel.set(WhisperModelState::failed(SetupStepTexts::downloadFailureText(downloaded.error())));
        self->log_.error("the Whisper model download failed: %{public}s", downloaded.error().description());
        co_return;
    }
    self->refreshWhisperModelState();
    self->log_.notice("the Whisper model was downloaded");
    const bool found = models->modelFolder().has_value();
    if (self->settings_.effectiveSpeechEngineIdentifier(found) != whisperEngineIdentifier) co_return;
    std::shared_ptr<SpeechEngine> engine = makeSpeechEngine(self->settings_, self->engineServices());
    self->speechEngine.set(engine);
    self->coordinator_->setSpeechEngine(engine);
    self->warmUpSpeechEngine(false, engine);
    self->handPersonalizationEngine(engine);
}

} // namespace quillotte
