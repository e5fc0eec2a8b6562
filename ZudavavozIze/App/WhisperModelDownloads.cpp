#include "ZudavavozIze/App/WhisperModelDownloads.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "ZudavavozIze/Onboarding/SetupStepTexts.h"

namespace quillotte {

std::shared_ptr<WhisperModelDownloads> WhisperModelDownloads::make(Dependencies dependencies) {
    return std::shared_ptr<WhisperModelDownloads>(new WhisperModelDownloads(std::move(dependencies)));
}

WhisperModelDownloads::WhisperModelDownloads(Dependencies dependencies) : d_(std::move(dependencies)) {}

void WhisperModelDownloads::download() {
    if (d_.state.get().is<WhisperModelState::Downloading>()) return;
    if (!d_.models) {
        // Said at once: a download state would never move on, a failure shown as progress.
        d_.state.set(WhisperModelState::failed(std::string(noProviderText)));
        log_.error("Whisper model download failed: %{public}s", "this build has no Whisper model provider");
        return;
    }
    d_.state.set(WhisperModelState::downloading(0));
    spawnDetached(d_.main, run(weak_from_this()));
}

void WhisperModelDownloads::refresh() {
    const auto folder = d_.models ? d_.models->modelFolder() : std::nullopt;
    if (folder) {
        std::string variant = d_.models->variant().value_or(folder->filename().string());
        d_.state.set(WhisperModelState::ready(std::move(variant), d_.models->folderByteSize(*folder)));
        return;
    }
    const WhisperModelState& state = d_.state.get();
    if (state.is<WhisperModelState::Ready>() || state.is<WhisperModelState::Failed>())
        d_.state.set(WhisperModelState::notDownloaded());
}

Task<void> WhisperModelDownloads::run(std::weak_ptr<WhisperModelDownloads> weak) {
    std::shared_ptr<WhisperModelProviding> models;
    MainExecutor* main = nullptr;
    if (auto self = weak.lock()) {
        models = self->d_.models;
        main = &self->d_.main;
    }
    if (!models) co_return;
    // Reports come from any thread; each one is a main-executor job that
    // reaches the downloads only weakly, and is dropped once the download is
    // no longer in progress.
    auto progress = [weak, main](double fraction) {
        main->post([weak, fraction] {
            auto self = weak.lock();
            if (!self || !self->d_.state.get().is<WhisperModelState::Downloading>()) return;
            self->d_.state.set(WhisperModelState::downloading(fraction));
        });
    };
    tl::expected<std::filesystem::path, AnyError> downloaded = co_await models->download(progress);
    auto self = weak.lock();
    if (!self) co_return;
    if (!downloaded) {
        // The user-facing text we write: our errors carry no localized description of their own.
        self->d_.state.set(WhisperModelState::failed(SetupStepTexts::downloadFailureText(downloaded.error())));
        self->log_.error("Whisper model download failed: %{public}s", downloaded.error().description());
        co_return;
    }
    self->refresh();
    self->log_.notice("Whisper model downloaded");
    if (self->d_.downloaded) self->d_.downloaded();
}

} // namespace quillotte
