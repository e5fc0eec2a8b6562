/*
 * Finds the installed Whisper model through the defaults and the base folder, and turns to the
 * model hub only for a download or a recommendation. The plain queries never call the hub maker,
 * so they work where the runtime cannot be loaded. The maker runs anew for each download or
 * recommendation, so an earlier failure to make a hub is not remembered here.
 */
#include "ZudavavozIze/App/InstalledWhisperModels.h"

#include "DictationSpeech/Whisper/WhisperModels.h"

namespace quillotte {

InstalledWhisperModels::InstalledWhisperModels(std::shared_ptr<platform::UserDefaults> defaults,
                                               std::filesystem::path dataFolder, BlockingPool& blocking,
                                               HubMaker makeHub)
    : defaults_(std::move(defaults)), base_(WhisperModels::baseFolder(dataFolder)), blocking_(blocking),
      makeHub_(std::move(makeHub)) {}

std::optional<std::filesystem::path> InstalledWhisperModels::modelFolder() {
    return WhisperModels::modelFolder(*defaults_, base_);
}

std::optional<std::string> InstalledWhisperModels::variant() { return WhisperModels::variant(*defaults_); }

std::int64_t InstalledWhisperModels::folderByteSize(const std::filesystem::path& folder) {
    return WhisperModels::folderSize(folder);
}

Task<tl::expected<std::filesystem::path, AnyError>> InstalledWhisperModels::download(
    std::function<void(double)> progress) {
    tl::expected<std::shared_ptr<platform::WhisperModelHub>, AnyError> hub = makeHub_();
    // A hub that cannot be made ends the download here, before progress is ever called.
    if (!hub) co_return tl::unexpected(hub.error());
    tl::expected<std::filesystem::path, AnyError> downloaded =
        co_await WhisperModels::download(blocking_, *hub, *defaults_, base_, std::move(progress));
    co_return downloaded;
}

Task<std::optional<std::string>> InstalledWhisperModels::recommendedVariant() {
    tl::expected<std::shared_ptr<platform::WhisperModelHub>, AnyError> hub = makeHub_();
    // None without the Whisper runtime, a facility this system can lack: there is nothing to ask.
    if (!hub) co_return std::nullopt;
    std::string variant = co_await WhisperModels::recommendedVariant(blocking_, std::move(*hub));
    co_return variant;
}

// The returned maker shares ownership of the runtimes, so it stays usable after the caller lets go
// of them. It can fail at two stages: a missing entry is wrapped as runtimeUnavailable with the
// entry's own error, while an error from making the hub is passed on as it is.
InstalledWhisperModels::HubMaker InstalledWhisperModels::hubOf(std::shared_ptr<platform::ModelRuntimes> runtimes) {
    return [runtimes]() -> tl::expected<std::shared_ptr<platform::WhisperModelHub>, AnyError> {
        auto entry = runtimes->entry();
        if (!entry)
            return tl::unexpected(
                AnyError(platform::WhisperFailure{platform::WhisperError::runtimeUnavailable, entry.error()}));
        auto hub = (*entry)->whisperModelHub({});
        if (!hub) return tl::unexpected(AnyError(hub.error()));
        return std::shared_ptr<platform::WhisperModelHub>(std::move(*hub));
    };
}

} // namespace quillotte
